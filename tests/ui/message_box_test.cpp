/*
 * Exercises ui::ShowMessage and ui::ChooseColor in two ways. With real Qt dialogs, a test first
 * schedules an action through WhenShown and then makes the call, which blocks until that action
 * closes the dialog. With a MessageRecorder or ColorAnswerer alive, the calls take their answers
 * from its queue and leave a record to compare.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "support/color_answerer.h"
#include "support/message_recorder.h"
#include "ui/application_window.h"
#include "ui/message_box.h"

namespace {

// Runs once the next modal loop has started, on the dialog it shows.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
    // A zero timer waits for the next event loop, which is the one the dialog starts. The action
    // is captured by copy because WhenShown returns before it runs.
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal widget is up and when it is of another type.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected kind";
            // Closing the unexpected dialog lets the blocked call return, so the test fails
            // instead of hanging.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(*dialog);
    });
}

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override { ui::SetApplicationWindow(&host); }
    // Clears the registration while host still exists, since members are destroyed after TearDown.
    void TearDown() override { ui::SetApplicationWindow(nullptr); }
    QWidget host;
};

// ---- the real boxes, answered by clicking their buttons ----------------------------------

struct BoxCase {
    const char* name;
    ui::Buttons buttons;
    // Compared for equality, so a button too many fails as surely as one missing.
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton clicked;
    ui::Answer answer;
};

// HostWindow already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RealBox : public HostWindow, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RealBox, ShowsTheButtonsAndReturnsTheOneClicked) {
    const BoxCase& c = GetParam();
    QMessageBox::StandardButtons shown;
    QString text, caption;
    QWidget* parent = nullptr;
    // The locals captured by reference are still alive when this runs, because ShowMessage returns
    // only after the click has closed the box.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        shown = box.standardButtons();
        text = box.text();
        caption = box.windowTitle();
        parent = box.parentWidget();
        box.button(c.clicked)->click();
    });
    EXPECT_EQ(ui::ShowMessage("是否删除该模板？\r", "系统提示", c.buttons, ui::Icon::Question), c.answer);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(caption, "系统提示");
    // The carriage return at the end of the message is gone from the text shown.
    EXPECT_EQ(text, "是否删除该模板？");
    EXPECT_EQ(parent, &host);
}

// YesNo appears with both clicks, so a fixed answer for that button set can't pass.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RealBox,
    ::testing::Values(
        BoxCase{"OkOnly", ui::Buttons::Ok, QMessageBox::Ok, QMessageBox::Ok, ui::Answer::Ok},
        BoxCase{"OkCancelCancelled", ui::Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Cancel, ui::Answer::Cancel},
        BoxCase{"YesNoYes", ui::Buttons::YesNo, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes, ui::Answer::Yes},
        BoxCase{"YesNoNo", ui::Buttons::YesNo, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No, ui::Answer::No},
        BoxCase{"YesNoCancelCancelled", ui::Buttons::YesNoCancel,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
                ui::Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines end with a carriage return alone in the system's texts.
TEST_F(HostWindow, ShowsEachLineOfAMultiLineText) {
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        box.accept();
    });
    ui::ShowMessage("PKG_SMS_DS包版本检查不匹配!\r需要的PKG_SMS_DS包版本为:20111229\r", "提示");
    // The inner carriage return becomes a line feed and the final one is dropped, leaving no empty
    // last line.
    EXPECT_EQ(text, "PKG_SMS_DS包版本检查不匹配!\n需要的PKG_SMS_DS包版本为:20111229");
}

// ---- questions answered through the service --------------------------------------------

TEST(AnsweredQuestions, TheRecorderAnswersAndKeepsEveryBox) {
    testsupport::MessageRecorder recorder;
    // No is not the first button, so getting it back proves that the queue was used and not the
    // fallback.
    recorder.QueueAnswer(ui::Answer::No);
    EXPECT_EQ(ui::ShowMessage("确定要删除吗？", "系统提示", ui::Buttons::YesNo), ui::Answer::No);
    // Nothing queued: the first button.
    EXPECT_EQ(ui::ShowMessage("确定要复制吗？", "系统提示", ui::Buttons::YesNo), ui::Answer::Yes);
    EXPECT_EQ(ui::ShowMessage("保存成功！", "提示"), ui::Answer::Ok);
    // Boxes are kept whether their answer was queued or not.
    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].text, "确定要删除吗？");
    EXPECT_EQ(recorder.Boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(recorder.Boxes()[2].caption, "提示");
}

TEST(AnsweredQuestions, AnInnerRecorderHandsBackToTheOuterOne) {
    testsupport::MessageRecorder outer;
    {
        // The scope ends the inner recorder before the outer one is used again.
        testsupport::MessageRecorder inner;
        ui::ShowMessage("inner", "提示");
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    ui::ShowMessage("outer", "提示");
    // A count of one shows that the message sent to the inner recorder did not reach this one as
    // well.
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, "outer");
}

// ---- the colour dialog ---------------------------------------------------------------------

// Platform colour values hold red in the lowest byte.
TEST_F(HostWindow, TheColourDialogStartsFromAndReturnsPlatformColours) {
    QColor offered;
    QWidget* parent = nullptr;
    WhenShown<QColorDialog>([&](QColorDialog& dialog) {
        offered = dialog.currentColor();
        parent = dialog.parentWidget();
        dialog.setCurrentColor(QColor(0xA6, 0xCA, 0xF0));
        dialog.accept();
    });
    // 255 is 0x0000FF: the lowest byte, red, is full and the other two are zero, so the dialog
    // must open on QColor(255, 0, 0).
    uint32_t colour = 255;
    EXPECT_TRUE(ui::ChooseColor(colour));
    EXPECT_EQ(offered, QColor(255, 0, 0));
    EXPECT_EQ(parent, &host);
    // Red 0xA6 stays in the low byte, green 0xCA moves up 8 bits and blue 0xF0 16 bits, giving
    // 0xF0CAA6.
    EXPECT_EQ(colour, 0xF0CAA6u);
}

TEST_F(HostWindow, ACancelledColourDialogKeepsTheColour) {
    WhenShown<QColorDialog>([](QColorDialog& dialog) {
        // Another colour is picked before cancelling, so a result copied back regardless would
        // show.
        dialog.setCurrentColor(Qt::black);
        dialog.reject();
    });
    uint32_t colour = 32768;
    EXPECT_FALSE(ui::ChooseColor(colour));
    EXPECT_EQ(colour, 32768u);
}

TEST(AnsweredColours, TheAnswererChoosesOrCancelsInTurn) {
    testsupport::ColorAnswerer answerer;
    answerer.QueueAnswer(0x0000FFu);
    // An empty optional stands for a cancelled dialog.
    answerer.QueueAnswer(std::nullopt);
    uint32_t colour = 0;
    EXPECT_TRUE(ui::ChooseColor(colour));
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_FALSE(ui::ChooseColor(colour));
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_FALSE(ui::ChooseColor(colour));  // nothing queued
    // Each call records the colour passed in: 0 at first, then the 0x0000FF chosen by the first
    // answer, which both cancelled calls leave in place.
    EXPECT_EQ(answerer.Offered(), (std::vector<uint32_t>{0, 0x0000FF, 0x0000FF}));
}

}  // namespace
