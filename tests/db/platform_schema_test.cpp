// The platform database on every engine: its tables and dual, the Oracle functions the
// statements use, and the version procedures of PKG_SMS_DS answering the date it holds.
#include <gtest/gtest.h>

#include "db/ascii_case.h"
#include "db/connection.h"
#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/stored_proc.h"
#include "db/testing.h"
#include "engines.h"
#include "schema/local_interface_tables.h"
#include "schema/pkg_sms_ds.h"
#include "schema/platform_schema.h"
#include "support/host_program.h"

namespace {

using dbtest::ErrorOf;

// The two procedures the version checks call, each with its one output.
struct VersionProcedure {
    const char* name;
    const char* output;
};
// The mixed spelling of these names is no requirement: the tests below also call both procedures,
// and name one output, in other letter cases.
const VersionProcedure kVersionProcedures[] = {
    {"PKG_SMS_DS.GetPublishedDate", "p_publishedDate"},
    {"PKG_SMS_DS.GetVersion", "P_PKGVERSION"},
};

// Each test creates the platform tables itself, so that one of them can also run against a
// database that has none.
class PlatformSchemaTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        // A skip in the base set-up returns only from that function, so this one has to stop by
        // itself before it goes on.
        if (IsSkipped()) return;
        // Registering makes the procedures known to the program but creates no table; a call still
        // fails until the database holds the package.
        schema::RegisterPackages();
    }

    // The procedure's answer, on a connection of its own as a window or the engine has.
    db::Value Answer(const VersionProcedure& procedure, const std::string& name = {}) {
        // Nothing opens this connection explicitly; the call does. It sees only what conn_ has
        // already committed.
        db::Connection conn(ConnectionString());
        db::StoredProc proc(&conn);
        // An empty name stands for the procedure's own, so a test can vary the spelling of the
        // name and keep the output.
        proc.SetProcedureName(name.empty() ? procedure.name : name);
        proc.CreateParameter(procedure.output, db::ParamType::String, db::ParamDirection::Output, 50, "");
        proc.Execute();
        return proc.ParamValue(procedure.output);
    }
};

TEST_P(PlatformSchemaTest, NewDatabaseHasItsTablesAndOneRowInDual) {
    schema::CreatePlatformDatabase(conn_, false);
    db::Rows dual = conn_.Select("select 1 as one, dummy from dual");
    ASSERT_EQ(dual.Count(), 1u);
    EXPECT_EQ(dual.Row(0)[0].AsInteger(), 1);
    EXPECT_EQ(dual.Row(0)[1].AsString(), "X");
    // Naming the columns also checks that they exist. The tables are empty because the false above
    // asks for no demo data.
    EXPECT_EQ(conn_.Select("select c_item, c_value from tsms_parameter").Count(), 0u);
    EXPECT_EQ(conn_.Select("select c_sysname, c_class, c_item, c_value from tsysparameter").Count(), 0u);
}

// The column limits are checked by the layer, so the files carry no check that calls a
// function of ours: the engine's own tools read, check and write them.
TEST_P(PlatformSchemaTest, ANewDatabaseOpensInTheEnginesOwnTools) {
    // With demo data in place the integrity check below runs over filled tables too.
    schema::CreatePlatformDatabase(conn_, true);
    schema::CreateLocalInterfaceTable(conn_, schema::LocalTableKind::SmsSend, "tsmssend1_DBSet");
    schema::CreateLocalInterfaceTable(conn_, schema::LocalTableKind::Dictionary, "tdictionary1_DBSet");
    conn_.Execute("insert into tsmssend1_DBSet (N_SERIAL, C_CONTENT, C_STATUS, EN_BALANCE) values (1, :c, '0', 12.5)",
                  {{"c", "您的申购已受理"}});
    // PostgreSQL has no database file to hand to another program, so its catalog is asked instead:
    // contype 'c' marks check constraints, and the current schema must hold none.
    if (EngineName() == "PostgreSQL") {
        EXPECT_EQ(conn_.Select("select count(*) from pg_constraint c join pg_namespace n on n.oid = c.connamespace "
                               "where n.nspname = current_schema() and c.contype = 'c'")
                      .Row(0)[0].AsInteger(),
                  0);
        return;
    }
    // Closed first, so that no lock or open transaction of this connection stands in the way of
    // the other program.
    conn_.Close();
    // The outer name is the parser class, the inner one the fixture's method; the Data Source of
    // the parsed string is the database file.
    const std::string file = db::ConnectionString(ConnectionString()).Get("Data Source");
    const testsupport::ProgramRun check = testsupport::RunProgram("sqlite3", {file, "pragma integrity_check"});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "ok\n");
    const testsupport::ProgramRun write = testsupport::RunProgram(
        "sqlite3", {file, "insert into tsmssend1_DBSet (N_SERIAL, C_CONTENT, C_STATUS) values (2, 'x', '0'); "
                          "update tsms_taskds set c_taskname = c_taskname || '!'; "
                          "select count(*) from tsmssend1_DBSet;"});
    EXPECT_EQ(write.status, 0) << write.output;
    // Only the last statement prints. It counts two rows: serial 1, written through the layer, and
    // serial 2, written by the tool.
    EXPECT_EQ(write.output, "2\n");
}

TEST_P(PlatformSchemaTest, DemoDataFillsTheParameters) {
    schema::CreatePlatformDatabase(conn_, true);
    EXPECT_GT(conn_.Select("select c_item from tsms_parameter").Count(), 0u);
    EXPECT_GT(conn_.Select("select c_item from tsysparameter").Count(), 0u);
    // Filling in the demo data must not give dual a second row, or each select from it would
    // answer twice.
    EXPECT_EQ(conn_.Select("select 1 from dual").Count(), 1u);
}

TEST_P(PlatformSchemaTest, VersionProceduresAnswerTheDateTheDatabaseHolds) {
    schema::CreatePlatformDatabase(conn_, false);
    for (const VersionProcedure& procedure : kVersionProcedures)
        EXPECT_EQ(Answer(procedure), db::Value(schema::kSmsDsPublishedDate)) << procedure.name;

    // An older package, named in any letter case; an empty date is answered as the empty text.
    for (const char* date : {"20111228", "20111229", "2011122", ""}) {
        // The date is written on conn_ and read on the connections that Answer opens, so it has to
        // be committed when this returns. The seven-digit text comes back as it is: the procedures
        // pass the date on without checking its form.
        schema::SetPackageDate(conn_, "pkg_sms_ds", date);
        for (const VersionProcedure& procedure : kVersionProcedures)
            EXPECT_EQ(Answer(procedure), db::Value(date)) << procedure.name << " " << date;
    }
}

TEST_P(PlatformSchemaTest, VersionProceduresAreFoundInAnyLetterCase) {
    schema::CreatePlatformDatabase(conn_, false);
    EXPECT_EQ(Answer(kVersionProcedures[0], "pkg_sms_ds.getpublisheddate"), db::Value(schema::kSmsDsPublishedDate));
    // The output is asked for in lower case although the table above spells it P_PKGVERSION, so
    // parameter names are matched without regard to case as well.
    EXPECT_EQ(Answer({"PKG_SMS_DS.GetVersion", "p_pkgversion"}, "Pkg_Sms_Ds.GETVERSION"),
              db::Value(schema::kSmsDsPublishedDate));
}

TEST_P(PlatformSchemaTest, ADroppedPackageIsNotDeclaredUntilItIsSetAgain) {
    schema::CreatePlatformDatabase(conn_, false);
    // Dropped in lower case here and set again in upper case below: both must mean the same
    // package.
    schema::DropPackage(conn_, "pkg_sms_ds");
    for (const VersionProcedure& procedure : kVersionProcedures) {
        // The registration from SetUp is still in place, so the refusal comes from what the
        // database holds, looked up on a new connection.
        const std::string message = ErrorOf([&] { Answer(procedure); });
        EXPECT_TRUE(message.starts_with("ORA-06550")) << message;
        EXPECT_NE(message.find("PLS-00201"), std::string::npos) << message;
        // The message gives the name in upper case, not as the call spells it, so the expected
        // name is raised first.
        EXPECT_NE(message.find(db::ToUpperAscii(procedure.name)), std::string::npos) << message;
    }
    schema::SetPackageDate(conn_, "PKG_SMS_DS", "20120105");
    for (const VersionProcedure& procedure : kVersionProcedures)
        EXPECT_EQ(Answer(procedure), db::Value("20120105")) << procedure.name;
}

TEST_P(PlatformSchemaTest, ADatabaseWithoutThePlatformTablesHoldsNoPackage) {
    // No tables were created here. The answer must be the same undeclared-identifier error as for
    // a dropped package, not a complaint about a missing table.
    const std::string message = ErrorOf([&] { Answer(kVersionProcedures[0]); });
    EXPECT_TRUE(message.starts_with("ORA-06550")) << message;
    EXPECT_NE(message.find("PLS-00201"), std::string::npos) << message;
}

TEST_P(PlatformSchemaTest, VersionProcedureCalledWrongOrOnALostConnectionFails) {
    schema::CreatePlatformDatabase(conn_, false);
    // GetVersion's output under GetPublishedDate's name.
    const std::string wrong = ErrorOf([&] { Answer({"PKG_SMS_DS.GetVersion", "p_publishedDate"}); });
    // The procedure is found but has no such parameter, hence the wrong-arguments error PLS-00306
    // rather than PLS-00201.
    EXPECT_NE(wrong.find("PLS-00306"), std::string::npos) << wrong;

    // Answer would open a fresh connection, so the call is built by hand on conn_, the one that
    // gets broken.
    db::StoredProc proc(&conn_);
    proc.SetProcedureName("PKG_SMS_DS.GetVersion");
    proc.CreateParameter("P_PKGVERSION", db::ParamType::String, db::ParamDirection::Output, 50, "");
    // Opened before it is marked, so that there is a session to lose. Execute must then report the
    // loss and not quietly open a new one.
    conn_.Open();
    db::testing::MarkConnectionBroken(conn_);
    const std::string lost = ErrorOf([&] { proc.Execute(); });
    EXPECT_TRUE(lost.starts_with("ORA-03114")) << lost;
}

TEST_P(PlatformSchemaTest, NvlTreatsAnEmptyTextAsNull) {
    schema::CreatePlatformDatabase(conn_, false);
    // Oracle keeps an empty text as null, so this row must behave as if it had no value.
    conn_.Execute("insert into tsms_parameter (c_item, c_value) values ('empty', :value)", {{"value", ""}});
    conn_.Execute("insert into tsms_parameter (c_item, c_value) values ('set', 'v')");
    db::Rows rows = conn_.Select("select c_item, nvl(c_value, 'none') as shown from tsms_parameter order by c_item");
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.Row(0)[1].AsString(), "none");
    EXPECT_EQ(rows.Row(1)[1].AsString(), "v");

    // A bound empty code compared through nvl, as the statements do.
    for (const auto& [code, matches] : std::vector<std::pair<std::string, size_t>>{{"", 1}, {"v", 1}, {"w", 0}}) {
        // For the empty code both sides become a blank and the row 'empty' matches; 'v' finds
        // 'set' and 'w' finds nothing. Without nvl the empty code would compare null with null,
        // which is never true.
        db::Rows found = conn_.Select(
            "select c_item from tsms_parameter where nvl(c_value, ' ') = nvl(:code, ' ')", {{"code", code}});
        EXPECT_EQ(found.Count(), matches) << "'" << code << "'";
    }
}

struct InstrCase {
    const char* call;
    db::Value expected;
};

TEST_P(PlatformSchemaTest, InstrCountsCharactersAsOracleDoes) {
    schema::CreatePlatformDatabase(conn_, false);
    // Positions count from 1 and a negative start searches backwards from the end. In 'a,b,c' the
    // commas stand at 2 and 4, so start -1 finds 4 first and 2 as its second occurrence. A start
    // beyond either end gives 0, an empty argument gives null, and a Chinese character counts as
    // one position, not as its bytes.
    const InstrCase cases[] = {
        {"instr('a,b,c', ',')", 2},
        {"instr('a,b,c', ',', 1, 2)", 4},
        {"instr('a,b,c', ',', 3)", 4},
        {"instr('a,b,c', ',', -1)", 4},
        {"instr('a,b,c', ',', -1, 2)", 2},
        {"instr('abcabc', 'bc', -1)", 5},
        {"instr('a,b,c', ';')", 0},
        {"instr('a,b,c', ',', 9)", 0},
        {"instr('a,b,c', ',', -9)", 0},
        {"instr('直销,短信', ',')", 3},
        {"instr('直销,短信', '短信')", 4},
        {"instr('', ',')", db::Value()},
        {"instr('a,b', '')", db::Value()},
    };
    for (const InstrCase& c : cases) {
        db::Rows rows = conn_.Select(std::string("select ") + c.call + " as pos from dual");
        ASSERT_EQ(rows.Count(), 1u) << c.call;
        // Null is compared on its own, because the integer reading alone may not tell it from the
        // 0 of a text not found.
        EXPECT_EQ(rows.Row(0)[0].IsNull(), c.expected.IsNull()) << c.call;
        EXPECT_EQ(rows.Row(0)[0].AsInteger(), c.expected.AsInteger()) << c.call;
    }
}

// Without an instantiation the TEST_P bodies above would have no engine to run on.
INSTANTIATE_ON_ENGINES(PlatformSchemaTest);

}  // namespace
