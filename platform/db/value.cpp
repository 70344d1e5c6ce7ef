#include "db/value.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "db/db_error.h"

namespace db {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename Number>
Number ParseNumber(const std::string& text, const char* kindName) {
    std::string_view digits = TrimBlanks(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    Number number{};
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw DbError("'" + text + "' is not a valid " + kindName + " value");
    return number;
}

}  // namespace

std::string Value::AsString() const {
    if (const std::string* text = StoredText()) return *text;
    TextRoom room;
    return std::string(TextIn(room));
}

std::string_view Value::TextIn(TextRoom& room) const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer: {
        auto [end, error] = std::to_chars(room.data(), room.data() + room.size(), std::get<int64_t>(data_));
        return {room.data(), size_t(end - room.data())};
    }
    case Kind::Float: {
        auto [end, error] = std::to_chars(room.data(), room.data() + room.size(), std::get<double>(data_));
        return {room.data(), size_t(end - room.data())};
    }
    case Kind::Text:
        break;
    }
    return std::get<std::string>(data_);
}

int64_t Value::AsInteger() const {
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return std::get<int64_t>(data_);
    case Kind::Float:
        return std::llround(std::get<double>(data_));
    case Kind::Text:
        break;
    }
    return ParseNumber<int64_t>(std::get<std::string>(data_), "integer");
}

double Value::AsFloat() const {
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return double(std::get<int64_t>(data_));
    case Kind::Float:
        return std::get<double>(data_);
    case Kind::Text:
        break;
    }
    return ParseNumber<double>(std::get<std::string>(data_), "floating point");
}

}  // namespace db
