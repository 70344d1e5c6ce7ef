#include "windows/ds_log_search_date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace windows {

namespace {

// The edit's lowest date stands for "no date" and is shown as an empty text.
const QDate kNoDate(1752, 9, 14);

}  // namespace

TcxDateEdit::TcxDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat("yyyy-MM-dd");
    setCalendarPopup(true);
    setMinimumDate(kNoDate);
    setSpecialValueText(" ");
    Clear();
}

std::optional<QDate> TcxDateEdit::Date() const {
    if (date() == kNoDate) return std::nullopt;
    return date();
}

void TcxDateEdit::SetDate(QDate value) { setDate(value); }

void TcxDateEdit::Clear() { setDate(kNoDate); }

void TcxDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        Clear();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

}  // namespace windows
