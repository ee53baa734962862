/*
 * Keeps code templates in memory, reads and writes them as line-based library text files, and
 * expands a template's code into text for insertion. Loading merges the shipped and user folders
 * by file name. It parses each file into items, a head and per-item Kept lines, and records per
 * file the text the writer would produce, so saving rewrites only files whose regenerated text
 * differs. Expansion takes three steps. DefaultTemplateValues gives the parameter values,
 * ExpandTemplate substitutes them and the macros in one pass and trims the result, and
 * PrepareInsertion converts line breaks and indentation for the target document while tracking the
 * caret.
 */
#include "templates/templatelibrary.h"

#include "core/datetext.h"
#include "core/language.h"
#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace vorn {

namespace {

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    // Only trailing whitespace is dropped; leading blanks stay.
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QStringList splitLines(const QString &text)
{
    QString t = text;
    // CRLF is folded first so it counts as one break, not two. For example, "a\r\nb\r" splits into
    // "a", "b" and an empty last piece.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

bool startsWithNoCase(const QString &s, const char *prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

// --- parameters --------------------------------------------------------------

TTemplateParameter TTemplateParameter::Parse(const QString &line)
{
    TTemplateParameter p;
    QString text = line;
    text.replace(u'\t', u' ');
    static const QRegularExpression separators(QStringLiteral("[=,]"));
    // Splits on both '=' and ','. For example, "\%x=edittext,Label,,,,,def" gives eight pieces: x,
    // edittext, Label, four empties, and def at index 7.
    const QStringList fields = text.split(separators);
    QString variable = fields.value(0).trimmed();
    // Strips a leading "\%" or a lone backslash from the variable name.
    if (variable.startsWith(QLatin1String("\\%")))
        variable = variable.mid(2);
    else if (variable.startsWith(u'\\'))
        variable = variable.mid(1);
    p.variable = variable.trimmed();
    p.type = fields.value(1).trimmed();
    p.label = fields.value(2).trimmed();
    p.defaultValue = fields.value(7);
    // A line is usable only with at least eight pieces, that is, when the default field is
    // present.
    p.valid = fields.size() >= 8;
    return p;
}

QString TTemplateParameter::ToLine() const
{
    // Writes the layout Parse reads back: name, type, label, four empty fields, then the default.
    return QStringLiteral("\\%") + variable + u'=' + type + u',' + label + QStringLiteral(",,,,,") + defaultValue;
}

QStringList TTemplateParameter::Items() const
{
    QStringList items;
    // List items are the default split on '|', each trimmed; for example, "a | b" gives "a" and
    // "b".
    for (const QString &item : defaultValue.split(u'|'))
        items << item.trimmed();
    return items;
}

QStringList TVornTemplateItem::ParameterLines() const
{
    QStringList lines;
    for (const QString &line : splitLines(Parameters))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

std::vector<TTemplateParameter> TVornTemplateItem::ParameterList() const
{
    std::vector<TTemplateParameter> list;
    for (const QString &line : ParameterLines())
        list.push_back(TTemplateParameter::Parse(line));
    return list;
}

int NextTemplateID()
{
    // A counter shared by the whole process. It starts at 1 and never repeats within a run.
    static std::atomic<int> counter{0};
    return ++counter;
}

// --- library -----------------------------------------------------------------

int TVornTemplateLibray::Add(const TVornTemplateItem &item, bool keepID)
{
    auto copy = std::make_unique<TVornTemplateItem>(item);
    // 0 counts as "no ID". Without keepID every added copy gets a fresh ID, so adding one item
    // twice yields two distinct IDs.
    if (!keepID || copy->UniqueID == 0)
        copy->UniqueID = NextTemplateID();
    const int id = copy->UniqueID;
    m_items.push_back(std::move(copy));
    return id;
}

TVornTemplateItem *TVornTemplateLibray::Item(int index) const
{
    // Returns null for any index outside 0..Count()-1.
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

int TVornTemplateLibray::IndexOfID(int uniqueID) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->UniqueID == uniqueID)
            return i;
    return -1;
}

int TVornTemplateLibray::IndexOfName(const QString &name) const
{
    // The name match ignores case and returns the first hit.
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TVornTemplateLibray::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

std::vector<std::pair<QString, int>> TVornTemplateLibray::Names() const
{
    std::vector<std::pair<QString, int>> names;
    for (const auto &item : m_items)
        names.emplace_back(item->Name, item->UniqueID);
    return names;
}

const TVornTemplateLibray::FileState *TVornTemplateLibray::FindFileState(const QString &fileName) const
{
    const auto at = m_files.find(fileName);
    return at == m_files.end() ? nullptr : &at->second;
}

QStringList TVornTemplateLibray::FileNames(const QString &defaultFile)
{
    QStringList files;
    for (const auto &item : m_items) {
        // Also assigns defaultFile to items that have no file, which is why this member is not
        // const.
        if (item->FileName.isEmpty())
            item->FileName = defaultFile;
        if (!files.contains(item->FileName))
            files << item->FileName;
    }
    return files;
}

QString DuplicateTemplateName(const QString &name, const QStringList &taken)
{
    // Tries numbered copies in order; if "X (cópia 1)" is taken, the result is "X (cópia 2)". The
    // check against taken ignores case.
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = QCoreApplication::translate("TemplateLibrary", "%1 (cópia %2)").arg(name).arg(n);
        if (!taken.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    // Reached only after all 999 numbered names are taken. This unnumbered form is not checked
    // against taken.
    return name + QCoreApplication::translate("TemplateLibrary", " (cópia)");
}

// --- the library file --------------------------------------------------------

std::vector<TVornTemplateItem> ParseTemplateLibrary(const QString &text, const QString &fileName, QString *head)
{
    // Each template starts at a text line and runs to the next line beginning with '!'. Lines
    // outside any template go to the head before the first template, or to the previous template's
    // Kept after it.
    std::vector<TVornTemplateItem> items;
    const QStringList lines = splitLines(text);
    qsizetype i = 0;
    // A file that ends with a line break gives an empty last piece: no line.
    const qsizetype count = !lines.isEmpty() && lines.last().isEmpty() ? lines.size() - 1 : lines.size();
    const QString crlf = QStringLiteral("\r\n");
    // Where a line outside the format goes: the head, or the last template's Kept.
    auto keep = [&](const QString &line) {
        if (trimRight(line) == QLatin1String("!"))
            return; // the separator the writer puts before each template
        if (!items.empty())
            items.back().Kept += line + crlf;
        else if (head)
            *head += line + crlf;
    };
    while (i < count) {
        const QString &line = lines.at(i++);
        QString name;
        // Both prefixes start a template, matched ignoring case. The name begins after the prefix,
        // which is 6 characters for the first and 12 for the second.
        if (startsWithNoCase(line, "!text="))
            name = line.mid(6);
        else if (startsWithNoCase(line, "!indentText="))
            name = line.mid(12);
        else {
            keep(line);
            continue;
        }
        TVornTemplateItem item;
        item.Name = QString(name).replace(u'\t', u' ').trimmed();
        item.FileName = fileName;
        QString code;
        while (i < count) {
            const QString &raw = lines.at(i++);
            const QString body = trimRight(raw);
            // A later comment line replaces an earlier one.
            if (body.startsWith(QLatin1String("!#"))) {
                item.Comment = body.trimmed().mid(2);
            } else if (body.startsWith(QLatin1String("!\\"))) {
                // mid(1) drops only the '!', keeping the backslash that TTemplateParameter::Parse
                // strips.
                item.Parameters += body.mid(1) + QStringLiteral("  \r\n");
            } else if (body.startsWith(u'!')) {
                // Ends the template, and is taken with it; only the bare "!"
                // that the writer puts between templates is no loss.
                if (body != QLatin1String("!"))
                    item.Kept += raw + crlf;
                break;
            } else {
                // Trailing blanks are removed, then two blanks and CRLF are appended; for example,
                // "foo \t" is stored as "foo  \r\n".
                code += body + QStringLiteral("  \r\n");
            }
        }
        item.Code = code;
        items.push_back(item);
    }
    return items;
}

int FirstUnstorableCodeLine(const QString &code)
{
    const QStringList lines = splitLines(code);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(u'!'))
            return int(i) + 1;
    return 0;
}

QString TemplateLibraryText(const std::vector<const TVornTemplateItem *> &items, const QString &head)
{
    QString out = head;
    const QString crlf = QStringLiteral("\r\n");
    auto withoutFinalBreak = [](QString s) {
        if (s.endsWith(QLatin1String("\r\n")))
            s.chop(2);
        else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
            s.chop(1);
        return s;
    };
    for (const TVornTemplateItem *item : items) {
        out += u'!' + crlf;
        // Breaks inside the name or comment become spaces, so each stays on its one line.
        out += QStringLiteral("!text=") + QString(item->Name).replace(u'\n', u' ').replace(u'\r', u' ') + crlf;
        if (!item->Comment.trimmed().isEmpty())
            out += QStringLiteral("!#") + QString(item->Comment).replace(u'\n', u' ').replace(u'\r', u' ') + crlf;
        // Stored parameter lines begin with a backslash, so prefixing '!' gives the "!\" form the
        // reader takes as a parameter.
        for (const QString &line : item->ParameterLines())
            out += u'!' + line + crlf;
        // Stored code ends with a break. Dropping that break avoids writing an extra empty line
        // before the next template.
        const QString code = withoutFinalBreak(item->Code);
        // A Code of just "\r\n" leaves code empty but still writes one empty line, so the template
        // reads back with that empty line.
        if (!code.isEmpty() || !item->Code.isEmpty())
            for (const QString &line : splitLines(code))
                out += (line.startsWith(u'!') ? u' ' + line : line) + crlf;
        // What the template kept is read back as kept only after a line
        // that ends the template.
        const bool endsTemplate = item->Kept.startsWith(u'!') && !item->Kept.startsWith(QLatin1String("!#")) &&
                                  !item->Kept.startsWith(QLatin1String("!\\"));
        // When Kept does not begin with a line that ends the template, a bare "!" is written
        // first. For example, with Kept "; note", the "!" ends the template and "; note" is then
        // kept again.
        if (!item->Kept.isEmpty() && !endsTemplate)
            out += u'!' + crlf;
        out += item->Kept;
    }
    return out;
}

// --- folders -----------------------------------------------------------------

TTemplateFolders TTemplateFolders::Default(const TProgramFolders &folders)
{
    // The shipped library in the interface's language (Templates/en when
    // the program speaks English); the user's own stays theirs.
    QString shipped = DataFolder() + QStringLiteral("/Templates");
    // The English subfolder is used only when the program runs in English and that folder exists.
    if (InstalledLanguage() == ProgramLanguage::English && QFileInfo(shipped + QStringLiteral("/en")).isDir())
        shipped += QStringLiteral("/en");
    return {shipped, folders.ConfigFile(QStringLiteral("Templates"))};
}

void LoadTemplateLibraries(TVornTemplateLibray &library, const TTemplateFolders &folders, QStringList *errors)
{
    // Name → path; the user's file replaces the shipped one of that name.
    std::map<QString, QString> files;
    // Shipped files are listed first and user files second, so in the map a user file replaces a
    // shipped one of the same name. The map also loads files in name order.
    for (const QString &folder : {folders.shipped, folders.user}) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries =
            QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries)
            files[entry.fileName()] = entry.absoluteFilePath();
        // Files that cannot be read are said by name.
        for (const QFileInfo &entry : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden))
            if (!entry.isReadable() && errors)
                *errors << QCoreApplication::translate("TemplateLibrary", "Não foi possível ler a biblioteca de templates %1").arg(entry.absoluteFilePath());
    }
    for (const auto &[name, path] : files) {
        DecodedText text;
        QString error;
        if (!ReadTextFile(path, text, &error)) {
            if (errors)
                *errors << QCoreApplication::translate("TemplateLibrary", "Não foi possível ler a biblioteca de templates %1: %2").arg(path, error);
            continue;
        }
        // A file containing a NUL is skipped, and no state is recorded for it.
        if (text.text.contains(QChar(u'\0'))) {
            if (errors)
                *errors << QCoreApplication::translate("TemplateLibrary", "A biblioteca de templates %1 não é um arquivo de texto: não foi lida e não "
                                          "será gravada")
                               .arg(path);
            continue;
        }
        TVornTemplateLibray::FileState state;
        state.encoding = text.encoding;
        // Items are keyed by the bare file name, which saving later joins to the user folder.
        const std::vector<TVornTemplateItem> items = ParseTemplateLibrary(text.text, name, &state.head);
        std::vector<const TVornTemplateItem *> pointers;
        for (const TVornTemplateItem &item : items) {
            library.Add(item);
            // The pointers refer to the local items vector and are used only before it goes away.
            // asRead therefore holds the regenerated text, not the raw file, so a library saved
            // unchanged compares equal.
            pointers.push_back(&item);
        }
        state.asRead = TemplateLibraryText(pointers, state.head);
        library.SetFileState(name, std::move(state));
    }
}

namespace {

bool writeLibraryFile(const QString &fileName, const QString &text, TextEncoding readIn, QString *error)
{
    QString why;
    if (WriteTextFile(fileName, text, EncodingForWriting(text, readIn), &why))
        return true;
    if (error)
        *error = why.contains(fileName) ? why : QStringLiteral("%1: %2").arg(fileName, why);
    return false;
}

} // namespace

bool SaveTemplateLibraries(TVornTemplateLibray &library, const TTemplateFolders &folders, const QStringList &filesBefore,
                           QString *error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folders.user)) {
        if (error)
            *error = QCoreApplication::translate("TemplateLibrary", "Não foi possível criar a pasta %1").arg(folders.user);
        return false;
    }
    const QStringList files = library.FileNames();
    for (const QString &file : files) {
        std::vector<const TVornTemplateItem *> items;
        for (int i = 0; i < library.Count(); ++i)
            if (library.Item(i)->FileName == file)
                items.push_back(library.Item(i));
        const TVornTemplateLibray::FileState *was = library.FindFileState(file);
        // A file with no recorded state gets an empty head and a default encoding.
        TVornTemplateLibray::FileState state = was ? *was : TVornTemplateLibray::FileState{};
        const QString text = TemplateLibraryText(items, state.head);
        // A file whose templates are as they were read stays as it is on disk.
        if (was && text == was->asRead)
            continue;
        // Files are always written into the user folder, even those that came from the shipped
        // folder. On the next load the user copy then replaces the shipped one.
        if (!writeLibraryFile(QDir(folders.user).filePath(file), text, state.encoding, error))
            return false;
        // The new text becomes asRead, so an immediate second save writes nothing.
        state.asRead = text;
        library.SetFileState(file, std::move(state));
    }
    // A file whose templates were all removed must not bring them back.
    for (const QString &file : filesBefore) {
        if (files.contains(file))
            continue;
        const QString user = QDir(folders.user).filePath(file);
        const TVornTemplateLibray::FileState *was = library.FindFileState(file);
        const QString head = was ? was->head : QString();
        const bool shadowsShipped = !folders.shipped.isEmpty() && QFileInfo::exists(QDir(folders.shipped).filePath(file));
        // If a shipped file of that name exists, deleting the user copy would let the shipped
        // templates load again. Writing just the head keeps them hidden, and it also preserves a
        // non-empty head.
        if (shadowsShipped || !head.isEmpty()) {
            if (!writeLibraryFile(user, head, was ? was->encoding : TextEncoding::Utf8, error))
                return false;
        } else if (QFileInfo::exists(user) && !QFile::remove(user)) {
            if (error)
                *error = QCoreApplication::translate("TemplateLibrary", "Não foi possível apagar %1").arg(user);
            return false;
        }
    }
    return true;
}

// --- expansion ---------------------------------------------------------------

QString TTemplateContext::AccountName()
{
    if (const passwd *pw = getpwuid(getuid())) {
        // The name comes from the first comma-separated part of the account's GECOS field, then
        // from the login name, then from the USER variable.
        const QString gecos = QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "").section(u',', 0, 0).trimmed();
        if (!gecos.isEmpty())
            return gecos;
        if (pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

TTemplateContext TTemplateContext::Current()
{
    TTemplateContext c;
    c.userName = AccountName();
    return c;
}

namespace {

QString randomTenCharacters()
{
    // sizeof minus 1 leaves out the terminating NUL, so indices 0..61 cover only the 62 letters
    // and digits.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 10; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return s;
}

QString environmentValue(const TTemplateContext &c, const QString &name)
{
    // A supplied lookup function replaces the process environment entirely.
    if (c.environment)
        return c.environment(name);
    // As written, else upper-cased (names on this system tell the case apart).
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    return qEnvironmentVariable(name.toUpper().toLocal8Bit().constData());
}

// One pass over `text`: parameters (longest name first, any case) and
// macros replaced; what replaces them is never read again. The first caret
// marker's place in the result goes to `caret` (when asked for).
QString replaceAll(const QString &text, std::vector<std::pair<QString, QString>> values, const TTemplateContext &c,
                   int *caret)
{
    // An empty name would match every "\%", so such entries are removed.
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const auto &v) { return v.first.trimmed().isEmpty(); }),
                 values.end());
    // Longest names come first, so "\%NAME2" matches before "\%NAME". stable_sort keeps the given
    // order among names of equal length.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    const QFileInfo file(c.fileName);
    QString out;
    out.reserve(text.size());
    bool environmentStopped = false;
    qsizetype i = 0;
    while (i < text.size()) {
        // A backslash at the very end is copied as it is.
        if (text.at(i) != u'\\' || i + 1 >= text.size()) {
            out += text.at(i++);
            continue;
        }
        const QChar next = text.at(i + 1);
        // "\^" is removed entirely.
        if (next == u'^') {
            i += 2;
            continue;
        }
        // Only the first "\<" is taken, and only when a caret is asked for. Otherwise it falls
        // through, and the backslash and '<' are copied literally.
        if (next == u'<' && caret && *caret < 0) {
            *caret = int(out.size());
            i += 2;
            continue;
        }
        if (next != u'%') {
            out += text.at(i++);
            continue;
        }
        const QStringView rest = QStringView(text).mid(i + 2);
        bool done = false;
        for (const auto &[name, value] : values)
            if (rest.startsWith(name, Qt::CaseInsensitive)) {
                out += value;
                i += 2 + name.size();
                done = true;
                break;
            }
        if (done)
            continue;
        const QChar m = rest.isEmpty() ? QChar() : rest.at(0).toUpper();
        QString value;
        bool macro = true;
        switch (m.unicode()) {
        case 'T': value = c.now.time().toString(QStringLiteral("HH:mm:ss")); break;
        case 'D': value = DateText(c.now.date()); break;
        case 'F': value = file.fileName(); break;
        case 'N': value = file.completeBaseName(); break;
        // The folder is absolute and uses native separators; it is empty when there is no file
        // name.
        case 'L': value = c.fileName.isEmpty() ? QString() : QDir::toNativeSeparators(file.absolutePath()); break;
        case 'J': value = c.projectFile.isEmpty() ? QString() : QFileInfo(c.projectFile).completeBaseName(); break;
        case 'G': value = c.randomName ? c.randomName() : randomTenCharacters(); break;
        case 'W': value = c.userName; break;
        case 'Z': value = c.organization; break;
        case '(': {
            // The closing parenthesis is searched for only within the next 26 characters.
            const qsizetype close = rest.left(26).indexOf(u')');
            if (environmentStopped || close < 0) {
                // After one "\%(" without a nearby ")", every later "\%(" in this pass is copied
                // literally.
                environmentStopped = true; // no ")" near: no further names are read
                macro = false;
                break;
            }
            value = environmentValue(c, rest.mid(1, close - 1).trimmed().toString());
            out += value;
            // For "\%(HOME)", close is 5, the name is "HOME", and i advances by 8, which is
            // exactly the marker's length.
            i += 2 + close + 1;
            continue;
        }
        default: macro = false; break;
        }
        if (!macro) {
            // An unknown letter copies only the backslash; the '%' and what follows it are copied
            // on the next steps.
            out += text.at(i++);
            continue;
        }
        out += value;
        // Skips the three characters of "\%X".
        i += 3;
    }
    return out;
}

} // namespace

QString ExpandTemplateMacros(const QString &text, const TTemplateContext &context)
{
    // With no parameters and no caret, a "\<" stays in the text.
    return replaceAll(text, {}, context, nullptr);
}

std::vector<std::pair<QString, QString>> DefaultTemplateValues(const TVornTemplateItem &item, const TTemplateContext &context)
{
    std::vector<std::pair<QString, QString>> values;
    for (const TTemplateParameter &p : item.ParameterList()) {
        // Unusable parameter lines give no value.
        if (!p.valid)
            continue;
        const QString type = p.type.toLower();
        const QString expanded = ExpandTemplateMacros(p.defaultValue, context);
        if (type == QLatin1String("edittext"))
            values.emplace_back(p.variable, expanded.trimmed());
        else if (type == QLatin1String("listbox") || type == QLatin1String("dropdown"))
            values.emplace_back(p.variable, expanded.split(u'|').value(0).trimmed());
    }
    return values;
}

TExpansion ExpandTemplate(const TVornTemplateItem &item, const std::vector<std::pair<QString, QString>> &values,
                          const TTemplateContext &context)
{
    TExpansion e;
    // An empty template without parameters returns a TExpansion whose ok was never set.
    if (item.Code.isEmpty() && !item.HasParameters())
        return e;
    int caret = -1;
    QString text = replaceAll(item.Code, values, context, &caret);
    // Chopping '\n' and then '\r' removes one final break of either form, CRLF included.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    // Trimmed; the caret keeps its place in what is left.
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    if (caret >= 0)
        caret = int(std::clamp<qsizetype>(caret - start, 0, end - start));
    text = text.mid(start, end - start);
    e.ok = true;
    e.text = text;
    e.caretOffset = caret;
    const int at = caret >= 0 ? caret : int(text.size());
    const QString before = text.left(at);
    // A CRLF is counted once, as the newline count plus the carriage-return count minus the CRLF
    // count.
    e.caretLine = int(before.count(u'\n') + before.count(u'\r') - before.count(QLatin1String("\r\n")));
    const qsizetype lineStart = std::max(before.lastIndexOf(u'\n'), before.lastIndexOf(u'\r')) + 1;
    e.caretColumn = int(at - lineStart) + (e.caretLine == 0 ? 1 : 0);
    return e;
}

TInsertion PrepareInsertion(const TExpansion &expansion, const QString &lineEnd, const QString &indentation)
{
    TInsertion ins;
    // Library lines carry two blanks at their end (the reader lost any the
    // author had): none of them goes into the document.
    QString text;
    int caret = -1;
    {
        const QString &raw = expansion.text;
        const int rawCaret = expansion.caretOffset;
        qsizetype lineStart = 0;
        // Runs to raw.size() inclusive so the last line, which has no break, is handled as well.
        for (qsizetype i = 0; i <= raw.size(); ++i) {
            if (i < raw.size() && raw.at(i) != u'\r' && raw.at(i) != u'\n')
                continue;
            qsizetype end = i;
            // Blanks before the caret stay: the caret goes where the author put it.
            const qsizetype keep = rawCaret >= lineStart && rawCaret <= i ? rawCaret : lineStart;
            while (end > keep && (raw.at(end - 1) == u' ' || raw.at(end - 1) == u'\t'))
                --end;
            if (rawCaret >= lineStart && rawCaret <= i && caret < 0)
                caret = int(text.size() + std::min<qsizetype>(rawCaret, end) - lineStart);
            text += raw.mid(lineStart, end - lineStart);
            if (i < raw.size())
                text += raw.at(i);
            lineStart = i + 1;
        }
    }
    qsizetype i = 0;
    // Each break, with CRLF counted as one, becomes lineEnd followed by the indentation. For
    // example, "a\r\nb" with "\n" and two spaces gives "a\n  b". The caret offset is measured in
    // this converted text.
    while (i <= text.size()) {
        if (caret >= 0 && i == caret)
            ins.caretOffset = int(ins.text.size());
        if (i == text.size())
            break;
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            i += (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ? 2 : 1;
            ins.text += lineEnd + indentation;
            continue;
        }
        ins.text += c;
        ++i;
    }
    return ins;
}

} // namespace vorn
