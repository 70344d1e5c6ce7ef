// The checks of a sub-template's WeChat part before it is saved, and the two page
// handlers that keep the WeChat template and the generated content in view together.
#include "shared/service_log.h"
#include "shared/text_trim.h"
#include "templates/wechat/wx_macro_tag.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

namespace {

constexpr char kFailed[] = "保存直销子模板微信属性失败，";

std::string Trimmed(const QString& text) { return velto::TrimBlanksAndControls(text.toStdString()); }

}  // namespace

// Returns false in every case, so a check can report and leave in one return statement. The page
// is turned after the message is closed; focus is null where the refusal concerns a page and not
// one field.
bool TfrmVeltoTask::RefuseWxTask(const std::string& reason, QWidget* place, QWidget* focus) {
    const std::string text = kFailed + reason;
    ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Warning);
    servicelog::LogToFile(Log(), text);
    Turner.BringToView(place, focus);
    return false;
}

// Reports the first failing check only. The order matters: empty fields come first, then the list
// against the template content, then the generated content against the list, so each later
// comparison works on lists already known to be usable.
bool TfrmVeltoTask::CheckWxTask() {
    const std::string content = Trimmed(edtWxMarco->toPlainText());
    const std::string generated = Trimmed(content_->redtTaskContentWX->toPlainText());
    const std::string templateId = Trimmed(edtWxtaskid->text());
    const std::string border = Trimmed(edtWxtopcolor->text());
    const templates::MacroList listed = WxMacroTexts();
    const templates::MacroList placeholders = templates::ExtractWxMacros(content);
    bool wellFormed = true;
    std::string reason;
    // The scan runs up front, but its result is judged only after the checks on the fields and the
    // list.
    const templates::MacroList used = templates::CheckWxContent(generated, wellFormed, reason);

    std::string found;

    if (content.empty()) return RefuseWxTask("[微信模板内容]不能为空！", edtWxMarco, edtWxMarco);
    if (generated.empty()) return RefuseWxTask("[微信生成模板内容]不能为空！", content_->redtTaskContentWX, content_->redtTaskContentWX);
    if (templateId.empty()) return RefuseWxTask("[模板ID]不能为空！", edtWxtaskid, edtWxtaskid);
    if (templateId.starts_with("TM"))
        return RefuseWxTask("[模板ID]需替换为微信公众平台-我的模板中的模板ID！", edtWxtaskid, edtWxtaskid);
    if (!border.empty() && !templates::IsColorCode(border))
        return RefuseWxTask("[消息边框颜色]代码不正确！", edtWxtopcolor, edtWxtopcolor);
    if (listed.empty()) return RefuseWxTask("没有可用的微信宏或者微信宏未提取！", tsWxMarco, nullptr);
    if (placeholders.empty())
        return RefuseWxTask("[微信模板内容]必须存在至少一个可用的微信宏！", edtWxMarco, edtWxMarco);
    templates::CompareMacroLists(placeholders, placeholders, "1", found);
    if (!found.empty()) return RefuseWxTask("[微信模板内容]存在重复的微信宏：" + found, edtWxMarco, edtWxMarco);
    templates::CompareMacroLists(placeholders, listed, "2", found);
    // The placeholders are free of duplicates by now, so equal sizes and nothing missing mean the
    // same set. With placeholders A, B and list A, B, C nothing is missing and only the sizes
    // tell.
    if (placeholders.size() != listed.size() || !found.empty())
        return RefuseWxTask("[微信宏列表]与[微信模板内容]不匹配，请重新提取！", tsWxMarco, nullptr);
    // Must precede the comparisons below, because after a format error used holds just the pairs
    // found up to that point.
    if (!wellFormed)
        return RefuseWxTask("[微信生成模板内容]格式检查不通过，原因为：" + reason, content_->redtTaskContentWX, content_->redtTaskContentWX);
    if (used.empty()) return RefuseWxTask("[微信生成模板内容]未使用任何微信宏！", content_->redtTaskContentWX, content_->redtTaskContentWX);
    templates::CompareMacroLists(used, used, "1", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在重复使用的微信宏：" + found, content_->redtTaskContentWX, content_->redtTaskContentWX);
    // Both directions are needed: list A, B with used A reports B here, while used A, B, X passes
    // here and reports X in the next comparison.
    templates::CompareMacroLists(listed, used, "2", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在已提取未使用的微信宏：" + found, content_->redtTaskContentWX, content_->redtTaskContentWX);
    templates::CompareMacroLists(used, listed, "2", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在无效的微信宏：" + found, content_->redtTaskContentWX, content_->redtTaskContentWX);
    return true;
}

// Acts only while the property page is the current one of pcTask; otherwise the content page stays
// as it is.
void TfrmVeltoTask::pcParameterChange() {
    if (pcParameter->currentWidget() == tsWxMarco && pcTask->currentWidget() == tsProperty &&
        content_->pgcContent->currentWidget() != content_->tsContent_wx)
        content_->pgcContent->setCurrentWidget(content_->tsContent_wx);
}

void TfrmVeltoTask::pgcContentChange() {
    if (content_->pgcContent->currentWidget() == content_->tsContent_wx && pcParameter->currentWidget() != tsWxMarco)
        pcParameter->setCurrentWidget(tsWxMarco);
}
