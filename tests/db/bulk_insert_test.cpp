// Bulk inserts on every engine: values arrive as a prepared insert would write them, and
// a failed or abandoned insert takes its transaction with it and leaves the connection
// usable.
#include <gtest/gtest.h>

#include "db/ascii_case.h"
#include "db/bulk_insert.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/table_layouts.h"
#include "engines.h"

namespace {

using dbtest::ErrorOf;

class BulkInsertTest : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would go on to connect.
        if (IsSkipped()) return;
        conn = std::make_unique<db::Connection>(ConnectionString());
        conn->Execute(conn->dialect().CreateTable(
            {"bulk_rows", {db::Numeric("n_key", 10, 0, true), db::Varchar("c_text", 200), db::Numeric("f_amount", 16, 2)},
             {"n_key"}}));
    }
    // Counts through the test's own connection, so rows of its open transaction are included, and
    // the call throws while that transaction is a failed one.
    int64_t Rows() { return conn->Select("select count(*) from bulk_rows").Row(0)[0].AsInteger(); }

    std::unique_ptr<db::Connection> conn;
};

TEST_P(BulkInsertTest, WritesEachValueAsItStands) {
    // Tab, line break and backslash have a meaning of their own in PostgreSQL's COPY text format,
    // and \N stands for null there, so a text holding them comes back whole only if they are
    // escaped on the way. The amounts arrive as floats, an integer and a null.
    const std::vector<std::vector<db::Value>> rows = {
        {1, "tab\there, line\nbreak, return\r, back\\slash \\N", 1000.5},
        {2, "单引号 ' 与中文", int64_t(12345678901)},
        {3, "", db::Value()},   // the empty text is null
        {4, db::Value(), 0.25},
    };
    db::Transaction transaction(*conn);
    db::BulkInsert insert(*conn, "bulk_rows", {"n_key", "c_text", "f_amount"});
    for (const std::vector<db::Value>& row : rows) insert.Add(row);
    // Enough more to travel in many pieces.
    constexpr int kMore = 5000;
    // Keys from 100 up keep these rows out of the n_key < 100 select below. The letter follows the
    // key: 5099 % 26 is 3, so the last row holds 190 times 'd', and a lost or shifted final piece
    // would show.
    for (int key = 100; key < 100 + kMore; ++key) insert.Add({key, std::string(190, 'a' + key % 26), key});
    // Finish comes before the commit, because an insert left open makes the commit fail.
    insert.Finish();
    transaction.Commit();

    EXPECT_EQ(Rows(), int64_t(rows.size()) + kMore);
    EXPECT_EQ(conn->Select("select c_text from bulk_rows where n_key = 5099").Row(0)[0].AsString(),
              std::string(190, 'a' + 5099 % 26));
    // Null and the empty text both read as "" through AsString, so the fourth column asks the
    // engine itself which rows are null.
    db::Rows stored = conn->Select("select n_key, c_text, f_amount, c_text is null from bulk_rows where n_key < 100 order by n_key");
    ASSERT_EQ(stored.Count(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored.Row(i)[1].AsString(), rows[i][1].AsString());
        EXPECT_EQ(stored.Row(i)[2].AsFloat(), rows[i][2].AsFloat());
        EXPECT_EQ(stored.Row(i)[3].AsInteger(), rows[i][1].AsString().empty() ? 1 : 0);
    }
}

TEST_P(BulkInsertTest, OutsideATransactionTheRowsAreKept) {
    db::BulkInsert insert(*conn, "bulk_rows", {"n_key", "c_text"});
    for (int key = 1; key <= 1000; ++key) insert.Add({key, "row " + std::to_string(key)});
    insert.Finish();
    EXPECT_EQ(Rows(), 1000);
}

TEST_P(BulkInsertTest, AFailureRollsTheTransactionBackAndTheConnectionGoesOn) {
    conn->BeginTransaction();
    // Written by a plain statement ahead of the bulk insert: its absence at the end shows that the
    // whole transaction went, not the bulk rows alone.
    conn->Execute("insert into bulk_rows (n_key, c_text) values (0, 'before')");
    const std::string error = ErrorOf([&] {
        db::BulkInsert insert(*conn, "bulk_rows", {"n_key", "c_text"});
        // The second 1 breaks the key. The refusal may come at an Add or only at Finish, so both
        // stand inside ErrorOf.
        for (int key : {1, 2, 1, 3}) insert.Add({key, "x"});
        insert.Finish();
    });
    EXPECT_TRUE(error.starts_with("ORA-00001")) << error;
    // The transaction has failed but is still open in name: even a read is refused until
    // RollbackTransaction clears it.
    EXPECT_NE(ErrorOf([&] { Rows(); }).find("rolled back"), std::string::npos);
    conn->RollbackTransaction();
    EXPECT_EQ(Rows(), 0);
    conn->Execute("insert into bulk_rows (n_key, c_text) values (9, 'after')");
    EXPECT_EQ(Rows(), 1);
}

TEST_P(BulkInsertTest, AnInsertLeftUnfinishedTakesItsTransactionWithIt) {
    conn->BeginTransaction();
    {
        // Leaving the block destroys the insert without Finish, which dooms the transaction it was
        // part of.
        db::BulkInsert insert(*conn, "bulk_rows", {"n_key", "c_text"});
        for (int key = 1; key <= 100; ++key) insert.Add({key, "x"});
    }
    // The commit throws and also ends the transaction, for the count after it runs with no
    // RollbackTransaction in between.
    EXPECT_THROW(conn->CommitTransaction(), db::DbError);
    EXPECT_EQ(Rows(), 0);
    db::BulkInsert again(*conn, "bulk_rows", {"n_key", "c_text"});
    again.Add({1, "kept"});
    again.Finish();
    EXPECT_EQ(Rows(), 1);
}

TEST_P(BulkInsertTest, NamesMustBePlainIdentifiers) {
    for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
             {"bulk_rows; drop table bulk_rows", "n_key"}, {"bulk_rows", "n_key) values (1); --"}, {"", "n_key"}}) {
        EXPECT_NE(ErrorOf([&] { db::BulkInsert(*conn, table, {column}); }).find("no plain identifier"), std::string::npos)
            << table << " / " << column;
    }
    EXPECT_NE(ErrorOf([&] {
                  db::BulkInsert insert(*conn, "bulk_rows", {"n_key", "c_text"});
                  insert.Add({1});
              }).find("1 values for 2 columns"),
              std::string::npos);
    EXPECT_EQ(Rows(), 0);
}

// A table whose layout is registered: every row is checked before it is written, on the
// prepared-insert sink and on the copy alike, with the Oracle messages. The engine's own
// types would take these rows (200 characters, 16 digits).
TEST_P(BulkInsertTest, EachRowIsCheckedAgainstTheRegisteredLayout) {
    // RegisterTableLayout takes no connection, so the engine's name in the table name keeps the
    // runs on different engines apart.
    const std::string table = "bulk_limited_" + EngineName();
    db::TableDef layout = {table, {db::Numeric("n_key", 10, 0, true), db::Varchar("c_text", 200), db::Numeric("f_amount", 16, 2)}, {}};
    conn->Execute(conn->dialect().CreateTable(layout));
    // The table is made with 16 digits, then the layout is narrowed to 6 with 2 decimals and
    // registered, which leaves 4 digits before the point: 9999.99 passes and 10000.0 is refused by
    // the layout though the column would hold it.
    layout.columns[2] = db::Numeric("f_amount", 6, 2);
    db::RegisterTableLayout(layout);
    const std::string upper = db::ToUpperAscii(table);
    // The long text has 150 letters and 26 Chinese characters: 176 characters would fit, but 150 +
    // 2 * 26 is 202 bytes in GBK.
    const struct {
        std::vector<db::Value> row;
        std::string error;
    } cases[] = {
        {{2, std::string(150, 'x') + std::string("额额额额额额额额额额额额额额额额额额额额额额额额额额"), 1.5},
         "ORA-12899: value too large for column \"" + upper + "\".\"C_TEXT\" (actual: 202, maximum: 200)"},
        {{2, "fits", 10000.0}, "ORA-01438: value larger than specified precision allowed for this column"},
    };
    const auto count = [&] { return conn->Select("select count(*) from " + table).Row(0)[0].AsInteger(); };
    for (const auto& c : cases) {
        conn->BeginTransaction();
        const std::string error = ErrorOf([&] {
            db::BulkInsert insert(*conn, table, {"n_key", "c_text", "f_amount"});
            insert.Add({1, "kept until the refusal", 9999.99});
            insert.Add(c.row);
            insert.Add({3, "never reached", 1});
            insert.Finish();
        });
        EXPECT_EQ(error, c.error);
        conn->RollbackTransaction();
        EXPECT_EQ(count(), 0);
    }
    db::BulkInsert insert(*conn, table, {"n_key", "c_text", "f_amount"});
    insert.Add({1, std::string(200, 'y'), 9999.99});
    insert.Finish();
    EXPECT_EQ(count(), 1);
}

// Rows that go together: a value one of them cannot hold keeps them all out, answered with
// the Oracle message, and the insert goes on with the next rows.
TEST_P(BulkInsertTest, RowsThatGoTogetherAreWrittenAllOrNone) {
    const std::string table = "bulk_together_" + EngineName();
    const db::TableDef layout = {table, {db::Numeric("n_key", 10, 0, true), db::Varchar("c_text", 4)}, {}};
    conn->Execute(conn->dialect().CreateTable(layout));
    db::RegisterTableLayout(layout);
    db::Transaction transaction(*conn);
    db::BulkInsert insert(*conn, table, {"n_key", "c_text"});
    EXPECT_EQ(insert.AddAllOrNone({{1, "一二"}, {2, "一"}}), std::nullopt);
    // The breach comes back as the return value, not as an exception. Row 3 fits but is kept out
    // along with row 4, whose three characters take 6 bytes.
    EXPECT_EQ(insert.AddAllOrNone({{3, "ok"}, {4, "一二三"}}),
              "ORA-12899: value too large for column \"" + db::ToUpperAscii(table) + "\".\"C_TEXT\" (actual: 6, maximum: 4)");
    EXPECT_EQ(insert.AddAllOrNone({{5, "abcd"}}), std::nullopt);
    insert.Finish();
    transaction.Commit();
    db::Rows keys = conn->Select("select n_key from " + table + " order by n_key");
    std::vector<int64_t> stored;
    for (size_t i = 0; i < keys.Count(); ++i) stored.push_back(keys.Row(i)[0].AsInteger());
    EXPECT_EQ(stored, (std::vector<int64_t>{1, 2, 5}));
}

INSTANTIATE_ON_ENGINES(BulkInsertTest);

}  // namespace
