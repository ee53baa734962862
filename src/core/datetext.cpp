#include "core/datetext.h"

namespace vorn {

QLocale InterfaceLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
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

} // namespace vorn
