/*
 * Keeps the loaded compiler definitions as owned TCompiler objects and ties each one to its
 * presets. The presets live apart, in a text of [file name] sections holding version= lines.
 * LoadDefinitions has to run first, because LoadPresets, SavePresets and the lookups match
 * sections to definitions by the file name part of each definition's FileName. A project is bound
 * through its Compiler text, which is read as a preset identifier or a definition name, and
 * through its parameter sets, whose PresetsName is a comma list of enabled preset identifiers. The
 * free functions find where shipped and user copies live and search folders for a preset's
 * programs.
 */
#include "builder/compilerlist.h"

#include <QProcess>
#include <algorithm>

#include "core/searchpath.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/userprompt.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QRegularExpression>
#include <algorithm>

namespace vorn {

// A function-local static: it is built on first use and shared by every caller for the rest of the
// program's run.
TCompilerList &CompilerList()
{
    static TCompilerList list;
    return list;
}

QString ScriptsFolder()
{
    // When FindFileIgnoringCase gives an empty result, the lower-case name under DataFolder is
    // returned, so callers still get a path to create.
    const QString found = FindFileIgnoringCase(DataFolder(), QStringLiteral("scripts"));
    return found.isEmpty() ? DataFolder() + QStringLiteral("/scripts") : found;
}

QString UserPresetsFileName(const TProgramFolders &folders) { return folders.ConfigFile(QStringLiteral("Presets.xIni")); }

QString UserScriptsFolder(const TProgramFolders &folders) { return folders.ConfigFile(QStringLiteral("scripts")); }

QString UserCompilerVersionListFile(const TProgramFolders &folders)
{
    return folders.ConfigFile(QStringLiteral("Compilers.txt"));
}

QString CompilerVersionListFile(const TProgramFolders &folders)
{
    // A copy in the configuration folder wins; the shipped list is looked up only when
    // FindConfigFile returns empty.
    const QString user = folders.FindConfigFile(QStringLiteral("Compilers.txt"));
    return user.isEmpty() ? FindFileIgnoringCase(DataFolder(), QStringLiteral("Compilers.txt")) : user;
}

QString UserCopyOf(const QString &shipped, const QString &userFile, bool emptyWhenMissing, QString *error)
{
    // An existing user file is returned untouched, so the copy is made once and the user's later
    // edits are never replaced by the shipped file.
    if (QFileInfo(userFile).isFile())
        return userFile;
    const QFileInfo source(shipped);
    if (!source.isFile() && !emptyWhenMissing) {
        if (error)
            *error = QCoreApplication::translate("CompilerList", "Arquivo não encontrado: %1").arg(shipped);
        return QString();
    }
    // The folder is created first because QSaveFile cannot open a file in a directory that does
    // not exist.
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    // Stays empty when the shipped file is missing and emptyWhenMissing is set, which writes a
    // zero-length user file.
    QByteArray bytes;
    if (source.isFile()) {
        QFile in(shipped);
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QCoreApplication::translate("CompilerList", "Não foi possível ler %1: %2").arg(shipped, in.errorString());
            return QString();
        }
        bytes = in.readAll();
    }
    QSaveFile out(userFile);
    // QSaveFile writes to a temporary file and replaces userFile only on commit, so a short write
    // or a failed commit leaves no half-written copy behind.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = QCoreApplication::translate("CompilerList", "Não foi possível gravar %1: %2").arg(userFile, out.errorString());
        return QString();
    }
    return userFile;
}

QString PresetsFileName(const TProgramFolders &folders)
{
    const QString user = folders.FindConfigFile(QStringLiteral("Presets.xIni"));
    if (!user.isEmpty())
        return user;
    return ShippedPresetsFileName();
}

QString ShippedPresetsFileName()
{
    return FindFileIgnoringCase(ScriptsFolder(), QStringLiteral("Presets.xIni"));
}

int TCompilerList::AddDefinition(const TCompiler &definition)
{
    // The new name is trimmed and compared ignoring case, so redefining a known toolchain refills
    // its existing slot and only unknown names append.
    int index = IndexOfName(definition.Name());
    if (index < 0) {
        m_items.push_back(std::make_unique<TCompiler>());
        index = Count() - 1;
    }
    // A known name refills the same heap object, so a TCompiler pointer obtained earlier from
    // Items still points at that slot.
    m_items[index]->Assign(definition);
    return index;
}

void TCompilerList::Clear()
{
    m_items.clear();
    // The index goes back to 0, so Current() is the first definition loaded next, or nullptr while
    // the list is empty.
    m_itemIndex = 0;
}

TCompiler *TCompilerList::Items(int index) const
{
    // Out-of-range indexes, including the -1 the IndexOf lookups return, give nullptr, so a lookup
    // can be passed straight into Items.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[index].get();
}

int TCompilerList::IndexOfName(const QString &name) const
{
    // Returns the first match from the front. Spaces around `name` are ignored, but spaces stored
    // in a definition's name are not.
    for (int i = 0; i < Count(); ++i)
        if (SameText(m_items[i]->Name(), name.trimmed()))
            return i;
    return -1;
}

int TCompilerList::IndexOfFileName(const QString &name) const
{
    // Scans backwards, so the last definition wins. Paths are stripped from both sides before a
    // case-insensitive compare, e.g. the section "harbour.xcompiler" matches a definition read
    // from /data/scripts/Harbour.xCompiler.
    for (int i = Count() - 1; i >= 0; --i)
        if (SameText(ExtractFileName(m_items[i]->FileName()), ExtractFileName(name)))
            return i;
    return -1;
}

int TCompilerList::IndexOfPresetID(const QString &id) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_items[i]->IndexOfPresetID(id) >= 0)
            return i;
    return -1;
}

void TCompilerList::LoadDefinitions(IUserPrompt &prompt, const QString &folder, const QString &userFolder)
{
    Clear();
    // Accepts names ending in .xcompiler in any case, e.g. Harbour.xCompiler or GCC.XCOMPILER.
    const QRegularExpression definitionFile(QStringLiteral("\\.xcompiler$"), QRegularExpression::CaseInsensitiveOption);
    // File name (lower case) -> full name; the user's copy replaces the shipped one.
    QMap<QString, QString> files;
    // folder is scanned before userFolder, so for a name present in both, the second insert under
    // the same lower-case key replaces the shipped path with the user's.
    for (const QString &base : {folder, userFolder}) {
        if (base.isEmpty() || !QDir(base).exists())
            continue;
        const QDir dir(base);
        for (const QString &entry : dir.entryList(QDir::Files).filter(definitionFile))
            files.insert(entry.toLower(), dir.filePath(entry));
    }
    // The same order on every machine.
    for (const QString &file : files) {
        // QMap iterates by sorted key, e.g. gcc.xcompiler is read before harbour.xcompiler.
        TCompiler definition;
        if (definition.ReadDefinition(file, prompt))
            AddDefinition(definition);
    }
}

QStringList TCompilerList::LoadPresetsText(const QString &text, const QStringList &onlySections)
{
    QStringList sections;
    TCompiler *selected = nullptr;
    // Line ends are turned into LF first, so a CRLF file splits into the same lines.
    for (const QString &raw : NormalizeLineEnds(text, LineEnd::Lf).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            // The first and last characters are dropped as the brackets, e.g. "[ Harbour.xCompiler
            // ]" gives "harbour.xcompiler".
            const QString section = line.mid(1, line.size() - 2).trimmed().toLower();
            sections << section;
            // A section outside onlySections, or one naming no loaded definition (Items(-1) is
            // nullptr), clears selected so its lines are skipped; its name is still returned.
            selected = onlySections.isEmpty() || onlySections.contains(section) ? Items(IndexOfFileName(section)) : nullptr;
            continue;
        }
        // Only lines starting with version= in any case are kept, whole and trimmed; other keys in
        // a section are dropped.
        if (selected && line.left(8).compare(QLatin1String("version="), Qt::CaseInsensitive) == 0)
            selected->Presets() << line;
    }
    return sections;
}

void TCompilerList::LoadPresets(const QString &fileName, const QString &shipped)
{
    // Every definition's presets are emptied first, so loading twice does not duplicate them.
    for (auto &d : m_items)
        d->Presets().clear();
    DecodedText decoded;
    // An empty or unreadable fileName yields no sections, so every definition then counts as
    // missing.
    const QStringList read = !fileName.isEmpty() && ReadTextFile(fileName, decoded) ? LoadPresetsText(decoded.text) : QStringList();
    // With no shipped file, or when fileName already is the shipped file, there is nothing more to
    // fill in.
    if (shipped.isEmpty() || QFileInfo(shipped) == QFileInfo(fileName))
        return;
    // Toolchains the user's file never heard of get the shipped presets.
    QStringList missing;
    for (const auto &d : m_items) {
        // Lower-cased to match the section names LoadPresetsText returns.
        const QString section = ExtractFileName(d->FileName()).toLower();
        if (!read.contains(section))
            missing << section;
    }
    DecodedText own;
    // The shipped file is read only when some section is missing, and only those sections are
    // taken, so a section the user's file has is never mixed with the shipped one.
    if (!missing.isEmpty() && ReadTextFile(shipped, own))
        LoadPresetsText(own.text, missing);
}

bool TCompilerList::SavePresets(const QString &fileName, QString *error) const
{
    QString out;
    QStringList written;
    for (const auto &d : m_items) {
        // A loaded definition with no presets writes no section, and the copy loop below does not
        // keep its old one either, so saving an empty list removes it from the file.
        if (d->Presets().isEmpty())
            continue;
        const QString section = ExtractFileName(d->FileName());
        written << section;
        // CRLF line ends and a blank line after each section; the section name keeps the
        // definition file's own case.
        out += u'[' + section + QStringLiteral("]\r\n");
        for (const QString &line : d->Presets())
            out += line + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    // Keep the sections of definitions this run did not load.
    DecodedText old;
    // A missing or unreadable old file only means nothing extra is kept.
    if (ReadTextFile(fileName, old)) {
        bool keep = false;
        for (const QString &raw : NormalizeLineEnds(old.text, LineEnd::Lf).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.startsWith(u'[')) {
                const QString section = line.mid(1, line.size() - 2);
                // keep then decides every line up to the next section header; lines before the
                // first header are never kept.
                keep = IndexOfFileName(section) < 0 && IndexOfText(written, section) < 0;
                if (keep)
                    out += line + QStringLiteral("\r\n");
            } else if (keep && !line.isEmpty()) {
                out += line + QStringLiteral("\r\n");
            } else if (keep) {
                // Blank lines inside a kept section stay as blank lines.
                out += QStringLiteral("\r\n");
            }
        }
    }
    // Creates the folder so the first save into a new configuration folder can succeed.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Always written as UTF-8, whatever encoding the old file was read in.
    return WriteTextFile(fileName, out, TextEncoding::Utf8, error);
}

int TCompilerList::IndexForProject(const TProject &project) const
{
    // Compiler holds a preset identifier or a definition name; an empty value binds the project to
    // nothing.
    const QString compiler = project.Compiler().trimmed();
    if (compiler.isEmpty())
        return -1;
    // The definition whose parameter set in the project enables this preset.
    const TCompilerParamsList &params = project.CompilerParamsList();
    for (int i = 0; i < Count(); ++i) {
        // A definition with no parameter set in this project, or without a preset of this
        // identifier, is skipped.
        const int set = params.IndexOfName(ExtractFileName(m_items[i]->FileName()));
        if (set < 0 || m_items[i]->IndexOfPresetID(compiler) < 0)
            continue;
        // Commas at both ends match whole identifiers only: with PresetsName "12,3" and compiler
        // "1", ",12,3," does not contain ",1,".
        if (QString(u',' + params.Items(set)->PresetsName() + u',').contains(u',' + compiler + u','))
            return i;
    }
    // Fallbacks when no enabled preset matched: first a definition name, then the last definition
    // holding that identifier at all, even if the project did not enable it.
    const int byName = IndexOfName(compiler);
    return byName >= 0 ? byName : IndexOfPresetID(compiler);
}

bool TCompilerList::IsCompilerKnown(const QString &compiler)
{
    // A compiler text is known when it is either a definition name or a preset identifier of any
    // loaded definition.
    return IndexOfName(compiler) >= 0 || IndexOfPresetID(compiler) >= 0;
}

std::vector<TCompilerList::PresetChoice> TCompilerList::PresetChoices(const TProject &project) const
{
    std::vector<PresetChoice> out;
    bool ok = false;
    // ok stays false for a non-numeric Compiler, such as a definition name, so toInt's 0 never
    // marks a preset as checked.
    const int current = project.Compiler().trimmed().toInt(&ok);
    for (const auto &d : m_items) {
        const int set = project.CompilerParamsList().IndexOfName(ExtractFileName(d->FileName()));
        if (set < 0)
            continue;
        const QString enabled = u',' + project.CompilerParamsList().Items(set)->PresetsName() + u',';
        for (const TCompilerPreset &p : d->ParsedPresets()) {
            // Presets without an identifier, or not in that definition's comma-wrapped enabled
            // list, stay out of the menu.
            if (p.ID.isEmpty() || !enabled.contains(u',' + p.ID + u','))
                continue;
            const int id = p.ID.toInt();
            out.push_back({p.Version, id, ok && id == current});
        }
    }
    // Sorted by version text ignoring case; std::sort is not stable, so entries with equal names
    // may come in any order.
    std::sort(out.begin(), out.end(), [](const PresetChoice &a, const PresetChoice &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString PresetProgram(const TCompilerList &compilers, const TProject &project, const QString &file)
{
    const int index = compilers.IndexForProject(project);
    const TCompiler *definition = index >= 0 ? compilers.Items(index) : nullptr;
    // IndexForProject may have matched by definition name, and that definition need not hold a
    // preset with this identifier; then no program is found.
    const int preset = definition ? definition->IndexOfPresetID(project.Compiler()) : -1;
    if (preset < 0)
        return {};
    const QString path = definition->ParsedPresets().at(size_t(preset)).PATH;
    QStringList folders;
    // The preset's PATH comes before the environment's. Blank lists are left out so the joined ";"
    // list gets no empty entry.
    for (const QString &list : {path, qEnvironmentVariable("PATH").replace(u':', u';')})
        if (!list.trimmed().isEmpty())
            folders << list;
    return FindOnPath(file, folders.join(u';'));
}

QString PresetNameOf(const TCompilerList &compilers, const TProject &project)
{
    const int index = compilers.IndexForProject(project);
    const TCompiler *definition = index >= 0 ? compilers.Items(index) : nullptr;
    const int preset = definition ? definition->IndexOfPresetID(project.Compiler()) : -1;
    // Without a preset, the stored Compiler text is shown as it is.
    if (preset < 0)
        return project.Compiler();
    return PresetDisplayName(definition->ParsedPresets().at(size_t(preset)).Version);
}

std::vector<ToolchainChoice> NewProjectToolchains(const TCompilerList &compilers)
{
    std::vector<ToolchainChoice> choices;
    const QString environment = qEnvironmentVariable("PATH").replace(u':', u';');
    for (int i = 0; i < compilers.Count(); ++i) {
        const TCompiler *definition = compilers.Items(i);
        // The compiler key is split like a command line; each word not starting with '-' is
        // treated as a program that must be found.
        const QStringList words = QProcess::splitCommand(definition->GetKey(QStringLiteral("compiler")).trimmed());
        for (const TCompilerPreset &preset : definition->ParsedPresets()) {
            // A preset without an identifier cannot be stored in a project, so it is not offered.
            if (preset.ID.trimmed().isEmpty())
                continue;
            QStringList folders;
            for (const QString &list : {preset.PATH, environment})
                if (!list.trimmed().isEmpty())
                    folders << list;
            // Its programs found, and the folders the preset names there (an
            // xHarbour preset finds Harbour's compiler of the same name, but
            // not its own headers).
            bool installed = true;
            // One program of the compiler command missing from both the preset's PATH and the
            // environment marks the preset as not installed.
            for (const QString &word : words)
                if (!word.startsWith(u'-') && FindOnPath(word, folders.join(u';')).isEmpty())
                    installed = false;
            // Every non-blank INCLUDE or LIB entry must be an existing folder.
            for (const QString &list : {preset.INCLUDE, preset.LIB})
                for (const QString &folder : list.split(u';', Qt::SkipEmptyParts))
                    if (!folder.trimmed().isEmpty() && !QFileInfo(folder.trimmed()).isDir())
                        installed = false;
            choices.push_back({ExtractFileName(definition->FileName()), definition->Name(), preset.ID.trimmed(),
                               PresetDisplayName(preset.Version), installed});
        }
    }
    std::stable_partition(choices.begin(), choices.end(), [](const ToolchainChoice &c) { return c.installed; });
    return choices;
}

QString FindOnPath(const QString &file, const QString &folders)
{
    // A blank list falls back to the environment's folders rather than searching nowhere.
    return FindExecutable(file, folders.trimmed().isEmpty() ? TFolderList::FromEnvironment() : TFolderList::FromText(folders));
}

} // namespace vorn
