// How PostgreSQL differs from the layer's default dialect: its catalog behind the
// dictionary views, and the Oracle functions and comparisons stored in the database.
#pragma once

#include "db/dialect.h"

namespace db {

class PostgresDialect : public Dialect {
public:
    std::string TablesDictionary() const override;
    std::string ColumnsDictionary() const override;
    std::vector<std::string> CompatibilityStatements() const override;
};

}  // namespace db
