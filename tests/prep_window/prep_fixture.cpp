#include "prep_window/prep_fixture.h"

#include <regex>

#include "db/ascii_case.h"
#include "db/dialect.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"

namespace preptest {

void PrepWindowTest::SetUp() {
    CopyTest::SetUp();
    if (IsSkipped()) return;
    schema::CreateDirectSalesDatabase(ds());
    schema::InsertDirectSalesDemoData(ds(), 3);
    record.Connstr = dsDatabase->ConnectionString();
}

std::unique_ptr<windows::TAdvanceSetForm> PrepWindowTest::Construct() {
    return std::make_unique<windows::TAdvanceSetForm>(context(), &record);
}

void PrepWindowTest::CreateTableOfKind(schema::LocalTableKind kind, const std::string& table) {
    cs().Execute(cs().dialect().CreateTable(schema::LocalInterfaceTable(kind, table).table));
}

void PreparedWindowTest::SetUp() {
    PrepWindowTest::SetUp();
    if (IsSkipped()) return;
    form = Construct();
    ASSERT_TRUE(form->Ok);
    FileLines();
    ShownLines();
    boxes.Clear();
}

bool PrepWindowTest::TableExists(const std::string& table) {
    return cs().Select("select count(*) from user_tables where table_name = :name", {{"name", db::ToUpperAscii(table)}})
               .Row(0)[0]
               .AsInteger() == 1;
}

int64_t PrepWindowTest::Count(const std::string& sql) { return cs().Select(sql).Row(0)[0].AsInteger(); }

int64_t PrepWindowTest::SourceRows(const std::string& sql) { return ds().Select(sql).Row(0)[0].AsInteger(); }

bool PrepWindowTest::KeyIsUnique(const std::string& table, const std::string& columns, const std::string& values) {
    const std::string insert = "insert into " + table + " (" + columns + ") values (" + values + ")";
    cs().Execute(insert);
    return dbtest::ErrorOf([&] { cs().Execute(insert); }).rfind("ORA-00001", 0) == 0;
}

std::vector<std::string> Texts(const testsupport::MessageRecorder& boxes) {
    std::vector<std::string> texts;
    for (const ui::MessageRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
}

bool IsGeneratedName(const std::string& name, const std::string& base) {
    return std::regex_match(name, std::regex(base + "([1-9][0-9]?|100)_DBSet"));
}

std::string Text(const QString& text) { return text.toStdString(); }

}  // namespace preptest
