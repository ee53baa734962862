/*
 * Reads Harbour reference text files into a list of entries with a name index, and answers
 * lookups, searches and call-signature questions about them. AddText scans lines for $DOC$ … $END$
 * blocks, splits each block at $SECTION$ headers whose dedented text fills the entry's fields, and
 * keeps only the first entry for each ReferenceKey, reporting problems as "file:line: why". Read
 * feeds each readable .txt file of a folder, in name order and under the size limit, through
 * AddBytes. CallLine, CallParams and CallResult pull the calling line out of an entry's syntax,
 * and ReferenceApiEntries turns callable entries into tag items. SharedReference keeps one
 * reference per absolute folder and reads it again when the folder's stamp of names, sizes and
 * times changes.
 */
#include "help/harbourreference.h"

#include "core/text.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>
#include <mutex>
#include <vector>

namespace vorn {

namespace {

// A section header: "$NAME$" alone on its line (blanks around it).
QString sectionOf(QStringView trimmed)
{
    // The header must be 3 to 40 characters long and its inner characters must all be ASCII
    // letters or underscores, so "$SEE ALSO$" and "$DOC1$" are not headers; "$Name$" gives "NAME".
    if (trimmed.size() < 3 || trimmed.size() > 40 || trimmed.front() != u'$' || trimmed.back() != u'$')
        return QString();
    for (const QChar c : trimmed.mid(1, trimmed.size() - 2))
        if (!(c.isLetter() && c.unicode() < 128) && c != u'_')
            return QString();
    return trimmed.mid(1, trimmed.size() - 2).toString().toUpper();
}

// The section's lines without the indentation they share, blank lines
// around them dropped.
QString sectionText(const QStringList &lines)
{
    // Blank lines are dropped at both ends first; a section with only blank lines gives an empty
    // value.
    int first = 0, last = int(lines.size()) - 1;
    while (first <= last && lines[first].trimmed().isEmpty())
        ++first;
    while (last >= first && lines[last].trimmed().isEmpty())
        --last;
    if (first > last)
        return QString();
    // The shared indentation is the smallest run of leading blanks and tabs over the non-blank
    // lines, with a tab counting as one character: "    a" and "  b" give 2, so the result is "
    // a\nb".
    qsizetype indent = -1;
    for (int i = first; i <= last; ++i) {
        const QString &l = lines[i];
        if (l.trimmed().isEmpty())
            continue;
        qsizetype n = 0;
        while (n < l.size() && (l[n] == u' ' || l[n] == u'\t'))
            ++n;
        indent = indent < 0 ? n : std::min(indent, n);
    }
    QStringList out;
    for (int i = first; i <= last; ++i) {
        QString l = lines[i];
        int n = 0;
        // Inner blank lines may be shorter than the indentation, so the removal also stops at the
        // line's end; trailing blanks are chopped as well.
        while (n < indent && n < l.size() && (l[n] == u' ' || l[n] == u'\t'))
            ++n;
        l.remove(0, n);
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
        out << l;
    }
    return out.join(u'\n');
}

QString problemLine(const QString &file, int line, const QString &why)
{
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(why);
}

// Position of the ")" that closes the "(" at `open`; -1 when none.
qsizetype closingParen(const QString &text, qsizetype open)
{
    // The depth counts from the "(" at `open`, so nested pairs are skipped: in "f(a(b), c)" with
    // open at 1, depth goes 1, 2, 1, and the last ")" brings it to 0.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')' && --depth == 0)
            return i;
    }
    return -1;
}

// The name a syntax line calls: "AllTrim( ..." and "x := Foo( ..." give
// "AllTrim" and "Foo"; empty when it has no call.
QString calledName(const QString &line)
{
    // Only the first "(" is looked at, and a line starting with "(" gives no name. The name is the
    // run of letters, digits and underscores just before it after trimming, so "x := Foo (" gives
    // "Foo".
    const qsizetype open = line.indexOf(u'(');
    if (open <= 0)
        return QString();
    const QString before = line.left(open).trimmed();
    qsizetype start = before.size();
    while (start > 0 && (before[start - 1].isLetterOrNumber() || before[start - 1] == u'_'))
        --start;
    return before.mid(start);
}

} // namespace

QString ReferenceKey(const QString &name)
{
    // Blanks are collapsed, then trailing "*" and a final "()" are removed before upper-casing:
    // "AllTrim()*" gives "ALLTRIM". Find, CallLine and the duplicate check all compare names
    // through this key.
    QString key = name.simplified();
    while (key.endsWith(u'*'))
        key.chop(1);
    key = key.trimmed();
    if (key.endsWith(QLatin1String("()")))
        key.chop(2);
    return key.trimmed().toUpper();
}

QString TReferenceEntry::CallLine() const
{
    // Gives the first logical syntax line whose called name matches the entry's own key, ignoring
    // case. Entries whose syntax never calls their own name get an empty result, which IsCallable
    // and ReferenceApiEntries treat as "not callable".
    const QString key = ReferenceKey(name);
    if (key.isEmpty())
        return QString();
    // Logical lines: one ending in ";" goes on on the next.
    QStringList lines;
    bool continued = false;
    // A line ending in ";" is joined to the next with one blank: "Foo( a, ;" and "b ) --> c"
    // become "Foo( a, b ) --> c".
    for (const QString &raw : syntax.split(u'\n')) {
        QString part = raw.trimmed();
        const bool next = part.endsWith(u';');
        if (next)
            part = part.chopped(1).trimmed();
        if (continued && !lines.isEmpty())
            lines.back() += u' ' + part;
        else
            lines << part;
        continued = next;
    }
    for (const QString &line : lines) {
        if (calledName(line).toUpper() == key)
            return line;
    }
    return QString();
}

QString TReferenceEntry::CallParams() const
{
    const QString line = CallLine();
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return QString();
    // With no matching ")", everything after "(" counts as the parameters; "Foo( a, b ) --> c"
    // gives "a, b".
    const qsizetype close = closingParen(line, open);
    return (close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1)).trimmed();
}

QString TReferenceEntry::CallResult() const
{
    const QString line = CallLine();
    // Everything after the first "-->" is the result, trimmed: "Foo( a ) --> cText" gives "cText".
    const qsizetype arrow = line.indexOf(QLatin1String("-->"));
    return arrow < 0 ? QString() : line.mid(arrow + 3).trimmed();
}

bool TReferenceEntry::IsCallable() const { return !CallLine().isEmpty(); }

void THarbourReference::AddBytes(const QByteArray &bytes, const QString &file, QStringList *problems)
{
    AddText(DecodeTextBytes(bytes).text, file, problems);
}

void THarbourReference::AddText(const QString &text, const QString &file, QStringList *problems)
{
    // Problems may be null, and then every report is dropped.
    auto problem = [&](int line, const QString &why) {
        if (problems)
            problems->append(problemLine(file, line, why));
    };
    // The parse state lives across lines: the current section, its lines, and a running count of
    // characters (one extra per line end) that is checked against MaxSectionChars. Only the first
    // over-long line of each AddText call is reported.
    bool inBlock = false;
    int blockLine = 0;
    QString section;
    QStringList sectionLines;
    qsizetype sectionChars = 0;
    bool sectionCut = false;
    TReferenceEntry entry;
    bool longLineSeen = false;

    auto closeSection = [&] {
        // Short fields are collapsed to one line and multi-line fields keep their breaks. Unknown
        // sections are dropped. A section repeated in a block overwrites the earlier value, except
        // SEEALSO, which adds to it.
        if (section.isEmpty())
            return;
        const QString value = sectionText(sectionLines);
        if (section == QLatin1String("NAME"))
            entry.name = value.simplified();
        else if (section == QLatin1String("TEMPLATE"))
            entry.kind = value.simplified();
        else if (section == QLatin1String("CATEGORY"))
            entry.category = value.simplified();
        else if (section == QLatin1String("SUBCATEGORY"))
            entry.subcategory = value.simplified();
        else if (section == QLatin1String("ONELINER"))
            entry.oneLiner = value.simplified();
        else if (section == QLatin1String("SYNTAX"))
            entry.syntax = value;
        else if (section == QLatin1String("ARGUMENTS"))
            entry.arguments = value;
        else if (section == QLatin1String("RETURNS"))
            entry.returns = value;
        else if (section == QLatin1String("DESCRIPTION"))
            entry.description = value;
        else if (section == QLatin1String("EXAMPLES"))
            entry.examples = value;
        else if (section == QLatin1String("SEEALSO")) {
            // Names are split at commas and line ends: "AllTrim(), LTrim()\nRTrim()" gives three
            // names.
            for (const QString &part : value.split(QRegularExpression(QStringLiteral("[,\n]"))))
                if (const QString name = part.simplified(); !name.isEmpty())
                    entry.seeAlso << name;
        }
        section.clear();
        sectionLines.clear();
        sectionChars = 0;
        sectionCut = false;
    };
    // An entry is stored only when its NAME gives a non-empty key that is not indexed yet, so the
    // first definition wins across every file added to this reference. The entry is reset
    // afterwards, so the next block starts empty.
    auto closeBlock = [&](int endLine, bool terminated) {
        closeSection();
        inBlock = false;
        if (!terminated)
            problem(blockLine, QObject::tr("bloco $DOC$ sem $END$ (terminado na linha %1)").arg(endLine));
        const QString key = ReferenceKey(entry.name);
        if (key.isEmpty()) {
            problem(blockLine, QObject::tr("bloco $DOC$ sem $NAME$: ignorado"));
        } else if (m_index.contains(key)) {
            const TReferenceEntry &first = m_entries[m_index.value(key)];
            problem(blockLine, QObject::tr("nome repetido \"%1\" (já definido em %2:%3): ignorado")
                                   .arg(entry.name, QFileInfo(first.file).fileName())
                                   .arg(first.line));
        } else {
            // The index is set to the size before the append, which is exactly the position the
            // entry takes.
            m_index.insert(key, int(m_entries.size()));
            m_entries.append(std::move(entry));
        }
        entry = TReferenceEntry();
    };

    const qsizetype size = text.size();
    qsizetype pos = 0;
    int lineNo = 0;
    // CR LF counts as one line end, and a lone CR also ends a line, so "a\rb" is two lines. Text
    // beyond MaxLineChars is cut from the line.
    while (pos < size) {
        // One line, whatever its end (LF, CR LF or CR).
        qsizetype end = pos;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        ++lineNo;
        QString line = text.mid(pos, std::min<qsizetype>(end - pos, MaxLineChars));
        if (end - pos > MaxLineChars && !longLineSeen) {
            longLineSeen = true;
            problem(lineNo, QObject::tr("linha com mais de %1 caracteres: cortada").arg(MaxLineChars));
        }
        pos = end;
        if (pos < size)
            pos += (text[pos] == u'\r' && pos + 1 < size && text[pos + 1] == u'\n') ? 2 : 1;

        const QString trimmed = line.trimmed();
        // "/* $DOC$" opens a block; "$END$" (with "*/" or not) closes it.
        const bool opens = trimmed == QLatin1String("$DOC$") || trimmed.endsWith(QLatin1String(" $DOC$")) ||
                           trimmed == QLatin1String("/*$DOC$");
        if (opens) {
            if (inBlock)
                closeBlock(lineNo - 1, false);
            inBlock = true;
            blockLine = lineNo;
            entry.file = file;
            entry.line = lineNo;
            continue;
        }
        if (!inBlock)
            continue;
        const QString header = sectionOf(trimmed.startsWith(QLatin1String("$END$")) ? QStringView(u"$END$")
                                                                                     : QStringView(trimmed));
        if (header == QLatin1String("END")) {
            closeBlock(lineNo, true);
            continue;
        }
        if (!header.isEmpty()) {
            closeSection();
            section = header;
            continue;
        }
        // Lines before the first header of a block, and lines after a section was cut, are
        // skipped.
        if (section.isEmpty() || sectionCut)
            continue;
        // Once the limit would be passed, the rest of the section is skipped, but the lines
        // already kept still fill the field.
        if (sectionChars + line.size() > MaxSectionChars) {
            sectionCut = true;
            problem(lineNo, QObject::tr("seção $%1$ com mais de %2 caracteres: cortada").arg(section).arg(MaxSectionChars));
            continue;
        }
        sectionChars += line.size() + 1;
        sectionLines << line;
    }
    // Text that ends inside a block still stores the entry, and the missing $END$ is reported.
    if (inBlock)
        closeBlock(lineNo, false);
}

// For a missing folder the result is empty but still records the folder. Files are read in name
// order, which decides which file wins a repeated name.
THarbourReference THarbourReference::Read(const QString &docFolder, QStringList *problems)
{
    THarbourReference reference;
    reference.m_folder = docFolder;
    const QDir dir(docFolder);
    if (docFolder.isEmpty() || !dir.exists()) {
        if (problems)
            problems->append(QObject::tr("%1: pasta da referência não encontrada").arg(docFolder));
        return reference;
    }
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name)) {
        const QString file = info.absoluteFilePath();
        if (info.size() > MaxFileBytes) {
            if (problems)
                problems->append(problemLine(file, 0, QObject::tr("arquivo com mais de %1 bytes: ignorado").arg(MaxFileBytes)));
            continue;
        }
        QByteArray bytes;
        if (!ReadFileBytes(file, bytes, MaxFileBytes, info.size())) {
            if (problems)
                problems->append(problemLine(file, 0, QObject::tr("o arquivo não pôde ser lido")));
            continue;
        }
        reference.AddBytes(bytes, file, problems);
    }
    return reference;
}

const TReferenceEntry *THarbourReference::Find(const QString &name) const
{
    // Uses the same key, so "alltrim()" finds "AllTrim".
    const auto it = m_index.constFind(ReferenceKey(name));
    return it == m_index.constEnd() ? nullptr : &m_entries[it.value()];
}

QStringList THarbourReference::Categories() const
{
    // Categories come in first-seen order. Entries without a category are grouped under the
    // translated "Outros".
    QStringList categories;
    for (const TReferenceEntry &e : m_entries) {
        const QString category = e.category.isEmpty() ? QObject::tr("Outros") : e.category;
        if (!categories.contains(category))
            categories << category;
    }
    return categories;
}

QList<const TReferenceEntry *> THarbourReference::Search(const QString &term) const
{
    // Name matches come before one-liner matches, each group in entry order, and each entry
    // appears at most once. A blank term gives an empty list.
    QList<const TReferenceEntry *> byName, byText;
    const QString wanted = term.trimmed();
    if (wanted.isEmpty())
        return byName;
    for (const TReferenceEntry &e : m_entries) {
        if (e.name.contains(wanted, Qt::CaseInsensitive))
            byName << &e;
        else if (e.oneLiner.contains(wanted, Qt::CaseInsensitive))
            byText << &e;
    }
    return byName + byText;
}

std::vector<TTagItem> ReferenceApiEntries(const THarbourReference &reference)
{
    std::vector<TTagItem> items;
    for (const TReferenceEntry &e : reference.Entries()) {
        const QString line = e.CallLine();
        if (line.isEmpty())
            continue;
        TTagItem item;
        item.SymbolName = calledName(line); // as the call writes it ("AllTrim")
        item.Params = e.CallParams();
        item.ReturnType = e.CallResult();
        item.Description = e.oneLiner;
        item.Arguments = e.arguments;
        // The kind is a procedure only when there is no "-->" result and the template is
        // "Procedure" in any case; everything else is a function.
        item.Kind = item.ReturnType.isEmpty() && e.kind.compare(QLatin1String("Procedure"), Qt::CaseInsensitive) == 0
                        ? ptProcedure
                        : ptFunction;
        item.Scope = QStringLiteral("PUBLIC");
        item.IsCallable = true;
        item.UnitID = -1;
        items.push_back(std::move(item));
    }
    return items;
}

QStringList ReferenceFunctionNames(const THarbourReference &reference)
{
    QStringList names;
    for (const TTagItem &item : ReferenceApiEntries(reference))
        names << item.SymbolName;
    return names;
}

QString ReferenceFolderFor(const QString &compilerOrPrefix)
{
    if (compilerOrPrefix.trimmed().isEmpty())
        return QString();
    // A folder is taken as the prefix itself. For a compiler path, the prefix is its grandparent
    // after following a link: "/opt/hb/bin/harbour" gives "/opt/hb".
    QFileInfo info(compilerOrPrefix);
    QString prefix;
    if (info.isDir()) {
        prefix = info.absoluteFilePath();
    } else {
        // <prefix>/bin/harbour; a link (a distribution's /usr/bin/harbour) is followed.
        const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
        prefix = QFileInfo(QFileInfo(target).absolutePath()).absolutePath();
    }
    // The candidate subfolders are tried in order, and the first one holding at least one .txt
    // file wins.
    for (const char *sub : {"doc/en", "share/doc/harbour/en", "doc/harbour/en", "share/harbour/doc/en"}) {
        const QString folder = QDir(prefix).filePath(QString::fromLatin1(sub));
        if (!QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty())
            return QDir::cleanPath(folder);
    }
    return QString();
}

QString InstalledReferenceFolder(const QString &pathList)
{
    QStringList folders;
    // The list is split at semicolons, and blank parts are skipped.
    for (const QString &f : pathList.split(u';', Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            folders << f.trimmed();
    // The preset's folders first; an empty list searches the environment's PATH.
    for (const QStringList &where : {folders, QStringList()}) {
        // If the preset's compiler has no reference folder, the compiler found on PATH is still
        // tried.
        const QString compiler = QStandardPaths::findExecutable(QStringLiteral("harbour"), where);
        if (!compiler.isEmpty())
            if (const QString folder = ReferenceFolderFor(compiler); !folder.isEmpty())
                return folder;
    }
    return QString();
}

namespace {

// What the files of a folder were when it was read.
QString folderStamp(const QString &folder)
{
    // There is one line per .txt file with its name, size and modification time, so adding,
    // removing, resizing or touching a file changes the stamp. A missing folder gives an empty
    // stamp.
    QString stamp;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        stamp += info.fileName() + u'|' + QString::number(info.size()) + u'|' +
                 QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\n';
    return stamp;
}

// There is one item per cleaned absolute folder, and the mutex guards both the items and the
// retired list.
struct Cache
{
    std::mutex lock;
    struct Item
    {
        QString stamp;
        std::shared_ptr<const THarbourReference> reference;
        QStringList problems;
    };
    std::map<QString, Item> items;
    // References replaced by a newer read stay alive: callers hold plain references.
    std::vector<std::shared_ptr<const THarbourReference>> retired;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<const THarbourReference> SharedReference(const QString &folderIn, QStringList *problems)
{
    // The path is normalised so that different spellings of one folder share an item. An empty
    // folder maps to the empty key and an empty reference.
    const QString folder = folderIn.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folderIn).absoluteFilePath());
    const QString stamp = folder.isEmpty() ? QString() : folderStamp(folder);
    Cache &c = cache();
    {
        const std::lock_guard guard(c.lock);
        auto it = c.items.find(folder);
        // On a hit, the problems returned are the ones recorded when the folder was read.
        if (it != c.items.end() && it->second.stamp == stamp) {
            if (problems)
                *problems = it->second.problems;
            return it->second.reference;
        }
    }
    // Read outside the lock: a slow disk holds up no other folder's readers.
    QStringList found;
    // Two callers missing at once both read the folder. The later store wins, and the earlier
    // reference moves to the retired list.
    auto reference = std::make_shared<const THarbourReference>(
        folder.isEmpty() ? THarbourReference() : THarbourReference::Read(folder, &found));
    const std::lock_guard guard(c.lock);
    Cache::Item &item = c.items[folder];
    // The replaced reference is kept rather than released, so references handed out by
    // CachedReference stay valid.
    if (item.reference)
        c.retired.push_back(item.reference);
    item = {stamp, reference, found};
    if (problems)
        *problems = found;
    return reference;
}

const THarbourReference &CachedReference(const QString &folder)
{
    // The reference returned stays alive for the program's life, because the cache keeps every
    // reference it has read, current or retired.
    return *SharedReference(folder);
}

} // namespace vorn
