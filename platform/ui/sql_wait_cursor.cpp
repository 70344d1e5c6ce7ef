#include "sql_wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace ui {

namespace {
// The application cursor belongs to the GUI thread of a GUI application; a terminal host
// or a worker thread has none to change.
bool CanSetCursor() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}
}  // namespace

SqlWaitCursor::SqlWaitCursor() : shown_(CanSetCursor()) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Each guard takes back only its own wait cursor, so an enclosing operation keeps showing
// the wait cursor until it ends too.
SqlWaitCursor::~SqlWaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
