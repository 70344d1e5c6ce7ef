/*
 * Writes rows to the local interface tables through cs() and judges the tables by the error text
 * that comes back, or by its absence. The tests for the default, the unique keys and the names
 * call CreateLocalInterfaceTable themselves; the limits test calls CreateDatabases instead.
 * Refusals are told apart by the start of the message: ORA-00001 for a repeated key, ORA-12899 for
 * a text too long, ORA-01438 for a number too large. The suite is parameterized by engine, so one
 * expectation has to hold on whichever engine runs it.
 */
#include <gtest/gtest.h>

#include <string>

#include "copy/copy_fixture.h"
#include "schema/local_interface_tables.h"

namespace copytest {
namespace {

using schema::LocalTableKind;

class LocalInterfaceTables : public CopyTest {};

// The count is of pieces, not bytes: eleven times "申" is 11 characters but 22 bytes in GBK. A
// count of zero or less gives an empty text.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_P(LocalInterfaceTables, SysNameDefaultsToCenter) {
    schema::CreateLocalInterfaceTable(cs(), LocalTableKind::SmsSend, kSendTable);
    // C_SYSNAME is left out so that the column default supplies it; naming the column, even with
    // null, would bypass the default.
    cs().Execute(std::string("insert into ") + kSendTable + " (N_SERIAL, C_CONTENT, C_STATUS) values (1, 'x', '0')");
    EXPECT_EQ(Local(std::string("select C_SYSNAME from ") + kSendTable).Row(0)[0].AsString(), "CENTER");
}

TEST_P(LocalInterfaceTables, UniqueIndexesRefuseASecondRowOfTheSameKey) {
    // Each pair changes one column and leaves the rest alone: serial 5 goes from CENTER to BRANCH,
    // so the system name must be part of the send table's key.
    struct Case {
        LocalTableKind kind;
        const char* table;
        const char* insert;   // run twice
        const char* other;    // differs in the key: accepted
    } cases[] = {
        {LocalTableKind::SmsSend, kSendTable,
         "(N_SERIAL, C_CONTENT, C_STATUS, C_SYSNAME) values (5, 'a', '0', 'CENTER')",
         "(N_SERIAL, C_CONTENT, C_STATUS, C_SYSNAME) values (5, 'a', '0', 'BRANCH')"},
        {LocalTableKind::BusinFlag, kBusinTable, "(C_FLAG, C_REQCODE) values ('1', '022')",
         "(C_FLAG, C_REQCODE) values ('1', '024')"},
        {LocalTableKind::Dictionary, kDictTable, "(L_KEYNO, C_KEYVALUE) values (1003, '0')",
         "(L_KEYNO, C_KEYVALUE) values (1013, '0')"},
    };
    for (const Case& c : cases) {
        schema::CreateLocalInterfaceTable(cs(), c.kind, c.table);
        const std::string insert = std::string("insert into ") + c.table + " ";
        cs().Execute(insert + c.insert);
        EXPECT_EQ(dbtest::ErrorOf([&] { cs().Execute(insert + c.insert); }).rfind("ORA-00001", 0), 0u) << c.table;
        EXPECT_EQ(dbtest::ErrorOf([&] { cs().Execute(insert + c.other); }), "(no error)") << c.table;
    }
}

// The same values are refused on both engines, with the Oracle messages.
TEST_P(LocalInterfaceTables, TextsAreLimitedInGbkBytesAndNumbersInPrecision) {
    CreateDatabases();
    struct Case {
        const char* table;
        const char* column;
        db::Value value;
        bool accepted;
    } cases[] = {
        {kBusinTable, "VC_REQNAME", Repeat("申", 10), true},   // 20 bytes
        {kBusinTable, "VC_REQNAME", Repeat("申", 11), false},  // 22 bytes, though 11 characters
        {kBusinTable, "VC_REQNAME", Repeat("a", 9) + Repeat("申", 5) + "a", true},
        {kBusinTable, "VC_REQNAME", Repeat("a", 21), false},
        {kBusinTable, "VC_REQNAME", Repeat("\U0001F600", 20), true},   // GBK lacks it: stored as "?", one byte
        {kBusinTable, "C_FLAG", "中", false},                  // CHAR(1) holds one byte
        {kBusinTable, "C_FLAG", "1", true},
        {kDictTable, "C_CAPTION", Repeat("字", 25), true},
        {kDictTable, "C_CAPTION", Repeat("字", 25) + "x", false},
        {kDictTable, "L_KEYNO", int64_t(9999999999), true},
        {kDictTable, "L_KEYNO", int64_t(10000000000), false},
        {kSendTable, "EN_DISCOUNT", 9.9999, true},
        {kSendTable, "EN_DISCOUNT", 10.0, false},
        {kSendTable, "EN_BALANCE", 99999999999999.0, true},
        {kSendTable, "EN_BALANCE", -100000000000000.0, false},
        {kSendTable, "EN_NAV", "1.0234", true},
        {kSendTable, "C_CONTENT", Repeat("尊", 70), true},
        {kSendTable, "C_CONTENT", Repeat("尊", 70) + ".", false},
    };
    // Raised for each case, so every row gets a fresh key and a repeated key cannot be refused in
    // place of the limit under test.
    int serial = 0;
    for (const Case& c : cases) {
        const std::string table = c.table;
        std::string sql;
        db::Params params = {{"v", c.value}};
        if (table == kSendTable) {
            // C_CONTENT is always in the column list, so when it is the column under test its
            // fixed 'x' gives way to :v; a column may be named once only.
            const bool content = std::string(c.column) == "C_CONTENT";
            sql = "insert into " + table + " (N_SERIAL, C_STATUS, C_CONTENT" + (content ? "" : std::string(", ") + c.column) +
                  ") values (:n, '0', " + (content ? ":v" : "'x', :v") + ")";
            params.push_back({"n", ++serial});
        } else if (table == kDictTable) {
            // With L_KEYNO under test, :v is the key number and the serial moves to C_KEYVALUE as
            // text; otherwise the serial is the key number.
            const bool key = std::string(c.column) == "L_KEYNO";
            sql = "insert into " + table + " (L_KEYNO, C_KEYVALUE" + (key ? "" : std::string(", ") + c.column) +
                  ") values (" + (key ? ":v, :n" : ":n, 'k', :v") + ")";
            params.push_back({"n", key ? db::Value(std::to_string(++serial)) : db::Value(++serial)});
        } else {
            sql = "insert into " + table + " (C_REQCODE, " + c.column + ") values (:n, :v)";
            params.push_back({"n", std::to_string(100 + ++serial)});
        }
        const std::string error = dbtest::ErrorOf([&] { cs().Execute(sql, params); });
        // The kind of the value, not of the column, picks the expected message, so a number meant
        // to be refused has to be passed as a number; as text it would be expected to give
        // ORA-12899.
        const char* expected = c.accepted ? "(no error)"
                               : c.value.kind() == db::Value::Kind::Text ? "ORA-12899: value too large for column"
                                                                         : "ORA-01438";
        EXPECT_TRUE(error.starts_with(expected)) << c.table << "." << c.column << " = " << c.value.AsString() << ": " << error;
    }
}

TEST_P(LocalInterfaceTables, DdlRefusesANameThatIsNoPlainIdentifier) {
    for (const char* name : {"", "t x", "t;drop table dual", "表"})
        EXPECT_THROW(schema::CreateLocalInterfaceTable(cs(), LocalTableKind::SmsSend, name), db::DbError) << name;
    // One row in dual shows that the drop inside the third name was not run.
    EXPECT_EQ(Local("select count(*) from dual").Row(0)[0].AsInteger(), 1);
}

INSTANTIATE_ON_ENGINES(LocalInterfaceTables);

}  // namespace
}  // namespace copytest
