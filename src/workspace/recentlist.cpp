/*
 * Keeps an ordered list of at most kMaxEntries paths, with no two the same by SamePath, and builds
 * their menu captions.
 */
#include "workspace/recentlist.h"

#include "core/paths.h"

namespace vorn {

int TRecentList::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SamePath(m_items.at(i), name))
            return i;
    return -1;
}

void TRecentList::Add(const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    const int index = IndexOf(name);
    // An existing entry is moved rather than duplicated. The oldest entry is dropped only when a
    // new name arrives at the limit.
    if (index >= 0)
        m_items.removeAt(index);
    else if (Count() >= kMaxEntries)
        m_items.removeLast();
    m_items.prepend(name);
}

void TRecentList::Remove(const QString &name)
{
    const int index = IndexOf(name);
    if (index >= 0)
        m_items.removeAt(index);
}

void TRecentList::SetItems(const QStringList &items)
{
    m_items.clear();
    // The given order is kept, along with the first of any duplicates, up to the limit; blank
    // items are skipped.
    for (const QString &item : items)
        if (!item.trimmed().isEmpty() && IndexOf(item) < 0 && Count() < kMaxEntries)
            m_items << item;
}

QString TRecentList::MenuCaption(int index, const QString &path)
{
    // Index 8 gives "9", index 9 gives "A0", and index 10 gives "A1".
    const QString number = index < 9 ? QString::number(index + 1) : QStringLiteral("A") + QString::number(index - 9);
    return u'&' + number + u' ' + QString(path).replace(u'&', QStringLiteral("&&"));
}

} // namespace vorn
