#include "ds_demo_command.h"

#include <cstdio>
#include <filesystem>

#include "db/connection.h"
#include "installed_files.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "shared/data_set_cfg.h"
#include "ui/host_folder.h"

namespace {

constexpr char kLocalSendTable[] = "tsmssend1_DBSet";

// DSDataSet.ini as the configuration window writes it (GBK, the string split and
// scrambled), keeping the other settings of an earlier file.
void WriteConfiguration(const std::string& connectionString) {
    CreateHelpFolder(ui::HostFolder());
    TDataSetCfg config(false);
    config.Data->Connstr = connectionString;
    config.Data->SendTable = kLocalSendTable;
    config.WriteConfig();
}

}  // namespace

int CreateDsDemo(HostSession& session, const std::string& rows) {
    const int count = rows.empty() ? 200 : std::stoi(rows);
    const std::filesystem::path file = std::filesystem::path(ui::HostFolder()) / "directsales.db";
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    const std::string connectionString = "Provider=SQLite;Data Source=" + file.string();
    db::Connection directSales(connectionString);
    schema::CreateDirectSalesDatabase(directSales);
    schema::InsertDirectSalesDemoData(directSales, count);

    db::Connection& platform = session.Connection();
    schema::CreateLocalInterfaceTable(platform, schema::LocalTableKind::SmsSend, kLocalSendTable);
    schema::SetSynonym(platform, schema::kInterfaceTableRow, kLocalSendTable, "3");
    WriteConfiguration(connectionString);
    std::printf("direct-sales database created: %s (%d records), interface table %s in database mode\n",
                file.string().c_str(), count, kLocalSendTable);
    return 0;
}
