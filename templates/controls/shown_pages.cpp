/*
 * Listens to the page control's change signal and turns on from a hidden tab to a shown one. That
 * turn raises the signal again, and the nested call records the page reached as the new starting
 * point.
 */
#include "shown_pages.h"

#include <QTabWidget>
#include <memory>

namespace templates {

namespace {

// +1 forward, -1 back; a step from the last page to the first (Ctrl+Tab wraps) is forward.
int Direction(int from, int to, int count) {
    if (from == count - 1 && to == 0) return 1;
    if (from == 0 && to == count - 1) return -1;
    return to > from ? 1 : -1;
}

}  // namespace

void KeepToShownPages(QTabWidget* pages) {
    auto shown = std::make_shared<int>(pages->currentIndex());
    QObject::connect(pages, &QTabWidget::currentChanged, pages, [pages, shown](int index) {
        const int count = pages->count();
        if (index < 0 || pages->isTabVisible(index)) {
            *shown = index;
            return;
        }
        const int step = Direction(*shown, index, count);
        // Adding count keeps the remainder from going negative: from page 0 of 4 stepping back,
        // next is 3. Coming round to index again means no tab is shown.
        for (int next = (index + step + count) % count; next != index; next = (next + step + count) % count)
            if (pages->isTabVisible(next)) {
                pages->setCurrentIndex(next);
                return;
            }
    });
}

}  // namespace templates
