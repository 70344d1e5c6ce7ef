// Rows appended to a table through one insert the driver prepares for the sink, each row's
// values bound by position straight from it: in an open transaction each row costs no
// more than the engine's own work. For an engine without a quicker way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/driver.h"

namespace db {

std::unique_ptr<RowSink> OpenStatementRowSink(Driver& driver, const std::string& table,
                                              const std::vector<std::string>& columns);

}  // namespace db
