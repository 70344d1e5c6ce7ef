#include "grid_rows.h"

#include <cstring>

namespace ui {

namespace {

// Large enough that a block holds hundreds of records, small enough that the part left
// empty at the end of a batch costs little.
constexpr size_t kBlockSize = 256 * 1024;

size_t AlignedToEnds(size_t offset) { return (offset + alignof(uint32_t) - 1) & ~(alignof(uint32_t) - 1); }

}  // namespace

// A record is its fields' end offsets (one uint32_t each, counted from the end of the
// offsets), then the texts one after the other.
GridRows::Record GridRows::Store(const std::vector<std::string_view>& texts) {
    size_t textBytes = 0;
    for (size_t f = 0; f < fieldCount_ && f < texts.size(); ++f) textBytes += texts[f].size();
    const size_t headBytes = fieldCount_ * sizeof(uint32_t);
    const size_t bytes = headBytes + textBytes;

    size_t offset = blocks_.empty() ? 0 : AlignedToEnds(blocks_.back().size);
    if (blocks_.empty() || offset + bytes > blocks_.back().capacity) {
        const size_t capacity = bytes > kBlockSize ? bytes : kBlockSize;
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
        offset = 0;
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + offset;
    uint32_t end = 0;
    char* text = at + headBytes;
    for (size_t f = 0; f < fieldCount_; ++f) {
        if (f < texts.size() && !texts[f].empty()) {
            std::memcpy(text + end, texts[f].data(), texts[f].size());
            end += uint32_t(texts[f].size());
        }
        std::memcpy(at + f * sizeof(uint32_t), &end, sizeof end);
    }
    block.size = offset + bytes;
    return {uint32_t(blocks_.size() - 1), uint32_t(offset)};
}

void GridRows::Add(const std::vector<std::string_view>& texts) { records_.push_back(Store(texts)); }

void GridRows::Replace(size_t record, const std::vector<std::string_view>& texts) {
    records_.at(record) = Store(texts);
}

std::string_view GridRows::Text(size_t record, size_t field) const {
    if (record >= records_.size() || field >= fieldCount_) return {};
    const Record& r = records_[record];
    const char* at = blocks_[r.block].bytes.get() + r.offset;
    uint32_t begin = 0, end = 0;
    if (field > 0) std::memcpy(&begin, at + (field - 1) * sizeof(uint32_t), sizeof begin);
    std::memcpy(&end, at + field * sizeof(uint32_t), sizeof end);
    return {at + fieldCount_ * sizeof(uint32_t) + begin, size_t(end - begin)};
}

// A block at least half full is taken over as it is; the records of one less full (the
// last block of a small batch) are copied into these rows' own blocks, so that batches
// handed over one by one leave no mostly empty block each behind.
void GridRows::Append(GridRows&& more) {
    constexpr uint32_t kCopied = UINT32_MAX;
    std::vector<uint32_t> takenAs(more.blocks_.size(), kCopied);
    for (size_t b = 0; b < more.blocks_.size(); ++b) {
        if (more.blocks_[b].size < kBlockSize / 2) continue;
        takenAs[b] = uint32_t(blocks_.size());
        blocks_.push_back(std::move(more.blocks_[b]));
    }
    std::vector<std::string_view> texts(fieldCount_);
    for (size_t i = 0; i < more.records_.size(); ++i) {
        const Record& r = more.records_[i];
        if (takenAs[r.block] != kCopied) {
            records_.push_back({takenAs[r.block], r.offset});
            continue;
        }
        for (size_t f = 0; f < fieldCount_; ++f) texts[f] = more.Text(i, f);
        records_.push_back(Store(texts));
    }
    more = GridRows(fieldCount_);
}

}  // namespace ui
