// Date patterns of the template parameters: how a pattern writes a date, and which pattern
// the generation procedure applies to which date value of a sub-template's messages.
#include <gtest/gtest.h>

#include "generation_fixture.h"
#include "schema/date_pattern.h"

namespace enginetest {
namespace {

// The tokens match in either case. <mm> and <dd> keep the leading zero while <fmmm> and <fmdd>
// drop it, so 20090205 under "<yy>-<fmmm>-<fmdd>" becomes 09-2-5. The value is checked first: a
// wrong length, month 13 or day 00 returns the value itself, without the pattern's text.
TEST(DatePattern, WritesTheDateWithTheEditorsTokens) {
    struct Case {
        const char* pattern;
        const char* value;
        const char* written;
    } cases[] = {
        {"<yyyy>年<mm>月<dd>日", "20121104", "2012年11月04日"},
        {"<yy>-<fmmm>-<fmdd>", "20090205", "09-2-5"},
        {"<fmmm>月<fmdd>日", "20121231", "12月31日"},
        {"<YYYY>/<Mm>/<dD>", "20120305", "2012/03/05"},
        {"<yyyy><yyyy>", "20120305", "20122012"},
        // Other tokens and text stand as written.
        {"<hh>点<yyyy>年<mmm", "20120305", "<hh>点2012年<mmm"},
        {"", "20120305", ""},
        // A value that is no date "yyyymmdd" stands as it is.
        {"<yyyy>年", "2012110", "2012110"},
        {"<yyyy>年", "20121304", "20121304"},
        {"<yyyy>年", "20121100", "20121100"},
        {"<yyyy>年", "2012-11-04", "2012-11-04"},
        {"<yyyy>年", "20121104093015", "20121104093015"},
        {"<yyyy>年", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schema::DatePattern(c.pattern).Format(c.value), c.written) << c.pattern << " / " << c.value;
}

class DatePatternsTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        // A skipped base SetUp returns before it makes the host, so Platform() below would go
        // through a null pointer.
        if (IsSkipped()) return;
        AddRecord({.serial = 1, .requestdate = "20121104", .begindate = "20120305", .machinedate = "20121104093015"});
        // The descriptions matter here: a parameter named after one, such as 申请日期格式 for 申请日期, aims
        // at that macro's date alone. Owner 0 makes the macros general ones.
        AddPlainMacro(0, 1, "<VC_REQUESTDATE>", "申请日期");
        AddPlainMacro(0, 2, "<VC_BEGINDATE>", "开始日期");
        // Two masters, told apart by the task code: formats under 100 (DS) reach the sub-templates
        // here, those under 200 do not.
        Platform().Execute(
            "insert into tsms_task (l_smsid, c_taskcode, c_describe, c_ismaster, c_masterTaskcode) "
            "values (100, 'DS', 'master', '1', 'DS')");
        Platform().Execute(
            "insert into tsms_task (l_smsid, c_taskcode, c_describe, c_ismaster, c_masterTaskcode) "
            "values (200, 'OTHER', 'other', '1', 'OTHER')");
    }
    void AddPlainMacro(int owner, int serial, const std::string& macro, const std::string& describe) {
        Platform().Execute(
            "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
            "values (:owner, :macro, :describe, '', '1', :serial, :owner)",
            {{"owner", owner}, {"macro", macro}, {"describe", describe}, {"serial", serial}});
    }
    // Owner 0 holds for sub-templates in general, another owner for the one with that number. Type
    // "0" marks a date pattern; a row of type "1" is not taken as one.
    void AddParameter(int owner, int serial, const std::string& type, const std::string& name,
                      const std::string& value) {
        Platform().Execute(
            "insert into TSMS_TASKPARAMDS (L_TASKID, L_SERIAL, C_TYPE, C_PARAMNAME, C_VALUE, C_VALUELIST) "
            "values (:owner, :serial, :type, :name, :value, '')",
            {{"owner", owner}, {"serial", serial}, {"type", type}, {"name", name}, {"value", value}});
    }
    void AddMasterFormat(int master, int serial, const std::string& type, const std::string& name,
                         const std::string& value) {
        Platform().Execute(
            "insert into tsms_task_datafmt (l_smsid, l_serial, c_describe, c_type, c_format, c_valuelist) "
            "values (:master, :serial, :name, :type, :value, '')",
            {{"master", master}, {"serial", serial}, {"name", name}, {"type", type}, {"value", value}});
    }
    // The SMS of sub-template 1 for record 1.
    std::string Composed(const std::string& content) {
        AddSubTemplate({.smsid = 1, .content = content});
        CallCreateVelto("1");
        // The first two bars end the serial and the medium, and bars in the content stay:
        // "1|0|20121104|20120305" gives "20121104|20120305". A count other than one yields a fixed
        // text, so the comparison fails readably instead of indexing an empty vector.
        const std::vector<std::string> messages = Messages(1);
        // "<n_serial>|<medium>|<content>"
        return messages.size() == 1 ? messages[0].substr(messages[0].find('|', messages[0].find('|') + 1) + 1)
                                    : "(no single message)";
    }
};

constexpr char kDates[] = "<VC_REQUESTDATE>|<VC_BEGINDATE>|<VC_MACHINEDATE>";

TEST_P(DatePatternsTest, WithoutPatternsDatesStandAsStored) {
    AddParameter(1, 1, "1", "申请日期格式", "<yyyy>年");   // free text: no pattern
    AddMasterFormat(200, 1, "0", "日期格式", "<yyyy>年");   // not a direct-sales master
    AddParameter(7, 2, "0", "日期格式", "<yyyy>年");        // another sub-template's
    EXPECT_EQ(Composed(kDates), "20121104|20120305|20121104093015");
}

TEST_P(DatePatternsTest, APatternNamedAfterADateMacroFormatsThatDate) {
    AddParameter(1, 1, "0", "申请日期格式", "<yyyy>年<mm>月<dd>日");
    EXPECT_EQ(Composed(kDates), "2012年11月04日|20120305|20121104093015");
}

// Without its ending 格式 the name is 日期, which is no macro's description, so the pattern counts for
// every date. The master's format is enough when no parameter is set.
TEST_P(DatePatternsTest, APatternNamingNoMacroFormatsEveryDate) {
    AddMasterFormat(100, 1, "0", "日期格式", "<yyyy>-<mm>-<dd>");
    // The machine date holds a time as well: it is no date "yyyymmdd".
    EXPECT_EQ(Composed(kDates), "2012-11-04|2012-03-05|20121104093015");
}

// The request date takes the pattern of owner 1 over the master's. The begin date takes the named
// general one: the general pattern for every date would have given "general 3/5", the master's
// "master all 2012".
TEST_P(DatePatternsTest, TheSubTemplatesOwnComeFirstThenTheGeneralThenTheMasters) {
    AddMasterFormat(100, 1, "0", "申请日期格式", "master <yyyy>");
    AddMasterFormat(100, 2, "0", "日期格式", "master all <yyyy>");
    AddParameter(0, 1, "0", "日期格式", "general <fmmm>/<fmdd>");
    AddParameter(0, 2, "0", "开始日期格式", "general begin <yy>");
    AddParameter(1, 3, "0", "申请日期格式", "<yyyy>年<mm>月<dd>日");
    EXPECT_EQ(Composed(kDates), "2012年11月04日|general begin 12|20121104093015");
}

TEST_P(DatePatternsTest, OneThatNamesTheDateComesBeforeOneForEveryDate) {
    AddParameter(1, 1, "0", "日期格式", "<fmmm>月<fmdd>日");
    AddParameter(1, 2, "0", "申请日期", "<yyyy>年");   // the name is the macro's, without "格式"
    // Serial order does not decide: the request date passes over row 1, which would give 11月4日,
    // while the begin date has no named pattern and falls back to that row.
    EXPECT_EQ(Composed(kDates), "2012年|3月5日|20121104093015");
}

// Wherever the date stands: in a format macro, in a WeChat placeholder or its section.
TEST_P(DatePatternsTest, TheDateIsFormattedWhereverItStands) {
    AddParameter(1, 1, "0", "申请日期格式", "<yyyy>年<mm>月<dd>日");
    AddFormatMacro(0, 10, "<摘要>", "申请于<VC_REQUESTDATE>");
    EXPECT_EQ(Composed("<摘要>，<vc_requestdate>"), "申请于2012年11月04日，2012年11月04日");

    // The section called first is the text between its start and end marks, here a date macro.
    // Both halves of the message therefore read 04.11, by the pattern of owner 2 and not the one
    // of owner 1.
    AddSubTemplate({.smsid = 2, .mediatype = "1,", .wxcontent = "{{VC_REQUESTDATE.DATA}}/{{first.DATA}}",
                    .wxsmscontent = "{{first.DATA}}start<VC_REQUESTDATE>{{first.DATA}}end"});
    AddParameter(2, 2, "0", "日期格式", "<dd>.<mm>");
    CallCreateVelto("2");
    EXPECT_EQ(Messages(2), std::vector<std::string>{"1|1|04.11/04.11"});
}

INSTANTIATE_ON_ENGINES(DatePatternsTest);

}  // namespace
}  // namespace enginetest
