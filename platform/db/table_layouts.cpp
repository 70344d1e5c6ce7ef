#include "db/table_layouts.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace db {

namespace {

struct Registry {
    std::shared_mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const TableLayout>, CaseInsensitiveHash, CaseInsensitiveEqual>
        layouts;
    std::atomic<uint64_t> version = 0;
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
    registry.version.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const TableLayout> FindTableLayout(std::string_view name) {
    Registry& registry = TheRegistry();
    std::shared_lock lock(registry.lock);
    const auto found = registry.layouts.find(name);
    return found == registry.layouts.end() ? nullptr : found->second;
}

uint64_t TableLayoutsVersion() { return TheRegistry().version.load(std::memory_order_acquire); }

}  // namespace db
