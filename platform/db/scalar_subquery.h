// A scalar subquery that must find at most one row: SQLite takes the first of several
// silently, where Oracle and PostgreSQL fail. Statements that rely on one row select
// through the aggregate single_row, which both engines' sessions have:
//   g.L_GROUPID = (select single_row(u.l_userid) from cvi_user u where u.c_usercode = :code)
// It gives the value of the one row, null for none, and fails on a second row with the
// text below (SQLSTATE 21000 on PostgreSQL), as PostgreSQL's own subquery does.
#pragma once

namespace db {

inline constexpr char kMoreThanOneRow[] = "more than one row returned by a subquery used as an expression";

}  // namespace db
