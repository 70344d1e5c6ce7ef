// The records a data grid shows, held as their texts and packed: each record's texts lie
// side by side in large blocks behind one end offset per field, with no object per value,
// so that a grid of a million records costs little more than their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui_api.h"

namespace ui {

class UI_API GridRows {
public:
    explicit GridRows(size_t fieldCount = 0) : fieldCount_(fieldCount) {}
    GridRows(GridRows&&) noexcept = default;
    GridRows& operator=(GridRows&&) noexcept = default;

    size_t FieldCount() const { return fieldCount_; }
    size_t Count() const { return records_.size(); }

    // Adds a record: the first FieldCount texts, "" for the missing ones.
    void Add(const std::vector<std::string_view>& texts);
    // Gives a record new texts; the old ones stay unused in their block.
    void Replace(size_t record, const std::vector<std::string_view>& texts);
    // The text of a record's field; valid until the rows are freed.
    std::string_view Text(size_t record, size_t field) const;
    // Takes the records of `more` over at the end, its fuller blocks without a copy; both
    // have the same fields.
    void Append(GridRows&& more);

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
    };
    struct Record {
        uint32_t block;
        uint32_t offset;
    };
    Record Store(const std::vector<std::string_view>& texts);

    size_t fieldCount_;
    std::vector<Block> blocks_;
    std::vector<Record> records_;
};

}  // namespace ui
