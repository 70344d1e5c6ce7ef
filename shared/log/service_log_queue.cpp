#include "shared/log/service_log_queue.h"

#include <memory>
#include <utility>

namespace servicelog {

void Enqueue(TLockedLogList* list, int32_t colour, std::string stampedText) {
    if (!list) return;
    auto entry = std::make_unique<TLogContent>();
    entry->Color = colour;
    entry->Text = std::move(stampedText);
    // The host drains under this lock alone: hold it for the insertion only.
    std::lock_guard lock(list->Lock);
    list->Items.push_back(std::move(entry));
}

}  // namespace servicelog
