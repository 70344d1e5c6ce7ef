// A platform database with direct-sales records of known creation dates, identity types
// and generation states, the messages generated from some of them, a dictionary table and
// a layout file for both grids of the query window.
#pragma once

#include <string>
#include <vector>

#include "engine/generation_fixture.h"

namespace querytest {

inline constexpr char kDictionaryTable[] = "tdictionary1_DBSet";

struct SourceRecord {
    int serial;
    std::string machineDate;   // yyyymmddhhmmss
    bool generated;            // its business flag matches the sub-template
    std::string identityType;
};

// Serials 1 to 6 around 2019-02-28 .. 2019-03-01; 1, 2, 4 and 6 have messages.
const std::vector<SourceRecord>& Scenario();

class QueryTest : public enginetest::GenerationTest {
protected:
    void SetUp() override;

    // Adds the scenario's records and generates their messages, each message dated as its record.
    void AddScenario();
    // The layout file with a few columns of each grid.
    void WriteGridLayout();
    std::string LayoutFile() const { return (hostFolder / "DsGridConfig.xml").string(); }
    // The service log file's text, as UTF-8.
    std::string LogFileText() const;
};

// A column of the rows by name, each value as text.
std::vector<std::string> ColumnOf(const db::Rows& rows, const std::string& column);

}  // namespace querytest
