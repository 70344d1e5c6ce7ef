/*
 * Compares, as whole strings and without a database, the condition texts built from two optional
 * dates and a status number, and the one built from a single serial.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "windows/ds_log_search_conditions.h"

using windows::BuildSearchConditions;
using windows::SerialCondition;

namespace {

const std::string kBegin = " and d_createdate >= to_date('2019-02-28','yyyy-mm-dd')\r\n";
const std::string kEnd = " and d_createdate <= to_date('2019-03-01 23:59:59','yyyy-mm-dd hh24:mi:ss')\r\n";
const std::string kCreated = " and nvl(c_createstatus,'0') = '1'";
const std::string kNotCreated = " and nvl(c_createstatus,'0') = '0'";

TEST(SearchConditionsTest, DatesGoToBothConditionsAndTheStatusOnlyToTheRecords) {
    const QDate begin(2019, 2, 28), end(2019, 3, 1);
    struct Case {
        std::optional<QDate> begin, end;
        int status;
        std::string records, messages;
    };
    // Status -1 adds nothing, 0 asks for code '1' and 1 asks for code '0', so number and code run
    // opposite ways. A missing date drops only its own line.
    const Case cases[] = {
        {begin, end, -1, kBegin + kEnd, kBegin + kEnd},
        {begin, end, 0, kBegin + kEnd + kCreated, kBegin + kEnd},
        {begin, end, 1, kBegin + kEnd + kNotCreated, kBegin + kEnd},
        {std::nullopt, end, -1, kEnd, kEnd},
        {begin, std::nullopt, 1, kBegin + kNotCreated, kBegin},
        {std::nullopt, std::nullopt, -1, "", ""},
        {std::nullopt, std::nullopt, 0, kCreated, ""},
    };
    for (const Case& c : cases) {
        const windows::SearchConditions conditions = BuildSearchConditions(c.begin, c.end, c.status);
        EXPECT_EQ(conditions.records, c.records);
        EXPECT_EQ(conditions.messages, c.messages);
    }
}

TEST(SearchConditionsTest, DatesAreWrittenTheSameWayWhateverTheLocale) {
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end; otherwise later tests would run under the Arabic one.
    const QLocale previous;
    for (QLocale locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(BuildSearchConditions(QDate(2019, 2, 28), QDate(2019, 3, 1), -1).records, kBegin + kEnd);
    }
    QLocale::setDefault(previous);
}

TEST(SearchConditionsTest, OneRecordIsNamedByItsSerialInDecimal) {
    EXPECT_EQ(SerialCondition(1234), " and n_serial = 1234");
    // Above 4294967295, the largest unsigned 32-bit number, so a narrower integer on the way would
    // change the digits.
    EXPECT_EQ(SerialCondition(9876543210), " and n_serial = 9876543210");
}

}  // namespace
