// The platform's generation procedure: which records each sub-template takes, how the
// messages are composed, what is stored with them and which counts it answers.
#include <gtest/gtest.h>

#include <regex>

#include "db/stored_proc.h"
#include "generation_fixture.h"
#include "schema/synonym_table.h"

namespace enginetest {
namespace {

// SetUp seeds templates and records so that template 1 takes record 1 alone and template 2 takes
// all three. A call for "1,2" therefore makes four messages. The tests run the procedure through
// CallCreateVelto and then check its answered counts against the rows stored on Platform().
class CreateVeltoTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        if (IsSkipped()) return;
        // Matches flag 022 with status 1 only; SMS with a plain, a format and an unknown macro.
        AddSubTemplate({.smsid = 1, .businflag = "022", .status = "1", .mediatype = "0,",
                        .content = "尊敬的<vc_acconame>，您申购的<VC_FUNDCODE>已确认<未知宏>，<金额>。<VC_ACCONAME"});
        // The two format macros contain each other: <金额> expands to text with <单位>, which expands
        // to text with <金额> again. Expansion has to stop there instead of running on without end.
        AddFormatMacro(0, 1, "<金额>", "金额<EN_BALANCE>元<单位>");
        AddFormatMacro(0, 2, "<单位>", "（<金额>）");
        // Matches every record; WeChat only.
        AddSubTemplate({.smsid = 2, .mediatype = "1,",
                        .wxcontent = "{{first.DATA}}|{{VC_ACCONAME.DATA}}|{{remark.DATA}}|{{x.data}}",
                        .wxsmscontent = "{{first.DATA}}start您好<VC_ACCONAME>{{first.DATA}}end"});
        // Disabled, and enabled but not registered: neither makes messages.
        AddSubTemplate({.smsid = 3, .content = "停用", .isuse = "0"});
        // The tests never name template 4 in a call, so being enabled is not enough to get
        // messages.
        AddSubTemplate({.smsid = 4, .content = "未注册"});
        // Against template 1, record 2 fails on the flag alone and record 3 on the status alone,
        // so each condition is tested separately.
        AddRecord({.serial = 1, .businflag = "022", .status = "1", .name = "张三", .fundcode = "000001", .balance = 1000.5});
        AddRecord({.serial = 2, .businflag = "024", .status = "1", .name = "李四"});
        AddRecord({.serial = 3, .businflag = "022", .status = "2", .name = "王五"});
    }
};

TEST_P(CreateVeltoTest, ComposesTheMessagesOfTheMatchingRecords) {
    CreateVeltoOutputs out = CallCreateVelto("1,2,3");
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.wxResult, 1);
    EXPECT_EQ(out.sms, 1);
    EXPECT_EQ(out.wx, 3);
    // Records are counted once each, not per message: record 1 gets an SMS and a WeChat message,
    // so four messages come from three records.
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.wxRecords, 3);

    // The format macro that contains itself through <单位> stays as written there.
    EXPECT_EQ(Messages(1), std::vector<std::string>{
                               "1|0|尊敬的张三，您申购的000001已确认<未知宏>，金额1000.5元（<金额>）。<VC_ACCONAME"});
    // Each entry starts with the record's serial and the channel, 0 for SMS and 1 for WeChat.
    // first.DATA takes its text from between its start and end marks in wxsmscontent. remark.DATA
    // has no such section there, so it stays as written, and so does x.data.
    EXPECT_EQ(Messages(2), (std::vector<std::string>{"1|1|您好张三|张三|{{remark.DATA}}|{{x.data}}",
                                                     "2|1|您好李四|李四|{{remark.DATA}}|{{x.data}}",
                                                     "3|1|您好王五|王五|{{remark.DATA}}|{{x.data}}"}));
    // Template 3 was named in the call and still makes nothing, because it is disabled.
    EXPECT_TRUE(Messages(3).empty());
    EXPECT_TRUE(Messages(4).empty());
}

TEST_P(CreateVeltoTest, StoresStatusDateChannelsAndLimitsWithEachMessage) {
    CallCreateVelto("1,2");
    db::Rows created = Platform().Select(
        "select l_smsid, n_serial, c_createstatus, d_createdate from tsms_dscreated order by l_smsid, n_serial");
    // One row for template 1 and three for template 2. The count is asserted first, since the loop
    // below would pass on an empty result.
    ASSERT_EQ(created.Count(), 4u);
    // regex_match needs the whole text to fit, so fractions of a second or a time zone would fail
    // the check on either engine.
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    for (size_t i = 0; i < created.Count(); ++i) {
        EXPECT_EQ(created.Row(i)[2].AsString(), "1");
        EXPECT_TRUE(std::regex_match(created.Row(i)[3].AsString(), stamp)) << created.Row(i)[3].AsString();
    }
    db::Rows message = Platform().Select(
        "select c_mobile, l_limmitdate, l_limmittimes, l_limmittimee, d_createdate, l_serialno from tsms_dssendsms "
        "where l_smsid = 1");
    ASSERT_EQ(message.Count(), 1u);
    EXPECT_EQ(message.Row(0)[0].AsString(), "13800000000");
    EXPECT_EQ(message.Row(0)[1].AsInteger(), 2);
    EXPECT_EQ(message.Row(0)[2].AsInteger(), 480);
    EXPECT_EQ(message.Row(0)[3].AsInteger(), 1080);
    // Four messages with four different numbers: none is shared between templates or channels.
    EXPECT_EQ(Count("select count(distinct l_serialno) from tsms_dssendsms"), 4);
}

TEST_P(CreateVeltoTest, NeverGeneratesARecordTwiceForOneTemplate) {
    CallCreateVelto("1,2");
    CreateVeltoOutputs again = CallCreateVelto("1,2");
    EXPECT_EQ(again.records, 0);
    EXPECT_EQ(again.sms + again.wx, 0);

    AddRecord({.serial = 4, .businflag = "022", .status = "1", .name = "赵六"});
    CreateVeltoOutputs next = CallCreateVelto("1,2");
    // Record 4 fits both templates, so one new record brings one SMS and one WeChat message, and
    // the total rises from four to six.
    EXPECT_EQ(next.records, 1);
    EXPECT_EQ(next.sms, 1);
    EXPECT_EQ(next.wx, 1);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 6);
}

// A call broken off half way leaves nothing, so the next one generates every record once.
TEST_P(CreateVeltoTest, AFailedCallLeavesNothingHalfWritten) {
    if (OnPostgres()) {
        // PostgreSQL triggers need a function to call, so the check on the serial sits in that
        // function. Only serial 3 is refused, which leaves room for other records' rows to be
        // written before the call fails.
        Platform().Execute(
            "create function refuse_record() returns trigger language plpgsql as "
            "$$ begin if new.n_serial = 3 then raise exception 'record refused'; end if; return new; end $$");
        Platform().Execute("create trigger refuse before insert on tsms_dssendsms for each row execute function refuse_record()");
    } else {
        // SQLite's raise(abort) undoes just the failing statement, so rows from earlier statements
        // are left for the call itself to roll back.
        Platform().Execute(
            "create trigger refuse before insert on tsms_dssendsms when new.n_serial = 3 "
            "begin select raise(abort, 'record refused'); end");
    }
    EXPECT_NE(dbtest::ErrorOf([&] { CallCreateVelto("1,2"); }).find("record refused"), std::string::npos);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 0);
    // Messages and the notes of what was generated have to vanish together, so both tables are
    // checked.
    EXPECT_EQ(Count("select count(*) from tsms_dscreated"), 0);

    // PostgreSQL wants the table named when a trigger is dropped; SQLite takes the trigger name
    // alone.
    Platform().Execute(OnPostgres() ? "drop trigger refuse on tsms_dssendsms" : "drop trigger refuse");
    CreateVeltoOutputs out = CallCreateVelto("1,2");
    EXPECT_EQ(out.records, 3);
    ExpectEachRecordOnce(2, 3, "1");
}

TEST_P(CreateVeltoTest, AWrongMappingAnswersResultZero) {
    // A table that does not exist, a name with a second SQL statement in it, and an empty name.
    for (const char* name : {"no_such_table", "tsmssend1_DBSet; drop table tsms_taskds", ""}) {
        SCOPED_TRACE(name);
        schema::SetSynonym(Platform(), schema::kInterfaceTableRow, name, "2");
        CreateVeltoOutputs out = CallCreateVelto("1,2");
        // A wrong mapping is answered through result codes and zero counts, unlike the refused
        // insert above, which reaches the caller as an error.
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.wxResult, 0);
        EXPECT_EQ(out.records + out.sms + out.wx, 0);
    }
    // The four templates from SetUp are still there, so the drop inside the mapped name was not
    // run.
    EXPECT_EQ(Count("select count(*) from tsms_taskds"), 4);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 0);
}

// Synonym mode: the interface table is a view of the mapped name over the records.
TEST_P(CreateVeltoTest, ReadsTheRecordsThroughAView) {
    // The view covers the same records, so template 2 must give the same three messages as with
    // the table itself.
    Platform().Execute(std::string("create view TSMSSEND_VIEW as select * from ") + kInterfaceTable);
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, "TSMSSEND_VIEW", "1");
    CreateVeltoOutputs out = CallCreateVelto("2");
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.wx, 3);
}

// A record has to meet every value that is filled in. For example, flag 022 alone takes records 1
// and 3, and adding status 1 leaves record 1.
TEST_P(CreateVeltoTest, EmptyTemplateValuesMatchAnyRecord) {
    struct Case {
        const char* businflag;
        const char* status;
        const char* functionno;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "", "", {"1", "2", "3"}},
        {"022", "", "", {"1", "3"}},
        {"", "1", "", {"1", "2"}},
        {"", "", "02", {}},
        {"022", "1", "01", {"1"}},
    };
    // Ids start at 10 to stay clear of the templates from SetUp. Each case takes a new id, so that
    // records generated for one case do not drop out of the next.
    int smsid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(smsid);
        AddSubTemplate({.smsid = smsid, .businflag = c.businflag, .status = c.status, .functionno = c.functionno,
                        .content = "<N_SERIAL>"});
        CallCreateVelto(std::to_string(smsid));
        std::vector<std::string> serials;
        // Keeps the part before the first bar, which is the serial: "1|0|1" becomes "1".
        for (const std::string& message : Messages(smsid)) serials.push_back(message.substr(0, message.find('|')));
        EXPECT_EQ(serials, c.expected);
        ++smsid;
    }
}

// A message over the 4000 GBK bytes of tsms_dssendsms.c_content is refused for its own
// record: one line for it, the record noted as not generated and not composed again,
// and every other record of the call gets its messages.
TEST_P(CreateVeltoTest, AMessageTooLongIsRefusedForItsOwnRecord) {
    // Clears what SetUp added, so that template ids 1 to 3 and serials 1 to 4 can be used again
    // with other contents.
    Platform().Execute("delete from tsms_taskds");
    Platform().Execute(std::string("delete from ") + kInterfaceTable);
    // 3994 bytes before the name: 张三 fits, 欧阳娜娜 does not.
    AddSubTemplate({.smsid = 1, .businflag = "022", .content = "<长宏><VC_ACCONAME>"});
    // Each of these characters takes two bytes in GBK, so 1997 of them make 3994. 张三 adds 4 for
    // 3998, and 欧阳娜娜 adds 8 for 4002, two over the limit.
    AddFormatMacro(1, 11, "<长宏>", Repeat("长", 1997));
    // 4200 characters, 8400 bytes, for every record it takes.
    AddSubTemplate({.smsid = 2, .businflag = "024", .content = "<双宏><双宏>"});
    // The content is only two macros long and grows to four times 1050 characters through two
    // levels, so the length must be measured after expansion.
    AddFormatMacro(2, 12, "<双宏>", "<半宏><半宏>");
    AddFormatMacro(2, 13, "<半宏>", Repeat("长", 1050));
    AddSubTemplate({.smsid = 3, .businflag = "098", .content = "普通<N_SERIAL>"});
    AddRecord({.serial = 1, .businflag = "022", .name = "张三"});
    AddRecord({.serial = 2, .businflag = "022", .name = "欧阳娜娜"});
    AddRecord({.serial = 3, .businflag = "024"});
    AddRecord({.serial = 4, .businflag = "098"});

    const CreateVeltoOutputs out = CallCreateVelto("1,2,3");
    EXPECT_EQ(out.result, 1);
    // Only records 1 and 4 get a message. The two refusals do not turn the result into a failure
    // and are not included in the counts.
    EXPECT_EQ(out.sms, 2);
    EXPECT_EQ(out.records, 2);
    const std::string tooLarge = "超出字段上限，该记录未生成：ORA-12899: value too large for column "
                                 "\"TSMS_DSSENDSMS\".\"C_CONTENT\" (actual: ";
    // The refusals are joined by line breaks with none after the last, and the actual size is
    // given in GBK bytes.
    EXPECT_EQ(out.refusals, "直销记录2在子模板1下的消息" + tooLarge + "4002, maximum: 4000)\n" +
                                "直销记录3在子模板2下的消息" + tooLarge + "8400, maximum: 4000)");
    EXPECT_EQ(Messages(1), std::vector<std::string>{"1|0|" + Repeat("长", 1997) + "张三"});
    EXPECT_TRUE(Messages(2).empty());
    EXPECT_EQ(Messages(3), std::vector<std::string>{"4|0|普通4"});

    // The query window's procedure shows each record's status by name.
    db::StoredProc query(&Platform());
    query.SetProcedureName("pkg_sms_ds.get_veltodata");
    query.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, 4000, "");
    query.Open();
    std::vector<std::string> statuses;
    for (query.First(); !query.Eof(); query.Next())
        statuses.push_back(query.FieldByName("n_serial").AsString() + ":" + query.FieldByName("c_createstatus").AsString());
    // Records 2 and 3 appear here although they have no message, because their refusal was stored.
    EXPECT_EQ(statuses, (std::vector<std::string>{"1:已生成", "2:未生成", "3:未生成", "4:已生成"}));

    const CreateVeltoOutputs again = CallCreateVelto("1,2,3");
    // The refusals were reported by the first call; since those records are already noted, a
    // repeated call has nothing more to say about them.
    EXPECT_EQ(again.refusals, "");
    EXPECT_EQ(again.records + again.sms, 0);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 2);
}

// However many messages one call refuses, its answer stays within the 4000 bytes of
// p_errorinfo: the lines beyond are counted in a last one; every record is noted.
TEST_P(CreateVeltoTest, ManyRefusalsStayWithinTheAnswer) {
    // Only the templates are removed. The three records from SetUp stay and count towards the
    // total below.
    Platform().Execute("delete from tsms_taskds");
    AddSubTemplate({.smsid = 5, .content = "<半宏><半宏><半宏><半宏>"});
    AddFormatMacro(5, 11, "<半宏>", Repeat("长", 1050));
    // Forty more records, which with the three from SetUp make 43 refusals, each from a message of
    // 8400 bytes.
    for (int serial = 10; serial < 50; ++serial) AddRecord({.serial = serial});
    const CreateVeltoOutputs out = CallCreateVelto("5");
    EXPECT_LE(out.refusals.size(), 4000u);
    std::vector<std::string> lines;
    // Without a further line break, end becomes the text's size and from moves one past it, which
    // ends the loop after the last line has been added. For "a\nb" the steps start at 0 and 2,
    // then stop at 4.
    for (size_t from = 0; from <= out.refusals.size();) {
        const size_t end = std::min(out.refusals.find('\n', from), out.refusals.size());
        lines.push_back(out.refusals.substr(from, end - from));
        from = end + 1;
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines.front().starts_with("直销记录1在子模板5下的消息超出字段上限")) << lines.front();
    // The last line counts the refusals that are not listed. With 31 lines, for example, 30 are
    // refusals and the last must say 13.
    EXPECT_EQ(lines.back(), "另有" + std::to_string(43 - (lines.size() - 1)) + "条记录的消息超出字段上限，未生成");
    // All 43 records are noted as not generated, including those whose own line did not fit into
    // the answer.
    EXPECT_EQ(Count("select count(*) from tsms_dscreated where c_createstatus = '0'"), 43);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 0);
}

INSTANTIATE_ON_ENGINES(CreateVeltoTest);

}  // namespace
}  // namespace enginetest
