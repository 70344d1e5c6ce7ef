#include <gtest/gtest.h>

#include <cctype>

#include "random_texts.h"
#include "shared/config/encrypt.h"
#include "shared/config/ini_file.h"

namespace {

// Whether a text starts with a character whose first byte scrambles to a blank.
bool StartsWithTheOneUnstorableCharacter(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text[0]) == 0xD6;
}

void ExpectScrambledAndBack(const std::string& text) {
    const std::string scrambled = TEncrypt::Crypt(text);
    ASSERT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(TEncrypt::Crypt(scrambled), text);
    EXPECT_EQ(IniFile::ReadsBackUnchanged(scrambled), !StartsWithTheOneUnstorableCharacter(text));
    if (!text.empty()) {
        EXPECT_NE(scrambled, text);
    }
}

}  // namespace

TEST(Crypt, IsItsOwnInverseAndStorableOnConnectionStrings) {
    std::mt19937 rng(20120628);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = configtest::RandomConnectionString(rng);
        SCOPED_TRACE(text);
        ExpectScrambledAndBack(text);
        // Scrambled in two pieces anywhere, unscrambled joined.
        const size_t cut = text.empty() ? 0 : rng() % text.size();
        EXPECT_EQ(TEncrypt::Crypt(TEncrypt::Crypt(text.substr(0, cut)) + TEncrypt::Crypt(text.substr(cut))), text);
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
}

TEST(Crypt, IsItsOwnInverseOnAnyValidUtf8) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = configtest::RandomUtf8(rng, 6);
        ExpectScrambledAndBack(text);
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "text of " << text.size() << " bytes, case " << i;
            break;
        }
    }
}

TEST(Crypt, EdgeTexts) {
    for (const auto& text : {std::string(), std::string(" "), std::string("\t"), std::string("a b "),
                                   configtest::Utf8(0x10FFFF), std::string("\x7F"), configtest::Utf8(0x05BF) + "x",
                                   "User ID=" + configtest::Utf8(0x0580)}) {
        SCOPED_TRACE(text);
        ExpectScrambledAndBack(text);
    }
    EXPECT_EQ(TEncrypt::Crypt(""), "");
}

TEST(Crypt, TheKeyByteGivesALetter) {
    // Only a zero byte scrambles to the key; the key itself gives the letter, never zero.
    const std::string key = TEncrypt::Crypt(std::string(1, '\0'));
    ASSERT_EQ(key.size(), 1u);
    const std::string letter = TEncrypt::Crypt(key + key);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(letter[0])) && letter[0] == letter[1]) << letter;
}
