#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>

#include "shared/text/string_mgr.h"
#include "support/six_edits.h"
#include "support/ui_driver.h"
#include "ui/edit_controls.h"

namespace {

class QuoteGuard : public ::testing::TestWithParam<testsupport::EditKind> {
protected:
    // Binds both guards as the windows do, counting the changes the control reports.
    void SetUp() override {
        g = GetParam().make();
        QWidget* control = g.control.get();
        g.onChange([this, control] {
            ++changes;
            TStringMgr::StripQuotes(control);
        });
        *g.onKeyPress = TStringMgr::BlockQuoteKey;
    }

    testsupport::EditUnderTest g;
    int changes = 0;
};

TEST_P(QuoteGuard, StripsAQuoteThatArrivesWithTheText) {
    g.setText("it's");
    EXPECT_EQ(g.text(), "its");
    // The pasted text and the cleaned one; writing back stops there.
    EXPECT_EQ(changes, 2);
}

TEST_P(QuoteGuard, WritesNothingBackWithoutAQuote) {
    g.setText("its");
    ASSERT_EQ(changes, 1);
    TStringMgr::StripQuotes(g.control.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g.text(), "its");
}

// Digits, so that the spin edit takes the other keys as well.
TEST_P(QuoteGuard, RefusesATypedQuote) {
    testsupport::TypeKeys(g.keyTarget, "1'2");
    EXPECT_EQ(g.text(), "12");
}

TEST_P(QuoteGuard, StripsAQuotePastedFromTheClipboard) {
    QApplication::clipboard()->setText("1'2");
    testsupport::PressKey(g.keyTarget, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_FALSE(g.text().contains('\''));
    // The spin edit's own validator refuses the whole pasted text instead.
    if (std::string(GetParam().name) != "TSeSkinSpinEdit") EXPECT_EQ(g.text(), "12");
}

INSTANTIATE_TEST_SUITE_P(SixClasses, QuoteGuard, ::testing::ValuesIn(testsupport::SixEdits()),
                         [](const auto& info) { return std::string(info.param.name); });

class DerivedEdit : public ui::TFlatEdit {};

TEST(StripQuotes, LeavesControlsOfOtherClassesAlone) {
    QLineEdit plain("it's");
    TStringMgr::StripQuotes(&plain);
    EXPECT_EQ(plain.text(), "it's");

    DerivedEdit derived;
    derived.setText("it's");
    TStringMgr::StripQuotes(&derived);
    EXPECT_EQ(derived.text(), "it's");

    TStringMgr::StripQuotes(nullptr);
}

TEST(StripQuotes, KeepsTheCaretBehindTheSameCharacter) {
    ui::TFlatEdit edit;
    edit.setText("a'b'cd");
    edit.setCursorPosition(5);  // behind "c"
    TStringMgr::StripQuotes(&edit);
    EXPECT_EQ(edit.text(), "abcd");
    EXPECT_EQ(edit.cursorPosition(), 3);
}

TEST(StripQuotes, KeepsTheFormattingOfARichEdit) {
    ui::TRichEdit edit;
    edit.setHtml("<b>it's</b> plain");
    TStringMgr::StripQuotes(&edit);
    ASSERT_EQ(edit.toPlainText(), "its plain");
    QTextCursor inBold(edit.document());
    inBold.setPosition(2);
    EXPECT_EQ(inBold.charFormat().fontWeight(), QFont::Bold);
    QTextCursor inPlain(edit.document());
    inPlain.setPosition(6);
    EXPECT_NE(inPlain.charFormat().fontWeight(), QFont::Bold);
}

TEST(BlockQuoteKey, DropsOnlyTheQuote) {
    QChar quote = u'\'';
    TStringMgr::BlockQuoteKey(quote);
    EXPECT_TRUE(quote.isNull());
    for (QChar other : {QChar(u'"'), QChar(u'a'), QChar(u'`'), QChar(8), QChar(0x2019)}) {
        QChar key = other;
        TStringMgr::BlockQuoteKey(key);
        EXPECT_EQ(key, other);
    }
}

}  // namespace
