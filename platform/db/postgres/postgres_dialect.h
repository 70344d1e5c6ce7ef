// How PostgreSQL differs from the layer's default dialect: its catalog behind the
// dictionary views, the Oracle functions and comparisons stored in the database,
// Oracle's own truncate, and commits relaxed for one session only.
#pragma once

#include "db/dialect.h"

namespace db {

class PostgresDialect : public Dialect {
public:
    std::string TablesDictionary() const override;
    std::string ColumnsDictionary() const override;
    std::string RelationExists() const override;
    std::string IndexExists() const override;
    std::string TablespacesDictionary() const override;
    std::vector<std::string> CompatibilityStatements() const override;
    std::string TruncateTable(const std::string& table) const override;
    std::vector<std::string> RelaxedCommits() const override;
    std::vector<std::string> DurableCommits() const override;
    bool HashesDerivedJoins() const override { return true; }
};

}  // namespace db
