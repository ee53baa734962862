#pragma once
// The recent files and recent projects: at most 15 names, most recent first.

#include <QStringList>

namespace vorn {

class TRecentList
{
public:
    static constexpr int kMaxEntries = 15;

    // Moves or inserts `name` at the top; blank names are ignored.
    void Add(const QString &name);
    void Remove(const QString &name);
    void Clear() { m_items.clear(); }
    void SetItems(const QStringList &items);
    const QStringList &Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    int IndexOf(const QString &name) const;

    // The menu caption of entry `index`: "&1 path" ... "&9 path", then "&A0 path", "&A1 path", ...;
    // a "&" in the path is doubled so it shows as itself.
    static QString MenuCaption(int index, const QString &path);

private:
    QStringList m_items;
};

} // namespace vorn
