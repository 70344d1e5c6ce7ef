#include "ds_query_procedures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "db/db_error.h"
#include "db/dialect.h"
#include "db/oracle_errors.h"
#include "db/procedure_registry.h"
#include "generated_tables.h"
#include "pkg_sms_ds.h"
#include "query_condition.h"
#include "synonym_table.h"

namespace schema {

namespace {

constexpr int kDictionaryTableRow = 3;
constexpr char kGeneratedName[] = "已生成";
constexpr char kNotGeneratedName[] = "未生成";
constexpr char kSmsMediumName[] = "短信";
constexpr char kWeChatMediumName[] = "微信";
// The dictionary key of the identity types.
constexpr int kIdentityTypeKey = 1003;

std::vector<db::ProcedureParamDecl> WhereParameter() {
    return {{"p_where", db::ParamType::String, db::ParamDirection::Input}};
}

std::string SynonymName(db::Connection& connection, int row) {
    db::Rows rows = connection.Select("select trim(c_synonym_name) from tsms_synonym where l_serialno = :serialno",
                                      {{"serialno", row}});
    return rows.Count() ? rows.Row(0)[0].AsString() : std::string();
}

// Whether the table holds the three dictionary columns the identity caption is read from.
bool IsDictionary(db::Connection& connection, const std::string& table) {
    db::Rows rows = connection.Select(
        "select count(*) from col where tname = upper(:tname) and cname in ('L_KEYNO', 'C_KEYVALUE', 'C_CAPTION')",
        {{"tname", table}});
    return rows.Row(0)[0].AsInteger() == 3;
}

// The identity captions by type, joined to the records as one small table (the dictionary
// table has no index of ours to look each record's type up in).
std::string IdentityNameJoin(db::Connection& connection) {
    const std::string dictionary = SynonymName(connection, kDictionaryTableRow);
    if (!db::IsPlainIdentifier(dictionary) || !IsDictionary(connection, dictionary)) return "";
    return " left join (select C_KEYVALUE, max(C_CAPTION) as C_CAPTION from " + dictionary +
           " where L_KEYNO = " + std::to_string(kIdentityTypeKey) +
           " group by C_KEYVALUE) d on d.C_KEYVALUE = t.C_IDENTITYTYPE";
}

// Each record's status, the highest of its sub-templates', by the cheaper plan of the
// engine: read once for all records along the status index and joined where the planner
// hashes the join, else looked up per record along that index (a join would build an
// index of its own each run).
struct StatusOfRecords {
    std::string join;
    std::string value;
};

StatusOfRecords StatusOf(db::Connection& connection) {
    if (connection.dialect().HashesDerivedJoins())
        return {std::string(" left join (select n_serial, max(c_createstatus) as c_createstatus from ") +
                    kCreatedTable + " group by n_serial) s on s.n_serial = t.N_SERIAL",
                "s.c_createstatus"};
    return {"", std::string("(select max(c.c_createstatus) from ") + kCreatedTable +
                    " c where c.n_serial = t.N_SERIAL)"};
}

// "yyyymmddhhmmss" as "yyyy-mm-dd hh:mm:ss"; null when the text has another length. The
// statement compares it so in conditions; the rows show it as MachineDatesShown writes it.
std::string MachineDateExpression(const std::string& column) {
    const auto part = [&](int from, int count) {
        return "substr(" + column + ", " + std::to_string(from) + ", " + std::to_string(count) + ")";
    };
    return "case when length(" + column + ") = 14 then " + part(1, 4) + " || '-' || " + part(5, 2) + " || '-' || " +
           part(7, 2) + " || ' ' || " + part(9, 2) + " || ':' || " + part(11, 2) + " || ':' || " + part(13, 2) +
           " end";
}

// The rows' d_createdate, read as the record's machine date, written as the expression above
// writes it: once per row here, where the statement would build it from seven pieces.
class MachineDatesShown : public db::TextRowReceiver {
public:
    explicit MachineDatesShown(db::RowReceiver& to) : to_(to), texts_(to.AsTexts()) {}

    db::TextRowReceiver* AsTexts() override { return texts_ ? this : nullptr; }
    void Columns(const std::vector<std::string>& names) override {
        column_ = size_t(db::Rows(names).ColumnIndex(kShownColumn));
        to_.Columns(names);
    }
    void Texts(const std::vector<std::string_view>& texts) override {
        shownTexts_.assign(texts.begin(), texts.end());
        if (column_ < texts.size()) shownTexts_[column_] = Shown(texts[column_]).value_or(std::string_view());
        texts_->Texts(shownTexts_);
    }
    void Row(const std::vector<db::Value>& values) override {
        shownValues_ = values;
        if (column_ < values.size()) {
            const std::optional<std::string_view> shown = Shown(values[column_].AsString());
            shownValues_[column_] = shown ? db::Value(std::string(*shown)) : db::Value();
        }
        to_.Row(shownValues_);
    }

private:
    static constexpr char kShownColumn[] = "d_createdate";

    // The statement counts characters: fourteen bytes are fourteen characters only when all
    // are ASCII (the column holds fourteen GBK bytes at most, so no longer text reaches here).
    std::optional<std::string_view> Shown(std::string_view machine) {
        if (machine.size() != 14 ||
            std::any_of(machine.begin(), machine.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return std::nullopt;
        const auto put = [&](size_t at, size_t from, size_t count) { machine.copy(room_.data() + at, count, from); };
        room_ = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ', '0', '0', ':', '0', '0', ':', '0', '0'};
        put(0, 0, 4);
        put(5, 4, 2);
        put(8, 6, 2);
        put(11, 8, 2);
        put(14, 10, 2);
        put(17, 12, 2);
        return std::string_view(room_.data(), room_.size());
    }

    db::RowReceiver& to_;
    db::TextRowReceiver* texts_;
    size_t column_ = size_t(-1);
    std::array<char, 19> room_{};
    std::vector<std::string_view> shownTexts_;
    std::vector<db::Value> shownValues_;
};

void GetVeltoData(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    const std::string table = SynonymName(connection, kInterfaceTableRow);
    if (!db::IsPlainIdentifier(table)) throw db::DbError(db::oracle::TableMissing(table));
    // The operator reads the status by name; conditions compare its code.
    const BoundCondition where = BindConditions(
        call.Input("p_where").AsString(),
        {{"d_createdate", ConditionKind::Date, MachineDateExpression("q.d_createdate")},
         {"c_createstatus", ConditionKind::Text,
          std::string("(case when q.c_createstatus = '") + kGeneratedName + "' then '1' else '0' end)"},
         {"n_serial", ConditionKind::Integer, "q.n_serial"}});
    const std::string identity = IdentityNameJoin(connection);
    const StatusOfRecords status = StatusOf(connection);
    const std::string records = "select t.*, " + std::string(identity.empty() ? "null" : "d.C_CAPTION") +
                                " as c_identityname, case when " + status.value + " = '1' then '" + kGeneratedName +
                                "' else '" + kNotGeneratedName + "' end as c_createstatus, " +
                                "t.VC_MACHINEDATE as d_createdate from " + table + " t" + identity +
                                status.join;
    call.SelectRows("select * from (" + records + ") q where 1 = 1" + where.sql + " order by q.n_serial",
                    where.params, [](db::RowReceiver& to) { return std::make_unique<MachineDatesShown>(to); });
}

// The message table's columns, the medium by name.
std::string MessageColumns() {
    std::string columns;
    for (const db::ColumnDef& column : MessageTable().columns)
        columns += (columns.empty() ? "select " : ", ") +
                   (column.name == "c_mediatype"
                        ? std::string("case q.c_mediatype when '") + kSmsMedium + "' then '" + kSmsMediumName +
                              "' when '" + kWeChatMedium + "' then '" + kWeChatMediumName + "' end as c_mediatype"
                        : "q." + column.name);
    return columns;
}

void GetDsSendData(db::ProcedureCall& call) {
    const BoundCondition where =
        BindConditions(call.Input("p_where").AsString(), {{"d_createdate", ConditionKind::Date, "q.d_createdate"},
                                                         {"n_serial", ConditionKind::Integer, "q.n_serial"}});
    call.SelectRows(MessageColumns() + " from " + kMessageTable + " q where 1 = 1" + where.sql +
                        " order by q.l_serialno",
                    where.params);
}

}  // namespace

void RegisterDsQueryProcedures() {
    db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
    registry.RegisterProcedure(kSmsDsPackage, "get_veltodata", WhereParameter(), GetVeltoData,
                               db::ProcedureAccess::ReadsOnly);
    registry.RegisterProcedure(kSmsDsPackage, "get_dssenddata", WhereParameter(), GetDsSendData,
                               db::ProcedureAccess::ReadsOnly);
}

}  // namespace schema
