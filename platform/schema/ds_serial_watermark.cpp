#include "ds_serial_watermark.h"

#include <optional>

#include "db/db_error.h"
#include "generated_tables.h"
#include "local_time_text.h"

namespace schema {

namespace {

// The parameter's stored text; none when it is absent.
std::optional<std::string> StoredParameter(db::Connection& connection, const char* item) {
    const db::Rows rows = connection.Select("select c_value from tsms_parameter where c_item = :item", {{"item", item}});
    if (rows.Count() == 0 || rows.Row(0)[0].IsNull()) return std::nullopt;
    return rows.Row(0)[0].AsString();
}

// The text as a whole number; none when it is not one.
std::optional<int64_t> WholeNumber(const std::string& text) {
    try {
        return db::Value(text).AsInteger();
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

std::optional<int64_t> WholeNumberParameter(db::Connection& connection, const char* item) {
    const std::optional<std::string> stored = StoredParameter(connection, item);
    return stored ? WholeNumber(*stored) : std::nullopt;
}

std::optional<int64_t> Highest(db::Connection& connection, const std::string& sql, const db::Params& params = {}) {
    const db::Rows rows = connection.Select(sql, params);
    if (rows.Count() == 0 || rows.Row(0)[0].IsNull()) return std::nullopt;
    return rows.Row(0)[0].AsInteger();
}

void SetSettledSerial(db::Connection& connection, int64_t serial) {
    const db::Params params = {{"item", kSettledSerialItem}, {"value", std::to_string(serial)}};
    if (connection.Execute("update tsms_parameter set c_value = :value where c_item = :item", params) == 0)
        connection.Execute("insert into tsms_parameter (c_item, c_value) values (:item, :value)", params);
}

}  // namespace

SerialMargin ReadSerialMargin(db::Connection& connection) {
    SerialMargin margin;
    const std::optional<std::string> stored = StoredParameter(connection, kSettledSerialMarginItem);
    if (!stored) return margin;
    const std::optional<int64_t> minutes = WholeNumber(*stored);
    if (minutes && *minutes >= 0)
        margin.minutes = *minutes;
    else
        margin.refused = *stored;
    return margin;
}

int64_t SettledSerial(db::Connection& connection) {
    return WholeNumberParameter(connection, kSettledSerialItem).value_or(0);
}

void AdvanceSettledSerial(db::Connection& connection, const std::string& interfaceTable, int64_t settled,
                          std::time_t now) {
    CreateMissingTable(connection, SerialSeenTable());

    const std::string seen = kSerialSeenTable;
    const std::optional<int64_t> highest = Highest(connection, "select max(N_SERIAL) from " + interfaceTable);
    const std::optional<int64_t> noted = Highest(connection, "select max(n_serial) from " + seen);
    if (highest && (!noted || *highest > *noted))
        connection.Execute("insert into " + seen + " (n_serial, d_seen) values (:serial, :seen)",
                           {{"serial", *highest}, {"seen", LocalTimeText(now)}});

    const int64_t minutes = ReadSerialMargin(connection).minutes;
    const std::optional<int64_t> due = Highest(connection, "select max(n_serial) from " + seen + " where d_seen <= :due",
                                               {{"due", LocalTimeText(now - std::time_t(minutes * 60))}});
    if (!due) return;
    // What was seen before the serial now due is settled with it.
    connection.Execute("delete from " + seen + " where n_serial < :serial", {{"serial", *due}});
    if (*due > settled) SetSettledSerial(connection, *due);
}

}  // namespace schema
