/*
 * Imports the file lists of other build tools' projects into a TProject and, for hbmk2, its
 * folders, output, libraries and Harbour options as well. ImportForeignProject reads the foreign
 * file under a size cap. It takes the names either from a per-format reader built on
 * SplitForeignLines or from ReadHbmk2Project, and addNames sorts them into added, missing and
 * skipped. For hbmk2, applyHbmk2Settings then writes project values and the definition's parameter
 * set, and the project is saved. A read failure returns before the project is touched.
 * CreateImportProjectFile makes the new, empty project such imports go into.
 */
#include "project/foreignimport.h"

#include "core/messagesink.h"
#include "core/paths.h"
#include "core/text.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

namespace {

// Foreign project files are small; anything larger is no project file.
constexpr qint64 kMaxForeignFileSize = 16 * 1024 * 1024;

// The checks run in order and the first failure wins: the file is missing, is not a regular file,
// or is over 16 MiB. Decoding is tried only when all of these passed. `error` may be null, and
// `text` is left untouched on failure.
bool readForeignFile(const QString &fileName, QString &text, QString *error)
{
    const QFileInfo info(fileName);
    QString why;
    if (!info.exists())
        why = QCoreApplication::translate("ForeignImport", "Arquivo não encontrado: %1").arg(fileName);
    else if (!info.isFile())
        why = QCoreApplication::translate("ForeignImport", "\"%1\" não é um arquivo").arg(fileName);
    else if (info.size() > kMaxForeignFileSize)
        why = QCoreApplication::translate("ForeignImport", "O arquivo \"%1\" é grande demais para ser um projeto").arg(fileName);
    DecodedText decoded;
    QString readError;
    if (why.isEmpty() && !ReadTextFile(fileName, decoded, &readError))
        why = QCoreApplication::translate("ForeignImport", "Não foi possível ler o arquivo \"%1\": %2").arg(fileName, readError);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    text = decoded.text;
    return true;
}

// The part of `line` after `head` characters and before the last `tail`;
// empty when the line is too short to have any.
QString between(const QString &line, qsizetype head, qsizetype tail)
{
    // Example: "#[main.prg]]" (12 characters) with head 2 and tail 2 gives size 8 and "main.prg";
    // "#[" alone gives size -2, hence empty.
    const qsizetype size = line.size() - head - tail;
    return size > 0 ? line.mid(head, size) : QString();
}

// Digits only, with at least one that is not zero: "007" passes; "000", "1a" and "" fail, the last
// because the loop never sets nonZero.
bool isNonZeroWholeNumber(QStringView text)
{
    bool nonZero = false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

// hbmk2 yields no names here; its sources come from ReadHbmk2Project in ImportForeignProject.
QStringList namesOf(ForeignFormat format, const QString &text)
{
    switch (format) {
    case ForeignFormat::Med:
        return ReadMedNames(text);
    case ForeignFormat::MyMake:
        return ReadMyMakeNames(text);
    case ForeignFormat::XBuild:
        return ReadXBuildNames(text);
    case ForeignFormat::XMate:
        return ReadXMateNames(text);
    case ForeignFormat::Hbmk2:
        break;
    }
    return {};
}

// Adds every name not in the project yet, in order, with the standard
// properties; a file that does not exist is added and reported.
void addNames(TProject &project, const QStringList &names, const QString &folder, ForeignImportResult &result)
{
    for (const QString &name : names) {
        if (name.trimmed().isEmpty())
            continue;
        const QString full = ResolveForeignName(name, folder);
        // A name the project already has is reported under the name the project stores, not as
        // written in the foreign file.
        if (const int known = project.IndexOfFile(full); known >= 0) {
            result.skipped << project.UnitAt(known)->Filename();
            continue;
        }
        // A drive's path names no file here; nothing relative is tried
        // against the current folder.
        const bool exists = !HasDriveLetter(full) && IsAbsoluteName(full) && QFileInfo(full).isFile();
        const int index = project.AddFile(full);
        // When AddFile refuses the name, it appears in none of the result's lists.
        if (index < 0)
            continue;
        // The lists hold the name as the project stores it after AddFile, which may differ from
        // `full`.
        const QString stored = project.UnitAt(index)->Filename();
        if (exists) {
            result.added << stored;
        } else {
            result.missing << stored;
            // The sink is optional; without one the file is still listed in result.missing.
            if (IMessageSink *sink = project.Context().sink)
                sink->AddErrorText(QCoreApplication::translate("ForeignImport", "Arquivo não encontrado ") + name);
        }
    }
}

// A folder as the project keeps it in a list: relative to the root when
// below it.
QString storedFolder(const QString &folder, const QString &root)
{
    return ToStoredName(IsBelowFolder(folder, root) ? RelativeToRoot(folder, root) : folder);
}

// The ";" list with the folders it lacks appended.
QString withFolders(QString list, const QStringList &folders, const QString &root)
{
    // Each folder is compared with every list item resolved against the root, so a relative item
    // and an absolute hbmk2 folder can match. A ";" is put in only when the list already holds
    // text, so an empty list gets no leading separator.
    for (const QString &folder : folders) {
        bool present = false;
        for (const QString &item : list.split(u';'))
            present = present || (!item.trimmed().isEmpty() && SamePath(ResolveAgainstRoot(item.trimmed(), root), folder));
        if (!present)
            list += (list.trimmed().isEmpty() ? QString() : QStringLiteral(";")) + storedFolder(folder, root);
    }
    return list;
}

// The options with the ones it lacks appended, blank-separated.
QString withWords(QString text, const QStringList &words)
{
    // Presence is tested by whole words. With text "-O2 -g", the padded text " -O2 -g " holds " -g
    // " but not " -O ", so "-O" is appended and "-g" is not. The padded text is rebuilt each turn,
    // so words appended earlier count.
    for (const QString &word : words) {
        const QString w = word.trimmed();
        const QString padded = u' ' + text.simplified() + u' ';
        if (w.isEmpty() || padded.contains(QString(u' ' + w.simplified() + u' ')))
            continue;
        text += (text.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    return text;
}

// The definition's choice whose value is `value` ("-w3" gives "Todos");
// empty when the definition has none.
QString choiceFor(const ImportDefinition &definition, const QString &parameter, const QString &value)
{
    if (!definition.key)
        return QString();
    const QStringList values = definition.key(u'.' + parameter + QStringLiteral(".values")).split(u',');
    const QStringList choices = definition.key(u'.' + parameter + QStringLiteral(".select")).split(u',');
    for (qsizetype i = 0; i < values.size() && i < choices.size(); ++i)
        if (values.at(i).trimmed().compare(value, Qt::CaseInsensitive) == 0)
            return choices.at(i).trimmed();
    return QString();
}

// Keeps references to the project and the definition, so it must not outlive either; each Get
// looks the set up anew by the definition's file name.
class ParameterSet
{
public:
    ParameterSet(TProject &project, const ImportDefinition &definition) : m_project(project), m_definition(definition) {}

    // The set of the definition (Harbour + GCC, or the Windows one), made
    // on first use.
    TCompilerParam &Get()
    {
        TCompilerParamsList &params = m_project.CompilerParamsList();
        int index = params.IndexOfName(m_definition.fileName);
        // A set is created, with name and preset, only when none has the definition's file name;
        // an existing set keeps its values.
        if (index < 0) {
            index = params.Add();
            params.Items(index)->SetName(m_definition.fileName);
            params.Items(index)->SetPresetsName(m_definition.presetId);
        }
        return *params.Items(index);
    }
    void AddWords(const QString &parameter, const QStringList &words)
    {
        // An empty list creates no set, so a parameter with nothing to add never makes one.
        if (words.isEmpty())
            return;
        TCompilerParam &set = Get();
        set.SetValue(parameter, withWords(set.GetValue(parameter), words));
    }

private:
    TProject &m_project;
    const ImportDefinition &m_definition;
};

// One word of a command line: quoted when it holds blanks (a literal quote
// tripled, as the command line's splitting reads it).
QString commandWord(const QString &word)
{
    // A word without blank, tab or quote is returned unchanged. With a blank, `-DNAME="a b"`
    // becomes `"-DNAME="""a b""""`.
    if (!word.contains(u' ') && !word.contains(u'\t') && !word.contains(u'"'))
        return word;
    return u'"' + QString(word).replace(QStringLiteral("\""), QStringLiteral("\"\"\"")) + u'"';
}

bool hasParameter(const ImportDefinition &definition, const QString &parameter)
{
    return definition.key && !definition.key(u'.' + parameter).isEmpty();
}

void applyHbmk2Settings(TProject &project, const Hbmk2Project &hbmk, const ImportDefinition &definition,
                        ForeignImportResult &result)
{
    const QString root = project.Root();
    // Folders and output change only when hbmk2 gave them; otherwise the project's values stay.
    if (!hbmk.includePaths.isEmpty())
        project.SetValue(QStringLiteral("PathCH"), withFolders(project.PathCH(), hbmk.includePaths, root));
    if (!hbmk.libraryPaths.isEmpty())
        project.SetValue(QStringLiteral("PathLib"), withFolders(project.PathLib(), hbmk.libraryPaths, root));
    if (!hbmk.outputName.isEmpty())
        project.SetOutPutName(hbmk.outputName);
    if (!hbmk.outputFolder.isEmpty())
        project.SetOutPutPath(storedFolder(hbmk.outputFolder, root));
    // The output's extension on this platform: none for a program.
    if (hbmk.targetType == QLatin1String("hbexe"))
        project.SetTargetType(QString());
    else if (hbmk.targetType == QLatin1String("hblib"))
        project.SetTargetType(QStringLiteral("a"));
    else if (hbmk.targetType == QLatin1String("hbdyn"))
        project.SetTargetType(QStringLiteral("so"));

    ParameterSet set(project, definition);
    // A choice of the definition: the option as hbmk2 has it when there is none.
    const auto choose = [&](const QString &parameter, const QString &value, const QString &option) {
        const QString choice = choiceFor(definition, parameter, value);
        if (choice.isEmpty())
            result.ignored << option;
        else
            set.Get().SetValue(parameter, choice);
    };
    static const std::pair<const char *, const char *> levels[] = {
        {"-w", "hbwarnings"}, {"-es", "hbexit"}, {"-gc", "hbcode"}};
    for (const QString &level : hbmk.harbourLevels) {
        QString parameter;
        for (const auto &[prefix, name] : levels)
            if (level.startsWith(QLatin1String(prefix)))
                parameter = QString::fromLatin1(name);
        // A level matching none of the prefixes leaves `parameter` empty and is looked up under
        // that empty name.
        choose(parameter, level, level);
    }
    if (!hbmk.virtualMachine.isEmpty())
        choose(QStringLiteral("hbvm"), hbmk.virtualMachine,
               hbmk.virtualMachine == QLatin1String("hbvmmt") ? QStringLiteral("-mt") : QStringLiteral("-st"));
    // Unset means neither -nulrdd nor -nulrdd- was given, so nothing is chosen; true looks up
    // "nulrdd" and false looks up "rdd".
    if (hbmk.nulRdd)
        choose(QStringLiteral("hbrdd"), *hbmk.nulRdd ? QStringLiteral("nulrdd") : QStringLiteral("rdd"),
               *hbmk.nulRdd ? QStringLiteral("-nulrdd") : QStringLiteral("-nulrdd-"));
    if (!hbmk.mainFunction.isEmpty()) {
        if (hasParameter(definition, QStringLiteral("hbmain")))
            set.Get().SetValue(QStringLiteral("hbmain"), hbmk.mainFunction);
        else
            result.ignored << QStringLiteral("-main=") + hbmk.mainFunction;
    }

    // hbmk2 gives the defines to the Harbour compiler only.
    QStringList harbourWords = hbmk.prgFlags + hbmk.harbourFlags;
    // Example: define "NAME=value" becomes "-DNAME=value", which commandWord quotes only if it
    // holds a blank, tab or quote.
    for (const QString &define : hbmk.defines)
        harbourWords << QStringLiteral("-D") + define;
    // Only the Harbour words are quoted; cFlags and ldFlags go in as written.
    for (QString &word : harbourWords)
        word = commandWord(word);
    set.AddWords(QStringLiteral("hbflags"), harbourWords);
    set.AddWords(QStringLiteral("cflags"), hbmk.cFlags);
    QStringList linkWords = hbmk.ldFlags;
    QStringList libraries;
    // A library named with -l- is dropped when its trimmed name matches exactly, case included.
    for (const QString &library : hbmk.libraries)
        if (!library.trimmed().isEmpty() && !hbmk.excludedLibraries.contains(library.trimmed()))
            libraries << library.trimmed();
    // A Windows program: its terminal drivers (gtwvg needs hbwin) and
    // libraries go before Harbour's core ones; -gui makes it one of windows.
    if (hasParameter(definition, QStringLiteral("hbextralibs"))) {
        // Terminals come first, then the libraries not already present, ignoring case. Terminals
        // gtwvg with libraries hbwin and mylib give "gtwvg hbwin mylib".
        QStringList extra;
        for (const QString &terminal : hbmk.terminals) {
            extra << terminal;
            if (terminal == QLatin1String("gtwvg") || terminal == QLatin1String("gtwvw"))
                extra << QStringLiteral("hbwin");
        }
        for (const QString &library : libraries)
            if (!extra.contains(library, Qt::CaseInsensitive))
                extra << library;
        // Clearing keeps these libraries out of "ldflags", where they would otherwise be linked a
        // second time as -l words.
        libraries.clear();
        set.AddWords(QStringLiteral("hbextralibs"), extra);
    } else {
        // Terminal names such as "gtwvt" are reported as "-gtwvt"; the libraries then stay for
        // "ldflags".
        for (const QString &terminal : hbmk.terminals)
            result.ignored << u'-' + terminal;
    }
    if (hbmk.gui) {
        if (hasParameter(definition, QStringLiteral("wingui")))
            set.Get().SetValue(QStringLiteral("wingui"), *hbmk.gui ? QStringLiteral("gui") : QStringLiteral("console"));
        else
            result.ignored << (*hbmk.gui ? QStringLiteral("-gui") : QStringLiteral("-std"));
    }
    // The remaining libraries follow the ldflag words, each as "-l<name>".
    for (const QString &library : libraries)
        linkWords << QStringLiteral("-l") + library;
    set.AddWords(QStringLiteral("ldflags"), linkWords);
    if (!hbmk.excludedLibraries.isEmpty()) {
        if (hasParameter(definition, QStringLiteral("hbnolibs")))
            set.AddWords(QStringLiteral("hbnolibs"), hbmk.excludedLibraries);
        else
            for (const QString &library : hbmk.excludedLibraries)
                result.ignored << QStringLiteral("-l-") + library;
    }
}

} // namespace

std::optional<ForeignFormat> ForeignFormatFromName(const QString &name)
{
    // Matching ignores case, so "HBMK2" gives Hbmk2; any other name gives nullopt.
    static const std::pair<const char *, ForeignFormat> formats[] = {
        {"med", ForeignFormat::Med},     {"mymake", ForeignFormat::MyMake}, {"xbuild", ForeignFormat::XBuild},
        {"xmate", ForeignFormat::XMate}, {"hbmk2", ForeignFormat::Hbmk2}};
    for (const auto &[text, format] : formats)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

QStringList SplitForeignLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // "a\r\nb\rc\n" gives "a", "b", "c", with no trailing empty line because start then equals
    // size. "a\n\n" gives "a" and "", and empty text gives an empty list.
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR followed by LF is one break: the LF is skipped so it does not make an empty line.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

QString ResolveForeignName(const QString &name, const QString &folder)
{
    if (HasDriveLetter(name))
        return name;
    return ResolveAgainstRoot(name, folder);
}

// MED: "files<n>=<name>" with n a whole number other than 0.
QStringList ReadMedNames(const QString &text)
{
    QStringList names;
    const QLatin1String key("files");
    for (const QString &line : SplitForeignLines(text)) {
        // "files" must start the line, case included, and only digits may lie between it and the
        // first "=": "files12=a.prg" gives "a.prg", while "files0=x" and "files=x" are skipped.
        // The name is taken untrimmed.
        if (!line.startsWith(key))
            continue;
        const qsizetype eq = line.indexOf(u'=', key.size());
        if (eq >= 0 && isNonZeroWholeNumber(QStringView(line).mid(key.size(), eq - key.size())))
            names << line.mid(eq + 1);
    }
    return names;
}

// MyMake: "#[<name>" and two closing characters.
QStringList ReadMyMakeNames(const QString &text)
{
    QStringList names;
    for (const QString &line : SplitForeignLines(text))
        if (line.startsWith(QLatin1String("#[")))
            names << between(line, 2, 2);
    return names;
}

// xBuild: "[<name>]".
QStringList ReadXBuildNames(const QString &text)
{
    QStringList names;
    for (const QString &line : SplitForeignLines(text))
        if (line.startsWith(u'['))
            names << between(line, 1, 1);
    return names;
}

// xMate: the lines of the [Files] section, "<path>=<anything>", of whose
// path the part after its first backslash is the name.
QStringList ReadXMateNames(const QString &text)
{
    QStringList names;
    bool inFiles = false;
    for (const QString &line : SplitForeignLines(text)) {
        // Only the whole line "[Files]", in any case, opens the section, and any other "[" line
        // closes it. "src\main.prg=1" gives "main.prg", "a\b\c.prg" gives "b\c.prg", and a line
        // without "=" uses the whole line.
        if (line.compare(QLatin1String("[Files]"), Qt::CaseInsensitive) == 0) {
            inFiles = true;
        } else if (line.startsWith(u'[')) {
            inFiles = false;
        } else if (inFiles && !line.isEmpty()) {
            const qsizetype eq = line.indexOf(u'=');
            const QString path = eq < 0 ? line : line.left(eq);
            const qsizetype slash = path.indexOf(u'\\');
            names << (slash < 0 ? path : path.mid(slash + 1));
        }
    }
    return names;
}

Hbmk2Access Hbmk2DiskAccess()
{
    Hbmk2Access access;
    // A relative name (a drive's path on this system) would be read in the
    // current folder: it names no file here.
    access.readFile = [](const QString &path) -> std::optional<QString> {
        QString text;
        // Read errors are dropped because no error pointer is passed; the reader sees only "none".
        if (QDir::isRelativePath(path) || !readForeignFile(path, text, nullptr))
            return std::nullopt;
        return text;
    };
    access.listFolder = [](const QString &folder) {
        // Only regular files are listed, by name in name order.
        return QDir::isRelativePath(folder) ? QStringList() : QDir(folder).entryList(QDir::Files, QDir::Name);
    };
    // The name is converted to the local 8-bit encoding before the lookup.
    access.environment = [](const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); };
    return access;
}

ForeignImportResult ImportForeignProject(TProject &project, ForeignFormat format, const QString &foreignFile,
                                         const ImportDefinition &definition)
{
    ForeignImportResult result;
    // An absolute path makes the folder that names are resolved against independent of the current
    // folder.
    const QString file = QFileInfo(foreignFile).absoluteFilePath();
    QString text;
    if (!readForeignFile(file, text, &result.error))
        return result;
    if (format == ForeignFormat::Hbmk2) {
        Hbmk2Access access = Hbmk2DiskAccess();
        access.platform = definition.platform;
        // The text read above serves only to check the file here; ReadHbmk2Project reads it again
        // through `access`, which carries the definition's platform.
        const Hbmk2Project hbmk = ReadHbmk2Project(file, access);
        if (!hbmk.error.isEmpty()) {
            result.error = hbmk.error;
            return result;
        }
        // hbmk2's sources are already absolute, so no folder is given to resolve them against.
        addNames(project, hbmk.sources, QString(), result);
        result.ignored << hbmk.ignored;
        applyHbmk2Settings(project, hbmk, definition, result);
    } else {
        addNames(project, namesOf(format, text), QFileInfo(file).absolutePath(), result);
    }
    // A save failure lands in result.error, so Succeeded() is false even though files were added.
    project.Save(&result.error);
    return result;
}

QString HarbourGccDefinitionFile() { return QStringLiteral("Harbour.xCompiler"); }

QString WindowsDefinitionFile() { return QStringLiteral("HarbourMinGW.xCompiler"); }

bool CreateImportProjectFile(const QString &fileName, const QString &presetId, QString *error, const QString &definitionFile)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    // An existing file is refused before anything is written.
    if (QFileInfo::exists(absolute)) {
        if (error)
            *error = QCoreApplication::translate("ForeignImport", "O projeto \"%1\" já existe").arg(absolute);
        return false;
    }
    TProject project;
    project.SetOutPutName(FileNameWithoutExt(absolute));
    project.SetRoot(QFileInfo(absolute).absolutePath());
    project.SetCompiler(presetId);
    // What the build makes on the way stays apart from the sources (a
    // Harbour source's C file would otherwise lie beside a C source of the
    // same name).
    project.SetValue(QStringLiteral("PathToOutput"), QStringLiteral("obj"));
    // With an empty preset no parameter set is made; a later hbmk2 import makes one on first use.
    if (!presetId.isEmpty()) {
        TCompilerParamsList &params = project.CompilerParamsList();
        TCompilerParam &set = *params.Items(params.Add());
        set.SetName(definitionFile.isEmpty() ? HarbourGccDefinitionFile() : definitionFile);
        set.SetPresetsName(presetId);
    }
    return project.SaveAs(absolute, error);
}

} // namespace vorn
