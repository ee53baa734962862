/*
 * Holds the registered help catalogs, each under a random key no other entry has, plus one
 * selected index. SearchHelp walks them in list order, opening closed ones, and turns each topic
 * that has a page and a matching title into a hit whose place text comes from HelpHitWhere.
 */
#include "help/manuallist.h"

#include "core/paths.h"

#include <QDir>

namespace vorn {

void TManualList::Register(const QString &folder, const QByteArray &password)
{
    // Registering replaces the whole list; after the loop the last catalog found is the selected
    // one, or none (-1) when the folder holds no catalog.
    Clear();
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.xCHM"), QStringLiteral("*.xchm")}, QDir::Files)) {
        const int index = NewEntry(std::make_unique<TCHMZipFile>(dir.filePath(name), password));
        Select(index);
    }
}

int TManualList::NewEntry(std::unique_ptr<TCHMZipFile> catalog)
{
    std::uniform_int_distribution<int> draw(0, 97530);
    QString key;
    do {
        key = QString::number(draw(m_random));
    } while (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.key == key; }));
    m_entries.push_back(Entry{key, std::move(catalog)});
    return Count() - 1;
}

void TManualList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_entries.erase(m_entries.begin() + index);
    if (m_selected >= Count())
        m_selected = Count() - 1;
}

void TManualList::Clear()
{
    m_entries.clear();
    m_selected = -1;
}

TCHMZipFile *TManualList::Catalog(int index) const
{
    return index >= 0 && index < Count() ? m_entries[size_t(index)].catalog.get() : nullptr;
}

QString TManualList::Key(int index) const
{
    return index >= 0 && index < Count() ? m_entries[size_t(index)].key : QString();
}

int TManualList::IndexOfFileName(const QString &name) const
{
    // Searching from the end makes the latest registered of two same-named files win.
    for (int i = Count() - 1; i >= 0; --i)
        if (ExtractFileName(m_entries[size_t(i)].catalog->FileName()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString HelpHitWhere(const QString &catalogTitle, const QString &level)
{
    // Example: level ".Intro.Parte" loses its leading dots and each remaining dot becomes " » ",
    // giving "Catálogo » Intro » Parte"; an empty or dots-only level yields just the catalog
    // title.
    QString place = level;
    while (place.startsWith(u'.'))
        place.remove(0, 1);
    place.replace(u'.', QStringLiteral(" » "));
    return place.isEmpty() ? catalogTitle : catalogTitle + QStringLiteral(" » ") + place;
}

std::vector<THelpHit> SearchHelp(TManualList &list, const QString &term, int catalog)
{
    std::vector<THelpHit> hits;
    const QString wanted = term.trimmed().toLower();
    // A blank term finds nothing rather than every topic.
    if (wanted.isEmpty())
        return hits;
    for (int c = 0; c < list.Count(); ++c) {
        if (catalog >= 0 && c != catalog)
            continue;
        TCHMZipFile *file = list.Catalog(c);
        // A catalog that cannot be opened is skipped without reporting an error.
        if (!file->Active() && !file->Open())
            continue;
        for (int t = 0; t < int(file->Topics().size()); ++t) {
            const THelpItem &topic = file->Topics()[size_t(t)];
            if (topic.EntryIndex < 0 || !topic.Title.toLower().contains(wanted))
                continue;
            hits.push_back(THelpHit{c, t, topic.Title, HelpHitWhere(file->Title(), topic.Level)});
        }
    }
    return hits;
}

} // namespace vorn
