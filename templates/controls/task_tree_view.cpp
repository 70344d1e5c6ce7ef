#include "task_tree_view.h"

void TaskTreeView::focusInEvent(QFocusEvent* event) {
    if (currentItem()) {
        QTreeWidget::focusInEvent(event);
        return;
    }
    // The item view would make the first node current here.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}
