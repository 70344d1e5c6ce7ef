/*
 * Checks the text functions behind the WeChat macros on plain strings, with no window or database:
 * counting characters, extracting placeholders, comparing lists, handling colour codes and pairing
 * markers. Most tests are tables of inputs with the expected result, and SCOPED_TRACE names the
 * input that failed. Results returned through reference arguments start with wrong values, so a
 * function that leaves them untouched is caught.
 */
#include <gtest/gtest.h>

#include "templates/content/message_char_count.h"
#include "templates/wechat/wx_macro_tag.h"
#include "templates/wechat/wx_macro_text.h"

namespace {

using templates::MacroList;

TEST(MessageCharCount, CountsGbkBytes) {
    // Blanks, tabs and line ends count nothing, other ASCII characters one each, and bytes from
    // 0x7F up one for every two, rounded down. In the last case a gives 1, and 0x7F with the two
    // GBK bytes of the Chinese character makes three bytes, so 1 more: 2 in all.
    struct Case { const char* text; int count; };
    for (const Case& c : {Case{"", 0}, Case{"ab c", 3}, Case{"ab c中文字", 6}, Case{"ab 中", 3}, Case{"中", 1},
                          Case{"\x7f", 0}, Case{"\x7f\x7f", 1}, Case{"\t\r\n  ", 0}, Case{"a\x7f中", 2}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(templates::MessageCharCount(c.text), c.count);
    }
}

TEST(ExtractWxMacros, TakesUpperCasePlaceholdersInOrder) {
    // A candidate ends at the first "}}" and must end in .DATA in upper case; one that does not is
    // passed over and the search goes on. Repeats are kept, which lets a caller find and report
    // them.
    struct Case { const char* text; MacroList found; };
    for (const Case& c : {
             Case{"{{a.DATA}} {{b.data}} {{c.DATA}}", {"{{a.DATA}}", "{{c.DATA}}"}},
             Case{"{{x {{a.DATA}}", {"{{a.DATA}}"}},
             Case{"{{{a.DATA}}", {"{{a.DATA}}"}},
             // Of three "{{" before a "}}" the candidate starts at the second.
             Case{"{{ {{ {{a.DATA}}", {"{{ {{a.DATA}}"}},
             Case{"{{b.Data}}", {}},
             Case{"{{a.DATA}} and {{a.DATA}}", {"{{a.DATA}}", "{{a.DATA}}"}},
             Case{"no braces", {}},
             Case{"}} {{a.DATA}}", {"{{a.DATA}}"}},
             Case{"{{a.DATA}}x.DATA}}", {"{{a.DATA}}"}},
             Case{"{{first.DATA}}\n申请编号：{{keyword1.DATA}}", {"{{first.DATA}}", "{{keyword1.DATA}}"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(templates::ExtractWxMacros(c.text), c.found);
    }
}

TEST(CompareMacroLists, FindsDuplicatesAndMissingItems) {
    std::string found = "stale";
    // Mode "1" looks for a repeat within the first list and gives the earliest item that has a
    // later twin. That is a, although the second b comes before the second a.
    templates::CompareMacroLists({"a", "b", "c", "b", "a"}, {}, "1", found);
    EXPECT_EQ(found, "a");
    templates::CompareMacroLists({"a", "b"}, {"a", "b"}, "1", found);
    EXPECT_EQ(found, "");
    // Mode "2" gives the first item of the first list that the second lacks. Order does not
    // matter, but letter case does.
    templates::CompareMacroLists({"a", "b", "c"}, {"c", "a"}, "2", found);
    EXPECT_EQ(found, "b");
    templates::CompareMacroLists({"a", "B"}, {"A", "B"}, "2", found);
    EXPECT_EQ(found, "a");
    // An unknown mode finds nothing, though the lists differ, and still clears the old result.
    templates::CompareMacroLists({"a"}, {"b"}, "3", found);
    EXPECT_EQ(found, "");
}

TEST(ColourTexts, CodesAndConversion) {
    for (const char* good : {"#173177", "#a1B2c3", "#FFFFFF"}) EXPECT_TRUE(templates::IsColorCode(good)) << good;
    // Spaces are not trimmed here, so a caller that accepts them has to cut them off first.
    for (const char* bad : {"", "#A1B2C", "A1B2C3#", "#G00000", "#1731770", " #173177", "#17 177"})
        EXPECT_FALSE(templates::IsColorCode(bad)) << bad;
    // The lowest byte is red: 0x17, 0x31 and 0x77 are read from low to high and written in that
    // order. A fourth byte, such as the AB below, is ignored.
    EXPECT_EQ(templates::ColorToHtml(0x773117), "#173177");
    EXPECT_EQ(templates::ColorToHtml(0x0000FF), "#FF0000");
    EXPECT_EQ(templates::ColorToHtml(0xFF0000), "#0000FF");
    EXPECT_EQ(templates::ColorToHtml(0xAB00FF00), "#00FF00");
}

TEST(CheckWxContent, PairsMarkersAndReportsFaults) {
    const std::string format = "微信宏格式不正确";
    const std::string mismatch = "微信宏开始标识和结束标识不匹配";
    // A pair is two neighbouring markers of one macro, one start and one end in either order;
    // nesting is a mismatch. A repeated macro is no fault here and is listed again. In the case
    // with three macros, the malformed last marker is reported rather than the b and c mismatch
    // before it, and the finished pair of a is still returned.
    struct Case { const char* content; bool ok; std::string reason; MacroList pairs; };
    for (const Case& c : {
             Case{"{{a.DATA}}start x {{a.DATA}}end", true, "", {"{{a.DATA}}"}},
             Case{"{{a.DATA}}end x {{a.DATA}}start", true, "", {"{{a.DATA}}"}},
             Case{"t {{a.DATA}}startA{{a.DATA}}end {{b.DATA}}startB{{b.DATA}}end {{a.DATA}}start{{a.DATA}}end",
                  true, "", {"{{a.DATA}}", "{{b.DATA}}", "{{a.DATA}}"}},
             Case{"{{a.DATA}}start {{b.DATA}}start y {{b.DATA}}end {{a.DATA}}end", false, mismatch, {}},
             Case{"{{a.DATA}}start {{a.DATA}}start", false, mismatch, {}},
             Case{"{{a.DATA}}start x", false, mismatch, {}},
             Case{"{{a.DATA}} x", false, format, {}},
             Case{"{{a.DATA}}Start", false, format, {}},
             Case{"{{a{b.DATA}}start", false, format, {}},
             Case{"{{a.DATA}}start1{{a.DATA}}end {{b.DATA}}start {{c.DATA}}end {{c.DATA}} x", false, format,
                  {"{{a.DATA}}"}},
             Case{"text {{a.DATA", true, "", {}},
             Case{"", true, "", {}},
             Case{"plain {x} }} text", true, "", {}},
             Case{"{{中.DATA}}start内容{{中.DATA}}end", true, "", {"{{中.DATA}}"}},
         }) {
        SCOPED_TRACE(c.content);
        // Starts as the opposite of the expected value, so the function must set it.
        bool ok = !c.ok;
        std::string reason = "stale";
        EXPECT_EQ(templates::CheckWxContent(c.content, ok, reason), c.pairs);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(WxMacroTag, AssignAndClearCoverEveryMember) {
    // Every member gets a value other than its cleared one, so a member that AssignTag or ClearTag
    // missed would show.
    TWXMacroTag source{"{{a.DATA}}", 2, 7, 9};
    TWXMacroTag target;
    AssignTag(target, source);
    EXPECT_EQ(target.Text, "{{a.DATA}}");
    EXPECT_EQ(target.Kind, 2);
    EXPECT_EQ(target.Position, 7);
    EXPECT_EQ(target.Spare, 9);
    EXPECT_TRUE(target.IsSet());
    ClearTag(target);
    EXPECT_EQ(target.Text, "");
    EXPECT_EQ(target.Kind, 0);
    EXPECT_EQ(target.Position, 0);
    EXPECT_EQ(target.Spare, 0);
    EXPECT_FALSE(target.IsSet());
}

}  // namespace
