#include <gtest/gtest.h>

#include <string>

#include "shared/text/gbk.h"
#include "shared/text/string_mgr.h"

namespace {

struct CountCase {
    std::string separator;
    std::string list;
    int expected;
};

class ItemCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ItemCount, CountsItemsOfTheTrimmedList) {
    const CountCase& c = GetParam();
    EXPECT_EQ(TStringMgr::GetItemCount(c.separator, c.list), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCount,
    ::testing::Values(CountCase{";", "  a;b  ", 2}, CountCase{";", "   ", 0},
                      CountCase{",", "0,1,", 2}, CountCase{";", "a;b", 2},
                      CountCase{";", "a;b;", 2}, CountCase{";", "a;;b", 3},
                      CountCase{";", ";", 1}, CountCase{";", "", 0},
                      CountCase{";", "\t\r\na;b\r\n", 2}, CountCase{"", "a;b", 0},
                      // Occurrences are counted without overlap.
                      CountCase{"||", "a|||b", 2}, CountCase{"||", "a||b||c", 3},
                      CountCase{";", gbk::FromUtf8("宋体;黑体;"), 2}));

struct ItemCase {
    std::string separator;
    std::string list;
    int index;
    bool trimFirst;
    std::string expected;
};

class Item : public ::testing::TestWithParam<ItemCase> {};

TEST_P(Item, ReturnsTheItemAtItsIndex) {
    const ItemCase& c = GetParam();
    EXPECT_EQ(TStringMgr::GetItem(c.separator, c.list, c.index, c.trimFirst), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Item,
    ::testing::Values(ItemCase{",", "12,ab", 2, true, "ab"}, ItemCase{",", "12,ab", 3, true, ""},
                      ItemCase{",", "12,ab", 1, true, "12"}, ItemCase{";", ";a;", 1, true, ""},
                      ItemCase{";", ";a;", 2, true, "a"}, ItemCase{";", "a;;b", 2, false, ""},
                      ItemCase{";", "a;;b", 3, false, "b"},
                      // Below 1 is the first item; the item keeps its own blanks.
                      ItemCase{";", "a;b", 0, false, "a"}, ItemCase{";", "a;b", -3, false, "a"},
                      ItemCase{";", " a ; b ", 1, false, " a "},
                      ItemCase{";", " a ; b ", 2, false, " b "},
                      ItemCase{";", " a ; b ", 1, true, "a "},
                      ItemCase{";", " a ; b ", 2, true, " b"},
                      ItemCase{"", "a;b", 1, false, ""}, ItemCase{";", "", 1, false, ""},
                      ItemCase{"->", "1->2->", 2, false, "2"},
                      ItemCase{";", gbk::FromUtf8("1-宋体;2-黑体"), 2, true,
                               gbk::FromUtf8("2-黑体")}));

struct StartCase {
    std::string separator;
    std::string list;
    int index;
    int expected;
};

class ItemStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ItemStart, GivesTheFirstByteOfTheItem) {
    const StartCase& c = GetParam();
    EXPECT_EQ(TStringMgr::GetItemStart(c.separator, c.list, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemStart,
    ::testing::Values(StartCase{";", "a;bb;c", 1, 1}, StartCase{";", "a;bb;c", 2, 3},
                      StartCase{";", "a;bb;c", 3, 6}, StartCase{";", "a;bb;c", 4, 0},
                      StartCase{";", "a;bb;c;", 4, 8}, StartCase{";", "a;bb;c", 0, 1},
                      StartCase{"", "a;b", 2, 0}, StartCase{"::", "a::b", 2, 4},
                      // Positions count GBK bytes: 宋体 is four of them.
                      StartCase{";", gbk::FromUtf8("宋体;x"), 2, 6}));

struct PosCase {
    std::string sought;
    std::string text;
    int start;
    int expected;
};

class PosFrom : public ::testing::TestWithParam<PosCase> {};

TEST_P(PosFrom, FindsTheFirstOccurrenceFromTheStart) {
    const PosCase& c = GetParam();
    EXPECT_EQ(TStringMgr::PosFrom(c.sought, c.text, c.start), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosFrom,
    ::testing::Values(PosCase{"}", "{a}{b}", 4, 6}, PosCase{"}", "{a}{b}", 1, 3},
                      PosCase{"}", "{a}{b}", 3, 3}, PosCase{"}", "{a}{b}", 7, 0},
                      PosCase{"}", "{a}", 4, 0}, PosCase{"", "{a}", 1, 0},
                      PosCase{"c", "abc", 3, 3}, PosCase{"bc", "abc", 3, 0},
                      PosCase{"B", "abc", 1, 0}, PosCase{"}", "", 1, 0},
                      PosCase{"{{", "a{{b{{", 3, 5},
                      PosCase{"}", gbk::FromUtf8("{宋}"), 1, 4},
                      PosCase{gbk::FromUtf8("体"), gbk::FromUtf8("宋体宋体"), 4, 7},
                      // Bytes are compared exactly, also against the second byte of a
                      // double-byte character.
                      PosCase{"}", "\x81\x7D", 1, 2}));

}  // namespace
