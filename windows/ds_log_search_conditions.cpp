/*
 * Turns the dates and status chosen in the query window into SQL conditions that each begin with
 * "and"; a choice left open adds nothing.
 */
#include "windows/ds_log_search_conditions.h"

namespace windows {

namespace {

std::string DateText(QDate date) { return date.toString("yyyy-MM-dd").toStdString(); }

}  // namespace

SearchConditions BuildSearchConditions(std::optional<QDate> begin, std::optional<QDate> end, int status) {
    std::string dates;
    if (begin) dates += " and d_createdate >= to_date('" + DateText(*begin) + "','yyyy-mm-dd')\r\n";
    // The end day counts in full, up to 23:59:59.
    if (end) dates += " and d_createdate <= to_date('" + DateText(*end) + " 23:59:59','yyyy-mm-dd hh24:mi:ss')\r\n";
    SearchConditions conditions{dates, dates};
    // Item 0 asks for '1' and item 1 for '0'; nvl makes a null status count as '0', so it falls
    // under item 1.
    if (status == 0) conditions.records += " and nvl(c_createstatus,'0') = '1'";
    if (status == 1) conditions.records += " and nvl(c_createstatus,'0') = '0'";
    return conditions;
}

std::string SerialCondition(int64_t serial) { return " and n_serial = " + std::to_string(serial); }

}  // namespace windows
