// A platform database, a direct-sales database with its business flags and dictionary, and
// the configuration record of the database mode pointing to it; message boxes are recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "copy/copy_fixture.h"
#include "schema/local_interface_tables.h"
#include "shared/config/data_set_type.h"
#include "support/message_recorder.h"
#include "windows/interface_prep_window.h"

namespace preptest {

// The texts the edits show before the preparation replaces them.
inline constexpr const char* kDirectSalesStart = "默认为参照短信平台的备份表";
inline constexpr const char* kLocalStart = "检查表名是否改变，有改变提示重命名";

class PrepWindowTest : public copytest::CopyTest {
protected:
    void SetUp() override;

    // Builds the window from the record; its construction prepares the tables.
    std::unique_ptr<windows::TAdvanceSetForm> Construct();

    // A table of the kind's layout without its unique index, which one table of a kind holds.
    void CreateTableOfKind(schema::LocalTableKind kind, const std::string& table);
    bool TableExists(const std::string& table);
    int64_t Count(const std::string& sql);
    // Rows of the local table, and the rows of the direct-sales table it copies.
    int64_t Rows(const std::string& table) { return Count("select count(*) from " + table); }
    int64_t SourceRows(const std::string& sql);
    int64_t MinimumDictionaryRows() {
        return SourceRows("select count(*) from TDICTIONARY where L_KEYNO in (1003, 1013)");
    }
    // Whether the table's unique index refuses a second row of the same key.
    bool KeyIsUnique(const std::string& table, const std::string& columns, const std::string& values);

    TDataSetType record;
    testsupport::MessageRecorder boxes;
};

// With the window built on the fresh databases; what its preparation logged and showed is
// taken away.
class PreparedWindowTest : public PrepWindowTest {
protected:
    void SetUp() override;

    std::unique_ptr<windows::TAdvanceSetForm> form;
};

// The box texts recorded, in order.
std::vector<std::string> Texts(const testsupport::MessageRecorder& boxes);

// Whether the name is generated from the base: base, 1 to 100, "_DBSet".
bool IsGeneratedName(const std::string& name, const std::string& base);

std::string Text(const QString& text);

}  // namespace preptest
