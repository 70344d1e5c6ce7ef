// A digest of the serial numbers a table holds above a base, computed by one aggregate
// statement the same way on both engines, so that digests read from either compare
// equal: how many serials, their sum, and the sum of the squares of their distances from
// the base, each square taken modulo a prime below the square root of 2^63 so that every
// product stays a 64-bit integer. The highest serial is left out: it would tell apart
// nothing more within the bound below and adds to the cost of every row.
//
// Equal digests mean equal sets of serials whenever the sets differ by at most two
// serials on each side and every serial lies less than the prime above the base: with
// equal counts and sums, one serial can only stand for itself, and for two, a + b = c + d
// and a² + b² ≡ c² + d² give 2(a − c)(a − d) ≡ 0, so a is c or d.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_api.h"
#include "db/value.h"

namespace db {

struct SerialDigest {
    int64_t count = 0;
    int64_t sum = 0;
    int64_t squares = 0;

    bool operator==(const SerialDigest&) const = default;

    // The three values of a row whose columns are SerialDigestColumns(), in their order.
    DB_API static SerialDigest Of(const std::vector<Value>& row);
};

// The select list of the digest of `column` above the value of the parameter `base`
// (":after"); the statement's condition keeps the rows to those above it.
DB_API std::string SerialDigestColumns(std::string_view column, std::string_view base);

}  // namespace db
