#include <gtest/gtest.h>

#include "support/ui_driver.h"
#include "template_fixture.h"

namespace templatetest {
namespace {

enum class Field { Hour, Minute, Day };

struct KeyCase {
    Field field;
    const char* text;     // what the edit holds first
    int caret;            // caret position, or the start of the selection
    int selected;         // characters selected from the caret on
    int key;              // Qt key
    const char* typed;    // the character the key types ("" for none)
    const char* after;    // what the edit holds after the key
};

const KeyCase kKeyCases[] = {
    {Field::Hour, "2", 1, 0, Qt::Key_3, "3", "23"},
    {Field::Hour, "2", 1, 0, Qt::Key_4, "4", "2"},            // 24
    {Field::Hour, "23", 2, 0, Qt::Key_0, "0", "23"},          // three characters
    {Field::Hour, "", 0, 0, Qt::Key_0, "0", "0"},
    {Field::Hour, "0", 1, 0, Qt::Key_7, "7", "07"},
    {Field::Hour, "3", 0, 0, Qt::Key_1, "1", "13"},           // typed ahead of the text
    {Field::Hour, "3", 0, 0, Qt::Key_3, "3", "3"},            // 33
    {Field::Hour, "23", 1, 1, Qt::Key_1, "1", "21"},          // replaces the selection
    {Field::Hour, "23", 2, 0, Qt::Key_Backspace, "\b", "2"},
    {Field::Hour, "23", 1, 1, Qt::Key_Backspace, "\b", "2"},
    {Field::Hour, "23", 1, 0, Qt::Key_Delete, "", "2"},
    {Field::Hour, "123", 0, 0, Qt::Key_Delete, "", "23"},
    {Field::Hour, "124", 0, 0, Qt::Key_Delete, "", "124"},    // 24
    {Field::Hour, "1234", 0, 0, Qt::Key_Delete, "", "1234"},  // three characters
    {Field::Hour, "1204", 0, 2, Qt::Key_Delete, "", "04"},    // the selection goes
    {Field::Minute, "5", 1, 0, Qt::Key_9, "9", "59"},
    {Field::Minute, "6", 1, 0, Qt::Key_6, "6", "6"},          // 66
    {Field::Minute, "59", 0, 0, Qt::Key_Delete, "", "9"},
    {Field::Minute, "5", 1, 0, Qt::Key_A, "a", "5"},
    {Field::Minute, "5", 1, 0, Qt::Key_Space, " ", "5"},
    {Field::Minute, "5", 1, 0, Qt::Key_Apostrophe, "'", "5"},
    {Field::Day, "36", 2, 0, Qt::Key_5, "5", "365"},
    {Field::Day, "99999", 5, 0, Qt::Key_9, "9", "999999"},    // no length or value limit
    {Field::Day, "3", 1, 0, Qt::Key_X, "x", "3"},
    {Field::Day, "3", 1, 0, Qt::Key_Apostrophe, "'", "3"},
};

class SendLimitKeysTest : public TemplateWindowTest {
protected:
    ui::TFlatEdit* EditOf(Field field, bool second) {
        switch (field) {
        case Field::Hour: return second ? window->edtSendLimitTimeHE : window->edtSendLimitTimeHS;
        case Field::Minute: return second ? window->edtSendLimitTimeME : window->edtSendLimitTimeMS;
        case Field::Day: break;
        }
        return window->edtSendLimitDate;
    }
};

TEST_P(SendLimitKeysTest, TheFieldsTakeOnlyWhatFitsThem) {
    Open();
    window->show();
    for (const KeyCase& c : kKeyCases)
        for (bool second : {false, true}) {
            if (c.field == Field::Day && second) continue;
            ui::TFlatEdit* edit = EditOf(c.field, second);
            SCOPED_TRACE(edit->objectName().toStdString() + " '" + c.text + "' key " + std::to_string(c.key));
            edit->setText(c.text);
            edit->setCursorPosition(c.caret);
            if (c.selected) edit->setSelection(c.caret, c.selected);
            testsupport::PressKey(edit, c.key, Qt::NoModifier, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text().toStdString(), c.after);
        }
}

TEST_P(SendLimitKeysTest, NoPasteCutOrContextMenuInTheLimitEdits) {
    Open();
    window->show();
    for (ui::TFlatEdit* edit : {window->edtSendLimitDate, window->edtSendLimitTimeHS, window->edtSendLimitTimeMS,
                                window->edtSendLimitTimeHE, window->edtSendLimitTimeME}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu);
        edit->setText("12");
        edit->selectAll();
        testsupport::PressKey(edit, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));   // copy passes
        testsupport::PressKey(edit, Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
        EXPECT_EQ(edit->text(), "12");
        edit->setCursorPosition(0);
        testsupport::PressKey(edit, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        EXPECT_EQ(edit->text(), "12");
        // A quote that arrives by other ways is removed as the text changes.
        edit->setText("1'2");
        EXPECT_EQ(edit->text(), "12");
    }
    // The other inputs keep their context menus.
    EXPECT_EQ(window->edtDSTaskName->contextMenuPolicy(), Qt::DefaultContextMenu);
}

INSTANTIATE_ON_ENGINES(SendLimitKeysTest);

}  // namespace
}  // namespace templatetest
