#pragma once
// The installed help catalogs (help/*.xCHM), registered at start without
// opening them, and the search over their topics.

#include "help/helpcatalog.h"

#include <memory>
#include <random>
#include <vector>

namespace vorn {

class TManualList
{
public:
    // Registers every *.xCHM of `folder` (closed), in the folder's order.
    void Register(const QString &folder, const QByteArray &password = TCHMZipFile::DefaultPassword());
    // A new entry under a key no other entry has; its index.
    int NewEntry(std::unique_ptr<TCHMZipFile> catalog);
    void Delete(int index);
    void Clear();
    int Count() const { return int(m_entries.size()); }
    TCHMZipFile *Catalog(int index) const;
    QString Key(int index) const;
    int Selected() const { return m_selected; }
    TCHMZipFile *SelectedCatalog() const { return Catalog(m_selected); }
    void Select(int index) { m_selected = index >= 0 && index < Count() ? index : -1; }
    // The catalog whose file name without folder is `name` (ignoring case), from the last; -1 when none.
    int IndexOfFileName(const QString &name) const;

private:
    struct Entry
    {
        QString key;
        std::unique_ptr<TCHMZipFile> catalog;
    };
    std::vector<Entry> m_entries;
    int m_selected = -1;
    std::mt19937 m_random{std::random_device{}()};
};

struct THelpHit
{
    int catalog = -1;
    int topic = -1;
    QString title;
    // The catalog's title and the topic's place: "Catálogo » Intro » Parte".
    QString where;
    qint64 Tag() const { return qint64(catalog) * 1000000 + topic; }
};

// Topics with a page whose title holds `term` (ignoring case), in `catalog`
// or every catalog (-1), opening the catalogs that are not yet open.
std::vector<THelpHit> SearchHelp(TManualList &list, const QString &term, int catalog = -1);
// The search dialog's catalog column for a topic.
QString HelpHitWhere(const QString &catalogTitle, const QString &level);

} // namespace vorn
