// A list item that carries and owns its record: removing or deleting the item frees it.
#pragma once

#include <QListWidgetItem>
#include <memory>

template <class Record>
class RecordListItem : public QListWidgetItem {
public:
    RecordListItem(const QString& text, std::unique_ptr<Record> record, QListWidget* list = nullptr)
        : QListWidgetItem(text, list), record_(std::move(record)) {}

    Record& record() const { return *record_; }

    // The record of a list's item, or null when the item carries none of this kind.
    static Record* Of(QListWidgetItem* item) {
        auto* own = dynamic_cast<RecordListItem*>(item);
        return own ? own->record_.get() : nullptr;
    }

private:
    std::unique_ptr<Record> record_;
};
