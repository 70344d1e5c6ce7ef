#include "velto_generation.h"

#include <optional>

#include "db/bulk_insert.h"
#include "generated_tables.h"
#include "local_time_text.h"

namespace schema {

namespace {

// A message row holds a value for each column of the message table, in its order.
const std::vector<std::string>& MessageColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (const db::ColumnDef& column : MessageTable().columns) names.push_back(column.name);
        return names;
    }();
    return columns;
}

const std::vector<std::string>& StatusColumns() {
    static const std::vector<std::string> columns = {"l_smsid", "n_serial", "c_createstatus", "d_createdate"};
    return columns;
}

constexpr char kGenerated[] = "1";
// Noted for a record whose messages were refused: the query window's "not generated".
constexpr char kRefused[] = "0";

// Room kept at the end of the refusal lines for the count of those left out.
constexpr size_t kLeftOutRoom = 100;

std::vector<ComposedText> Texts(const SubTemplate& t, const std::vector<std::string>& columns,
                                const CompositionRules& rules) {
    std::vector<ComposedText> texts;
    if (t.sms) texts.push_back(ComposedText::Sms(t.content, columns, rules));
    if (t.weChat) texts.push_back(ComposedText::WeChat(t.wxContent, t.wxGenerated, columns, rules));
    return texts;
}

// The line of a record refused, with the sub-template and the layer's message on the
// limit its message breaks.
std::string RefusalLine(int64_t serial, int64_t smsid, const std::string& refusal) {
    return "直销记录" + std::to_string(serial) + "在子模板" + std::to_string(smsid) + "下的消息超出字段上限，该记录未生成：" +
           refusal;
}

}  // namespace

VeltoGeneration::VeltoGeneration(db::Connection& connection, std::string interfaceTable,
                                 std::vector<std::string> columns, std::time_t now)
    : connection_(connection),
      interfaceTable_(std::move(interfaceTable)),
      columns_(std::move(columns)),
      now_(LocalTimeText(now)) {
    db::Rows last = connection.Select(std::string("select max(l_serialno) from ") + kMessageTable);
    nextSerial_ = (last.Count() ? last.Row(0)[0].AsInteger() : 0) + 1;
}

// The serial number and mobile first, then the columns the texts read. Only the records
// above the given serial are read, through the interface table's serial index.
db::Rows VeltoGeneration::PendingRecords(const SubTemplate& t, const CompositionRules& rules, int64_t above) const {
    std::vector<std::string> needed = {"N_SERIAL", "C_MOBILE"};
    for (const ComposedText& text : Texts(t, columns_, rules))
        for (int column : text.UsedColumns()) needed.push_back(columns_[size_t(column)]);
    std::string select;
    for (const std::string& column : needed) select += (select.empty() ? "t." : ", t.") + column;

    std::string sql = "select " + select + " from " + interfaceTable_ + " t where t.N_SERIAL > " +
                      std::to_string(above) + " and not exists (select 1 from " + kCreatedTable +
                      " c where c.l_smsid = :smsid and c.n_serial = t.N_SERIAL)";
    db::Params params = {{"smsid", t.smsid}};
    const std::pair<const char*, const std::string*> filters[] = {
        {"C_BUSINFLAG", &t.businflag}, {"C_STATUS", &t.status}, {"C_FUNCTIONNO", &t.functionno}};
    for (const auto& [column, value] : filters) {
        if (value->empty()) continue;
        sql += std::string(" and trim(t.") + column + ") = :" + column;
        params.push_back({column, *value});
    }
    return connection_.Select(sql + " order by t.N_SERIAL", params);
}

void VeltoGeneration::Run(const SubTemplate& t, const CompositionRules& rules, int64_t above) {
    const db::Rows records = PendingRecords(t, rules, above);
    if (records.Count() == 0) return;
    const std::vector<ComposedText> texts = Texts(t, records.Columns(), rules);

    // A serial number that stands twice (two systems) is generated once. A record with a
    // message its column cannot hold gets none of this sub-template's messages and is
    // noted as refused, so that it is not composed again; the other records go on.
    std::vector<int64_t> handled, refused;
    std::unordered_set<int64_t> taken;
    db::BulkInsert messages(connection_, kMessageTable, MessageColumns());
    std::vector<std::vector<db::Value>> composed;
    const auto compose = [&](const db::Value& serial, const db::Value& mobile, const char* medium, std::string content) {
        composed.push_back({nextSerial_ + int64_t(composed.size()), serial, t.smsid, mobile, std::move(content), medium, now_, t.pipe, t.limitDate,
                            t.limitStart, t.limitEnd, t.sendModel, t.checkWait, t.wxTaskId, t.wxUrl, t.wxTopColor});
    };
    for (size_t i = 0; i < records.Count(); ++i) {
        const std::vector<db::Value>& record = records.Row(i);
        if (record[0].IsNull() || !taken.insert(record[0].AsInteger()).second) continue;
        const int64_t serial = record[0].AsInteger();
        composed.clear();
        size_t next = 0;
        if (t.sms) compose(record[0], record[1], kSmsMedium, texts[next++].Fill(record));
        if (t.weChat) compose(record[0], record[1], kWeChatMedium, texts[next].Fill(record));
        if (std::optional<std::string> refusal = messages.AddAllOrNone(composed)) {
            NoteRefusal(RefusalLine(serial, t.smsid, *refusal));
            refused.push_back(serial);
            continue;
        }
        nextSerial_ += int64_t(composed.size());
        handled.push_back(serial);
    }
    messages.Finish();

    // Every record handled has its messages of this call: its status says so.
    db::BulkInsert statuses(connection_, kCreatedTable, StatusColumns());
    for (int64_t serial : handled) statuses.Add({t.smsid, serial, kGenerated, now_});
    for (int64_t serial : refused) statuses.Add({t.smsid, serial, kRefused, now_});
    statuses.Finish();

    for (int64_t serial : handled) {
        records_.insert(serial);
        if (t.weChat) weChatRecords_.insert(serial);
    }
    if (t.sms) smsCount_ += int64_t(handled.size());
    if (t.weChat) weChatCount_ += int64_t(handled.size());
}

void VeltoGeneration::NoteRefusal(const std::string& line) {
    if (refusals_.size() + 1 + line.size() + kLeftOutRoom > kRefusalBytes) {
        ++refusalsLeftOut_;
        return;
    }
    refusals_ += (refusals_.empty() ? "" : "\n") + line;
}

std::string VeltoGeneration::Refusals() const {
    if (refusalsLeftOut_ == 0) return refusals_;
    return refusals_ + (refusals_.empty() ? "" : "\n") + "另有" + std::to_string(refusalsLeftOut_) +
           "条记录的消息超出字段上限，未生成";
}

}  // namespace schema
