// A statement of a save as the window plans it before anything is written: the values it
// binds, checked against the columns of their table first, where the operator edits each
// of them, and how a failure of the statement is reported.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"

namespace templates {

// Where a value is edited: its caption in messages, and what brings it to view with the
// focus in it (nothing when the operator cannot reach it).
struct EditedField {
    std::string caption;
    std::function<void()> show;
};

// Values bound for a template table, by column name.
struct TableValues {
    std::string table;
    db::Params params;
    std::function<EditedField(const std::string& column)> field;
};

struct SaveStatement {
    std::string sql;
    TableValues values;
    // Shows and logs the failure, given the database's message or the reason.
    std::function<void(const std::string& error)> fail;
    // An update of a row the window shows: touching no row fails the save.
    bool updatesRow = false;
};

using SaveStatements = std::vector<SaveStatement>;

}  // namespace templates
