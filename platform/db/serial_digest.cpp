/*
 * Builds the select list of a serial digest and reads its result row back.
 */
#include "db/serial_digest.h"

namespace db {

namespace {

// The largest prime whose square is below 2^63.
constexpr char kPrime[] = "3037000493";

}  // namespace

SerialDigest SerialDigest::Of(const std::vector<Value>& row) {
    return {row.at(0).AsInteger(), row.at(1).AsInteger(), row.at(2).AsInteger()};
}

std::string SerialDigestColumns(std::string_view column, std::string_view base) {
    const std::string serial(column);
    // Reduced before squaring, so the product fits 64 bits. Base 100 with serials 103 and 105
    // gives 2, 208 and 9 + 25 = 34.
    const std::string distance = "((cast(" + serial + " as bigint) - " + std::string(base) + ") % " + kPrime + ")";
    return "count(*), coalesce(sum(" + serial + "), 0), coalesce(sum(" + distance + " * " + distance + " % " + kPrime +
           "), 0)";
}

}  // namespace db
