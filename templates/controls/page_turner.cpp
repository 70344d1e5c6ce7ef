/*
 * Climbs from a widget through its parents, collects the tab pages it passes, then turns them and
 * moves the focus. Turning() holds through the focus change too.
 */
#include "page_turner.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <utility>
#include <vector>

#include "scoped_flag.h"

namespace templates {

void PageTurner::BringToView(QWidget* place, QWidget* focus) {
    const ScopedFlag own(turning_);
    // A tab page sits in the page control's stack.
    std::vector<std::pair<QTabWidget*, QWidget*>> pages;
    for (QWidget* page = place; page; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* control = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        // The climb meets the innermost page first; inserting at the front puts the outermost
        // first for the loop below.
        if (control) pages.insert(pages.begin(), {control, page});
    }
    for (const auto& [control, page] : pages)
        if (control->currentWidget() != page) control->setCurrentWidget(page);
    if (focus) focus->setFocus();
}

}  // namespace templates
