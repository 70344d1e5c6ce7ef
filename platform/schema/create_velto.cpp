#include "create_velto.h"

#include <ctime>
#include <unordered_set>

#include "db/db_error.h"
#include "db/dialect.h"
#include "db/query.h"
#include "generated_tables.h"
#include "pkg_sms_ds.h"
#include "synonym_table.h"
#include "velto_composer.h"

namespace schema {

namespace {

// "yyyy-mm-dd hh:mm:ss" of the local time.
std::string NowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The template numbers of the comma-separated list; items that are no integer are left out.
std::string NumberList(const std::string& list) {
    std::string numbers;
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        try {
            const int64_t number = db::Value(list.substr(from, comma - from)).AsInteger();
            numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
        } catch (const db::DbError&) {
            // An empty or foreign item names no template.
        }
        from = comma + 1;
    }
    return numbers;
}

struct SubTemplate {
    int64_t smsid = 0;
    std::string businflag, status, functionno;
    bool sms = false, weChat = false;
    std::string content, wxContent, wxGenerated;
    db::Value pipe, limitDate, limitStart, limitEnd, sendModel, checkWait, wxTaskId, wxUrl, wxTopColor;
};

std::vector<SubTemplate> EnabledSubTemplates(db::Connection& connection, const std::string& numbers) {
    db::Rows rows = connection.Select(
        "select l_smsid, trim(c_businflag), trim(c_status), trim(c_functionno), c_mediatype, c_content, c_wxcontent, c_wxsmscontent, "
        "trim(c_pipe), l_limmitdate, l_limmittimes, l_limmittimee, c_sendmodel, c_checkwait, c_wxtaskid, c_wxurl, "
        "c_wxtopcolor from tsms_taskds where c_isuse = '1' and l_smsid in (" + numbers + ") order by l_smsid");
    std::vector<SubTemplate> templates;
    for (size_t i = 0; i < rows.Count(); ++i) {
        const std::vector<db::Value>& r = rows.Row(i);
        SubTemplate t;
        t.smsid = r[0].AsInteger();
        t.businflag = r[1].AsString();
        t.status = r[2].AsString();
        t.functionno = r[3].AsString();
        const std::string media = r[4].AsString();
        t.sms = media.find("0,") != std::string::npos;
        t.weChat = media.find("1,") != std::string::npos;
        t.content = r[5].AsString();
        t.wxContent = r[6].AsString();
        t.wxGenerated = r[7].AsString();
        t.pipe = r[8];
        t.limitDate = r[9];
        t.limitStart = r[10];
        t.limitEnd = r[11];
        t.sendModel = r[12].IsNull() ? db::Value(0) : r[12];
        t.checkWait = r[13];
        t.wxTaskId = r[14];
        t.wxUrl = r[15];
        t.wxTopColor = r[16];
        if (t.sms || t.weChat) templates.push_back(std::move(t));
    }
    return templates;
}

// Format macros of one sub-template: the general ones, overridden by its own.
FormatMacros FormatMacrosOf(const db::Rows& macros, int64_t smsid) {
    FormatMacros formats;
    for (int64_t owner : {int64_t(0), smsid})
        for (size_t i = 0; i < macros.Count(); ++i)
            if (macros.Row(i)[0].AsInteger() == owner) formats[macros.Row(i)[1].AsString()] = macros.Row(i)[2].AsString();
    return formats;
}

class Generation {
public:
    Generation(db::Connection& connection, std::string interfaceTable, std::vector<std::string> columns)
        : connection_(connection),
          interfaceTable_(std::move(interfaceTable)),
          columns_(std::move(columns)),
          now_(NowText()),
          message_(&connection) {
        db::Rows last = connection.Select(std::string("select max(l_serialno) from ") + kMessageTable);
        nextSerial_ = (last.Count() ? last.Row(0)[0].AsInteger() : 0) + 1;
        message_.SetSQL(std::string("insert into ") + kMessageTable +
                        " (l_serialno, n_serial, l_smsid, c_mobile, c_content, c_mediatype, d_createdate, c_pipe, "
                        "l_limmitdate, l_limmittimes, l_limmittimee, c_sendmodel, c_checkwait, c_wxtaskid, c_wxurl, "
                        "c_wxtopcolor) values (:serialno, :nserial, :smsid, :mobile, :content, :mediatype, :created, "
                        ":pipe, :limitdate, :limitstart, :limitend, :sendmodel, :checkwait, :wxtaskid, :wxurl, "
                        ":wxtopcolor)");
    }

    void Run(const SubTemplate& t, const FormatMacros& formats) {
        // Composed once against all columns to learn which ones the texts read.
        std::vector<std::string> needed = {"N_SERIAL", "C_MOBILE"};
        for (const ComposedText& text : Texts(t, columns_, formats))
            for (int column : text.UsedColumns()) needed.push_back(columns_[size_t(column)]);
        std::string select;
        for (const std::string& column : needed) select += (select.empty() ? "t." : ", t.") + column;

        std::string sql = "select " + select + " from " + interfaceTable_ +
                          " t where not exists (select 1 from " + kCreatedTable +
                          " c where c.l_smsid = :smsid and c.n_serial = t.N_SERIAL)";
        db::Params params = {{"smsid", t.smsid}};
        const std::pair<const char*, const std::string*> filters[] = {
            {"C_BUSINFLAG", &t.businflag}, {"C_STATUS", &t.status}, {"C_FUNCTIONNO", &t.functionno}};
        for (const auto& [column, value] : filters) {
            if (value->empty()) continue;
            sql += std::string(" and trim(t.") + column + ") = :" + column;
            params.push_back({column, *value});
        }
        db::Rows records = connection_.Select(sql + " order by t.N_SERIAL", params);

        std::vector<ComposedText> texts = Texts(t, records.Columns(), formats);
        const int64_t firstSerial = nextSerial_;
        // A serial number that stands twice (two systems) is generated once.
        std::unordered_set<int64_t> taken;
        for (size_t i = 0; i < records.Count(); ++i) {
            const std::vector<db::Value>& record = records.Row(i);
            if (record[0].IsNull() || !taken.insert(record[0].AsInteger()).second) continue;
            size_t next = 0;
            if (t.sms) Store(t, record, kSmsMedium, texts[next++].Fill(record));
            if (t.weChat) Store(t, record, kWeChatMedium, texts[next].Fill(record));
            records_.insert(record[0].AsInteger());
            if (t.weChat) weChatRecords_.insert(record[0].AsInteger());
        }
        // Every record handled has a message of this call: its status follows from them.
        connection_.Execute(std::string("insert into ") + kCreatedTable +
                                " (l_smsid, n_serial, c_createstatus, d_createdate) select distinct l_smsid, n_serial, "
                                "'1', d_createdate from " + kMessageTable +
                                " where l_smsid = :smsid and l_serialno >= :first",
                            {{"smsid", t.smsid}, {"first", firstSerial}});
    }

    int64_t smsCount = 0;
    int64_t weChatCount = 0;
    int64_t RecordCount() const { return int64_t(records_.size()); }
    int64_t WeChatRecordCount() const { return int64_t(weChatRecords_.size()); }

private:
    static std::vector<ComposedText> Texts(const SubTemplate& t, const std::vector<std::string>& columns,
                                           const FormatMacros& formats) {
        std::vector<ComposedText> texts;
        if (t.sms) texts.push_back(ComposedText::Sms(t.content, columns, formats));
        if (t.weChat) texts.push_back(ComposedText::WeChat(t.wxContent, t.wxGenerated, columns, formats));
        return texts;
    }

    void Store(const SubTemplate& t, const std::vector<db::Value>& record, const char* medium, std::string content) {
        message_.ClearParams();
        message_.SetParam("serialno", nextSerial_++);
        message_.SetParam("nserial", record[0]);
        message_.SetParam("smsid", t.smsid);
        message_.SetParam("mobile", record[1]);
        message_.SetParam("content", std::move(content));
        message_.SetParam("mediatype", medium);
        message_.SetParam("created", now_);
        message_.SetParam("pipe", t.pipe);
        message_.SetParam("limitdate", t.limitDate);
        message_.SetParam("limitstart", t.limitStart);
        message_.SetParam("limitend", t.limitEnd);
        message_.SetParam("sendmodel", t.sendModel);
        message_.SetParam("checkwait", t.checkWait);
        message_.SetParam("wxtaskid", t.wxTaskId);
        message_.SetParam("wxurl", t.wxUrl);
        message_.SetParam("wxtopcolor", t.wxTopColor);
        message_.ExecSQL();
        ++(*medium == *kSmsMedium ? smsCount : weChatCount);
    }

    db::Connection& connection_;
    std::string interfaceTable_;
    std::vector<std::string> columns_;
    std::string now_;
    db::Query message_;
    int64_t nextSerial_ = 1;
    std::unordered_set<int64_t> records_;
    std::unordered_set<int64_t> weChatRecords_;
};

// The interface table that row 2 of tsms_synonym names; empty when the row names none.
std::string InterfaceTable(db::Connection& connection) {
    db::Rows rows = connection.Select("select trim(c_synonym_name) from tsms_synonym where l_serialno = :serialno",
                                      {{"serialno", kInterfaceTableRow}});
    return rows.Count() ? rows.Row(0)[0].AsString() : std::string();
}

// The table's columns; false when no such table or view exists.
bool InterfaceColumns(db::Connection& connection, const std::string& table, std::vector<std::string>& columns) {
    if (connection.Select(connection.dialect().RelationExists(), {{"name", table}}).Count() == 0) return false;
    columns = connection.Select("select * from " + table + " where 1 = 0").Columns();
    return true;
}

}  // namespace

void CreateVelto(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    for (const char* count : {"p_dsrecordcount", "p_smscount", "p_wxdsrecordcount", "p_wxsmscount"})
        call.SetOutput(count, 0);
    // The missing table is found by the first statement, before anything is written.
    const std::string table = InterfaceTable(connection);
    std::vector<std::string> columns;
    if (!db::IsPlainIdentifier(table) || !InterfaceColumns(connection, table, columns)) {
        call.SetOutput("p_result", 0);
        call.SetOutput("p_wxresult", 0);
        return;
    }
    call.SetOutput("p_result", 1);
    call.SetOutput("p_wxresult", 1);
    const std::string numbers = NumberList(call.Input("p_registeddstask").AsString());
    if (numbers.empty()) return;

    const db::Rows macros = connection.Select("select l_taskid, c_macro, c_content from tsms_taskmacrods where c_type = '2'");
    Generation generation(connection, table, columns);
    for (const SubTemplate& t : EnabledSubTemplates(connection, numbers))
        generation.Run(t, FormatMacrosOf(macros, t.smsid));
    call.SetOutput("p_dsrecordcount", generation.RecordCount());
    call.SetOutput("p_smscount", generation.smsCount);
    call.SetOutput("p_wxdsrecordcount", generation.WeChatRecordCount());
    call.SetOutput("p_wxsmscount", generation.weChatCount);
}

std::vector<db::ProcedureParamDecl> CreateVeltoParameters() {
    using db::ParamDirection;
    using db::ParamType;
    return {{"p_user", ParamType::String, ParamDirection::Input},
            {"p_registeddstask", ParamType::String, ParamDirection::Input},
            {"p_dsrecordcount", ParamType::Integer, ParamDirection::Output},
            {"p_smscount", ParamType::Integer, ParamDirection::Output},
            {"p_result", ParamType::Integer, ParamDirection::Output},
            {"p_wxdsrecordcount", ParamType::Integer, ParamDirection::Output},
            {"p_wxsmscount", ParamType::Integer, ParamDirection::Output},
            {"p_wxresult", ParamType::Integer, ParamDirection::Output}};
}

void RegisterCreateVelto() {
    db::ProcedureRegistry::Instance().RegisterProcedure(kSmsDsPackage, "createvelto", CreateVeltoParameters(), CreateVelto);
}

}  // namespace schema
