// Copying and deleting direct-sales sub-templates through pkg_sms_task, on every engine:
// what the procedures answer and what they leave in the template tables.
#include <gtest/gtest.h>

#include <map>

#include "db/connection.h"
#include "db/engines.h"
#include "db/stored_proc.h"
#include "schema/platform_schema.h"

namespace {

using Row = std::vector<db::Value>;
using Table = std::vector<Row>;
using Tables = std::map<std::string, Table>;

// Each template table by the order that makes its rows comparable.
const std::pair<const char*, const char*> kTables[] = {
    {"tsms_taskds", "l_smsid"},
    {"tsms_taskmacrods", "l_serial"},
    {"TWX_SMSTASKDS_MACRO", "L_SMSID, L_ORDER"},
    {"TSMS_TASKPARAMDS", "L_TASKID, L_SERIAL"},
};

struct Answer {
    int64_t newSmsid = 0;
    int64_t success = 0;
    std::string error;
};

class SubTemplateCopy : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        schema::RegisterPackages();
        conn.SetConnectionString(ConnectionString());
        schema::CreatePlatformDatabase(conn, false);
        conn.Execute("insert into tsms_task (l_smsid, c_taskcode, c_isuse) values (100, 'DS', '1')");
        // 201 and 202 are main sub-templates, 203 a disabled and 204 an enabled copy of 201.
        const char* insert =
            "insert into tsms_taskds (l_smsid, c_type, c_taskname, c_businflag, c_content, c_isuse, l_limmitdate, "
            "l_limmittimes, l_limmittimee, c_pipe, c_mediatype, c_wxtaskid, c_wxcontent, c_sendmodel, l_smsidmain, "
            "c_ismaster, c_checkwait) values (:smsid, '1', :name, '020', :content, :isuse, 3, 480, 1200, '1,2;', "
            "'0,1,', 'WX-1', '{{first.DATA}}', 1, :main, :ismaster, '1')";
        struct SubTemplate {
            int smsid;
            const char *name, *isuse;
            int main;
            const char* ismaster;
        } subTemplates[] = {{201, "认购确认", "1", 201, "1"},
                            {202, "赎回确认", "1", 202, "1"},
                            {203, "认购确认", "0", 201, "0"},
                            {204, "认购确认", "1", 201, "0"}};
        for (const SubTemplate& t : subTemplates)
            conn.Execute(insert, {{"smsid", t.smsid},
                                  {"name", t.name},
                                  {"content", "尊敬的<VC_ACCONAME>，<A>"},
                                  {"isuse", t.isuse},
                                  {"main", t.main},
                                  {"ismaster", t.ismaster}});
        // A general macro (1); 201 has a first-level macro (5) with a child (6) and one
        // under the general macro (8); 202 and 203 one each.
        struct Macro {
            int taskid, serial, parent;
            const char *macro, *type;
        } macros[] = {{0, 1, 0, "<业务名称>", "2"}, {201, 5, 201, "<A>", "1"}, {201, 6, 5, "<B>", "2"},
                      {201, 8, 1, "<C>", "0"},       {202, 7, 202, "<D>", "1"}, {203, 9, 203, "<E>", "1"}};
        for (const Macro& m : macros)
            conn.Execute(
                "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
                "values (:taskid, :macro, :describe, :content, :type, :serial, :parent)",
                {{"taskid", m.taskid}, {"macro", m.macro}, {"describe", std::string("说明") + m.macro},
                 {"content", "<VC_FUNDCODE>"}, {"type", m.type}, {"serial", m.serial}, {"parent", m.parent}});
        struct WeChatMacro {
            int smsid, order;
            const char* macro;
        } weChatMacros[] = {{201, 1, "{{first.DATA}}"}, {201, 2, "{{remark.DATA}}"}, {202, 1, "{{first.DATA}}"},
                            {203, 1, "{{first.DATA}}"}};
        for (const WeChatMacro& w : weChatMacros)
            conn.Execute(
                "insert into TWX_SMSTASKDS_MACRO (L_SMSID, L_ORDER, C_WX_MACRO, C_WX_MACRONAME, C_COLOR) "
                "values (:smsid, :ord, :macro, '名称', '#173177')",
                {{"smsid", w.smsid}, {"ord", w.order}, {"macro", w.macro}});
        // A general parameter (L_TASKID 0); 201 has two of its own, 203 one.
        struct Parameter {
            int taskid, serial;
            const char *type, *value;
        } parameters[] = {{0, 1, "1", "【直销】"}, {201, 2, "0", "<yyyy>"}, {201, 3, "2", "1"}, {203, 2, "0", "<mm>"}};
        for (const Parameter& p : parameters)
            conn.Execute(
                "insert into TSMS_TASKPARAMDS (L_TASKID, L_SERIAL, C_TYPE, C_PARAMNAME, C_VALUE, C_VALUELIST) "
                "values (:taskid, :serial, :type, :name, :value, :valuelist)",
                {{"taskid", p.taskid}, {"serial", p.serial}, {"type", p.type}, {"name", std::string("参数") + p.value},
                 {"value", p.value}, {"valuelist", "0-否;1-是;"}});
    }

    // As the template window calls it.
    Answer Copy(const db::Value& smsid) {
        db::StoredProc proc(&conn);
        proc.SetProcedureName("pkg_sms_task.copyTaskDS");
        proc.CreateParameter("p_user", db::ParamType::String, db::ParamDirection::Input, 50, "admin");
        proc.CreateParameter("p_smsid", db::ParamType::Integer, db::ParamDirection::Input, 10, smsid);
        proc.CreateParameter("p_newsmsid", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        proc.CreateParameter("p_success", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        proc.CreateParameter("p_error", db::ParamType::String, db::ParamDirection::Output, 200, "");
        proc.Execute();
        return {proc.ParamValue("p_newsmsid").AsInteger(), proc.ParamValue("p_success").AsInteger(),
                proc.ParamValue("p_error").AsString()};
    }

    Answer Delete(const db::Value& smsid) {
        db::StoredProc proc(&conn);
        proc.SetProcedureName("pkg_sms_task.delTaskDS");
        proc.CreateParameter("p_smsid", db::ParamType::Integer, db::ParamDirection::Input, 10, smsid);
        proc.CreateParameter("p_success", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        proc.CreateParameter("p_error", db::ParamType::String, db::ParamDirection::Output, 500, "");
        proc.Execute();
        return {0, proc.ParamValue("p_success").AsInteger(), proc.ParamValue("p_error").AsString()};
    }

    Table Select(const std::string& sql, const db::Params& params = {}) {
        const db::Rows rows = conn.Select(sql, params);
        Table table;
        for (size_t i = 0; i < rows.Count(); ++i) table.push_back(rows.Row(i));
        return table;
    }

    // Every row of the template tables, leaving out those of one sub-template.
    Tables Snapshot(int64_t leftOut = -1, const std::string& missingTable = "") {
        Tables tables;
        for (const auto& [table, order] : kTables) {
            if (table == missingTable) continue;
            const std::string name = table;
            const std::string key = name == "tsms_taskmacrods"   ? "l_taskid"
                                    : name == "TSMS_TASKPARAMDS" ? "L_TASKID"
                                                                 : "l_smsid";
            tables[table] = Select(std::string("select * from ") + table + " where " + key + " <> :smsid order by " + order,
                                   {{"smsid", leftOut}});
        }
        return tables;
    }

    db::Connection conn;
};

TEST_P(SubTemplateCopy, CopyIsADisabledSubTemplateOfTheSameMainWithItsMacrosRenumbered) {
    struct Case {
        int source;
        int64_t newSmsid;
        int main;
        std::vector<std::pair<int, int>> macroParents;   // new serial and parent, by old serial
        size_t weChatMacros;
        size_t parameters;   // of its own; the general ones are every sub-template's already
    } cases[] = {
        {201, 205, 201, {{10, 205}, {11, 10}, {12, 1}}, 2, 2},
        {203, 206, 201, {{13, 206}}, 1, 1},   // a copy of a copy still belongs to 201
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Tables before = Snapshot();
        const Answer answer = Copy(c.source);
        EXPECT_EQ(answer.success, 1);
        EXPECT_EQ(answer.error, "");
        ASSERT_EQ(answer.newSmsid, c.newSmsid);
        EXPECT_EQ(Snapshot(c.newSmsid), before);

        const db::Rows source = conn.Select("select * from tsms_taskds where l_smsid = :smsid", {{"smsid", c.source}});
        const db::Rows copy = conn.Select("select * from tsms_taskds where l_smsid = :smsid", {{"smsid", c.newSmsid}});
        ASSERT_EQ(copy.Count(), 1u);
        const std::map<std::string, db::Value> changed = {
            {"L_SMSID", c.newSmsid}, {"C_ISUSE", "0"}, {"C_ISMASTER", "0"}, {"L_SMSIDMAIN", c.main}};
        for (size_t i = 0; i < copy.Columns().size(); ++i) {
            std::string column = copy.Columns()[i];
            for (char& ch : column) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            const auto found = changed.find(column);
            if (found == changed.end())
                EXPECT_EQ(copy.Row(0)[i], source.Row(0)[i]) << column;
            else
                EXPECT_EQ(copy.Row(0)[i].AsString(), found->second.AsString()) << column;
        }

        const Table sourceMacros = Select(
            "select c_macro, c_describe, c_content, c_type from tsms_taskmacrods where l_taskid = :smsid order by l_serial",
            {{"smsid", c.source}});
        const Table copiedMacros = Select(
            "select c_macro, c_describe, c_content, c_type from tsms_taskmacrods where l_taskid = :smsid order by l_serial",
            {{"smsid", c.newSmsid}});
        EXPECT_EQ(copiedMacros, sourceMacros);
        const Table numbers = Select("select l_serial, l_parent from tsms_taskmacrods where l_taskid = :smsid order by l_serial",
                                     {{"smsid", c.newSmsid}});
        ASSERT_EQ(numbers.size(), c.macroParents.size());
        for (size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(numbers[i][0].AsInteger(), c.macroParents[i].first);
            EXPECT_EQ(numbers[i][1].AsInteger(), c.macroParents[i].second);
        }

        const char* weChat = "select L_ORDER, C_WX_MACRO, C_WX_MACRONAME, C_COLOR from TWX_SMSTASKDS_MACRO "
                             "where L_SMSID = :smsid order by L_ORDER";
        const Table copiedWeChat = Select(weChat, {{"smsid", c.newSmsid}});
        EXPECT_EQ(copiedWeChat.size(), c.weChatMacros);
        EXPECT_EQ(copiedWeChat, Select(weChat, {{"smsid", c.source}}));

        const char* parameters = "select L_SERIAL, C_TYPE, C_PARAMNAME, C_VALUE, C_VALUELIST from TSMS_TASKPARAMDS "
                                 "where L_TASKID = :smsid order by L_SERIAL";
        const Table copiedParameters = Select(parameters, {{"smsid", c.newSmsid}});
        EXPECT_EQ(copiedParameters.size(), c.parameters);
        EXPECT_EQ(copiedParameters, Select(parameters, {{"smsid", c.source}}));
    }
}

TEST_P(SubTemplateCopy, NewNumbersAreNoneThatAnotherTableStillHolds) {
    conn.Execute(
        "insert into tsms_dssendsms (l_serialno, n_serial, l_smsid, c_mediatype, d_createdate) "
        "values (1, 1, 300, '0', '2012-06-28 10:00:00')");
    EXPECT_EQ(Copy(201).newSmsid, 301);
    conn.Execute("insert into tsms_dscreated (l_smsid, n_serial) values (310, 1)");
    EXPECT_EQ(Copy(201).newSmsid, 311);
    conn.Execute("insert into tsms_task (l_smsid, c_taskcode) values (400, 'DS2')");
    EXPECT_EQ(Copy(201).newSmsid, 401);
}

TEST_P(SubTemplateCopy, RefusedCopiesAndDeletesChangeNothing) {
    struct Case {
        bool copy;
        db::Value smsid;
        std::string error;
    } cases[] = {
        {true, 999, "直销子模板[999]不存在"},
        {true, db::Value(), "没有指定要复制的直销子模板"},
        {false, 999, "直销子模板[999]不存在"},
        {false, db::Value(), "没有指定要删除的直销子模板"},
        {false, 201, "主直销子模板不能删除，只能删除复制出的子模板"},
        {false, 204, "直销子模板正在启用，请先停用"},
    };
    const Tables before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.copy ? "copy " : "delete ") + c.smsid.AsString());
        const Answer answer = c.copy ? Copy(c.smsid) : Delete(c.smsid);
        EXPECT_EQ(answer.success, 0);
        EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(answer.newSmsid, 0);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_P(SubTemplateCopy, DeleteRemovesACopyWithItsMacrosAndParametersAndNothingElse) {
    const Tables others = Snapshot(203);
    const Answer answer = Delete(203);
    EXPECT_EQ(answer.success, 1);
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(Snapshot(), others);

    // A copy just made, disabled as it comes, can go at once.
    const int64_t copy = Copy(201).newSmsid;
    EXPECT_EQ(Delete(copy).success, 1);
    EXPECT_EQ(Snapshot(), others);
}

TEST_P(SubTemplateCopy, ACallBrokenOffHalfWayLeavesNothingWritten) {
    // The parameters are the last the procedures touch.
    conn.Execute("drop table TSMS_TASKPARAMDS");
    const Tables before = Snapshot(-1, "TSMS_TASKPARAMDS");
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "delete");
        const std::string error = dbtest::ErrorOf([&] { copy ? Copy(201) : Delete(203); });
        EXPECT_TRUE(error.starts_with("ORA-00942")) << error;
        EXPECT_EQ(Snapshot(-1, "TSMS_TASKPARAMDS"), before);
    }
}

INSTANTIATE_ON_ENGINES(SubTemplateCopy);

}  // namespace
