/*
 * Puts every edit from SixEdits() through the same key tests, using the handler slots and key
 * target that EditUnderTest exposes. Each test starts with the text "123" and the caret before the
 * 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/six_edits.h"
#include "support/ui_driver.h"

namespace {

using testsupport::PressKey;
using testsupport::TypeKeys;

class KeyEvents : public ::testing::TestWithParam<testsupport::EditKind> {
protected:
    void SetUp() override {
        edit = GetParam().make();
        // Typed before a test installs its handlers, so these keys don't appear in what the
        // handlers record.
        TypeKeys(edit.keyTarget, "123");
        ASSERT_EQ(edit.text(), "123");
        edit.caretToStart();
    }
    testsupport::EditUnderTest edit;
};

// A handler refuses Delete by clearing the key code, as the send-limit filters do.
TEST_P(KeyEvents, AKeyDownHandlerRefusesAKeyByItsCode) {
    std::vector<Qt::KeyboardModifiers> seen;
    *edit.onKeyDown = [&](int& key, Qt::KeyboardModifiers shift) {
        seen.push_back(shift);
        if (key == Qt::Key_Delete) key = 0;
    };
    bool pressed = false;
    *edit.onKeyPress = [&](QChar&) { pressed = true; };
    // The event carries a character as well, so a key press could follow if the cleared code
    // didn't stop it.
    PressKey(edit.keyTarget, Qt::Key_Delete, Qt::ShiftModifier, QString(QChar(0x7F)));
    EXPECT_EQ(edit.text(), "123");
    EXPECT_FALSE(pressed);  // a refused key goes no further
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Qt::ShiftModifier);

    *edit.onKeyDown = [](int&, Qt::KeyboardModifiers) {};
    // The counterpart: with a handler that leaves the code alone, the same key deletes the 1.
    PressKey(edit.keyTarget, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "23");
}

TEST_P(KeyEvents, AKeyPressHandlerSeesOnlyKeysThatTypeACharacter) {
    std::vector<QChar> typed;
    *edit.onKeyPress = [&](QChar& key) {
        typed.push_back(key);
        // A null character drops the key, though it has already been recorded.
        if (key == u'5') key = QChar(0);
    };
    // Right types nothing and moves the caret past the 1, so the accepted 4 lands there and gives
    // "1423".
    PressKey(edit.keyTarget, Qt::Key_Right);
    TypeKeys(edit.keyTarget, "45");
    EXPECT_EQ(typed, (std::vector<QChar>{u'4', u'5'}));
    EXPECT_EQ(edit.text(), "1423");
}

INSTANTIATE_TEST_SUITE_P(SixClasses, KeyEvents, ::testing::ValuesIn(testsupport::SixEdits()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
