// The creation of one local interface table with its unique index, in the tablespaces
// fund_table and fund_index where the platform database has them.
#include <exception>
#include <string>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/query.h"
#include "schema/local_interface_tables.h"
#include "shared/connection/db_error_type.h"
#include "shared/log/service_log.h"
#include "ui/message_box.h"
#include "windows/interface_prep_window.h"

namespace windows {

namespace {

using schema::LocalTableKind;

constexpr char kCaption[] = "系统提示";

std::string& TableName(TDataSetType& record, LocalTableKind kind) {
    switch (kind) {
    case LocalTableKind::BusinFlag:
        return record.Busintable;
    case LocalTableKind::SmsSend:
        return record.SendTable;
    case LocalTableKind::Dictionary:
        break;
    }
    return record.Dicttable;
}

std::string CreateFailureText(LocalTableKind kind, const std::string& error, const std::string& table) {
    switch (kind) {
    case LocalTableKind::BusinFlag:
        return "创建业务表失败，原因是：" + error + "; 表名是：" + table;
    case LocalTableKind::SmsSend:
        return "创建接口表失败，原因是：" + error + ",创建的表是：" + table;
    case LocalTableKind::Dictionary:
        break;
    }
    return "创建字典表失败，原因是：" + error;
}

std::string DropFailureText(LocalTableKind kind, const std::string& error, const std::string& table) {
    const char* what = kind == LocalTableKind::BusinFlag ? "业务表" : kind == LocalTableKind::SmsSend ? "接口表" : "字典表";
    return std::string("创建") + what + "失败,删除时出错。原因是：" + error + "; 表名是：" + table;
}

const char* IndexFailureText(LocalTableKind kind) {
    switch (kind) {
    case LocalTableKind::BusinFlag:
        return "创建业务表索引失败，原因是：";
    case LocalTableKind::SmsSend:
        return "创建接口表索引失败，原因是：";
    case LocalTableKind::Dictionary:
        break;
    }
    return "创建字典表的索引失败，原因是：";
}

// " tablespace <name>" when the platform database has that tablespace; a failed question
// leaves the clause out.
std::string TablespaceClause(db::Query& query, TServiceLog* log, const std::string& tablespace) {
    try {
        query.SetSQL("select count(1) as icnt from v$tablespace t where upper(t.name) = upper('" + tablespace + "')");
        query.Open();
        const bool present = !query.Eof() && query.FieldByName("icnt").AsInteger() >= 1;
        query.Close();
        return present ? " tablespace " + tablespace : std::string();
    } catch (const std::exception& e) {
        servicelog::LogToFile(log, "查看表空间" + tablespace + "时出错，原因是：" + e.what() + ";");
    }
    return {};
}

// Runs one statement; its error goes to the log file after the text.
void ExecuteLogged(db::Query& query, const std::string& sql, TServiceLog* log, const char* failureText) {
    try {
        query.SetSQL(sql);
        query.ExecSQL();
    } catch (const std::exception& e) {
        servicelog::LogToFile(log, failureText + std::string(e.what()));
    }
}

}  // namespace

bool TAdvanceSetForm::CreateLocalTable(THostContext* host, TDataSetType* record, int32_t kindNumber) {
    TServiceLog* log = host ? host->ServiceLog : nullptr;
    db::Query query(CsConn);
    const std::string tableSpace = TablespaceClause(query, log, "fund_table");
    const std::string indexSpace = TablespaceClause(query, log, "fund_index");
    if (!schema::IsLocalTableKind(kindNumber) || !record) return false;

    const auto kind = LocalTableKind(kindNumber);
    const std::string table = TableName(*record, kind);
    const schema::LocalTableLayout layout = schema::LocalInterfaceTable(kind, table);
    const bool plainName = db::IsPlainIdentifier(table);
    try {
        if (!plainName) throw db::DbError("表名“" + table + "”为空或含有字母、数字和下划线以外的字符");
        query.SetSQL(CsConn->dialect().CreateTable(layout.table) + " " + tableSpace);
        query.ExecSQL();
    } catch (const std::exception& e) {
        const std::string error = e.what();
        Failure = CreateFailureText(kind, error, table);
        ui::ShowMessage(Failure, kCaption, ui::Buttons::Ok, ui::Icon::Error);
        servicelog::LogToFile(log, Failure);
        if (plainName && TDBErrorType::IsConnectionLost(error)) {
            // The creation may have reached the database before the connection broke.
            TestKfConnection();
            try {
                query.SetSQL("drop table " + table);
                query.ExecSQL();
            } catch (const std::exception& dropError) {
                servicelog::LogToFile(log, DropFailureText(kind, dropError.what(), table));
            }
        }
        return false;
    }

    schema::RegisterLocalInterfaceTable(kind, table);
    const char* indexFailure = IndexFailureText(kind);
    ExecuteLogged(query, schema::DropUniqueIndexSql(layout), log, indexFailure);
    ExecuteLogged(query, schema::CreateUniqueIndexSql(layout) + " " + indexSpace, log, indexFailure);
    if (const std::string serialIndex = schema::CreateSerialIndexSql(layout); !serialIndex.empty())
        ExecuteLogged(query, serialIndex + " " + indexSpace, log, indexFailure);
    return true;
}

}  // namespace windows
