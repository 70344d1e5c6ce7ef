#include "generated_tables.h"

#include "db/table_layouts.h"

namespace schema {

db::TableDef SerialSeenTable() {
    return {kSerialSeenTable, {db::Numeric("n_serial", 18, 0, true), db::Varchar("d_seen", 19, true)}, {"n_serial"}};
}

db::TableDef TestedTable() {
    using db::Numeric;
    using db::Varchar;
    return {kTestedTable,
            {Numeric("l_smsid", 10, 0, true), Varchar("c_table", 128, true), Varchar("c_businflag", 10),
             Varchar("c_status", 1), Varchar("c_functionno", 20), Numeric("n_after", 18, 0, true),
             Numeric("n_count", 18, 0, true), Numeric("n_sum", 19, 0, true), Numeric("n_highest", 18, 0, true),
             Numeric("n_squares", 19, 0, true)},
            {"l_smsid"}};
}

void CreateMissingTable(db::Connection& connection, const db::TableDef& table) {
    // The catalogue is asked first: a failed statement would take the whole call with it.
    if (connection.Select(connection.dialect().RelationExists(), {{"name", table.name}}).Count() == 0)
        connection.Execute(connection.dialect().CreateTable(table));
}

const db::TableDef& MessageTable() {
    using db::Numeric;
    using db::Varchar;
    static const db::TableDef table{kMessageTable,
            {Numeric("l_serialno", 18, 0, true), Numeric("n_serial", 18, 0, true), Numeric("l_smsid", 10, 0, true),
             Varchar("c_mobile", 40), Varchar("c_content", 4000), Varchar("c_mediatype", 1, true),
             Varchar("d_createdate", 19, true), Varchar("c_pipe", 2000), Numeric("l_limmitdate", 10),
             Numeric("l_limmittimes", 10), Numeric("l_limmittimee", 10), Numeric("c_sendmodel", 1),
             Varchar("c_checkwait", 1), Varchar("c_wxtaskid", 100), Varchar("c_wxurl", 300),
             Varchar("c_wxtopcolor", 20)},
            {"l_serialno"}};
    return table;
}

std::vector<db::TableDef> GeneratedTables() {
    using db::Numeric;
    using db::Varchar;
    return {
        MessageTable(),
        // One row per record and sub-template: the key keeps a record from being generated twice.
        {kCreatedTable,
         {Numeric("l_smsid", 10, 0, true), Numeric("n_serial", 18, 0, true), Varchar("c_createstatus", 1),
          Varchar("d_createdate", 19)},
         {"l_smsid", "n_serial"}},
        SerialSeenTable(),
        TestedTable(),
    };
}

void RegisterGeneratedTableLayouts() {
    for (db::TableDef& table : GeneratedTables()) db::RegisterTableLayout(std::move(table));
}

void CreateMissingGeneratedIndexes(db::Connection& connection) {
    struct Index {
        const char* name;
        std::string columns;
    };
    const Index indexes[] = {{"tsms_dscreated_serial", std::string(kCreatedTable) + " (n_serial, c_createstatus)"},
                             {"tsms_dssendsms_serial", std::string(kMessageTable) + " (n_serial)"}};
    for (const Index& index : indexes)
        if (connection.Select(connection.dialect().IndexExists(), {{"name", index.name}}).Count() == 0)
            connection.Execute(std::string("create index ") + index.name + " on " + index.columns);
}

}  // namespace schema
