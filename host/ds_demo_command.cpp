#include "ds_demo_command.h"

#include <cstdio>
#include <filesystem>

#include "db/connection.h"
#include "installed_files.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "shared/config/data_set_cfg.h"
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

int CreateDsDemo(HostSession& session, const std::string& database, const std::string& rows) {
    const int count = rows.empty() ? 200 : std::stoi(rows);
    const std::string connectionString =
        HostSession::ToConnectionString(database, std::filesystem::path(ui::HostFolder()) / "directsales.db");
    HostSession::RemoveEmbeddedFile(connectionString);
    db::Connection directSales(connectionString);
    directSales.OpenOrCreate();
    schema::CreateDirectSalesDatabase(directSales);
    schema::InsertDirectSalesDemoData(directSales, count);

    db::Connection& platform = session.Connection();
    schema::CreateLocalInterfaceTable(platform, schema::LocalTableKind::SmsSend, kLocalSendTable);
    schema::SetSynonym(platform, schema::kInterfaceTableRow, kLocalSendTable, "3");
    WriteConfiguration(connectionString);
    std::printf("direct-sales database created: %s (%d records), interface table %s in database mode\n",
                HostSession::Displayable(connectionString).c_str(), count, kLocalSendTable);
    return 0;
}
