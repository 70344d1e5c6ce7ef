// A database value: null, integer, floating-point number or text (UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "db/db_api.h"

namespace db {

class DB_API Value {
public:
    enum class Kind { Null, Integer, Float, Text };

    Value() = default;
    Value(int v) : data_(int64_t(v)) {}
    Value(int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}

    Kind kind() const { return Kind(data_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // Null reads as the empty text; numbers in their shortest decimal form.
    std::string AsString() const;
    // The same text without a copy: a number is written into `room`, which the view may
    // point into; a text is viewed where the value holds it.
    using TextRoom = std::array<char, 32>;
    std::string_view TextIn(TextRoom& room) const;
    // Text is converted; text that is no number raises DbError.
    int64_t AsInteger() const;
    double AsFloat() const;
    // The text held, for reading it without a copy; null when the value is no text.
    const std::string* StoredText() const { return std::get_if<std::string>(&data_); }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, int64_t, double, std::string> data_;
};

}  // namespace db
