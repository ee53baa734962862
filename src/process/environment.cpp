#include "process/environment.h"
#include "core/version.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace vorn {

namespace {

// The name of an entry: the text before the first "=", empty when there is none.
QString entryName(const QString &entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    return eq <= 0 ? QString() : entry.left(eq);
}

bool isListVariable(const QString &name)
{
    static const char *const names[] = {"PATH", "INCLUDE", "LIB", "OBJ"};
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Scripts write lists with `;`; the environment of this platform uses its own separator.
QString platformEntry(const QString &name, const QString &value)
{
#ifdef Q_OS_WIN
    return name + u'=' + value;
#else
    if (!isListVariable(name))
        return name + u'=' + value;
    // An empty item of PATH means the current folder: a program lying in the
    // project's folder would be run instead of the tool. Empty items go.
    QStringList items;
    for (const QString &item : value.split(QRegularExpression(QStringLiteral("[;:]"))))
        if (!item.trimmed().isEmpty())
            items << item;
    return name.toUpper() + u'=' + items.join(QDir::listSeparator());
#endif
}

} // namespace

QString VornEnvironmentEntry() { return QStringLiteral("VORN=") + ProgramTitleText(); }

void PutEnvironmentOverride(QStringList &overrides, const QString &entry)
{
    const QString name = entryName(entry);
    if (name.isEmpty())
        return;
    for (QString &e : overrides) {
        if (entryName(e).compare(name, Qt::CaseInsensitive) == 0) {
            e = entry;
            return;
        }
    }
    overrides << entry;
}

QStringList BuildEnvironmentBlock(const QStringList &overrides, bool includeCurrent, const QStringList &current)
{
    QStringList work;
    if (includeCurrent)
        work = current;
    for (const QString &o : overrides) {
        const QString name = entryName(o);
        if (name.isEmpty())
            continue; // an entry without a name would replace an unrelated variable
        const QString value = o.mid(name.size() + 1);
        bool replaced = false;
        for (QString &w : work) {
            const QString wname = entryName(w);
            if (!wname.isEmpty() && wname.compare(name, Qt::CaseInsensitive) == 0) {
                w = platformEntry(wname, value);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            work << platformEntry(name, value);
    }
    std::stable_sort(work.begin(), work.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return work;
}

int EnvironmentBlockSize(const QStringList &block)
{
    qsizetype size = 1;
    for (const QString &e : block)
        size += e.toLocal8Bit().size() + 1;
    return int(size);
}

} // namespace vorn
