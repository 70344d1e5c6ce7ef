// The template tree's view. Focus alone selects no node: a node becomes current only when
// the operator or the window picks one, so the pages keep their state until then.
#pragma once

#include <QTreeWidget>

class TaskTreeView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
