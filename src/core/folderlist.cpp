/*
 * Converts folder lists between their stored text, where "($)" stands for a base folder, and
 * absolute folder names, and works out the buttons of a folder-list editor. Reading splits on
 * semicolons, commas and line breaks and makes each item absolute under the base; writing turns
 * folders under the base back into relative names joined by semicolons, which read back with "($)"
 * put in front. BaseWithSeparator prepares the base once for either direction.
 */
#include "core/folderlist.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vorn {

namespace {

const QString kBaseMacro = QStringLiteral("($)");

} // namespace

bool FolderExists(const QString &folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

QString BaseWithSeparator(const QString &baseFolder)
{
    const QString base = ExcludeTrailingSeparator(baseFolder);
    if (IsRootFolder(base))
        return base;
    // A drive-letter base with no forward slash takes a backslash, so "C:\proj" becomes
    // "C:\proj\"; any other non-root base takes "/".
    const bool windowsStyle = HasDriveLetter(base) && !base.contains(u'/');
    return base + (windowsStyle ? u'\\' : u'/');
}

namespace {

// AbsoluteFolder with the base already prepared. A name that would grow
// past kMaxFolderName once every "($)" is the base stays as written (and
// `tooLong` says so): a field of many "($)" must not take the memory.
QString absoluteBelow(const QString &folder, const QString &base, bool *tooLong = nullptr)
{
    QString out = folder;
    if (!IsAbsoluteName(out) && !out.startsWith(kBaseMacro))
        out.prepend(kBaseMacro);
    const qsizetype macros = out.count(kBaseMacro);
    // The length after expansion is estimated before anything is replaced: "src" under the base
    // "/home/p/" becomes "($)src", and 6 + 1 × (8 − 3) = 11 characters gives "/home/p/src".
    if (out.size() + macros * (base.size() - kBaseMacro.size()) > kMaxFolderName) {
        if (tooLong)
            *tooLong = true;
        // The text as given, without the "($)" added above.
        return folder;
    }
    out.replace(kBaseMacro, base);
    return ExcludeTrailingSeparator(out);
}

} // namespace

QString AbsoluteFolder(const QString &folder, const QString &baseFolder)
{
    return absoluteBelow(folder, BaseWithSeparator(baseFolder));
}

QStringList ReadFolderList(const QString &text, const QString &baseFolder, QString *error)
{
    const QString base = BaseWithSeparator(baseFolder);
    QStringList out;
    qsizetype expanded = 0;
    qsizetype start = 0;
    // The loop runs one past the end so the last item is flushed like the others; an empty
    // stretch, as in "a;;b", yields no item, and items are not trimmed.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const QChar c = text.at(i);
            if (c != u';' && c != u',' && c != u'\n' && c != u'\r')
                continue;
        }
        if (i > start) {
            bool tooLong = false;
            const QString item = text.mid(start, i - start);
            // The whole list is bounded too: past it, folders stay as written.
            if (expanded > kMaxFolderListChars) {
                out << item;
                tooLong = true;
            } else {
                out << absoluteBelow(item, base, &tooLong);
            }
            expanded += out.last().size();
            // Only the first item over a limit is reported, by its position in the list counted
            // from one.
            if (tooLong && error && error->isEmpty())
                *error = QCoreApplication::translate("FolderList", "A pasta %1 da lista passa do limite de tamanho com a base no lugar de ($) "
                                        "(%2 caracteres por pasta, %3 na lista); ficou como está escrita")
                             .arg(out.size())
                             .arg(kMaxFolderName)
                             .arg(kMaxFolderListChars);
        }
        start = i + 1;
    }
    return out;
}

QString WriteFolderList(const QStringList &folders, const QString &baseFolder)
{
    const QString base = BaseWithSeparator(baseFolder);
    QStringList items;
    for (const QString &folder : folders) {
        QString item = ExcludeTrailingSeparator(folder);
        if (item.isEmpty())
            continue;
        // The part after the base, unless it would read back as another
        // folder: nothing at all (the root as base), or an absolute name.
        if (item.startsWith(base, kPathCase)) {
            const QString rest = item.mid(base.size());
            if (!rest.isEmpty() && !IsAbsoluteName(rest))
                item = rest;
        }
        items << item;
    }
    return items.join(u';');
}

QString EditBoxFolder(const QString &text, const QString &baseFolder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    return AbsoluteFolder(trimmed, baseFolder);
}

bool ContainsFolder(const QStringList &folders, const QString &folder)
{
    return folders.contains(folder, kPathCase);
}

TFolderButtons FolderButtonStates(const QStringList &folders, int selected, const QString &editFolder)
{
    TFolderButtons b;
    const bool isSelected = selected >= 0 && selected < folders.size();
    const bool named = !editFolder.trimmed().isEmpty();
    b.del = isSelected;
    // The name is compared as typed, untrimmed, against the list under kPathCase.
    b.add = named && !ContainsFolder(folders, editFolder);
    b.replace = named && isSelected;
    // Deleting missing folders is offered whenever the list has any folder, whether or not one is
    // missing.
    b.delInvalid = !folders.isEmpty();
    return b;
}

QStringList DeleteMissingFolders(const QStringList &folders, const TFolderExists &exists)
{
    QStringList out;
    for (const QString &folder : folders)
        if (exists(folder))
            out << folder;
    return out;
}

int MoveFolder(QStringList &folders, int index, int delta)
{
    const int to = index + delta;
    // A move that would leave the list, or no move at all, keeps the index; otherwise index 2 with
    // delta -1 moves the item to 1 and returns 1.
    if (index < 0 || index >= folders.size() || to < 0 || to >= folders.size() || delta == 0)
        return index;
    folders.move(index, to);
    return to;
}

} // namespace vorn
