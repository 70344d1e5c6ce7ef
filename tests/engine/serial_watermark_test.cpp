// What lets a pass cost what is new: the generation procedure notes the highest interface
// serial it sees and moves DsDataMaxSerialNo up to what it saw a margin ago; the copy and
// the procedure read only what lies above it, and a late record is still taken within
// the margin.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "generation_fixture.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_time_text.h"
#include "schema/synonym_table.h"
#include "shared/config/data_set_cfg.h"
#include "shared/config/data_set_type.h"
#include "shared/log/service_log_file.h"
#include "support/log_file_reader.h"
#include "thread_runner.h"

namespace enginetest {
namespace {

// Calls the generation procedure on a real platform database and judges it by two traces: the
// settled serial in tsms_parameter and the noted serials in tsms_dsserialseen. Time is never
// waited for. A test either sets the margin to 0 or ages a note with Backdate between two calls,
// so the order of adding records, ageing and calling is what is being tested.
// DatabaseModeWatermarkTest below inherits these helpers and puts a running generation thread, fed
// from a SQLite direct-sales database, in place of the direct calls.
class SerialWatermarkTest : public GenerationTest {
protected:
    // No row gives nullopt, which the tests read as "nothing has settled yet". The text comes back
    // untrimmed, so a test can tell " 50 " from "50".
    std::optional<std::string> Parameter(const std::string& item) {
        db::Rows rows = Platform().Select("select c_value from tsms_parameter where c_item = :item", {{"item", item}});
        if (rows.Count() == 0) return std::nullopt;
        return rows.Row(0)[0].AsString();
    }
    void SetParameter(const std::string& item, const std::string& value) {
        // An update alone would change nothing while the row is missing. Deleting first also
        // leaves one row for the item, whatever was there before.
        Platform().Execute("delete from tsms_parameter where c_item = :item", {{"item", item}});
        Platform().Execute("insert into tsms_parameter (c_item, c_value) values (:item, :value)",
                           {{"item", item}, {"value", value}});
    }
    std::vector<int64_t> Noted() {
        db::Rows rows = Platform().Select("select n_serial from tsms_dsserialseen order by n_serial");
        std::vector<int64_t> serials;
        for (size_t i = 0; i < rows.Count(); ++i) serials.push_back(rows.Row(i)[0].AsInteger());
        return serials;
    }
    // Every note of the serial as seen `minutes` ago.
    void Backdate(int64_t serial, int minutes) {
        // This changes nothing unless a call has already noted the serial, so a CallCreateVelto
        // has to come first.
        Platform().Execute("update tsms_dsserialseen set d_seen = :seen where n_serial = :serial",
                           {{"seen", schema::LocalTimeText(std::time(nullptr) - minutes * 60)}, {"serial", serial}});
    }
    // Records 1 and 3 generated, then the late record 2 and the new record 4.
    std::vector<int64_t> SerialsAfterALateRecord() {
        AddSubTemplate({.smsid = 1, .content = "<N_SERIAL>"});
        AddRecord({.serial = 1});
        AddRecord({.serial = 3});
        // Record 2 must not exist yet: this call notes 3 as the highest serial, which is what
        // makes 2 late when it is added below.
        CallCreateVelto("1");
        AddRecord({.serial = 2});
        AddRecord({.serial = 4});
        CallCreateVelto("1");
        return GeneratedSerials(1);
    }
};

TEST_P(SerialWatermarkTest, TheMarginDecidesWhenTheSettledSerialMoves) {
    AddRecords(1, 3);
    struct Case {
        std::optional<std::string> margin;
        std::optional<std::string> settled;
    } cases[] = {
        {std::nullopt, std::nullopt}, {"10", std::nullopt}, {"x", std::nullopt},
        {"-1", std::nullopt},         {"0", "3"},           {" 0 ", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin.value_or("(none)"));
        // The 3 settled by the case "0" would otherwise still stand for the case " 0 ", which
        // would then pass however its margin was read.
        Platform().Execute("delete from tsms_parameter");
        Platform().Execute("delete from tsms_dsserialseen");
        if (c.margin) SetParameter("DsDataMaxSerialMargin", *c.margin);
        CreateVeltoOutputs out = CallCreateVelto("");
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(Parameter("DsDataMaxSerialNo"), c.settled);
        EXPECT_EQ(Noted(), std::vector<int64_t>{3});
    }
}

TEST_P(SerialWatermarkTest, ASerialSeenAMarginAgoSettlesAndItsOlderNotesGo) {
    AddRecords(1, 3);
    CallCreateVelto("");
    AddRecords(4, 5);
    CallCreateVelto("");
    // The highest serial is still 5 here. Noted() reads without distinct, so a second note of it
    // would show as {3, 5, 5}.
    CallCreateVelto("");
    EXPECT_EQ(Noted(), (std::vector<int64_t>{3, 5}));
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), std::nullopt);

    // With the default margin of 10 minutes, the note of 3 is old enough and that of 5 is not, so
    // 3 settles. Its own note stays; what goes is a note below the settled serial, as 3 does once
    // 5 settles.
    Backdate(3, 11);
    CallCreateVelto("");
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), "3");
    EXPECT_EQ(Noted(), (std::vector<int64_t>{3, 5}));

    // Exactly the margin is enough: the note is at least 10 minutes old by the time the call runs.
    Backdate(5, 10);
    CallCreateVelto("");
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), "5");
    EXPECT_EQ(Noted(), std::vector<int64_t>{5});
}

TEST_P(SerialWatermarkTest, ALateRecordWithinTheMarginGetsItsMessages) {
    // Nothing has settled after the first call, so the second still reads down to record 2, and 1
    // and 3 are not generated again.
    EXPECT_EQ(SerialsAfterALateRecord(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), std::nullopt);
}

TEST_P(SerialWatermarkTest, AfterTheMarginNoRecordAtOrBelowTheSettledSerialIsRead) {
    // With no margin the first call settles 3 at once. The second reads from 4 upwards, so record
    // 2 never gets a message.
    SetParameter("DsDataMaxSerialMargin", "0");
    EXPECT_EQ(SerialsAfterALateRecord(), (std::vector<int64_t>{1, 3, 4}));
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), "4");
}

TEST_P(SerialWatermarkTest, TheSettledSerialNeverMovesDown) {
    // The spaces are deliberate: rewriting the value, even with the same number, would lose them
    // and fail the comparison after the first call.
    SetParameter("DsDataMaxSerialNo", " 50 ");
    SetParameter("DsDataMaxSerialMargin", "0");
    AddSubTemplate({.smsid = 1, .content = "<N_SERIAL>"});
    AddRecords(1, 3);
    EXPECT_EQ(CallCreateVelto("1").records, 0);
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), " 50 ");
    AddRecord({.serial = 51});
    EXPECT_EQ(CallCreateVelto("1").records, 1);
    EXPECT_EQ(GeneratedSerials(1), std::vector<int64_t>{51});
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), "51");
}

TEST_P(SerialWatermarkTest, APlatformDatabaseMadeBeforeGetsItsNotesTables) {
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "3");   // tested serials are noted there
    Platform().Execute("drop table tsms_dsserialseen");
    Platform().Execute("drop table tsms_dstested");
    AddSubTemplate({.smsid = 1, .content = "<N_SERIAL>"});
    AddRecords(1, 2);
    // The call has to make both dropped tables itself, or the two reads that follow would fail.
    EXPECT_EQ(CallCreateVelto("1").records, 2);
    EXPECT_EQ(Noted(), std::vector<int64_t>{2});
    // The 2 is the value of n_highest, the highest serial tested for sub-template 1, not a number
    // of rows.
    EXPECT_EQ(Count("select n_highest from tsms_dstested where l_smsid = 1"), 2);
}

INSTANTIATE_ON_ENGINES(SerialWatermarkTest);

constexpr char kRefusedRowLine[] = "插入tsmssend1_DBSet数据时出错";
// The two texts part after "时", so neither contains the other and a line counts as one kind. The
// "1行" also fixes the number of refused rows at one.
constexpr char kStillRefusedLine[] = "插入tsmssend1_DBSet数据时仍有1行因数据被拒绝";

// Database mode for real: the generation thread copies from a direct-sales database whose
// record 10 comes late and whose record 5 the local layout refuses.
class DatabaseModeWatermarkTest : public SerialWatermarkTest {
protected:
    void SetUp() override {
        SerialWatermarkTest::SetUp();
        // A skip in the base SetUp ends that function alone, so this one has to return by itself.
        // TearDown still runs and therefore checks host.
        if (IsSkipped()) return;
        ds = std::make_unique<db::Connection>(directSales.ConnectionString());
        schema::CreateDirectSalesDatabase(*ds);
        // Of 30 rows, 29 remain without record 10, and 28 can be copied since record 5 is refused.
        // The late record makes it 29.
        schema::InsertDirectSalesDemoData(*ds, 30);
        ds->Execute("delete from TSMSSEND where N_SERIAL = 10");
        std::string tooLong;
        for (int i = 0; i < 100; ++i) tooLong += "长";
        // SQLite does not enforce declared column lengths, so the source can hold a text that the
        // local table refuses.
        ds->Execute("update TSMSSEND set C_CONTENT = :content where N_SERIAL = 5", {{"content", tooLong}});

        std::filesystem::create_directories(hostFolder / "help");
        TDataSetCfg config(false);
        config.Data->Connstr = directSales.ConnectionString();
        config.Data->SendTable = kInterfaceTable;
        config.SaveConfig();
        schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "3");
        AddSubTemplate({.smsid = 1, .content = "<VC_ACCONAME>"});

        host->LogFile().Dir = (hostFolder / "logs").string();
        host->LogFile().KeepCurrentName = true;
        servicelog::OpenNewFile(&host->LogFile(), nullptr);
    }
    void TearDown() override {
        if (host && host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
        SerialWatermarkTest::TearDown();
    }
    // Three passes; record 10 reaches the direct-sales database after the first.
    ThreadRun RunWithALateRecord() {
        return ThreadRunner(*host, 5).Run(3, [&](size_t pause, engine::TVeltoCreateThread&) {
            // Pause 0 follows the first pass, which has already seen serial 30, so record 10
            // arrives well below the highest one.
            if (pause == 0)
                ds->Execute(
                    "insert into TSMSSEND (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_SYSNAME, VC_ACCONAME) "
                    "values (10, '13900000010', 'late', '0', 'CENTER', :name)",
                    {{"name", "迟到"}});
        });
    }
    // The lines of the refused row: in full, and counted again at a later pass.
    struct RefusalLines {
        size_t full = 0;
        size_t again = 0;
    };
    RefusalLines RefusedRowLines() {
        RefusalLines lines;
        for (const std::string& line : logFile.TakeLines()) {
            lines.full += line.find(kRefusedRowLine) != std::string::npos;
            lines.again += line.find(kStillRefusedLine) != std::string::npos;
        }
        return lines;
    }
    int64_t LocalRecords() { return Count(std::string("select count(*) from ") + kInterfaceTable); }

    // Declared before ds so that the connection, destroyed in reverse order, goes before its
    // database.
    dbtest::SqliteTestDatabase directSales;
    std::unique_ptr<db::Connection> ds;
    // This initializer runs at construction, so hostFolder must have its value by then; setting it
    // in SetUp would be too late.
    testsupport::LogFileReader logFile{hostFolder / "logs" / "Orvane.log"};
};

TEST_P(DatabaseModeWatermarkTest, ALateRowWithinTheMarginIsCopiedAndGetsItsMessages) {
    ThreadRun run = RunWithALateRecord();
    EXPECT_EQ(run.records, 29);
    EXPECT_EQ(LocalRecords(), 29);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms where n_serial = 10"), 1);
    // Within the margin every pass offers the rows again: the refused one is logged in full
    // at the first, then counted in one line at each later pass.
    const RefusalLines refused = RefusedRowLines();
    EXPECT_EQ(refused.full, 1u);
    EXPECT_EQ(refused.again, 2u);
}

TEST_P(DatabaseModeWatermarkTest, AfterTheMarginThePassReadsNoRowAtOrBelowTheWatermark) {
    SetParameter("DsDataMaxSerialMargin", "0");
    ThreadRun run = RunWithALateRecord();
    EXPECT_EQ(run.records, 28);
    EXPECT_EQ(LocalRecords(), 28);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms where n_serial = 10"), 0);
    // The first pass settles 30, so later passes are offered neither record 10 nor the refused
    // record 5, which is why the repeat count below is 0.
    EXPECT_EQ(Parameter("DsDataMaxSerialNo"), "30");
    const RefusalLines refused = RefusedRowLines();
    EXPECT_EQ(refused.full, 1u);
    EXPECT_EQ(refused.again, 0u);
}

// A margin that is no whole number of minutes works as the default one and is said once.
TEST_P(DatabaseModeWatermarkTest, AMarginThatIsNoWholeNumberFallsBackToTheDefaultInOneLine) {
    SetParameter("DsDataMaxSerialMargin", "ten");
    ThreadRun run = RunWithALateRecord();
    EXPECT_EQ(run.records, 29);   // the late record within the default margin
    const std::string said = "[直销任务]参数DsDataMaxSerialMargin的值“ten”不是整数分钟数，按默认的10分钟处理";
    const std::vector<std::string> lines = logFile.TakeLines();
    // Three passes read the same bad value, so a message written at every pass would count 3.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(said) != std::string::npos; }),
              1)
        << ::testing::PrintToString(lines);
}

// The tests of SerialWatermarkTest do not run again here: TEST_P ties them to that fixture, and
// deriving from it shares just the helpers.
INSTANTIATE_ON_ENGINES(DatabaseModeWatermarkTest);

}  // namespace
}  // namespace enginetest
