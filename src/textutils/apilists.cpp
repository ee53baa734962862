/*
 * Keeps a process-wide registry of API lists behind one mutex: one TTagList per .txt file of a
 * folder, keyed by file name. LoadApiLists parses every file into a fresh map and swaps it in
 * whole. AddToApiLists merges extra entries into the lists whose names end with a suffix. The
 * lookups match list names case-insensitively. ApiListName derives the list name for an editor
 * file from its extension and an optional definition file.
 */
#include "textutils/apilists.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <mutex>

namespace vorn {

namespace {

// The map is ordered by exact key, so ApiListNames follows that order, and the case-insensitive
// lookups return the first match in it.
struct Registry
{
    std::mutex lock;
    std::map<QString, std::unique_ptr<TTagList>> lists;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

bool LoadApiList(const QString &fileName, TTagList &list)
{
    // Cleared even when the read fails, so false leaves an empty list.
    list.Clear();
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded))
        return false;
    LoadApiListText(decoded.text, list);
    return true;
}

void LoadApiListText(const QString &text, TTagList &list)
{
    list.Clear();
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || QStringLiteral("#&*/\\").contains(line.front()))
            continue;
        // For "MyFunc( a, b ) -> Number", SymbolName is "MyFunc", Params is " a, b " (not
        // trimmed), ReturnType is "Number" and Kind is ptFunction. Without "->" the Kind is
        // ptProcedure.
        const qsizetype open = line.indexOf(u'(');
        const qsizetype close = line.indexOf(u')');
        if (open < 0 || close < 0)
            continue;
        const QString name = line.left(open).trimmed();
        if (name.isEmpty())
            continue;
        TTagItem &item = list.NewItem(-1);
        item.SymbolName = name;
        // When the first ')' comes before the first '(', Params is empty.
        item.Params = close > open ? line.mid(open + 1, close - open - 1) : QString();
        if (const qsizetype arrow = line.indexOf(QStringLiteral("->")); arrow >= 0) {
            item.ReturnType = line.mid(arrow + 2).trimmed();
            item.Kind = ptFunction;
        } else {
            item.Kind = ptProcedure;
        }
        item.Scope = QStringLiteral("PUBLIC");
        item.IsCallable = true;
    }
}

void LoadApiLists(const QString &folderIn)
{
    QString folder = folderIn;
    // With no folder given, the data folder's API subfolder is found ignoring case, else assumed
    // to be "/API".
    if (folder.isEmpty()) {
        folder = FindFileIgnoringCase(DataFolder(), QStringLiteral("API"));
        if (folder.isEmpty())
            folder = DataFolder() + QStringLiteral("/API");
    }
    // Built without the lock and swapped in at the end, so readers never see a half-loaded set.
    // Files that fail to read are left out. The swap also drops any entries AddToApiLists merged
    // in earlier.
    std::map<QString, std::unique_ptr<TTagList>> lists;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        auto list = std::make_unique<TTagList>();
        if (LoadApiList(file.absoluteFilePath(), *list))
            lists[file.fileName()] = std::move(list);
    }
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    r.lists = std::move(lists);
}

void FreeApiLists()
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    r.lists.clear();
}

void AddToApiLists(const QString &suffix, const std::vector<TTagItem> &entries)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    // A file outside a project uses the list of the suffix's own name: made
    // when missing, so the entries reach it too.
    if (!entries.empty() && r.lists.find(suffix) == r.lists.end())
        r.lists[suffix] = std::make_unique<TTagList>();
    // Every list whose name ends with the suffix, ignoring case, gets the entries.
    for (auto &[key, list] : r.lists) {
        if (!key.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // Index by upper-cased name. For duplicate names in a list, the last one wins.
        QHash<QString, TTagItem *> byName;
        for (int i = 0; i < list->Count(); ++i)
            byName.insert(list->Items(i)->SymbolName.toUpper(), list->Items(i));
        for (const TTagItem &entry : entries) {
            // A known symbol always takes the entry's description and arguments, but its params
            // and return type only when the entry has them.
            if (TTagItem *known = byName.value(entry.SymbolName.toUpper())) {
                known->Description = entry.Description;
                known->Arguments = entry.Arguments;
                if (!entry.Params.isEmpty())
                    known->Params = entry.Params;
                if (!entry.ReturnType.isEmpty())
                    known->ReturnType = entry.ReturnType;
                continue;
            }
            // New items get UnitID -1 and join the index, so a later entry with the same name
            // updates this item instead of adding another.
            TTagItem &item = list->NewItem(-1);
            item = entry;
            item.UnitID = -1;
            byName.insert(item.SymbolName.toUpper(), &item);
        }
    }
}

const TTagList *FindApiList(const QString &name)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    for (const auto &[key, list] : r.lists)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return list.get();
    return nullptr;
}

QStringList ApiListNames()
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    QStringList names;
    for (const auto &[key, list] : r.lists)
        names << key;
    return names;
}

QString ApiListRoutine(const QString &listName, const QString &name)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    for (const auto &[key, list] : r.lists) {
        if (key.compare(listName, Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < list->Count(); ++i)
            if (const TTagItem *item = list->Items(i);
                item->IsCallable && item->SymbolName.compare(name, Qt::CaseInsensitive) == 0)
                return key;
    }
    return QString();
}

QString ApiListName(const QString &fileName, const QString &definitionFile)
{
    // An empty file name gives an empty list name.
    if (fileName.isEmpty())
        return QString();
    QString prefix;
    if (!definitionFile.isEmpty()) {
        prefix = FileNameWithoutExt(ExtractFileName(definitionFile));
        // "xHarbour" is replaced before "Harbour"; in the other order it would become "xHB".
        prefix.replace(QStringLiteral("xHarbour"), QStringLiteral("HB"), Qt::CaseInsensitive);
        prefix.replace(QStringLiteral("Harbour"), QStringLiteral("HB"), Qt::CaseInsensitive);
        prefix.replace(QStringLiteral("FiveWin"), QStringLiteral("FW"), Qt::CaseInsensitive);
        prefix += u'_';
    }
    const QString ext = ExtractFileExt(fileName).toLower();
    const QString pattern = u'*' + ext + u';';
    // The pattern ends in ';', so ".c" matches only "*.c;" and not "*.cc;", and ".h" does not
    // match "*.hpp;". An extension in no family keeps its own, so ".pas" gives "pas.txt".
    static const std::pair<const char *, const char *> families[] = {
        {"*.prg; *.ch;", ".prg"},
        {"*.c; *.cc; *.cpp; *.h; *.hpp;", ".c"},
        {"*.rc;", ".rc"},
        {"*.txt; *.bat; *.mmk;", ".bat"},
        {"*.htm; *.html; *.sarp;", ".html"},
    };
    QString family = ext;
    for (const auto &[list, name] : families)
        if (QString::fromLatin1(list).contains(pattern)) {
            family = QString::fromLatin1(name);
            break;
        }
    const QString part = family.mid(1) + QStringLiteral(".txt");
    // For "main.prg" with definition file "xHarbour32.def", this tries "HB32_prg.txt", then
    // "HB_prg.txt", and finally "prg.txt". That last name is returned without checking that it
    // exists.
    if (!prefix.isEmpty() && !FindApiList(prefix + part)) {
        prefix.remove(QStringLiteral("16"), Qt::CaseInsensitive).remove(QStringLiteral("32"), Qt::CaseInsensitive);
        if (!FindApiList(prefix + part))
            prefix.clear();
    }
    return prefix + part;
}

} // namespace vorn
