// Rows appended to a PostgreSQL table as one "copy ... from stdin" in text form: the rows
// travel in large chunks and the server answers once, at the end. The connection is in
// the copy from the sink's making until Finish(); a sink left unfinished ends the copy
// with an error, so that the server drops its rows and the session can go on.
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "db/driver.h"

namespace db {

// How a sink reaches the session it writes on.
struct PostgresSessionAccess {
    std::function<PGconn*()> usable;                    // raises when closed or lost
    std::function<DbError(const PGresult*)> failure;   // the error of a failed result (null: of the session)
};

std::unique_ptr<RowSink> OpenPostgresCopySink(PostgresSessionAccess session, const std::string& table,
                                              const std::vector<std::string>& columns);

}  // namespace db
