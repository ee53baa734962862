#pragma once
// Dates and times as the program shows and stamps them. Shown to the user:
// in the order of the interface's language, day, month and year in numbers
// with the year whole ("13/12/2026" in Portuguese, "12/14/2026" under an
// American English locale), 24-hour time ("14:05", "14:05:09"), month and
// day names in that language, whatever locale the system runs in (under the
// C locale Qt would give "13 Dec 2026"). Written into files: one fixed form,
// whatever the language (FileStampText).

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vorn {

// The locale the interface's names and order come from: Brazilian
// Portuguese, or for English the system's English locale (American English
// under a locale of another language or none).
QLocale InterfaceLocale();

// "13/12/2026" (the interface's order); empty for an invalid date.
QString DateText(const QDate &date);
// "14:05", or "14:05:09" with seconds; empty for an invalid time.
QString TimeText(const QTime &time, bool seconds = false);
// DateText and TimeText joined by `between` (one blank unless given);
// empty for an invalid date-time.
QString DateTimeText(const QDateTime &when, bool seconds = false, const QString &between = QStringLiteral(" "));
// The stamp files of the program carry ("13/12/2026 14:05:09"), the same in
// every language: what reads them never depends on who wrote them.
QString FileStampText(const QDateTime &when);

} // namespace vorn
