#include "synonym_table.h"

namespace schema {

db::TableDef SynonymTable() {
    return {"tsms_synonym",
            {db::Numeric("l_serialno", 10, 0, true), db::Varchar("c_synonym_name", 100), db::Varchar("c_type", 1),
             db::Varchar("c_describe", 100)},
            {"l_serialno"}};
}

void InsertSynonymRows(db::Connection& connection) {
    const struct {
        int serialNo;
        const char* name;
        const char* describe;
    } rows[] = {{1, "TBUSINFLAG", "直销业务表"}, {kInterfaceTableRow, "TSMSSEND", "直销短信接口表"}, {3, "TDICTIONARY", "直销数据字典表"}};
    for (const auto& row : rows)
        connection.Execute(
            "insert into tsms_synonym (l_serialno, c_synonym_name, c_type, c_describe) values (:serialno, :name, '1', :describe)",
            {{"serialno", row.serialNo}, {"name", row.name}, {"describe", row.describe}});
}

void SetSynonym(db::Connection& connection, int serialNo, const std::string& name, const std::string& type) {
    connection.Execute("update tsms_synonym set c_synonym_name = :name, c_type = :type where l_serialno = :serialno",
                       {{"name", name}, {"type", type}, {"serialno", serialNo}});
}

db::TableDef UserSynonymsTable() {
    return {"user_synonyms",
            {db::Varchar("synonym_name", 30, true), db::Varchar("table_owner", 30), db::Varchar("table_name", 30),
             db::Varchar("db_link", 128)},
            {"synonym_name"}};
}

void CreateSynonym(db::Connection& connection, const std::string& name, const std::string& owner,
                   const std::string& table, const std::string& dbLink) {
    connection.Execute(
        "insert into user_synonyms (synonym_name, table_owner, table_name, db_link) values (:name, :owner, :tablename, :dblink)",
        {{"name", name}, {"owner", owner}, {"tablename", table}, {"dblink", dbLink}});
}

}  // namespace schema
