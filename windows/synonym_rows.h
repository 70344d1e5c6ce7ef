// The in-memory rows of the direct-sales configuration window, one per tsms_synonym row,
// with a current row and the two steps that every move of it runs: first the row-leave
// step on the row being left, then the row-arrive step on the row that is then current.
// Going to the first row runs both even when it is already current, and a move to the
// next row from the last one runs both on the last row and ends the walk (Eof).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace windows {

struct SynonymRow {
    int64_t L_SERIALNO = 0;
    std::string C_SYNONYM_NAME;   // at most 100 GBK bytes
    std::string C_TYPE;           // the type as shown: "同义词", "本地数据表", "数据库"
    std::string C_DESCRIBE;       // at most 100 GBK bytes
    // The name and type as tsms_synonym last held them: a row that shows them still holds
    // nothing to write.
    std::string StoredName;
    std::string StoredType;

    bool Edited() const { return C_SYNONYM_NAME != StoredName || C_TYPE != StoredType; }
};

class SynonymRows {
public:
    // Run around every move while attached; a null step does nothing.
    std::function<void()> BeforeScroll;
    std::function<void()> AfterScroll;

    size_t Count() const { return rows_.size(); }
    const std::vector<SynonymRow>& All() const { return rows_; }
    // -1 when there are no rows.
    int Current() const { return current_; }
    // True without rows, and after a move to the next row from the last one.
    bool Eof() const { return eof_ || rows_.empty(); }
    // The current row; raises std::logic_error when there is none.
    const SynonymRow& CurrentRow() const;

    // Puts the row, as tsms_synonym holds it, in front of the current one and makes it
    // current; runs no steps.
    void InsertInFront(SynonymRow row);
    // The current row is now what tsms_synonym holds.
    void MarkCurrentStored();
    // Writes name and type into the current row, each held to its byte length; raises
    // std::logic_error when there is no current row.
    void SetNameAndType(const std::string& name, const std::string& typeText);

    // The moves; without rows they run nothing.
    void First();
    void Next();
    // To a row by its place; a place that does not exist changes nothing.
    void MoveTo(int row);

    // Detached steps are not run (a walk that must write no editor into the rows).
    void SetStepsAttached(bool attached) { attached_ = attached; }

private:
    void Move(int row, bool eof);

    std::vector<SynonymRow> rows_;
    int current_ = -1;
    bool eof_ = false;
    bool attached_ = true;
};

// The text as a field of that many GBK bytes keeps it: cut before the first character
// that does not fit.
std::string FitToBytes(const std::string& text, size_t bytes);

}  // namespace windows
