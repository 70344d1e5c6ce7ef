#include "windows/synonym_rows.h"

#include <stdexcept>

#include "db/gbk_length.h"

namespace windows {

namespace {
constexpr size_t kNameBytes = 100;
constexpr size_t kTypeBytes = 50;
}  // namespace

std::string FitToBytes(const std::string& text, size_t bytes) {
    if (db::GbkByteLength(text) <= bytes) return text;
    size_t used = 0;
    size_t end = 0;
    while (end < text.size()) {
        size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        used += db::GbkByteLength(std::string_view(text).substr(end, next - end));
        if (used > bytes) break;
        end = next;
    }
    return text.substr(0, end);
}

const SynonymRow& SynonymRows::CurrentRow() const {
    if (current_ < 0) throw std::logic_error("没有当前记录");
    return rows_[size_t(current_)];
}

void SynonymRows::InsertInFront(SynonymRow row) {
    row.C_SYNONYM_NAME = FitToBytes(row.C_SYNONYM_NAME, kNameBytes);
    row.C_TYPE = FitToBytes(row.C_TYPE, kTypeBytes);
    row.C_DESCRIBE = FitToBytes(row.C_DESCRIBE, kNameBytes);
    row.StoredName = row.C_SYNONYM_NAME;
    row.StoredType = row.C_TYPE;
    const int at = current_ < 0 ? 0 : current_;
    rows_.insert(rows_.begin() + at, std::move(row));
    current_ = at;
    eof_ = false;
}

void SynonymRows::SetNameAndType(const std::string& name, const std::string& typeText) {
    if (current_ < 0) throw std::logic_error("没有当前记录");
    SynonymRow& row = rows_[size_t(current_)];
    row.C_SYNONYM_NAME = FitToBytes(name, kNameBytes);
    row.C_TYPE = FitToBytes(typeText, kTypeBytes);
}

void SynonymRows::MarkCurrentStored() {
    if (current_ < 0) throw std::logic_error("没有当前记录");
    SynonymRow& row = rows_[size_t(current_)];
    row.StoredName = row.C_SYNONYM_NAME;
    row.StoredType = row.C_TYPE;
}

void SynonymRows::First() { Move(0, false); }

void SynonymRows::Next() {
    if (current_ < 0) return;
    const bool last = current_ + 1 >= int(rows_.size());
    Move(last ? current_ : current_ + 1, last);
}

void SynonymRows::MoveTo(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    Move(row, false);
}

void SynonymRows::Move(int row, bool eof) {
    if (rows_.empty()) return;
    if (attached_ && BeforeScroll) BeforeScroll();
    current_ = row;
    eof_ = eof;
    if (attached_ && AfterScroll) AfterScroll();
}

}  // namespace windows
