#include "generated_tables.h"

#include "db/table_layouts.h"

namespace schema {

db::TableDef SerialSeenTable() {
    return {kSerialSeenTable, {db::Numeric("n_serial", 18, 0, true), db::Varchar("d_seen", 19, true)}, {"n_serial"}};
}

std::vector<db::TableDef> GeneratedTables() {
    using db::Numeric;
    using db::Varchar;
    return {
        {kMessageTable,
         {Numeric("l_serialno", 18, 0, true), Numeric("n_serial", 18, 0, true), Numeric("l_smsid", 10, 0, true),
          Varchar("c_mobile", 40), Varchar("c_content", 4000), Varchar("c_mediatype", 1, true),
          Varchar("d_createdate", 19, true), Varchar("c_pipe", 2000), Numeric("l_limmitdate", 10),
          Numeric("l_limmittimes", 10), Numeric("l_limmittimee", 10), Numeric("c_sendmodel", 1),
          Varchar("c_checkwait", 1), Varchar("c_wxtaskid", 100), Varchar("c_wxurl", 300),
          Varchar("c_wxtopcolor", 20)},
         {"l_serialno"}},
        // One row per record and sub-template: the key keeps a record from being generated twice.
        {kCreatedTable,
         {Numeric("l_smsid", 10, 0, true), Numeric("n_serial", 18, 0, true), Varchar("c_createstatus", 1),
          Varchar("d_createdate", 19)},
         {"l_smsid", "n_serial"}},
        SerialSeenTable(),
    };
}

const db::TableDef& MessageTable() {
    static const db::TableDef table = GeneratedTables().front();
    return table;
}

void RegisterGeneratedTableLayouts() {
    for (db::TableDef& table : GeneratedTables()) db::RegisterTableLayout(std::move(table));
}

}  // namespace schema
