#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copy/copy_fixture.h"
#include "db/testing.h"
#include "engine/ds_column_probe.h"
#include "schema/direct_sales_database.h"

namespace copytest {
namespace {

using engine::DsSendFragments;

// The fragments in the order the copy's statement takes them.
std::vector<std::string> Fragments() {
    const DsSendFragments& f = engine::DsSendColumnFragments();
    return {f.DicBankName, f.BankNo,          f.PaymentBankAcco, f.DicPaymentBankName,
            f.Nav,         f.ConfirmDate,     f.ReservationCode, f.IdentityType,
            f.IdentityNo,  f.RepayCapital,    f.HopeDate};
}

const std::vector<std::string> kPresent = {
    ", vc_dicbankname ", ", c_bankno ", ", vc_paymentbankacco ", ", vc_dicpaymentbankname ", ", en_nav ",
    ", vc_confirmdate ", ", vc_reservationcode ", ", c_identitytype ", ", vc_identityno ",
    ", f_repaycapital, f_payrealbalance, c_systartdate, c_syenddate, f_interest ", ", VC_HOPEDATE "};

const std::vector<std::string> kAbsent = {
    ", '' as vc_dicbankname ", ", '' as c_bankno ", ", '' as vc_paymentbankacco ", ", '' as vc_dicpaymentbankname ",
    ", '' as en_nav ", ", '' as vc_confirmdate ", ", '' as vc_reservationcode ", ", '' as c_identitytype ",
    ", '' as vc_identityno ",
    ", '0.00' as f_repaycapital, '0.00' as f_payrealbalance, '' as c_systartdate, '' as c_syenddate, '0.00' as f_interest ",
    ", '' as VC_HOPEDATE "};

const std::vector<std::string> kUnknown(11, "");

// Present where `present` says so, in the order of Fragments().
std::vector<std::string> Expected(const std::vector<bool>& present) {
    std::vector<std::string> expected;
    for (size_t i = 0; i < present.size(); ++i) expected.push_back(present[i] ? kPresent[i] : kAbsent[i]);
    return expected;
}

class ColumnProbe : public CopyTest {};

TEST_P(ColumnProbe, FragmentsFollowTheStructureOfEachDatabase) {
    struct Case {
        const char* name;
        schema::DirectSalesStructure structure;
        std::vector<bool> present;
    } cases[] = {
        {"current", {}, std::vector<bool>(11, true)},
        {"oldest", {schema::OptionalSendColumns(), {}}, std::vector<bool>(11, false)},
        {"registered in lower case", {{}, {"C_BANKNO", "VC_HOPEDATE", "VC_DICBANKNAME"}}, std::vector<bool>(11, true)},
        // The group of five is decided by f_repaycapital alone.
        {"repay capital without its group", {{"F_INTEREST", "C_SYENDDATE", "VC_CONFIRMDATE", "C_BANKNO"}, {}},
         {true, false, true, true, true, false, true, true, true, true, true}},
        {"one of the two bank columns of probe 3", {{"VC_DICPAYMENTBANKNAME"}, {}},
         {true, true, true, false, true, true, true, true, true, true, true}},
    };
    // One database after the other in the same process: each run overwrites every fragment.
    for (Case& c : cases) {
        dsConnection.reset();
        dsDatabase = GetParam().createDatabase();
        dsConnection = std::make_unique<db::Connection>(dsDatabase->ConnectionString());
        schema::CreateDirectSalesDatabase(ds(), c.structure);
        engine::CheckDsSendColumns(context(), ds());
        EXPECT_EQ(Fragments(), Expected(c.present)) << c.name;
        EXPECT_TRUE(ShownLines().empty()) << c.name;
    }
}

// The direct-sales col names tables and columns as Oracle's dictionary does, whatever the
// engine folds unquoted names to.
TEST_P(ColumnProbe, DictionaryNamesInUpperCaseSaveThoseRegisteredInLowerCase) {
    schema::CreateDirectSalesDatabase(ds(), {{"VC_HOPEDATE"}, {"C_BANKNO"}});
    struct Case {
        const char* condition;
        int64_t count;
    } cases[] = {
        {"tname = 'TSMSSEND' and cname = 'N_SERIAL' and colno = 1", 1},
        {"tname = 'TSMSSEND' and cname = 'VC_DICBANKNAME'", 1},
        {"tname = 'TSMSSEND' and cname = 'c_bankno'", 1},
        {"tname = 'TSMSSEND' and cname = 'C_BANKNO'", 0},
        {"tname = 'TSMSSEND' and upper(cname) = 'VC_HOPEDATE'", 0},
        {"tname = 'TBUSINFLAG' and cname = 'VC_REQNAME'", 1},
        {"tname = 'DUAL' and cname = 'DUMMY'", 1},
        {"tname <> upper(tname)", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ds().Select(std::string("select count(*) from col where ") + c.condition).Row(0)[0].AsInteger(), c.count)
            << c.condition;
}

// A question without an answer says nothing of the column: its fragment is unknown, not
// absent, also where an earlier run had found the column.
TEST_P(ColumnProbe, AFailedQuestionLeavesItsFragmentsUnknownAndWritesItsLines) {
    schema::CreateDirectSalesDatabase(ds());
    engine::CheckDsSendColumns(context(), ds());
    ASSERT_EQ(Fragments(), kPresent);
    ASSERT_TRUE(engine::DsSendColumnsKnown());
    ds().Execute("drop view col");
    FileLines();
    engine::CheckDsSendColumns(context(), ds());
    EXPECT_EQ(Fragments(), kUnknown);
    EXPECT_FALSE(engine::DsSendColumnsKnown());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 10u);   // probe 3 writes one line for its two questions
    EXPECT_EQ(shown[0].rfind("直销短信处理线程获取直销接口是否支持银行编号出错：", 0), 0u) << shown[0];
    EXPECT_EQ(shown[2].rfind("直销短信处理线程获取直销接口是否支持银行别名出错：", 0), 0u) << shown[2];
    EXPECT_EQ(shown[9].rfind("直销短信处理线程获取直销接口是否支持预约日期出错：", 0), 0u) << shown[9];
    for (const std::string& line : shown) EXPECT_TRUE(line.starts_with("直销短信处理线程获取直销接口是否支持")) << line;
    // Each alert is followed in the file by the statement that failed (its CR LF kept).
    std::string file;
    for (const std::string& line : FileLines()) file += line + "\r\n";
    const std::string olderForm =
        "select count(1) \r\nfrom col \r\nwhere upper(cname) = 'C_BANKNO' \r\n  and upper(tname) = 'TSMSSEND' \r\n";
    const std::string newerForm =
        "select count(1) as iCount \r\nfrom col \r\nwhere upper(cname) = upper('vc_paymentbankacco') \r\n"
        "  and upper(tname) = upper('tsmssend')\r\n";
    EXPECT_TRUE(file.starts_with(shown[0] + "\r\n" + olderForm)) << file;
    EXPECT_NE(file.find(shown[2] + "\r\n" + newerForm), std::string::npos) << file;
}

TEST_P(ColumnProbe, ALostConnectionAtTheFirstProbeReconnects) {
    schema::CreateDirectSalesDatabase(ds());
    ds().Open();
    db::testing::MarkConnectionBroken(ds());
    engine::CheckDsSendColumns(context(), ds());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rfind("直销短信处理线程同直销数据库连接断开：ORA-03114", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1], "直销短信处理线程开始重连直销数据库...");
    EXPECT_EQ(shown[2], "直销短信处理线程连接直销数据库成功！");
    // The first probe's column is unknown; the later probes ran on the connection brought back.
    std::vector<std::string> expected = kPresent;
    expected[1].clear();
    EXPECT_EQ(Fragments(), expected);
}

// Asked again, only the unknown questions run, and the first that fails ends the try.
TEST_P(ColumnProbe, ARetryAsksOnlyTheUnknownQuestionsAndStopsAtTheFirstFailure) {
    const auto useDatabase = [&](bool withTables) {
        dsConnection.reset();
        dsDatabase = GetParam().createDatabase();
        dsConnection = std::make_unique<db::Connection>(dsDatabase->ConnectionString());
        if (withTables) schema::CreateDirectSalesDatabase(ds());
    };
    const std::string noCol = "直销短信处理线程获取直销接口是否支持银行编号出错：ORA-00942";

    useDatabase(false);   // no col to ask
    engine::CheckDsSendColumns(context(), ds());
    EXPECT_EQ(Fragments(), kUnknown);
    EXPECT_EQ(ShownLines().size(), 10u);
    engine::RetryDsSendColumns(context(), ds());
    std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with(noCol)) << shown[0];

    useDatabase(true);   // the first question loses its connection, the others are answered
    ds().Open();
    db::testing::MarkConnectionBroken(ds());
    engine::CheckDsSendColumns(context(), ds());
    ShownLines();
    std::vector<std::string> expected = kPresent;
    expected[1].clear();
    ASSERT_EQ(Fragments(), expected);

    useDatabase(false);   // only the unknown question is asked: the others keep their answers
    engine::RetryDsSendColumns(context(), ds());
    shown = ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with(noCol)) << shown[0];
    EXPECT_EQ(Fragments(), expected);

    useDatabase(true);
    engine::RetryDsSendColumns(context(), ds());
    EXPECT_TRUE(ShownLines().empty());
    EXPECT_EQ(Fragments(), kPresent);
    EXPECT_TRUE(engine::DsSendColumnsKnown());
}

INSTANTIATE_ON_ENGINES(ColumnProbe);

}  // namespace
}  // namespace copytest
