// The serial digest as each engine computes it: the same values on both, for serials
// beyond 32 bits too, and different digests for sets that differ by up to two serials
// on each side with the same count, sum and highest serial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/engines.h"
#include "db/serial_digest.h"

namespace {

// The table has no key, on purpose: the cases store the same serial twice, such as 7 and 7.
class SerialDigestTest : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        connection = std::make_unique<db::Connection>(ConnectionString());
        connection->Execute(connection->dialect().CreateTable({"serials", {db::Numeric("N_SERIAL", 10, 0, true)}, {}}));
    }

    // The table is emptied first, so one test can ask for many digests in turn. The bound given as
    // after is used twice, as the point distances are measured from and as the filter on the rows.
    db::SerialDigest DigestOf(const std::vector<int64_t>& serials, int64_t after) {
        connection->Execute("delete from serials");
        for (const int64_t serial : serials)
            connection->Execute("insert into serials (N_SERIAL) values (:n)", {{"n", serial}});
        const std::string digest = "select " + db::SerialDigestColumns("N_SERIAL", ":after") + " from serials";
        return db::SerialDigest::Of(connection->Select(digest + " where N_SERIAL > :after", {{"after", after}}).Row(0));
    }

    std::unique_ptr<db::Connection> connection;
};

// What the digest is, worked out here: both engines must give exactly these values.
db::SerialDigest Expected(const std::vector<int64_t>& serials, int64_t after) {
    // Each distance is reduced below this number, whose square is just under 2^63, so distance *
    // distance cannot overflow an int64_t. For 5, 7, 7, 9 after 6, the 5 is left out: the count is
    // 3, the sum 23, and the squares 1 + 1 + 9 = 11.
    constexpr int64_t prime = 3037000493;
    db::SerialDigest digest;
    for (const int64_t serial : serials) {
        if (serial <= after) continue;
        ++digest.count;
        digest.sum += serial;
        const int64_t distance = (serial - after) % prime;
        digest.squares += distance * distance % prime;
    }
    return digest;
}

TEST_P(SerialDigestTest, BothEnginesGiveTheSameValues) {
    const struct {
        std::vector<int64_t> serials;
        int64_t after;
    } cases[] = {
        {{}, 0},
        {{1, 2, 3}, 0},
        {{5, 7, 7, 9}, 6},
        {{2999999999, 3000000000, 9999999999}, 5},
        {{9999999998, 9999999999}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.serials));
        EXPECT_EQ(DigestOf(c.serials, c.after), Expected(c.serials, c.after));
    }
}

TEST_P(SerialDigestTest, TwoSerialsSwappedForTwoWithTheSameCountSumAndHighestChangeTheDigest) {
    // In the first pair both sides have count 4, sum 14 and highest 6, but the squares add up to
    // 66 and 62. The third pair lies beyond 32 bits, with distances as small as in the second.
    const struct {
        std::vector<int64_t> before, after;
        int64_t base;
    } swaps[] = {
        {{1, 2, 5, 6}, {1, 3, 4, 6}, 0},
        {{1, 4, 10}, {2, 3, 10}, 0},
        {{3000000001, 3000000004, 3000000010}, {3000000002, 3000000003, 3000000010}, 3000000000},
        {{7, 8, 9, 9}, {6, 9, 9, 9}, 5},
    };
    for (const auto& s : swaps) {
        SCOPED_TRACE(::testing::PrintToString(s.before));
        const db::SerialDigest before = DigestOf(s.before, s.base);
        const db::SerialDigest after = DigestOf(s.after, s.base);
        EXPECT_EQ(before.count, after.count);
        EXPECT_EQ(before.sum, after.sum);
        EXPECT_EQ(*std::max_element(s.before.begin(), s.before.end()),
                  *std::max_element(s.after.begin(), s.after.end()));
        EXPECT_NE(before, after);
    }
    // The digest belongs to the set: the order in which the serials were inserted does not count.
    EXPECT_EQ(DigestOf({4, 1, 3}, 0), DigestOf({1, 3, 4}, 0));
}

INSTANTIATE_ON_ENGINES(SerialDigestTest);

}  // namespace
