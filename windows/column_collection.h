// The columns of one grid layout as read from the layout file, in document order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace windows {

// One column of a layout. Copying copies all six fields.
struct TcolumnItem {
    std::string Id;        // dataset field name
    std::string Name;      // caption
    int32_t Checked = 0;   // 1 visible
    int32_t Width = 0;
    int32_t Checkbox = 0;  // 1 shown as a check box
    int32_t OrderNum = 0;  // display position from 1
};

// Owns its items; an item keeps its address while the collection lives.
class TcolumnCollection {
public:
    TcolumnItem& AddItem() { return *items_.emplace_back(std::make_unique<TcolumnItem>()); }
    TcolumnItem& GetColumnItem(int index) { return *items_.at(size_t(index)); }
    const TcolumnItem& GetColumnItem(int index) const { return *items_.at(size_t(index)); }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TcolumnItem>> items_;
};

// Visits the columns in display order: for each position p from 1 to the number of columns,
// every column at p in document order, as visit(document index, column). Columns at other
// positions are not visited. visit returns false to stop.
template <typename Visit>
void ForEachByPosition(const TcolumnCollection& columns, Visit visit) {
    const int n = columns.Count();
    for (int p = 1; p <= n; ++p)
        for (int j = 0; j < n; ++j)
            if (columns.GetColumnItem(j).OrderNum == p && !visit(j, columns.GetColumnItem(j))) return;
}

}  // namespace windows
