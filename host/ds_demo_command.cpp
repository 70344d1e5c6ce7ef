#include "ds_demo_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "db/connection.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "ui/host_folder.h"

namespace {

constexpr char kLocalSendTable[] = "tsmssend1_DBSet";

// DSDataSet.ini in its older form, the connection string in the clear: the demo's string
// names a file and holds no user or password. The configuration window rewrites it in
// the split, scrambled form on its first save.
void WriteConfiguration(const std::string& connectionString) {
    std::ofstream ini(std::filesystem::path(ui::HostFolder()) / "DSDataSet.ini", std::ios::binary | std::ios::trunc);
    ini << "[DSDataSet]\r\nConnstr=" << connectionString << "\r\nSendTable=" << kLocalSendTable << "\r\n";
    if (!ini.flush()) throw std::runtime_error("DSDataSet.ini cannot be written");
}

}  // namespace

int CreateDsDemo(HostSession& session, const std::string& rows) {
    const int count = rows.empty() ? 200 : std::stoi(rows);
    const std::filesystem::path file = std::filesystem::path(ui::HostFolder()) / "directsales.db";
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    const std::string connectionString = "Provider=SQLite;Data Source=" + file.string();
    db::Connection directSales(connectionString);
    directSales.OpenOrCreate();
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
