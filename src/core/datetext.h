#pragma once
// Dates and times as the program shows and stamps them: day, month and year
// in numbers ("13/12/2026"), 24-hour time ("14:05", "14:05:09"), and month
// and day names in Portuguese, whatever locale the system runs in (under the
// C locale Qt would give "13 Dec 2026" in the middle of a Portuguese window).

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vorn {

// The locale the interface's names come from (months and week days).
QLocale InterfaceLocale();

// "13/12/2026"; empty for an invalid date.
QString DateText(const QDate &date);
// "14:05", or "14:05:09" with seconds; empty for an invalid time.
QString TimeText(const QTime &time, bool seconds = false);
// DateText and TimeText joined by `between` (one blank unless given);
// empty for an invalid date-time.
QString DateTimeText(const QDateTime &when, bool seconds = false, const QString &between = QStringLiteral(" "));

} // namespace vorn
