// The SMS macros known to the selected sub-template: a collection that owns its items,
// in load order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistent.h"

// One tsms_taskmacrods row.
class TDsMacroItem : public TPersistent {
public:
    int32_t l_taskid = 0;      // owning sub-template; 0 for a general macro
    std::string c_macro;       // "<" name ">"
    std::string c_describe;
    std::string c_content;     // format text of a format macro
    std::string c_type;        // "0"/"1" plain, "2" format, "3" virtual
    int32_t l_serial = 0;
    int32_t l_parent = 0;

    const char* ClassName() const override { return "TDsMacroItem"; }
    void Assign(const TPersistent& source) override;
};

class TDsMacro {
public:
    // Appends a new, empty item and returns it.
    TDsMacroItem* Add();
    TDsMacroItem* Items(int index) const { return items_.at(size_t(index)).get(); }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TDsMacroItem>> items_;
};
