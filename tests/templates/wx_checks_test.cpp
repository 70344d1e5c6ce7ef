/*
 * Drives CheckWxTask of the template window with one field spoiled at a time and expects the exact
 * message, the page brought to view and the focused control. Fill puts a set of field values into
 * the window and resets pages, focus and recorded boxes, so the cases can share one window. A
 * second test goes through SaveTask and reads the database afterwards, to show that a refused save
 * leaves the stored rows alone and that unticking WeChat skips the checks.
 */
#include <gtest/gtest.h>

#include "template_fixture.h"

namespace templatetest {
namespace {

// Head shared by the refusal texts. The box and the log are both expected to hold it joined to
// Case::message.
constexpr char kFailed[] = "保存直销子模板微信属性失败，";

// The WeChat fields of a sub-template as the operator left them.
struct WxFields {
    // The defaults have to pass the checks, or a case would be refused for a reason other than its
    // own: both macros occur once in the content, once as a start/end pair in the generated text
    // and once in the list.
    std::string content = "{{a.DATA}} {{b.DATA}}";
    std::string generated = "{{a.DATA}}start1{{a.DATA}}end {{b.DATA}}start2{{b.DATA}}end";
    std::string templateId = "abc123";
    std::string border = "#173177";
    std::vector<std::string> listed = {"{{a.DATA}}", "{{b.DATA}}"};
};

// Where a refusal is expected to lead. Passing cases fill it in too, but the loop moves on to the
// next case before reading it.
enum class Place { TemplatePage, GeneratedPage, WxPage };

struct Case {
    const char* name;
    // A plain function pointer accepts lambdas without a capture, so a change works on nothing but
    // the fields it is given.
    void (*change)(WxFields&);
    std::string message;   // after the common head; empty when the checks pass
    Place place;
    const char* focus;     // the control's object name; null when the focus stays
};

class WxChecksTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this line the inserts
        // would still run.
        if (IsSkipped()) return;
        InsertMaster(1, "master");
        InsertSubTemplate(11, "1", "apply", {{"c_mediatype", "0,1,"}});
        Open();
        window->show();
        Select("apply");
    }

    void Fill(const WxFields& f) {
        window->WeChat().edtWxMarco->setPlainText(QString::fromStdString(f.content));
        window->Content().redtTaskContentWX->setPlainText(QString::fromStdString(f.generated));
        window->WeChat().edtWxtaskid->setText(QString::fromStdString(f.templateId));
        window->WeChat().edtWxtopcolor->setText(QString::fromStdString(f.border));
        db::Rows rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"});
        for (const std::string& macro : f.listed) rows.Add({"", macro, "#173177"});
        window->WeChat().cdsWxMacro.SetData(std::move(rows));
        // Pages other than those a failure brings to view.
        window->pcTask->setCurrentWidget(window->tsLimmit);
        window->pcParameter->setCurrentWidget(window->Params().tsParameter);
        window->Content().pgcContent->setCurrentWidget(window->Content().tsContent_dx);
        // Cases with a null focus expect the focus to be here still, so it is set again for each
        // case.
        window->cbMediaType_wx->setFocus();
        boxes.Clear();
    }
};

TEST_P(WxChecksTest, EachCheckRefusesWithItsMessage) {
    // The passing cases mark the limits of the checks: spaces around a border colour are accepted,
    // and TM counts only in upper case at the start of the id, so ATM01 and tm00001 pass while
    // TM00001 does not. With both contents empty, the template content is the one reported.
    const Case cases[] = {
        {"all pass", [](WxFields&) {}, "", Place::TemplatePage, nullptr},
        {"border blank", [](WxFields& f) { f.border = ""; }, "", Place::TemplatePage, nullptr},
        {"border mixed case", [](WxFields& f) { f.border = " #a1B2c3 "; }, "", Place::TemplatePage, nullptr},
        {"template id in lower case", [](WxFields& f) { f.templateId = "tm00001"; }, "", Place::TemplatePage, nullptr},
        {"template id with TM inside", [](WxFields& f) { f.templateId = "ATM01"; }, "", Place::TemplatePage, nullptr},
        {"list in another order", [](WxFields& f) { f.listed = {"{{b.DATA}}", "{{a.DATA}}"}; }, "",
         Place::TemplatePage, nullptr},
        {"both contents empty", [](WxFields& f) { f.content = " "; f.generated = ""; },
         "[微信模板内容]不能为空！", Place::TemplatePage, "edtWxMarco"},
        {"generated empty", [](WxFields& f) { f.generated = "\n"; }, "[微信生成模板内容]不能为空！",
         Place::GeneratedPage, "redtTaskContentWX"},
        {"template id empty", [](WxFields& f) { f.templateId = " "; }, "[模板ID]不能为空！", Place::WxPage,
         "edtWxtaskid"},
        {"template id of the sample", [](WxFields& f) { f.templateId = "TM00001"; },
         "[模板ID]需替换为微信公众平台-我的模板中的模板ID！", Place::WxPage, "edtWxtaskid"},
        {"border five digits", [](WxFields& f) { f.border = "#A1B2C"; }, "[消息边框颜色]代码不正确！",
         Place::WxPage, "edtWxtopcolor"},
        {"border seven digits", [](WxFields& f) { f.border = "#1731770"; }, "[消息边框颜色]代码不正确！",
         Place::WxPage, "edtWxtopcolor"},
        {"border not hexadecimal", [](WxFields& f) { f.border = "#G00000"; }, "[消息边框颜色]代码不正确！",
         Place::WxPage, "edtWxtopcolor"},
        {"list empty", [](WxFields& f) { f.listed = {}; }, "没有可用的微信宏或者微信宏未提取！",
         Place::TemplatePage, nullptr},
        {"no placeholder", [](WxFields& f) { f.content = "{{a.data}}"; },
         "[微信模板内容]必须存在至少一个可用的微信宏！", Place::TemplatePage, "edtWxMarco"},
        {"placeholder twice", [](WxFields& f) { f.content = "{{a.DATA}} {{a.DATA}}"; },
         "[微信模板内容]存在重复的微信宏：{{a.DATA}}", Place::TemplatePage, "edtWxMarco"},
        {"list shorter", [](WxFields& f) { f.listed = {"{{a.DATA}}"}; },
         "[微信宏列表]与[微信模板内容]不匹配，请重新提取！", Place::TemplatePage, nullptr},
        {"list of other macros", [](WxFields& f) { f.listed = {"{{a.DATA}}", "{{c.DATA}}"}; },
         "[微信宏列表]与[微信模板内容]不匹配，请重新提取！", Place::TemplatePage, nullptr},
        {"markers nested",
         [](WxFields& f) { f.generated = "{{a.DATA}}start {{b.DATA}}start y {{b.DATA}}end {{a.DATA}}end"; },
         "[微信生成模板内容]格式检查不通过，原因为：微信宏开始标识和结束标识不匹配", Place::GeneratedPage,
         "redtTaskContentWX"},
        {"marker malformed", [](WxFields& f) { f.generated = "{{a.DATA}} x"; },
         "[微信生成模板内容]格式检查不通过，原因为：微信宏格式不正确", Place::GeneratedPage, "redtTaskContentWX"},
        {"no pair", [](WxFields& f) { f.generated = "text {{a.DATA"; }, "[微信生成模板内容]未使用任何微信宏！",
         Place::GeneratedPage, "redtTaskContentWX"},
        {"pair twice",
         [](WxFields& f) {
             // b keeps its pair so that the repeated a is the sole fault; without it b would be an
             // unused macro as well.
             f.generated = "{{a.DATA}}start{{a.DATA}}end {{a.DATA}}start{{a.DATA}}end {{b.DATA}}start{{b.DATA}}end";
         },
         "[微信生成模板内容]存在重复使用的微信宏：{{a.DATA}}", Place::GeneratedPage, "redtTaskContentWX"},
        {"listed macro unused", [](WxFields& f) { f.generated = "{{a.DATA}}start{{a.DATA}}end"; },
         "[微信生成模板内容]存在已提取未使用的微信宏：{{b.DATA}}", Place::GeneratedPage, "redtTaskContentWX"},
        {"pair of an unlisted macro",
         [](WxFields& f) {
             // Content and list are cut down to a together, since a mismatch between them is a
             // refusal of its own.
             f.content = "{{a.DATA}}";
             f.listed = {"{{a.DATA}}"};
             f.generated = "{{a.DATA}}start{{a.DATA}}end{{c.DATA}}start{{c.DATA}}end";
         },
         "[微信生成模板内容]存在无效的微信宏：{{c.DATA}}", Place::GeneratedPage, "redtTaskContentWX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WxFields fields;
        c.change(fields);
        Fill(fields);
        // The log grows over the cases. Its length before the call lets the search below look at
        // the new part alone, where the same text from an earlier case cannot match.
        const std::string logBefore = LogFileText();
        const bool passed = window->WeChat().CheckWxTask();
        EXPECT_EQ(passed, c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(window->pcTask->currentWidget(), window->tsLimmit);
            continue;
        }
        const std::string text = kFailed + c.message;
        // A failed ASSERT leaves the whole test, which guards the reads of Boxes()[0] below.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, text);
        EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
        EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(LogFileText().substr(logBefore.size()).find(text) != std::string::npos, true);
        switch (c.place) {
            case Place::TemplatePage:
                EXPECT_EQ(window->pcParameter->currentWidget(), window->WeChat().tsWxMarco);
                EXPECT_EQ(window->pcTask->currentWidget(), window->tsLimmit);
                break;
            case Place::GeneratedPage:
                EXPECT_EQ(window->pcTask->currentWidget(), window->tsProperty);
                EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_wx);
                break;
            case Place::WxPage: EXPECT_EQ(window->pcTask->currentWidget(), window->WeChat().tsWx); break;
        }
        // QWidget::focusWidget gives the child that last took the focus within this window, even
        // when the window is not the active one.
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), c.focus ? c.focus : "cbMediaType_wx");
    }
}

// The checks run before the save writes anything, and only when WeChat is ticked.
TEST_P(WxChecksTest, ASaveRunsTheChecksFirstAndOnlyForWeChat) {
    // This row differs from the list in the window. Finding it unchanged after the refusal shows
    // that the save had not begun to replace the macros.
    Insert("TWX_SMSTASKDS_MACRO", {{"L_SMSID", 11}, {"L_ORDER", 1}, {"C_WX_MACRO", "{{old.DATA}}"}, {"C_COLOR", "#FF0000"}});
    WxFields fields;
    fields.templateId = "TM1";
    Fill(fields);
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string(kFailed) + "[模板ID]需替换为微信公众平台-我的模板中的模板ID！");
    const db::Rows kept = Platform().Select("select C_WX_MACRO, C_COLOR from TWX_SMSTASKDS_MACRO where L_SMSID = 11");
    ASSERT_EQ(kept.Count(), 1u);
    EXPECT_EQ(kept.Row(0)[0].AsString(), "{{old.DATA}}");
    EXPECT_EQ(kept.Row(0)[1].AsString(), "#FF0000");
    EXPECT_EQ(Platform().Select("select c_wxtaskid from tsms_taskds where l_smsid = 11").Row(0)[0].AsString(), "");

    // The id is still TM1, so the save can succeed only with the checks skipped. The WeChat fields
    // are written all the same: two macro rows take the place of the old one and the id is stored.
    window->cbMediaType_wx->setChecked(false);
    boxes.Clear();
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "保存成功！");
    EXPECT_EQ(Platform().Select("select C_WX_MACRO from TWX_SMSTASKDS_MACRO where L_SMSID = 11").Count(), 2u);
    EXPECT_EQ(Platform().Select("select c_wxtaskid from tsms_taskds where l_smsid = 11").Row(0)[0].AsString(), "TM1");
}

INSTANTIATE_ON_ENGINES(WxChecksTest);

}  // namespace
}  // namespace templatetest
