#include "db/table_layouts.h"

#include <mutex>
#include <shared_mutex>

namespace db {

namespace {

struct Registry {
    std::shared_mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const TableLayout>, CaseInsensitiveHash, CaseInsensitiveEqual>
        layouts;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterTableLayout(TableDef layout) {
    auto registered = std::make_shared<TableLayout>();
    for (size_t i = 0; i < layout.columns.size(); ++i) registered->columnIndex.emplace(layout.columns[i].name, i);
    std::string name = layout.name;
    registered->table = std::move(layout);
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.lock);
    registry.layouts.insert_or_assign(std::move(name), std::move(registered));
}

std::shared_ptr<const TableLayout> FindTableLayout(std::string_view name) {
    Registry& registry = TheRegistry();
    std::shared_lock lock(registry.lock);
    const auto found = registry.layouts.find(name);
    return found == registry.layouts.end() ? nullptr : found->second;
}

}  // namespace db
