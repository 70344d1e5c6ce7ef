// The key filters of the send-limit edits: the day count takes digits only, the hour and
// minute fields at most two digits up to their largest value. Ctrl+V and Ctrl+X are refused
// in all of them. A refused key becomes the null character (key press) or 0 (key down).
#pragma once

#include <QChar>
#include <QLineEdit>

namespace templates {

inline constexpr int kMaxHour = 23;
inline constexpr int kMaxMinute = 59;

// OnKeyPress of an hour (maxValue 23) or minute (59) field.
void FilterTimeKeyPress(const QLineEdit& edit, QChar& key, int maxValue);
// OnKeyDown of an hour or minute field: examines the Delete key only.
void FilterTimeDeleteKey(const QLineEdit& edit, int& key, int maxValue);
// OnKeyPress of the day count.
void FilterDayKeyPress(QChar& key);

}  // namespace templates
