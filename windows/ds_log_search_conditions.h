// The condition texts the query window passes as p_where. They are made only from the
// dates and the record number the window formats itself; no typed text enters them.
#pragma once

#include <QDate>
#include <cstdint>
#include <optional>
#include <string>

namespace windows {

// The items of the generation status choice, in their order.
inline constexpr const char* kCreatedItem = "1.生成短信";
inline constexpr const char* kNotCreatedItem = "2.未生成短信";

struct SearchConditions {
    std::string records;    // for pkg_sms_ds.get_veltodata
    std::string messages;   // for pkg_sms_ds.get_dssenddata
};

// status: the index of the chosen item (0 generated, 1 not generated), -1 for none.
SearchConditions BuildSearchConditions(std::optional<QDate> begin, std::optional<QDate> end, int status);

// The messages of one source record.
std::string SerialCondition(int64_t serial);

}  // namespace windows
