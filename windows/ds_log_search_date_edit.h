// The date edit of the query window: a date in the form yyyy-mm-dd with a drop-down
// calendar, or no date at all (shown empty) once the operator deletes it.
#pragma once

#include <QDateEdit>
#include <optional>

class QKeyEvent;

namespace windows {

class TcxDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TcxDateEdit(QWidget* parent = nullptr);

    std::optional<QDate> Date() const;
    void SetDate(QDate date);
    void Clear();

protected:
    // Delete empties the edit; any other key edits the date as usual.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace windows
