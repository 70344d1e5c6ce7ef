// Values: how each kind reads as text, integer and number.
#include <gtest/gtest.h>

#include <optional>

#include "db/db_error.h"
#include "db/value.h"

namespace {

// An empty optional: reading it that way raises DbError, as the database refuses it.
struct ReadCase {
    const char* name;
    db::Value value;
    std::string text;
    // Kept apart from number because the two can differ: the text "2.75" reads as a number but is
    // refused as an integer.
    std::optional<int64_t> integer;
    std::optional<double> number;
};

TEST(Value, ReadsAsEveryKind) {
    // Floats round to the nearest integer, so 12.75 gives 13 and -2.25 gives -2, while text with a
    // fraction is not rounded but refused. Null reads as 0, whereas empty text raises an error.
    const ReadCase cases[] = {
        {"null", db::Value(), "", 0, 0},
        {"integer", 42, "42", 42, 42},
        {"negative integer", int64_t(-9000000000), "-9000000000", -9000000000, -9e9},
        {"float", 12.75, "12.75", 13, 12.75},
        {"float in its shortest form", 0.1, "0.1", 0, 0.1},
        {"whole float", 12.0, "12", 12, 12},
        {"negative float", -2.25, "-2.25", -2, -2.25},
        {"text of an integer", "17", "17", 17, 17},
        {"text with blanks and a sign", " +17 ", " +17 ", 17, 17},
        {"text of a float", "2.75", "2.75", std::nullopt, 2.75},
        {"text with leading zeros", "007", "007", 7, 7},
        {"empty text", "", "", std::nullopt, std::nullopt},
        {"text that is no number", "12abc", "12abc", std::nullopt, std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.AsString(), c.text);
        // This tests whether a value is expected, not whether it is nonzero, so an expected 0 is
        // still compared.
        if (c.integer) EXPECT_EQ(c.value.AsInteger(), *c.integer);
        else EXPECT_THROW(c.value.AsInteger(), db::DbError);
        if (c.number) EXPECT_DOUBLE_EQ(c.value.AsFloat(), *c.number);
        else EXPECT_THROW(c.value.AsFloat(), db::DbError);
    }
}

TEST(Value, TextThatIsNoNumberRaisesADatabaseError) {
    // Several of these begin with a valid number, such as "12abc" and "1e". The whole text has to
    // be a number, not just its start.
    for (const char* text : {"abc", "12abc", "1 2", "0x10", "--1", "1e"}) {
        EXPECT_THROW(db::Value(text).AsInteger(), db::DbError) << text;
        EXPECT_THROW(db::Value(text).AsFloat(), db::DbError) << text;
    }
}

TEST(Value, EqualityKeepsKindsApart) {
    // The width of the C++ integer does not matter, but the kind does: 1, "1" and 1.0 all read as
    // the integer 1 and are still unequal.
    EXPECT_EQ(db::Value(1), db::Value(int64_t(1)));
    EXPECT_NE(db::Value(1), db::Value("1"));
    EXPECT_NE(db::Value(1), db::Value(1.0));
    // Both read as empty text, so only the comparison tells them apart.
    EXPECT_NE(db::Value(""), db::Value());
}

}  // namespace
