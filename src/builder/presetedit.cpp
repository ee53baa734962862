/*
 * Helpers for editing one compiler preset. DetectPreset finds the compiler and the first known
 * linker along SET PATH. It joins their versions with that of a GUI library, which
 * GuiLibraryVersion reads from fivewin.ch, guilib.ch or MiniGUI's h_error.prg in the SET INCLUDE
 * folders. AddToolchainSubfolders fills the folder fields from the compiler's location, and
 * UniquePresetName turns a detected version into a free name. CheckPreset reads the detection's
 * version text to judge whether the compiler was found. All folder lists are ";"-separated.
 */
#include "builder/presetedit.h"

#include "builder/compilerdefinition.h"
#include "builder/compilerlist.h"
#include "builder/versiondetect.h"
#include "core/paths.h"
#include "core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

namespace {

// The entry `name` of `folder` of the given kind: the exact name first, else
// one that differs only in case (the headers of Windows libraries are often
// written in any case). Empty when none.
QString findEntry(const QString &folder, const QString &name, QDir::Filters kind)
{
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    // The exact name counts only for the requested kind: a file of that name does not answer a
    // search for a folder.
    if (kind == QDir::Files ? exact.isFile() : exact.isDir())
        return exact.filePath();
    // Hidden and system entries are listed too; when several names differ only in case, the first
    // in listing order wins.
    for (const QString &entry : dir.entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

QString readText(const QString &file)
{
    DecodedText text;
    // An empty name, which is what findEntry gives when nothing is found, or an unreadable file
    // yields empty text, so the readers after it find nothing.
    return !file.isEmpty() && ReadTextFile(file, text) ? text.text : QString();
}

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// The ";"-separated items of a field, blank ones left out.
QStringList fieldItems(const QString &field)
{
    QStringList items;
    for (const QString &item : field.split(u';'))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

QString cleanFolder(const QString &folder) { return QDir::cleanPath(FromStoredName(folder)); }

void appendFolder(QString &field, const QString &folder)
{
    const QString clean = cleanFolder(folder);
    // Folders are compared in their cleaned form under kPathCase, so "C:/a/../b" and "C:/b" count
    // as the same and the second is not appended.
    for (const QString &item : field.split(u';'))
        if (!item.trimmed().isEmpty() && cleanFolder(item.trimmed()).compare(clean, kPathCase) == 0)
            return;
    // On an empty field this leaves a leading ";", which AddToolchainSubfolders strips afterwards.
    field += u';' + QDir::toNativeSeparators(clean);
}

// A text such as "(Arquivos de versão não encontrados)": what the version
// reading says when it found none.
bool isStatusText(const QString &text) { return text.trimmed().startsWith(u'('); }

// A C compiler used as the definition's compiler: it tells its own version.
bool isCCompiler(const QString &file)
{
    // The extension is stripped and the case lowered, so "GCC.EXE" and "x86_64-w64-mingw32-gcc"
    // both count.
    const QString name = FileNameWithoutExt(file).toLower();
    return name == QLatin1String("gcc") || name == QLatin1String("cc") || name == QLatin1String("clang") ||
           name == QLatin1String("tcc") || name.endsWith(QLatin1String("-gcc")) || name.startsWith(QLatin1String("gcc-"));
}

} // namespace

QString MiniGuiVersion(const QString &errorSourceText)
{
    // Line ends are normalized to LF so that one split serves CRLF sources as well.
    const QStringList lines = NormalizeLineEnds(errorSourceText, LineEnd::Lf).split(u'\n');
    // The pattern as written in the source, blanks included: the version
    // starts that many characters into the line.
    for (const QString &pattern : {QStringLiteral("Return(\"HarbourMiniGUI"), QStringLiteral("Return('Harbour MiniGUI")}) {
        const QString compact = withoutBlanks(pattern);
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            // The match ignores blanks, so a line written as Return ( "HarbourMiniGUI ... matches
            // the first pattern as well.
            if (!withoutBlanks(line).startsWith(compact, Qt::CaseInsensitive))
                continue;
            // The cut counts the pattern's own characters in the trimmed line, and the first word
            // after the cut is then skipped.
            const QString rest = line.mid(pattern.size()).trimmed();
            qsizetype blank = 0;
            while (blank < rest.size() && !rest.at(blank).isSpace())
                ++blank;
            // A matching line with nothing after that word ends the search with an empty text; no
            // later line is tried.
            if (blank >= rest.size())
                return QString();
            QString version = rest.mid(blank + 1);
            // Worked through: "Extended Edition 21.03 (Update 3)" becomes "Ext Edition 21.03
            // Update 3()", and the cut at the first "(" then keeps "Ext Edition 21.03 Update 3".
            // Without "Extended", everything from the first "(" is dropped.
            if (version.contains(QLatin1String("Extended"))) {
                version.replace(QLatin1String("Extended "), QLatin1String("Ext "));
                version.remove(u'(');
                version.replace(u')', QLatin1String("()"));
            }
            version = version.trimmed();
            const qsizetype paren = version.indexOf(u'(');
            if (paren >= 0)
                version.truncate(paren);
            version = version.trimmed();
            return version.isEmpty() ? QString() : QStringLiteral("MiniGUI ") + version;
        }
    }
    return QString();
}

QString GuiLibraryVersion(const QString &includeFolders)
{
    // Folders are tried in order and, within each, fivewin.ch, then guilib.ch, then minigui.ch;
    // the first non-empty text ends the search.
    for (const QString &folder : fieldItems(includeFolders)) {
        const QString fiveWin = HeaderDefine(readText(findEntry(folder, QStringLiteral("fivewin.ch"), QDir::Files)),
                                             QStringLiteral("FWVERSION"))
                                    .replace(QLatin1String("FWHX"), QLatin1String("FW"));
        if (!fiveWin.isEmpty())
            return fiveWin;
        const QString hwGui = HeaderDefine(readText(findEntry(folder, QStringLiteral("guilib.ch"), QDir::Files)),
                                           QStringLiteral("HWG_VERSION"));
        if (!hwGui.isEmpty())
            return QStringLiteral("HwGui ") + hwGui;
        // MiniGUI keeps its version in the error module's source, in
        // Source/ beside the folder of its headers.
        if (!findEntry(folder, QStringLiteral("minigui.ch"), QDir::Files).isEmpty()) {
            // The parent of the cleaned absolute folder: for "C:/minigui/include" it is
            // "C:/minigui", where Source is looked up in any case.
            const QString parent = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).absolutePath();
            const QString source = findEntry(parent, QStringLiteral("Source"), QDir::Dirs);
            if (!source.isEmpty()) {
                const QString miniGui = MiniGuiVersion(readText(findEntry(source, QStringLiteral("h_error.prg"), QDir::Files)));
                if (!miniGui.isEmpty())
                    return miniGui;
            }
        }
    }
    return QString();
}

PresetDetection DetectPreset(const TCompiler &definition, const PresetFields &fields)
{
    PresetDetection result;
    const QString compilerKey = definition.GetKey(QStringLiteral("compiler")).trimmed();
    // With no compiler key the result stays empty and needed is false, and CheckPreset then skips
    // its compiler check.
    result.needed = !compilerKey.isEmpty();
    if (!result.needed)
        return result;
    // An empty SET PATH is the system's PATH, as the build reads it: the
    // shipped presets of the system's toolchains leave it empty.
    result.compiler = FindOnPath(compilerKey, fields.path);
    if (result.compiler.isEmpty())
        return result;
    // The linkers are tried in this order, and only the first found on SET PATH is kept.
    for (const char *linker : {"blinker.exe", "RTLINKST.COM", "cpp32.exe", "gcc.exe"}) {
        result.linker = FindOnPath(QString::fromLatin1(linker), fields.path);
        if (!result.linker.isEmpty())
            break;
    }

    QStringList parts;
    // A C compiler is asked for its version as a linker would be; any other compiler is read as
    // Harbour.
    const QString own = isCCompiler(result.compiler) ? LinkerVersion(result.compiler) : HarbourVersion(result.compiler);
    if (!own.trimmed().isEmpty() && !isStatusText(own))
        parts << own.trimmed();
    // A linker that is the same file as the compiler, such as gcc for both, is not named twice.
    if (!result.linker.isEmpty() && !SamePath(result.linker, result.compiler)) {
        const QString linker = LinkerVersion(result.linker);
        if (!linker.isEmpty())
            parts << linker;
    }
    const QString gui = GuiLibraryVersion(fields.include);
    if (!gui.isEmpty())
        parts << gui;
    result.version = parts.join(QLatin1String(" & "));
    // The compiler is there even when no version could be read: its file
    // name then stands for the version, so that the preset has a name (a
    // status such as "(arquivo não encontrado!)" would read as "not found").
    if (result.version.isEmpty())
        result.version = ExtractFileName(result.compiler);
    return result;
}

QString CompilerNotFoundMessage(const QString &compiler)
{
    return QCoreApplication::translate("PresetEdit", "O aplicativo necessário \"%1\" não foi encontrado nas pastas informadas na configuração de "
                          "SET PATH. É necessário especificar uma pasta válida para prosseguir.")
        .arg(compiler);
}

void AddToolchainSubfolders(const QString &compilerFile, PresetFields &fields)
{
    if (compilerFile.trimmed().isEmpty())
        return;
    const QString folder = QFileInfo(compilerFile).absolutePath();
    // For "C:/hb/bin/harbour.exe" the bases are "C:/hb/bin" and "C:/hb", so C:/hb/include and
    // C:/hb/lib are taken in when they exist.
    for (const QString &base : {folder, QFileInfo(folder).absolutePath()}) {
        const struct
        {
            const char *sub;
            QString *field;
        } wanted[] = {{"include", &fields.include}, {"lib", &fields.lib}, {"lib/psdk", &fields.lib}, {"obj", &fields.obj}};
        for (const auto &w : wanted) {
            const QString sub = base + u'/' + QLatin1String(w.sub);
            if (QFileInfo(sub).isDir())
                appendFolder(*w.field, sub);
        }
    }
    // Splitting and joining again drops empty items, such as the leading ";" appendFolder leaves
    // on a field that was empty.
    for (QString *field : {&fields.include, &fields.lib, &fields.obj})
        *field = fieldItems(*field).join(u';');
}

QString UniquePresetName(const QString &base, const QStringList &taken)
{
    const QString name = base.trimmed();
    // A text starting with "(" is a detection status, not a version, so it gives no name.
    if (name.isEmpty() || name.startsWith(u'('))
        return QString();
    auto isTaken = [&](const QString &candidate) {
        for (const QString &t : taken)
            if (t.trimmed().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Ends: at most every taken name is passed once.
    QString candidate = name;
    // With taken holding "gcc" and "GCC(1)", the base "GCC" becomes "GCC(2)", because comparisons
    // ignore case and blanks around the names.
    for (qsizetype n = 1; isTaken(candidate); ++n)
        candidate = name + QStringLiteral("(%1)").arg(n);
    return candidate;
}

std::optional<PresetProblem> CheckPreset(const PresetFields &fields, const QStringList &otherNames,
                                         const PresetDetection &detection, const QString &compilerKey)
{
    const QString name = fields.name.trimmed();
    if (name.isEmpty())
        return PresetProblem{QStringLiteral("name"),
                             QCoreApplication::translate("PresetEdit", "Você deve especificar um nome para esta configuração para continuar.")};
    // Names are compared trimmed and without case, as UniquePresetName compares them.
    for (const QString &other : otherNames)
        if (other.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return PresetProblem{QStringLiteral("name"),
                                 QCoreApplication::translate("PresetEdit", "Este nome \"%1\" já está em uso, informe outro para continuar.").arg(name)};
    // Only when the definition names a compiler: an empty version, or one containing "!" as a
    // not-found status does, reports the SET PATH field.
    if (!compilerKey.trimmed().isEmpty() && (detection.version.isEmpty() || detection.version.contains(u'!')))
        return PresetProblem{QStringLiteral("path"), CompilerNotFoundMessage(compilerKey.trimmed())};
    const struct
    {
        const char *field;
        const QString *text;
        const char *label;
    } folders[] = {{"name", &fields.name, QT_TRANSLATE_NOOP("PresetEdit", "Versão do Compilador")},
                   {"path", &fields.path, "SET PATH"},
                   {"include", &fields.include, "SET INCLUDE"},
                   {"lib", &fields.lib, "SET LIB"},
                   {"obj", &fields.obj, "SET OBJ"}};
    // The fields are tested for "|" in this order; the first that holds one is reported, with its
    // label translated into the message.
    for (const auto &f : folders)
        if (f.text->contains(u'|'))
            return PresetProblem{QString::fromLatin1(f.field),
                                 QCoreApplication::translate("PresetEdit", "Os diretórios informados para uso informados com %1 contém caracteres "
                                                "inválidos e por isto não será aceito. Remova os seguintes caracteres "
                                                "(se houver): |<>/\\\\")
                                     .arg(QCoreApplication::translate("PresetEdit", f.label))};
    if (fields.defines.contains(u'|'))
        return PresetProblem{QStringLiteral("defines"),
                             QCoreApplication::translate("PresetEdit", "As constantes informadas para uso na opção \"DEFINE\" contém caracteres "
                                            "inválidos e por isto não será aceita. Remova os seguintes caracteres (se "
                                            "houver): |<>/\\\\")};
    // No problem found: the preset may be accepted.
    return std::nullopt;
}

} // namespace vorn
