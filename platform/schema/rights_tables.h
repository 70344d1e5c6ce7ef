// The platform's rights tables: right definitions (cvi_right), grants to a group or to a
// single operator (cvi_groupright), operators (cvi_user) and their groups (cvi_usergroup).
#pragma once

#include <vector>

#include "db/connection.h"
#include "db/dialect.h"

namespace schema {

// c_flag of a grant: to a single operator, whose l_userid stands in L_GROUPID, or to a group.
inline constexpr const char* kPersonalGrant = "1";
inline constexpr const char* kGroupGrant = "0";

std::vector<db::TableDef> RightsTables();

// The demo operator "admin" holds "TaskEdit" through a group and "SmsQuery" personally.
void InsertDemoRights(db::Connection& connection);

}  // namespace schema
