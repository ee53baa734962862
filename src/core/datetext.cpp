/*
 * Formats dates and times for the interface and for files. Only the date order follows the
 * language: Portuguese gives dd/MM/yyyy, English the locale's short format with the year widened;
 * times use a fixed 24-hour form and file stamps one fixed pattern.
 */
#include "core/datetext.h"

#include "core/language.h"

namespace vorn {

QLocale InterfaceLocale()
{
    if (InstalledLanguage() == ProgramLanguage::Portuguese)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    const QLocale system = QLocale::system();
    // A system locale of another language falls back to American English, so the order never
    // follows that language.
    return system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    if (InstalledLanguage() == ProgramLanguage::Portuguese)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // The locale's short order with the whole year ("M/d/yy": "M/d/yyyy").
    QString format = InterfaceLocale().dateFormat(QLocale::ShortFormat);
    // Each "yy" becomes "yyyy" only when no four-digit year is present, so "M/d/yy" gives
    // "M/d/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return date.toString(format);
}

QString TimeText(const QTime &time, bool seconds)
{
    if (!time.isValid())
        return QString();
    return time.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString DateTimeText(const QDateTime &when, bool seconds, const QString &between)
{
    if (!when.isValid())
        return QString();
    return DateText(when.date()) + between + TimeText(when.time(), seconds);
}

QString FileStampText(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

} // namespace vorn
