/*
 * Runs a project's build through its compiler definition's script. RunBuild is the entry point. It
 * finds the definition and loads its script into m_machine, then locks the intermediate folder.
 * prepare fills the script's variables and the process environment from the preset and the
 * project, and outputsProblem maps every output. compilePasses then walks each unit through
 * unitSteps, fileStep, checkStep and compile, and linkProgram runs the script's link function.
 * Per-build state (m_intermediate, m_sourceRoot, m_made, m_inFlight, the onbuild cache and the
 * chains) is set after prepare and cleared at the end of RunBuild. m_stepLock guards what compile
 * steps running at the same time share, and Preprocess reuses prepare and unprepare for one file.
 */
#include "builder/projectbuild.h"
#include "core/version.h"

#include "builder/buildmacros.h"
#include "builder/deferredoutput.h"
#include "builder/installfolders.h"
#include "builder/winerun.h"
#include "core/datafolders.h"
#include "core/messagesink.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/userprompt.h"
#include "process/buildprogress.h"
#include "builder/commandexecution.h"
#include "process/compilestatus.h"
#include "process/environment.h"
#include "process/messageparser.h"
#include "process/messagelistmodel.h"
#include "builder/buildlibrary.h"
#include "builder/compilelauncher.h"
#include "project/projectlist.h"
#include "builder/unsaveddocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace vorn {

namespace {



// Script variables take text as UTF-8 bytes, so every value handed to the machine goes through
// here.
QByteArray bytes(const QString &text) { return text.toUtf8(); }

// "prg", ".prg" and "*.prg" all name the extension prg.
QString passExtension(const QString &item)
{
    // Any mix of leading '*' and '.' is stripped, so "*.PRG" becomes "prg". An item made only of
    // those characters gives an empty extension, which compilePasses skips.
    QString ext = item.trimmed().toLower();
    while (ext.startsWith(u'*') || ext.startsWith(u'.'))
        ext.remove(0, 1);
    return ext;
}

// Strictly newer: equal modification times give false. RunBuild uses this to force a full build
// when the project file changed after the program was made.
bool newer(const QString &a, const QString &b)
{
    return QFileInfo(a).lastModified() > QFileInfo(b).lastModified();
}

// Whether a running process executes `file` (the program would block a new link).
bool fileInUse(const QString &file)
{
    // canonicalFilePath is empty for a file that does not exist, so a missing program counts as
    // not in use without scanning /proc.
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty())
        return false;
    // Each numeric folder of /proc is a process. Its exe link is compared with the resolved path
    // of the file, and processes whose link cannot be read give an empty target that never
    // matches.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        const QString exe = QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
        if (exe == target)
            return true;
    }
    return false;
}

// Lets a list made only of separators, such as ";;" from two empty parts, count as empty, so no
// blank line is logged or recorded for it.
QString withoutSemicolons(const QString &text) { return QString(text).remove(u';').trimmed(); }

// The name the program is linked under before it replaces the old one:
// beside it, so the rename stays on one file system.
QString temporaryLinkName(const QString &output)
{
    // ExtractFileExt keeps the dot, so "/p/bin/app.exe" becomes "/p/bin/app.vorn-link.exe" and
    // "/p/bin/app" becomes "/p/bin/app.vorn-link".
    const QString ext = ExtractFileExt(output);
    return ExtractFileDir(output) + u'/' + FileNameWithoutExt(output) + QStringLiteral(".vorn-link") + ext;
}

// A name with a line break would split a command, or a line of the recorded script, in two.
bool hasLineBreak(const QString &name) { return name.contains(u'\n') || name.contains(u'\r'); }

// Why the project's names cannot be built as they stand; empty when they can.
QString nameProblem(const TProject &project, const QString &output)
{
    // The output name is checked first, then each unit in project order, and only the first
    // problem found is returned.
    if (hasLineBreak(output))
        return QCoreApplication::translate("ProjectBuild", "O nome de saída \"%1\" contém uma quebra de linha e não pode ser usado em um comando.")
            .arg(output.simplified());
    // Linking onto the project file would overwrite the project itself.
    if (SamePath(output, project.FileName()))
        return QCoreApplication::translate("ProjectBuild", "O arquivo de saída \"%1\" é o próprio arquivo do projeto: o programa o substituiria. "
                              "Mude o nome de saída do projeto.")
            .arg(output);
    for (int i = 0; i < project.UnitCount(); ++i) {
        const QString unit = project.UnitAt(i)->Filename();
        if (hasLineBreak(unit))
            return QCoreApplication::translate("ProjectBuild", "O arquivo \"%1\" contém uma quebra de linha no nome e não pode ser usado em um "
                                  "comando.")
                .arg(unit.simplified());
        // The same check for every unit: the link would overwrite one of the project's sources.
        if (SamePath(output, unit))
            return QCoreApplication::translate("ProjectBuild", "O arquivo de saída \"%1\" é um dos arquivos do projeto: o programa o substituiria. "
                                  "Mude o nome de saída do projeto.")
                .arg(output);
    }
    return QString();
}

// A definition's compiler may be a launcher and the compiler ("ccache gcc",
// "distcc gcc"): its words, split as a command line is split (no shell).
QStringList compilerWords(const QString &compiler) { return QProcess::splitCommand(compiler.trimmed()); }

// The first word of the compiler not found on `path`; empty when every
// program word is there (options of the launcher are not looked up).
QString missingCompilerWord(const QString &compiler, const QString &path)
{
    // Words beginning with '-' are launcher options and are not searched for. For "ccache gcc
    // -m32" only ccache and gcc are looked up on the ';'-separated path.
    for (const QString &word : compilerWords(compiler))
        if (!word.startsWith(u'-') && FindOnPath(word, path).isEmpty())
            return word;
    return QString();
}

// What a script puts in front of a compiler's arguments: the first program
// found on `path`, then the other words as written.
QString compilerCommand(const QString &compiler, const QString &path)
{
    // Only the first word is resolved to a full path; the rest stay as written. For "ccache gcc"
    // this gives "/usr/bin/ccache gcc" when ccache lies in /usr/bin, and an empty result when the
    // first word is not found.
    QStringList words = compilerWords(compiler);
    if (words.isEmpty())
        return QString();
    words[0] = FindOnPath(words[0], path);
    // A lone word, or a first word not found on the path, is returned without quoting.
    if (words.size() == 1 || words[0].isEmpty())
        return words[0];
    // Words holding a space are quoted so the script's command line keeps them whole; a word that
    // already has a quote is left as written.
    for (QString &word : words)
        if (word.contains(u' ') && !word.contains(u'"'))
            word = u'"' + word + u'"';
    return words.join(u' ');
}

} // namespace

TProjectBuild::TProjectBuild(TProjectList &projects, TCompilerList &compilers, const TProgramFolders &folders)
    : m_projects(projects), m_compilers(compilers), m_folders(folders)
{
    // The build owns a status object of its own, so m_status is never null even when the caller
    // never supplies one.
    m_ownStatus = std::make_unique<TCompileStatus>();
    SetStatus(nullptr);
    // The build's own recorder takes the batch lines that prepare and the compile steps record.
    SetRecorder(&m_recorder);
    m_machine.SetHost(this);
    // The script calls back into the build through BuildLibrary's functions, with this object as
    // their host.
    m_machine.SetHostFunctions(&BuildLibrary());
    m_machine.SetSilent(true);
    // What the Harbour compilers said they are, kept for the next build.
    if (!m_folders.cache.isEmpty())
        m_harbourVersions.SetListFile(IncludeTrailingSeparator(m_folders.cache) + QStringLiteral("harbour-versions"));
    // The default starts the program detached in its folder. A caller may replace startProgram,
    // and openAddress, whose default opens nothing and reports false.
    startProgram = [](const QString &program, const QStringList &arguments, const QString &folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    openAddress = [](const QString &) { return false; };
}

TProjectBuild::~TProjectBuild() = default;

// Messages go to the sink of this object's processes.
void TProjectBuild::errorMessage(const QString &text) { Processes().Sink().AddErrorText(text); }
// Goes through the step's host, so a message from a step that runs beside others reaches that
// step's sink.
void TProjectBuild::errorMessage(Step step, const QString &text) { step.host.Processes().Sink().AddErrorText(text); }

int TProjectBuild::Jobs() const
{
    // An explicit job count always wins. Otherwise the largest of 1, the processor count and what
    // distcc reported is used: with 8 cores and distcc reporting 24 slots, 24 compiles run at
    // once.
    if (m_jobs > 0)
        return m_jobs;
    return std::max({1, QThread::idealThreadCount(), m_launcherJobs});
}
void TProjectBuild::logLine(const QString &text) { Processes().Sink().AddLogLine(text); }

void TProjectBuild::SetStatus(TCompileStatus *status)
{
    // A null status falls back to the owned one. Processes and recorder are pointed at the chosen
    // status every time, so both follow a switch.
    m_status = status ? status : m_ownStatus.get();
    m_status->SetProcessContext(&Processes());
    m_recorder.SetStatus(m_status);
}

TProject *TProjectBuild::CurrentProject() { return m_projects.Current(); }

std::optional<TPresetInfo> TProjectBuild::CurrentPreset()
{
    // Empty until loadScript has set a definition and prepare has found the project's preset.
    if (!m_definition || m_presetIndex < 0)
        return std::nullopt;
    const TCompilerPreset &p = m_preset;
    // The batch text is built from the same preset fields, so the returned info and its batch
    // always agree.
    TPresetInfo info{p.Version, p.PATH, p.INCLUDE, p.LIB, p.OBJ, p.COMPILER,
                     PresetBatchText(p.Version, p.PATH, p.INCLUDE, p.LIB, p.OBJ, p.DEFINES, p.COMPILER)};
    return info;
}

QString TProjectBuild::ExpandMacros(const QString &text) { return m_macros.ExpandMacros(text, m_projects.Current()); }

QString TProjectBuild::OutputNameOf(const QString &file)
{
    // Outputs depend on m_intermediate and m_sourceRoot. Those are set only during RunBuild, after
    // prepare succeeds, and cleared at its end.
    return m_definition ? m_definition->OutputNameOf(file, m_intermediate, m_sourceRoot) : QString();
}

int TProjectBuild::CountedErrors()
{
    return Processes().Sink().ErrorCount();
}

void TProjectBuild::OpenBuildWindow()
{
    // Progress is attached to the processes only while the window is open; CloseBuildWindow
    // detaches it again after marking the end.
    Processes().SetProgress(m_status);
    m_status->StartClock();
    if (onOpenWindow)
        onOpenWindow();
}

void TProjectBuild::CloseBuildWindow()
{
    m_status->MarkEnded();
    Processes().SetProgress(nullptr);
    if (onCloseWindow)
        onCloseWindow();
}

void TProjectBuild::SoundBeep(Beep kind)
{
    if (onBeep)
        onBeep(kind);
}

// Either side can stop the build: a cancel through the processes or one through the status window.
bool TProjectBuild::canceled() const { return Processes().CancelRequested() || m_status->Canceled(); }

QString TProjectBuild::resolveList(const QString &list, const TProject &project) const
{
    QStringList out;
    // Items may be separated by ';' or ','. For example "inc, ($)lib;;" gives two items, each
    // resolved by resolveFolder and joined again with ';'.
    for (const QString &raw : list.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        if (!item.isEmpty())
            out << resolveFolder(item, project);
    }
    return out.join(u';');
}

QString TProjectBuild::resolveFolder(const QString &folder, const TProject &project) const
{
    QString f = folder.trimmed();
    // "($)" stands for the project root, matched in any case: "($)lib" becomes the root with its
    // separator followed by "lib".
    f.replace(QStringLiteral("($)"), IncludeTrailingSeparator(project.Root()), Qt::CaseInsensitive);
    // An empty folder becomes ".", which resolves to the project root itself.
    return ResolveAgainstRoot(f.isEmpty() ? QStringLiteral(".") : f, project.Root());
}

bool TProjectBuild::isModifiedInEditor(const QString &file) const
{
    // m_unsavedFiles is the snapshot RunBuild takes when it starts; documents edited after that do
    // not count for this build.
    for (const QString &unsaved : m_unsavedFiles)
        if (SamePath(unsaved, file))
            return true;
    return false;
}

QString TProjectBuild::makeCopy(const QString &file)
{
    // Gives an empty name when there is no unsaved-documents provider, when the file is not among
    // the modified documents, when all 1000 names are taken, or when the write fails. compile
    // calls it with m_stepLock held, so two steps never pick the same number.
    if (!m_unsaved)
        return QString();
    for (const UnsavedDocument &d : m_unsaved->ModifiedDocuments()) {
        if (!SamePath(d.fileName, file))
            continue;
        for (int n = 0; n < 1000; ++n) {
            // The extension is replaced by a three-digit counter: "main.prg" tries "main.000",
            // then "main.001", and so on, skipping names that already exist.
            const QString copy = ChangeFileExt(file, QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')));
            if (QFileInfo::exists(copy))
                continue;
            // Raw bytes are written when the editor supplies them, or when it has no text at all;
            // only text without bytes goes through an encoding.
            if (!d.bytes.isEmpty() || d.text.isEmpty()) {
                // The editor's own bytes: what saving the tab would write.
                if (!WriteFileAtomically(copy, d.bytes))
                    return QString();
            } else {
                // The copy keeps the file's own encoding where the text allows it.
                QFile original(file);
                // UTF-8 is the fallback when the original cannot be read, for example because it
                // was deleted while the tab stayed open.
                TextEncoding encoding = TextEncoding::Utf8;
                if (original.open(QIODevice::ReadOnly))
                    encoding = DecodeTextBytes(original.readAll()).encoding;
                if (!WriteTextFile(copy, d.text, EncodingForWriting(d.text, encoding)))
                    return QString();
            }
            // Each copy is remembered with its editor file, so messages about the copy can be
            // traced back and the copy deleted later.
            m_copies.push_back({copy, d.fileName});
            return copy;
        }
    }
    return QString();
}

QString TProjectBuild::EditorFileOfCopy(const QString &file) const
{
    // The same lock as makeCopy, because copies can be added while messages are already being
    // matched.
    const std::lock_guard guard(m_stepLock);
    for (const Copy &c : m_copies)
        if (SamePath(c.copy, file))
            return c.editorFile;
    return QString();
}

void TProjectBuild::DeleteTemporaryFiles()
{
    // Every copy made during the build is removed and the list emptied. Nothing is removed while a
    // build still holds them, since the caller decides when to call this.
    for (const Copy &c : m_copies)
        QFile::remove(c.copy);
    m_copies.clear();
}

void TProjectBuild::reportLastError(Step step, bool result)
{
    const THarbourVM &machine = step.machine;
    // A message the script left is an error either way: a function that
    // returned .F. failed.
    Q_UNUSED(result);
    // It names the script and the line it ran into.
    if (!machine.LastError().trimmed().isEmpty())
        errorMessage(step, machine.LastErrorWithSource().trimmed());
}

bool TProjectBuild::runFunction(Step step, const QString &name)
{
    THarbourVM &machine = step.machine;
    // An error left by an earlier call is cleared first, or it would be reported again for this
    // one.
    machine.SetLastError(QString());
    // The machine checks this between steps, so a cancel stops a long script function.
    machine.SetStopCheck([this] { return canceled(); });
    bool result = false;
    // A function name the script does not have leaves the result false without running anything.
    if (machine.SetEntryPoint(name))
        result = machine.Run().AsLogical();
    reportLastError(step, result);
    // Success needs both a true result and no error text; a function that returned .T. after
    // setting an error still fails.
    return result && machine.LastError().trimmed().isEmpty();
}

bool TProjectBuild::prepare(TCompiler &definition, TProject &project)
{
    THarbourVM &machine = m_machine;
    const QString source = definition.GetKey(QStringLiteral("source"));
    // The project stores the preset's ID, not its position; -1 means this definition has no such
    // preset.
    const int presetIndex = definition.IndexOfPresetID(project.Compiler());
    logLine(QCoreApplication::translate("ProjectBuild", "Preparando Script \"%1\"...").arg(ExtractFileName(definition.FileName())));
    logLine(QCoreApplication::translate("ProjectBuild", "Script em Anexo.. \"%1\"...")
                .arg(source.isEmpty() ? QCoreApplication::translate("ProjectBuild", "<nenhum>") : source));
    m_presetIndex = presetIndex;
    // m_preset is copied out of the definition so later steps do not depend on the definition's
    // preset list staying the same.
    m_preset = presetIndex >= 0 ? definition.ParsedPresets().at(size_t(presetIndex)) : TCompilerPreset();
    const TCompilerPreset preset = m_preset;
    if (presetIndex < 0) {
        logLine(QCoreApplication::translate("ProjectBuild", "Preset atual .... (não encontrado)"));
    } else {
        logLine(QCoreApplication::translate("ProjectBuild", "Preset atual .... ") + PresetDisplayName(preset.Version));
        // Only fields the preset fills are logged, each under a fixed-width label.
        const std::pair<const char *, QString> fields[] = {{"         PATH ... ", preset.PATH},
                                                            {"         INCLUDE. ", preset.INCLUDE},
                                                            {"         LIB .... ", preset.LIB},
                                                            {"         OBJ .... ", preset.OBJ},
                                                            {"         DEFINES. ", preset.DEFINES}};
        for (const auto &[label, value] : fields)
            if (!value.isEmpty())
                logLine(QString::fromLatin1(label) + value);
    }
    logLine(QString());
    // The version of the compiler found, where the preset names another.
    const QString compilerText = CompilerTextFor(definition, preset);
    // The line appears only when the compiler found reports a version other than the one the
    // preset names.
    if (compilerText != preset.COMPILER)
        logLine(QCoreApplication::translate("ProjectBuild", "Compilador encontrado: %1 (o preset diz %2)").arg(compilerText, preset.COMPILER));
    m_macros.SetBuildMacros(compilerText, &project);

    const QString compiler = definition.GetKey(QStringLiteral("compiler"));
    const QString environmentPath = qEnvironmentVariable("PATH");
    // The preset's PATH is searched before the process's own. When the definition names no
    // compiler, nothing is checked and the build goes on.
    if (const QString missing = missingCompilerWord(compiler, preset.PATH + u';' + environmentPath);
        !compiler.trimmed().isEmpty() && !missing.isEmpty()) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivo não encontrado: \"%1\"").arg(missing));
        Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "Arquivo \"%1\" necessário para o processo de compilação/linkedição do "
                                              "projeto não foi encontrado! Verifique as configurações do projeto "
                                              "para corrigir este erro.")
                                   .arg(missing));
        return false;
    }

    const TCompileLauncher launcher = TCompileLauncher::Parse(m_launcher);
    // Each program the launcher setting names must be found on the same path, or the build stops
    // before anything is run.
    for (const QString &word : launcher.programs) {
        if (!FindOnPath(word, preset.PATH + u';' + environmentPath).isEmpty())
            continue;
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivo não encontrado: \"%1\"").arg(word));
        Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "O lançador de compilação \"%1\" não foi encontrado! Instale-o ou mude o "
                                          "lançador nas preferências (Launcher).")
                               .arg(word));
        return false;
    }

    // Overrides and variables from the previous build are dropped, so nothing from another project
    // or preset survives into this one.
    Processes().ClearEnvironmentOverrides();
    machine.ClearMemvars();
    // Lists joined without empty items: an empty item of PATH would mean
    // the current folder.
    auto join = [](std::initializer_list<QString> parts) {
        QStringList items;
        for (const QString &p : parts)
            if (!p.trimmed().isEmpty())
                items << p;
        return items.join(u';');
    };
    // The preset's folders come before the process's own PATH, so its compiler wins over one
    // installed elsewhere.
    const QString path = join({preset.PATH, environmentPath});
    // A preset without folders means the installation of the compiler it
    // finds: its headers and libraries beside it.
    QString presetInclude = preset.INCLUDE, presetLib = preset.LIB;
    // Folders are looked up beside the compiler only when the preset leaves INCLUDE or LIB empty,
    // and only when the definition names a compiler.
    if (!compiler.isEmpty() && (presetInclude.trimmed().isEmpty() || presetLib.trimmed().isEmpty())) {
        // The compiler is the last word, after any launcher.
        const QStringList words = compilerWords(compiler);
        // The last word is searched on the joined PATH; an empty executable is passed on when it
        // is not found.
        const QString executable = words.isEmpty() ? QString() : FindOnPath(words.last(), path);
        // A Windows program: the Windows build of that installation beside it.
        const QString platform = TargetPlatformOf(definition);
        // With a target platform, the cross-compiler's own include and library folders are used
        // instead of the native ones.
        if (presetInclude.trimmed().isEmpty())
            presetInclude = platform.isEmpty() ? IncludeBesideCompiler(executable) : CrossIncludeBesideCompiler(executable, platform);
        if (presetLib.trimmed().isEmpty())
            presetLib = platform.isEmpty() ? LibBesideCompiler(executable) : CrossLibBesideCompiler(executable, platform);
    }
    // The generated xCOMPILES.CH lies in the project's root: sources in
    // other folders find it there.
    const QString include = join({presetInclude, resolveList(project.PathCH(), project), qEnvironmentVariable("INCLUDE"),
                                  project.MakesIncFile() ? ExcludeTrailingSeparator(project.Root()) : QString()});
    // Includes are found where the compilers look: the project's folders,
    // then the preset's (the including file's own folder first for "x").
    // What was read in an earlier build stays while the folders do.
    const TFolderList includeFolders = TFolderList::FromText(
        join({resolveList(project.PathCH(), project),
              project.MakesIncFile() ? ExcludeTrailingSeparator(project.Root()) : QString(), presetInclude,
              qEnvironmentVariable("INCLUDE")}));
    // A new scanner is made only when the search folders changed. Keeping the old one keeps what
    // it read about the sources' includes, and NextBuild starts its next round.
    if (!m_includes || m_includes->SearchFolders().Folders() != includeFolders.Folders())
        m_includes = std::make_unique<TIncludeScanner>(includeFolders);
    m_includes->NextBuild();
    // LIB and OBJ are built in the same order as INCLUDE: preset first, then the project's
    // folders, then the process's variable.
    const QString lib = join({presetLib, resolveList(project.PathLib(), project), qEnvironmentVariable("LIB")});
    const QString obj = join({preset.OBJ, resolveList(project.PathObj(), project), qEnvironmentVariable("OBJ")});
    machine.SetMemvarText(QStringLiteral("m_PreSetVersion"), bytes(preset.Version));
    machine.SetMemvarText(QStringLiteral("m_PreSetPath"), bytes(path));
    machine.SetMemvarText(QStringLiteral("m_PreSetInclude"), bytes(include));
    machine.SetMemvarText(QStringLiteral("m_PreSetLib"), bytes(lib));
    machine.SetMemvarText(QStringLiteral("m_PreSetObj"), bytes(obj));
    // The two define lists are joined with ';' even when one of them is empty.
    machine.SetMemvarText(QStringLiteral("m_PreSetDefines"), bytes(preset.DEFINES + u';' + project.Defines()));
    machine.SetMemvarText(QStringLiteral("m_PreSetCompiler"), bytes(preset.COMPILER));
    // The constants are written with fixed day/month/year and hour:minute:second formats.
    machine.SetMemvarText(QStringLiteral("m_PresetConstants"),
                          bytes(CompilerDefines(CompilerVersionListFile(m_folders), compilerText, &project,
                                                QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss"), nullptr,
                                                preset.COMPILER)));
    // Uses the same intermediate folder as RunBuild, with its trailing separator, so the script
    // can append file names directly.
    machine.SetMemvarText(QStringLiteral("m_PathToOutput"),
                          bytes(IncludeTrailingSeparator(intermediateFolder(project))));
    machine.SetMemvarText(QStringLiteral("m_CompileLauncher"), bytes(launcher.CommandPrefix()));
    // What the link makes ("a": a static library, "so": a shared one, else
    // a program) and the project's own library folders (a program finds a
    // shared library of the project there when it runs).
    machine.SetMemvarText(QStringLiteral("m_TargetType"), bytes(project.TargetType().trimmed().toLower()));
    // The platform the program is for ("win"; empty: this one).
    machine.SetMemvarText(QStringLiteral("m_TargetPlatform"), bytes(TargetPlatformOf(definition)));
    // The project's library folders alone, without the preset's or the process's ones that LIB
    // also holds.
    machine.SetMemvarText(QStringLiteral("m_ProjectLib"), bytes(resolveList(project.PathLib(), project)));
    // Set false here; the Prepare function may set it true, and RunBuild reads it afterwards to
    // force a full build.
    machine.SetMemvarLogical(QStringLiteral("m_bCompileAll"), false);
    machine.SetMemvarLogical(QStringLiteral("m_bDebug"), m_debugBuild);
    // Debug builds point the script at the debug folder of the data folder; release builds get an
    // empty text.
    machine.SetMemvarText(QStringLiteral("m_DebugFrontEnd"),
                          bytes(m_debugBuild ? IncludeTrailingSeparator(DataFolder()) + QStringLiteral("debug")
                                             : QString()));
    // The same four lists the script sees are also put into the environment of every process the
    // build starts.
    Processes().PutEnvironmentOverride(QStringLiteral("Path=") + path);
    Processes().PutEnvironmentOverride(QStringLiteral("Include=") + include);
    Processes().PutEnvironmentOverride(QStringLiteral("Lib=") + lib);
    Processes().PutEnvironmentOverride(QStringLiteral("Obj=") + obj);

    logLine(QCoreApplication::translate("ProjectBuild", "Variáveis de Ambiente:"));
    m_recorder.ResetEnvironment();
    // Each non-empty list is logged and recorded as " SET NAME=value", so the recorded script sets
    // up the same environment.
    const std::pair<const char *, QString> environment[] = {
        {"PATH", path}, {"INCLUDE", include}, {"LIB", lib}, {"OBJ", obj}};
    const char *labels[] = {"         PATH ... ", "         INCLUDE. ", "         LIB .... ", "         OBJ .... "};
    for (int i = 0; i < 4; ++i) {
        if (withoutSemicolons(environment[i].second).isEmpty())
            continue;
        logLine(QString::fromLatin1(labels[i]) + environment[i].second);
        m_recorder.AddEnvironmentLine(QStringLiteral(" SET ") + QString::fromLatin1(environment[i].first) + u'=' +
                                      environment[i].second);
    }
    // The defines are logged only when one of the two lists has something besides separators.
    if (!withoutSemicolons(preset.DEFINES.trimmed() + project.Defines().trimmed()).isEmpty())
        logLine(QStringLiteral("         DEFINES. ") + preset.DEFINES + u';' + project.Defines());
    // Variables the launcher needs go into the environment of every process, the log and the
    // recorded script.
    for (const QString &entry : launcher.environment) {
        Processes().PutEnvironmentOverride(entry);
        logLine(QStringLiteral("         ") + entry);
        m_recorder.AddEnvironmentLine(QStringLiteral(" SET ") + entry);
    }
    logLine(QString());
    // Reset on every prepare, so a launcher dropped from the settings no longer raises the job
    // count.
    m_launcherJobs = 0;
    if (!launcher.IsEmpty()) {
        // An explicit count wins; else distcc says how many its helpers take.
        if (launcher.spreads && m_jobs == 0)
            m_launcherJobs = DistccJobs(FindOnPath(launcher.distcc, path));
        logLine(QCoreApplication::translate("ProjectBuild", "Lançador ........ %1(%2 compilações simultâneas)")
                    .arg(launcher.CommandPrefix())
                    .arg(Jobs()));
        logLine(QString());
    }

    // The project may store parameters per preset; without a set for the current preset the
    // definition's defaults apply.
    const int set = project.CompilerParamsList().IndexOfPreset(project.Compiler());
    if (set >= 0)
        definition.PassParameters(project.CompilerParamsList().Items(set), machine);
    else
        definition.PassParameters(nullptr, machine); // the definition's own defaults

    // The folder the program goes into is made, as hbmk2 makes it: the
    // script's steps run there.
    if (!QDir().mkpath(ExcludeTrailingSeparator(project.OutputFolder()))) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Não foi possível criar a pasta \"%1\".")
                         .arg(ExcludeTrailingSeparator(project.OutputFolder())));
        return false;
    }
    // A script without Prepare needs no preparation, so this counts as success.
    if (!machine.HasFunction(QStringLiteral("Prepare")))
        return true;
    Processes().SetWorkingFolder(ExcludeTrailingSeparator(project.OutputFolder()));
    return runFunction(mainStep(), QStringLiteral("Prepare"));
}

bool TProjectBuild::compile(Step step, TCompiler &definition, TProject &project, const QString &file,
                            const TUnit *unit)
{
    THarbourVM &machine = step.machine;
    // Shadows the member overload, so every message here reaches the sink of this step's host.
    auto errorMessage = [step](const QString &text) { TProjectBuild::errorMessage(step, text); };
    // The extension keeps its dot and is lowercased, so ".PRG" and ".prg" share one definition
    // entry.
    const QString ext = ExtractFileExt(file).toLower();
    QString outputExt = definition.GetExtensionKey(ext, QStringLiteral("output"));
    const QString function = definition.GetExtensionKey(ext, QStringLiteral("onbuild"));
    // The checks run in order: an output extension, a build function, that function in the script,
    // an output other than the file, then a free output name.
    if (outputExt.isEmpty()) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivos *.") + ext.mid(1).toUpper() +
                     QCoreApplication::translate("ProjectBuild", "(s) não possuem alvo (OUTPUT) definido no .XML - erro grave em ") + file +
                     QStringLiteral("!"));
        return false;
    }
    if (function.isEmpty()) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivo \"%1\" não possui rotina definida para processamento").arg(ExtractFileName(file)));
        return false;
    }
    if (!machine.HasFunction(function)) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Rotina \"%1\" definida para processamento do arquivo \"%2\" não possui "
                                    "implementação no script atual")
                         .arg(function, ExtractFileName(file)));
        return false;
    }
    const QString output = definition.OutputNameOf(file, m_intermediate, m_sourceRoot);
    // An output equal to its source would make the compiler overwrite the file it reads.
    if (SamePath(output, file)) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivo \"%1\" possui alvo (OUTPUT) inválido: \"%2\"!").arg(ExtractFileName(file), output));
        return false;
    }
    if (const QString problem = overwriteProblem(file, output); !problem.isEmpty()) {
        errorMessage(problem);
        return false;
    }
    QString source = file;
    // The lock covers makeCopy's search for a free name and the m_copies list, which steps running
    // at once share.
    if (isModifiedInEditor(file)) {
        const std::lock_guard guard(m_stepLock);
        source = makeCopy(file);
        if (source.isEmpty()) {
            errorMessage(QCoreApplication::translate("ProjectBuild", "Erro gravando dados temporarios para compilação: \"%1\"").arg(file + QStringLiteral(".000")));
            return false;
        }
    }
    // Outputs keep their source's folder inside the intermediate folder; the
    // recorded sh script makes it as well (it may run after a clean).
    const QString outputFolder = ExtractFileDir(output);
    // Outputs keep their source's folder inside the intermediate folder, and that folder may not
    // exist yet.
    QDir().mkpath(outputFolder);
    if (IBatchRecorder *recorder = step.host.Recorder(); recorder && recorder->IsRecording())
        recorder->RecordOutputFolder(outputFolder);
    // m_sFileName names the copy when the editor holds unsaved text, but m_sOutPut is always the
    // real output name.
    machine.SetMemvarText(QStringLiteral("m_sOutPut"), bytes(output));
    machine.SetMemvarText(QStringLiteral("m_sFileName"), bytes(source));
    const QString compiler = definition.GetKey(QStringLiteral("compiler"));
    // The full compiler command is resolved again per file against the preset's PATH and then the
    // process's.
    machine.SetMemvarText(QStringLiteral("Compiler"),
                          bytes(compilerCommand(compiler, m_preset.PATH + u';' + qEnvironmentVariable("PATH"))));

    // The file's own properties, as the definition declares them, for this
    // call only; the build's own variables are never touched.
    struct Saved
    {
        QString name;
        THB_ITEM value;
    };
    std::vector<Saved> saved;
    // Only properties the definition declares for this extension are applied, and only to
    // variables that already exist. Names starting with "m_" and the name "Compiler" are skipped,
    // so build variables are never overwritten.
    if (unit) {
        for (int i = 0; i < unit->PropertyCount(); ++i) {
            const TUnitProperty *p = unit->PropertyAt(i);
            const QString name = p->Name.trimmed();
            if (name.isEmpty() || name.startsWith(QLatin1String("m_"), Qt::CaseInsensitive) ||
                SameText(name, QStringLiteral("Compiler")) ||
                definition.GetExtensionKey(ExtractFileExt(unit->Filename()), name).isEmpty())
                continue;
            THB_ITEM *variable = machine.Memvar(name);
            if (!variable)
                continue;
            // The old value is kept before overwriting, so the next file sees the build's value
            // again.
            saved.push_back({name, *variable});
            machine.SetMemvarText(name, bytes(p->Value));
        }
    }
    // The output is marked as being written. If the process dies before End, the next build's
    // m_inFlight.Open removes the partial file.
    m_inFlight.Begin(output);
    const bool result = runFunction(step, function);
    m_inFlight.End(output, result && !canceled());
    // Any output that exists afterwards is recorded as made by the build, whether or not the
    // function succeeded, so later builds may overwrite it.
    if (QFileInfo::exists(output))
        m_made.Add(output);
    // Restored after the function runs, so the file's properties last for this call only.
    for (const Saved &s : saved)
        if (THB_ITEM *variable = machine.Memvar(s.name))
            *variable = s.value;
    Q_UNUSED(project);
    return result;
}

TProjectBuild::StepCheck TProjectBuild::checkStep(const TCompiler &definition, const QString &file, QString &output,
                                                  const QString *knownOutput, const TFileStamp *fileStamp,
                                                  const TFileStamp *outputStamp)
{
    const QString ext = ExtractFileExt(file).toLower();
    // A caller that already knows the output passes it in and the definition is not asked again.
    output = knownOutput ? *knownOutput : definition.OutputNameOf(file, m_intermediate, m_sourceRoot);
    // A file with no output has nothing to build.
    if (output.isEmpty())
        return StepCheck::Nothing;
    // The include scanner and the unsaved-file list are shared by steps running at once, so the
    // whole check holds m_stepLock.
    const std::lock_guard guard(m_stepLock);
    // A source that does not exist is reported before the onbuild check, so a missing file of any
    // extension is an error.
    if (!m_includes->Stamp(file, fileStamp).exists)
        return StepCheck::Missing;
    // Files of an extension without an onbuild function have an output name but no build step.
    if (onBuildOf(definition, ext).isEmpty())
        return StepCheck::Nothing;
    // Up to date: the output is there and newer than the file, than every
    // file it includes and than the project file, and none of them has
    // unsaved editor text.
    if (m_compileAll || isModifiedInEditor(file))
        return StepCheck::Build;
    // Without unsaved editor text the times of the includes alone decide
    // (worked out once per build for headers many sources share).
    std::function<bool(const QString &)> modified;
    // The check function is passed only when there is unsaved text; an empty function lets the
    // scanner use timestamps alone.
    if (!m_unsavedFiles.isEmpty())
        modified = [this](const QString &f) { return isModifiedInEditor(f); };
    return m_includes->OutOfDate(file, output, modified, outputStamp) ? StepCheck::Build : StepCheck::UpToDate;
}

bool TProjectBuild::fileStep(Step step, TCompiler &definition, TProject &project, const QString &file,
                             const TUnit *unit, int position, QString &output)
{
    // The build thread updates the status window directly; any other step only gives its labels to
    // the step's recorder.
    if (step.onBuildThread) {
        m_status->SetActionText(QStringLiteral("Compilando"));
        m_status->SetStatusText(ExtractFileName(file));
        m_status->SetProgressPosition(position);
    } else if (step.recorder) {
        step.recorder->SetLabels(QStringLiteral("Compilando"), ExtractFileName(file));
    }
    // The output is filled by checkStep in every case except an empty output name, so unitSteps
    // can chain on it.
    switch (checkStep(definition, file, output)) {
    case StepCheck::Nothing:
        return true;
    case StepCheck::Missing:
        errorMessage(step, QCoreApplication::translate("ProjectBuild", "Arquivo não encontrado: \"%1\"").arg(file));
        return false;
    // For example, a hand-written "main.c" beside "main.prg" looks up to date, but
    // overwriteProblem reports it unless the build made it.
    case StepCheck::UpToDate:
        // An output newer than its source is up to date only when the build
        // made it: a hand-written file there is no output of ours.
        if (const QString problem = overwriteProblem(file, output); !problem.isEmpty()) {
            errorMessage(step, problem);
            return false;
        }
        // An up-to-date output counts as made, so a later build may still replace it.
        m_made.Add(output);
        ++m_upToDateFiles;
        return true;
    case StepCheck::Build:
        break;
    }
    // Counted before the in-use question, so a refused build still counts the file it stopped on.
    ++m_compiledFiles;
    {
        // The first file built asks once whether the program may be replaced
        // while it runs; files built at once wait for the answer.
        const std::lock_guard guard(m_stepLock);
        // m_inUseFile is armed once by RunBuild. The first step to get the lock clears it and
        // asks, while later steps wait on the lock and then see the answer in m_inUseRefused.
        if (!m_inUseFile.isEmpty()) {
            const QString inUse = m_inUseFile;
            m_inUseFile.clear();
            if (QFileInfo::exists(inUse) && fileInUse(inUse)) {
                step.host.Processes().Sink().AddInternalText(
                    QCoreApplication::translate("ProjectBuild", "Arquivo necessário em uso: \"%1\"").arg(inUse));
                const PromptResult answer = Prompt().Message(
                    QCoreApplication::translate("ProjectBuild", "O arquivo \"%1\" aparentemente está em uso no momento e isto pode atrapalhar no "
                                   "processo de linkedição do seu aplicativo. Você deve sempre finalizar o aplicativo "
                                   "(se estiver em execução) antes de compilar e/ou linkar seu projeto.\n\nDeseja "
                                   "continuar com o processo?")
                        .arg(inUse),
                    ProgramTitleText(), PromptIcon::Question, PromptButtons::YesNo, PromptResult::No);
                if (answer != PromptResult::Yes) {
                    // Once refused, every later step fails here without compiling.
                    m_inUseRefused = true;
                    return false;
                }
            }
        }
        if (m_inUseRefused)
            return false;
    }
    const bool built = compile(step, definition, project, file, unit);
    // Any file compiled successfully means the program must be linked again.
    if (built)
        m_linkNeeded = true;
    return built;
}

bool TProjectBuild::unitSteps(Step step, TCompiler &definition, TProject &project, const TUnit &unit, int position)
{
    QString output;
    // The unit's own step comes first; its output, for example ".c" from ".prg", is then stepped
    // once with no unit properties.
    if (!fileStep(step, definition, project, unit.Filename(), &unit, position, output))
        return false;
    QString next;
    // An empty output means there is nothing to chain on and counts as success. The second step's
    // own output is not followed further here.
    const bool chained = output.isEmpty() || fileStep(step, definition, project, output, nullptr, position, next);
    // A cancel during either step drops the pending link, so a build stopped halfway never links
    // what it has.
    if (canceled()) {
        m_linkNeeded = false;
        return false;
    }
    return chained;
}

bool TProjectBuild::link(TCompiler &definition, TProject &project, const QString &target)
{
    // The project-level onbuild key is the link function, as the extension-level key is the
    // compile function.
    const QString function = definition.GetKey(QStringLiteral("onbuild"));
    if (function.isEmpty()) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Projeto \"%1\" não possui rotina definida para processamento")
                         .arg(ExtractFileName(project.FileName())));
        return false;
    }
    THarbourVM &machine = m_machine;
    if (!machine.HasFunction(function)) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Rotina \"%1\" definida para processamento do projeto, não possui implementação no "
                                    "script atual")
                         .arg(function));
        return false;
    }
    // The link runs in the project root, while Prepare ran in the output folder.
    Processes().SetWorkingFolder(ExcludeTrailingSeparator(project.Root()));
    machine.SetMemvarText(QStringLiteral("m_sOutPut"), bytes(target));
    // m_sFileName is emptied so the link function cannot pick up the last compiled file.
    machine.SetMemvarText(QStringLiteral("m_sFileName"), QByteArray());
    return runFunction(mainStep(), function);
}

bool TProjectBuild::Preprocess(const QString &file, const std::optional<QByteArray> &unsaved, QString *ppoFile)
{
    // Uses the same definition, script loading and prepare as a full build, but takes no lock and
    // compiles no units.
    TProject *project = m_projects.Current();
    if (!project) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Erro: Não há nenhum projeto selecionado atualmente!"));
        return false;
    }
    TCompiler *found = definitionFor(*project);
    if (!found || !loadScript(*found, *project))
        return false;
    TCompiler &definition = *found;
    if (!m_machine.HasFunction(QStringLiteral("PreprocessPrg"))) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "O compilador \"%1\" não gera a saída do pré-processador (PPO).")
                         .arg(definition.GetKey(QStringLiteral("name")).isEmpty() ? ExtractFileName(definition.FileName())
                                                                                 : definition.GetKey(QStringLiteral("name"))));
        return false;
    }
    // The temporary folder and everything written in it are removed when work goes out of scope.
    QTemporaryDir work;
    if (!work.isValid()) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Não foi possível criar uma pasta temporária: ") + work.errorString());
        return false;
    }
    bool success = prepare(definition, *project);
    if (success) {
        QString source = file;
        // The unsaved text goes into the temporary folder under the file's own name, so the
        // output's base name stays the same.
        if (unsaved) {
            // The editor's text in a copy of the same name; includes are
            // still looked for beside the file first.
            source = work.filePath(QFileInfo(file).fileName());
            QString error;
            if (!WriteFileAtomically(source, *unsaved, &error)) {
                errorMessage(error);
                // A failed write still lets the code reach unprepare below, because success stays
                // false and PreprocessPrg is not run.
                success = false;
            }
            const THB_ITEM *folders = m_machine.Memvar(QStringLiteral("m_PreSetInclude"));
            const QByteArray include = folders ? folders->AsText() : QByteArray();
            // The original file's folder goes first in m_PreSetInclude, so includes beside the
            // original are found though the source lies in the temporary folder.
            m_machine.SetMemvarText(QStringLiteral("m_PreSetInclude"),
                                    bytes(QFileInfo(file).absolutePath()) + (include.isEmpty() ? "" : ";") + include);
        }
        const QString compiler = definition.GetKey(QStringLiteral("compiler"));
        m_machine.SetMemvarText(QStringLiteral("m_sFileName"), bytes(source));
        m_machine.SetMemvarText(QStringLiteral("m_sOutPut"), bytes(work.filePath(FileNameWithoutExt(source) + QStringLiteral(".ppo"))));
        m_machine.SetMemvarText(QStringLiteral("Compiler"),
                                bytes(compilerCommand(compiler, m_preset.PATH + u';' + qEnvironmentVariable("PATH"))));
        // The preprocessor runs in the original file's folder.
        Processes().SetWorkingFolder(QFileInfo(file).absolutePath());
        success = success && runFunction(mainStep(), QStringLiteral("PreprocessPrg"));
    }
    // Runs whether or not prepare succeeded.
    unprepare(definition);
    if (!success)
        return false;
    // The base name is the same for the source and its copy: "src/main.prg" gives "main.ppo" in
    // the temporary folder.
    QFile ppo(work.filePath(FileNameWithoutExt(file) + QStringLiteral(".ppo")));
    if (!ppo.open(QIODevice::ReadOnly)) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "O compilador não gerou \"%1\".").arg(QFileInfo(ppo.fileName()).fileName()));
        return false;
    }
    // The output folder is resolved straight from PathToOutput, without the platform and debug
    // subfolders intermediateFolder adds.
    const QString intermediate = resolveFolder(project->PathToOutput(), *project);
    const QString target = IncludeTrailingSeparator(intermediate) + FileNameWithoutExt(file) + QStringLiteral(".ppo");
    QString error;
    // An empty error after a failure means the folder could not be made, so that message is shown
    // instead.
    if (!QDir().mkpath(intermediate) || !WriteFileAtomically(target, ppo.readAll(), &error)) {
        errorMessage(error.isEmpty() ? QCoreApplication::translate("ProjectBuild", "Não foi possível criar a pasta \"%1\".").arg(intermediate) : error);
        return false;
    }
    *ppoFile = target;
    return true;
}

void TProjectBuild::unprepare(TCompiler &definition)
{
    // The result of UnPrepare is not checked; the finishing message is always added.
    if (m_machine.HasFunction(QStringLiteral("UnPrepare")))
        runFunction(mainStep(), QStringLiteral("UnPrepare"));
    Processes().Sink().AddPlainText(QCoreApplication::translate("ProjectBuild", "Script finalizado."));
}

QString TProjectBuild::CompilerTextFor(const TCompiler &definition, const TCompilerPreset &preset)
{
    // Only a Harbour-family preset can be told apart from its compiler.
    if (!IsHarbourCompilerText(preset.COMPILER))
        return preset.COMPILER;
    const QStringList words = compilerWords(definition.GetKey(QStringLiteral("compiler")));
    if (words.isEmpty())
        return preset.COMPILER;
    QStringList path;
    for (const QString &folders : {preset.PATH, qEnvironmentVariable("PATH")})
        if (!folders.trimmed().isEmpty())
            path << folders;
    // The last word is the compiler, after any launcher, searched on the preset's PATH and then
    // the process's.
    const QString executable = FindOnPath(words.last(), path.join(u';'));
    if (executable.isEmpty())
        return preset.COMPILER;
    // A driver (hbmk2) runs the compiler that lies beside it.
    QString harbour = executable;
    // A driver such as "hbmk2" is replaced by the "harbour" beside it, so "/opt/hb/bin/hbmk2" is
    // asked as "/opt/hb/bin/harbour".
    if (FileNameWithoutExt(executable).compare(QLatin1String("harbour"), Qt::CaseInsensitive) != 0)
        harbour = QFileInfo(executable).absolutePath() + QStringLiteral("/harbour");
    // m_harbourVersions holds the versions found before, so the compiler is not asked again on
    // every build.
    return BuildCompilerText(preset.COMPILER, m_harbourVersions.Of(harbour));
}

void TProjectBuild::SetBuildMacrosFor(const TProject &project)
{
    const int index = m_compilers.IndexForProject(project);
    TCompiler *definition = index >= 0 ? m_compilers.Items(index) : nullptr;
    // The project may name no definition, or a preset the definition lacks; either way the macros
    // are set with no compiler text.
    const int presetIndex = definition ? definition->IndexOfPresetID(project.Compiler()) : -1;
    if (presetIndex < 0) {
        m_macros.SetBuildMacros(QString(), &project); // as a build without its preset would
        return;
    }
    m_macros.SetBuildMacros(CompilerTextFor(*definition, definition->ParsedPresets().at(size_t(presetIndex))), &project);
}

TCompiler *TProjectBuild::definitionFor(const TProject &project)
{
    const int index = m_compilers.IndexForProject(project);
    // An empty compiler setting and a named definition that was not loaded get separate messages.
    if (index < 0) {
        if (project.Compiler().trimmed().isEmpty())
            Prompt().ShowError(
                QCoreApplication::translate("ProjectBuild", "O projeto \"%1\" não está vinculado a nenhum compilador! Você deve alterar as "
                               "configurações do projeto e associá-lo a um compilador - pois isto impossibilita a "
                               "correta compilação/execução do seu projeto.")
                    .arg(project.FileName()));
        else
            Prompt().ShowError(
                QCoreApplication::translate("ProjectBuild", "O projeto \"%1\" está vinculado ao compilador \"%2\" que não foi carregado na "
                               "inicialização! Verifique as configurações do sistema pois isto está impedindo a "
                               "correta compilação deste projeto.")
                    .arg(project.FileName(), project.Compiler()));
        return nullptr;
    }
    return m_compilers.Items(index);
}

bool TProjectBuild::loadScript(TCompiler &definition, const TProject &project)
{
    // The definition's script, compiled once for every build that uses it,
    // on this context's own machine.
    m_definition = &definition;
    // Messages are cleared first, so the sink shows only what compiling this script reports.
    Processes().Sink().ClearMessages();
    const TCompiledScriptPtr script = definition.Script(Prompt(), Processes().Sink(), BuildLibrary().Names());
    if (!script) {
        Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "O script de compilação \"%1\" está com problemas e não é válido para "
                                          "compilar e/ou linkar este projeto! Verifique o script XML e os arquivos "
                                          "anexos à ele pois este problema está impedindo a correta compilação de "
                                          "seu trabalho.")
                               .arg(project.Compiler()));
        return false;
    }
    // The machine is reset and given the script's file name before loading, so error texts name
    // the right source.
    m_machine.Reset();
    m_machine.SetSource(definition.ScriptFileName());
    m_machine.SetLastError(QString());
    m_machine.Load(script);
    return true;
}

bool TProjectBuild::compilePasses(TCompiler &definition, TProject &project, const QStringList &passes)
{
    // Pass by pass in the order of `depends`; within a pass every file of
    // that extension, then what its output leads to.
    const int jobs = Jobs();
    // Passes come from the definition's comma-separated "depends" key, in its order.
    for (const QString &pass : passes) {
        const QString ext = passExtension(pass);
        if (ext.isEmpty())
            continue;
        std::vector<int> units;
        for (int i = 0; i < project.UnitCount(); ++i) {
            const TUnit &unit = *project.UnitAt(i);
            // The unit's extension without its dot is compared with the pass in any case. Units
            // whose "compile" property is false are left out; a unit without it is compiled.
            if (ExtractFileExt(unit.Filename()).mid(1).compare(ext, Qt::CaseInsensitive) == 0 &&
                unit.GetBool(QStringLiteral("compile"), true))
                units.push_back(i);
        }
        // More than one file and more than one job send the pass to compilePassInParallel;
        // otherwise files run one by one on the main step.
        if (jobs > 1 && units.size() > 1) {
            if (!compilePassInParallel(definition, project, units, jobs))
                return false;
            continue;
        }
        for (const int i : units) {
            // A build window that has ended stops the remaining files before the next one starts.
            if (m_status->Ended())
                return false;
            // Progress positions are 1-based, matching the unit count given to m_status->Prepare.
            if (!unitSteps(mainStep(), definition, project, *project.UnitAt(i), i + 1))
                return false;
        }
    }
    return true;
}

QString TProjectBuild::overwriteProblem(const QString &source, const QString &output) const
{
    // m_made knows the outputs earlier builds wrote; only those, or outputs that do not exist yet,
    // may be overwritten.
    if (m_made.MayWrite(output))
        return QString();
    return QCoreApplication::translate("ProjectBuild",
                                       "\"%1\" geraria \"%2\", que já existe e não foi feito por uma compilação: ele "
                                       "seria substituído. Dê ao projeto uma pasta de objetos (Projeto > Propriedades > "
                                       "Opções Gerais, \"Pasta dos arquivos objeto\"), ou mova ou renomeie o arquivo.")
        .arg(source, output);
}

QString TProjectBuild::onBuildOf(const TCompiler &definition, const QString &ext)
{
    // Files of one extension come one after another: the last answer first.
    const std::lock_guard guard(m_onBuildLock);
    // A reset entry holds a null extension, so the shortcut never matches before the first real
    // answer, even for a file without an extension.
    if (!m_lastOnBuild.first.isNull() && m_lastOnBuild.first == ext)
        return m_lastOnBuild.second;
    auto kept = m_onBuild.constFind(ext);
    // Each extension is asked of the definition once per build; an empty answer is kept as well.
    if (kept == m_onBuild.constEnd())
        kept = m_onBuild.insert(ext, definition.GetExtensionKey(ext, QStringLiteral("onbuild")));
    m_lastOnBuild = {ext, *kept};
    return *kept;
}

QString TProjectBuild::outputsProblem(const TCompiler &definition, const TProject &project)
{
    // The caches depend on the definition, so they are emptied before this build fills them.
    m_onBuild.clear();
    m_lastOnBuild = {};
    // One chain of outputs per unit, indexed like the project's units.
    m_chains.assign(size_t(project.UnitCount()), QStringList());
    // Every file of the project and every output one leads to (.prg -> .c
    // -> .o), by the normalised name, with the file it is or comes from.
    struct Owner
    {
        QString file;
        bool isSource = false;
    };
    // Sized for each source plus about two outputs.
    TPathMap<Owner> names;
    names.reserve(3 * size_t(project.UnitCount()));
    // All sources go in first, so an output that hits any source is caught, even one listed after
    // the unit making it.
    for (int i = 0; i < project.UnitCount(); ++i)
        names.insert_or_assign(NormalizePath(project.UnitAt(i)->Filename()), Owner{project.UnitAt(i)->Filename(), true});
    // Whether files of an extension (lower case) have a build function;
    // files of one extension mostly come one after another.
    QString lastExt;
    bool lastBuilds = false;
    // Remembers only the last extension, so a run of files of one kind asks onBuildOf once.
    auto builds = [&](const QString &ext) {
        if (lastExt.isNull() || ext != lastExt) {
            lastExt = ext;
            lastBuilds = !onBuildOf(definition, ext).isEmpty();
        }
        return lastBuilds;
    };
    for (int i = 0; i < project.UnitCount(); ++i) {
        const TUnit &unit = *project.UnitAt(i);
        if (!unit.GetBool(QStringLiteral("compile"), true))
            continue;
        QString file = unit.Filename();
        // A chain of a few steps at most; a definition that loops stops here.
        for (int step = 0; step < 8; ++step) {
            if (!builds(ExtractFileExt(file).toLower()))
                break;
            const QString output = definition.OutputNameOf(file, m_intermediate, m_sourceRoot);
            // An empty output, or one equal to its input, ends the chain.
            if (output.isEmpty() || SamePath(output, file))
                break;
            // try_emplace keeps the first owner. "added" is false when the name was already a
            // source or another unit's output.
            const auto [known, added] = names.try_emplace(NormalizePath(output), Owner{unit.Filename(), false});
            // For example, with no object folder "a.prg" would give "a.c", and a project that also
            // lists "a.c" would lose that file.
            if (!added && known->second.isSource)
                return QCoreApplication::translate("ProjectBuild",
                                                   "A compilação de \"%1\" geraria \"%2\", que é um arquivo do "
                                                   "projeto: ele seria substituído. Dê ao projeto uma pasta de objetos "
                                                   "(Projeto > Propriedades > Opções Gerais, \"Pasta dos arquivos objeto\") "
                                                   "ou renomeie um dos dois.")
                    .arg(unit.Filename(), known->second.file);
            // The same output reached again from the same unit is allowed and its chain goes on;
            // only an output of two different units is an error.
            if (!added && !SamePath(known->second.file, unit.Filename()))
                return QCoreApplication::translate("ProjectBuild",
                                                   "\"%1\" e \"%2\" gerariam o mesmo arquivo \"%3\": um substituiria o "
                                                   "outro. Renomeie um dos dois.")
                    .arg(known->second.file, unit.Filename(), output);
            m_chains[size_t(i)] << output;
            file = output;
        }
    }
    return QString();
}

bool TProjectBuild::linkProgram(TCompiler &definition, TProject &project)
{
    // The program is linked under a temporary name and replaces
    // the old one only once the link succeeded: a failed link
    // keeps the old program.
    const bool linker = !definition.GetKey(QStringLiteral("compiler")).isEmpty();
    // The project file stands as the source of the program in the message.
    if (const QString problem = overwriteProblem(project.FileName(), m_finalOutput); !problem.isEmpty()) {
        errorMessage(problem);
        return false;
    }
    // The folders the program goes into are made, as hbmk2 makes them.
    if (!QDir().mkpath(ExtractFileDir(m_finalOutput))) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Não foi possível criar a pasta \"%1\".")
                         .arg(ExtractFileDir(m_finalOutput)));
        return false;
    }
    const QString target = linker ? temporaryLinkName(m_finalOutput) : m_finalOutput;
    // A temporary file left by a killed build must not pass as this link's output.
    if (linker)
        QFile::remove(target); // left by a build that was killed
    // The recorded script shows the final name wherever the temporary one was used.
    m_recorder.SetNameReplacement(target, m_finalOutput);
    m_status->SetStatusText(ExtractFileName(m_finalOutput));
    m_status->SetActionText(QStringLiteral("Linkando"));
    // The bar is full during the link, whatever position the compiles left.
    m_status->SetProgressPosition(m_status->ProgressMax());
    bool success = link(definition, project, target);
    const bool built = QFileInfo::exists(target);
    // The rename happens only after a successful link that really wrote the file. rename replaces
    // the old program in one step, since both names lie in one folder.
    if (linker && success && built &&
        std::rename(QFile::encodeName(target).constData(), QFile::encodeName(m_finalOutput).constData()) != 0) {
        errorMessage(QCoreApplication::translate("ProjectBuild", "Erro ao substituir \"%1\": %2")
                         .arg(m_finalOutput, QString::fromLocal8Bit(std::strerror(errno))));
        success = false;
    }
    // After a rename this finds nothing; after a failure it drops the partial link.
    if (linker)
        QFile::remove(target); // nothing left when it was renamed
    if (success && QFileInfo::exists(m_finalOutput))
        m_made.Add(m_finalOutput);
    // A link that reported success without writing the program
    // failed (what is there is the old one).
    const bool found = QFileInfo::exists(m_finalOutput) && (built || !success);
    if (!found) {
        success = false;
        errorMessage(QCoreApplication::translate("ProjectBuild", "Arquivo não encontrado: ") + m_finalOutput);
        SoundBeep(Beep::Error);
    }
    return success;
}

bool TProjectBuild::RunBuild(int compileAllRequest, bool runAfterBuild)
{
    TProject *project = m_projects.Current();
    if (!project) {
        Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "Erro: Não há nenhum projeto selecionado atualmente!"));
        return false;
    }
    TCompiler *found = definitionFor(*project);
    if (!found || !loadScript(*found, *project))
        return false;
    TCompiler &definition = *found;

    // Any non-zero request means a full build.
    m_compileAll = compileAllRequest != 0;
    m_linkNeeded = false;
    m_compiledFiles = 0;
    m_upToDateFiles = 0;
    m_inUseRefused = false;
    // Names of documents with unsaved text are taken once, so every step of this build sees the
    // same list.
    m_unsavedFiles.clear();
    if (m_unsaved)
        for (const UnsavedDocument &d : m_unsaved->ModifiedDocuments())
            m_unsavedFiles << d.fileName;
    m_recorder.SetRootFolder(project->Root());
    m_recorder.SetNameReplacement(QString(), QString());

    // One build of a project at a time, whoever starts it: a lock in its
    // intermediate folder (a lock whose process is gone is taken over).
    const QString intermediate = intermediateFolder(*project);
    QDir().mkpath(intermediate);
    QLockFile lock(IncludeTrailingSeparator(intermediate) + FileNameWithoutExt(project->FileName()) +
                   QStringLiteral(".vorn-lock"));
    // With a stale time of 0, age alone never frees the lock.
    lock.setStaleLockTime(0);
    const QString includesFile = IncludeTrailingSeparator(intermediate) + FileNameWithoutExt(project->FileName()) +
                                 QStringLiteral(".vorn-includes");
    // tryLock(0) does not wait. LockFailedError means another holder; any other error means the
    // lock file could not be made.
    if (!lock.tryLock(0)) {
        errorMessage(lock.error() == QLockFile::LockFailedError
                         ? QCoreApplication::translate("ProjectBuild", "O projeto \"%1\" já está sendo compilado por outro processo.")
                               .arg(project->FileName())
                         : QCoreApplication::translate("ProjectBuild", "Não foi possível criar o arquivo de bloqueio da compilação em \"%1\".")
                               .arg(intermediate));
        return false;
    }

    bool prepared = false;
    // prepared records whether prepare succeeded: only then are unprepare and the includes save
    // run at the end.
    bool success = true;
    bool runNow = false;
    try {
        success = prepare(definition, *project);
        prepared = success;
        if (success) {
            // The script's Prepare can ask for a full build by setting m_bCompileAll.
            if (m_machine.GetMemvarLogical(QStringLiteral("m_bCompileAll")))
                m_compileAll = true;
            // Set only after prepare succeeds; OutputNameOf and checkStep read them until the
            // cleanup below.
            m_intermediate = intermediate;
            m_sourceRoot = project->Root();
            // Objects a killed build was writing are no objects.
            for (const QString &gone : m_inFlight.Open(IncludeTrailingSeparator(intermediate) +
                                                        FileNameWithoutExt(project->FileName()) +
                                                        QStringLiteral(".vorn-inflight")))
                Processes().Sink().AddInternalText(
                    QCoreApplication::translate("ProjectBuild", "Removido o arquivo incompleto de uma compilação interrompida: \"%1\"").arg(gone));
            m_made.Open(IncludeTrailingSeparator(intermediate) + FileNameWithoutExt(project->FileName()) +
                        QStringLiteral(".vorn-made"));
            // What earlier builds found the sources include, read on a
            // thread of its own while the outputs are looked at (a list of
            // thousands of files against a check of thousands of names).
            std::jthread includesLoader([this, includesFile] { m_includes->Load(includesFile); });
            m_finalOutput = ProgramPathOf(*project);
            QString problem = nameProblem(*project, m_finalOutput);
            // The outputs are mapped only when the names themselves are usable.
            if (problem.isEmpty())
                problem = outputsProblem(definition, *project);
            // Joined before any compile step can read the scanner, and before a problem ends the
            // build.
            includesLoader.join();
            if (!problem.isEmpty()) {
                errorMessage(problem);
                success = false;
            }
        }
        if (success) {
            // Armed here for the single question fileStep asks before the first compile.
            m_inUseFile = m_finalOutput;
            Processes().SetParserContext({project->Root(), m_finalOutput, QString()});
            // The unit count sets the progress range that fileStep's positions fill.
            m_status->Prepare(FileNameWithoutExt(project->FileName()), PresetDisplayName(m_preset.Version),
                              m_finalOutput, project->UnitCount());
            // A project file newer than its program means settings may have changed, so every file
            // is compiled again.
            if (QFileInfo::exists(m_finalOutput) && newer(project->FileName(), m_finalOutput))
                m_compileAll = true;
            // A link is needed for a full build or a missing program. A definition without a
            // compiler key links on every build, because no temporary name is involved.
            m_linkNeeded = m_compileAll || !QFileInfo::exists(m_finalOutput) ||
                           definition.GetKey(QStringLiteral("compiler")).isEmpty();
            const QStringList passes = definition.GetKey(QStringLiteral("depends")).split(u',', Qt::SkipEmptyParts);
            // Written back so the compile functions see the final decision, including one forced
            // by the project file's time.
            m_machine.SetMemvarLogical(QStringLiteral("m_bCompileAll"), m_compileAll);
            // The recorded batch is the release build's: a debug build keeps it.
            if (m_compileAll && !m_debugBuild)
                m_recorder.StartRecording();
            // Files and folders the scripts name resolve below the root.
            QDir().mkpath(m_intermediate);

            // A compile failure skips the link and leaves the old program as it was.
            success = compilePasses(definition, *project, passes);

            if (success && m_linkNeeded) {
                success = linkProgram(definition, *project);
                if (success && runAfterBuild)
                    runNow = true;
            } else if (success) {
                // Nothing compiled and no link needed: the existing program may still be run.
                runNow = runAfterBuild;
            }
        }
        if (!success && onShowMessages)
            onShowMessages();
    } catch (const std::exception &e) {
        runNow = false;
        success = false;
        Prompt().Message(QString::fromUtf8(e.what()), QStringLiteral("Vorn Editor"), PromptIcon::Error,
                             PromptButtons::Ok, PromptResult::Ok);
    }
    // Only a build whose prepare succeeded is unprepared, and an exception there is reported
    // without aborting the cleanup.
    if (prepared) {
        try {
            unprepare(definition);
        } catch (const std::exception &e) {
            errorMessage(QString::fromUtf8(e.what()));
        }
    }
    // Saved for the next build to load. It is written even after a failed build, as long as
    // prepare succeeded.
    if (prepared && m_includes)
        m_includes->Save(includesFile); // a cache: a build goes on without it
    // From here on everything per-build is reset, so calls made outside a build see no stale
    // folder, cache or chain.
    m_inFlight.Close();
    m_made.Close();
    m_intermediate.clear();
    m_sourceRoot.clear();
    m_onBuild.clear();
    m_lastOnBuild = {};
    m_chains.clear();
    m_recorder.SetNameReplacement(QString(), QString());
    Processes().SetWorkingFolder(QString());
    // A failed build drops what it recorded, and a batch kept from an earlier build stays.
    if (!success)
        m_recorder.DiscardRecording(); // a good batch from an earlier build stays
    // The program runs only on success with no error counted in the sink. The lock is released
    // when the QLockFile is destroyed on return.
    if (runNow && success && CountedErrors() == 0) {
        RunProgram();
    }
    return success;
}

QString TProjectBuild::intermediateFolder(const TProject &project) const
{
    // For example, "obj" with a "win" platform in a debug build gives the root's obj folder, then
    // "win", then "debug".
    QString folder = resolveFolder(project.PathToOutput(), project);
    // A program for another platform keeps its objects apart: the project's
    // Linux and Windows programs are built side by side.
    const int index = m_compilers.IndexForProject(project);
    if (const TCompiler *definition = index >= 0 ? m_compilers.Items(index) : nullptr) {
        const QString platform = TargetPlatformOf(*definition);
        if (!platform.isEmpty())
            folder = IncludeTrailingSeparator(folder) + platform;
    }
    return m_debugBuild ? IncludeTrailingSeparator(folder) + QStringLiteral("debug") : folder;
}

QString TProjectBuild::programName(TProject &project)
{
    // The project's output name may hold macros, expanded for the project before the extension
    // check.
    const QString name = m_macros.ExpandMacros(project.OutputFileName(), &project);
    // A Windows program is NAME.exe, whatever the project calls it.
    const int index = m_compilers.IndexForProject(project);
    const TCompiler *definition = index >= 0 ? m_compilers.Items(index) : nullptr;
    const QString type = project.TargetType().trimmed().toLower();
    // For example, "app" becomes "app.exe", while "app.bin", or target type "a" or "so", keeps its
    // name.
    if (definition && TargetPlatformOf(*definition) == QLatin1String("win") && QFileInfo(name).suffix().isEmpty()
        && type != QLatin1String("a") && type != QLatin1String("so"))
        return name + QStringLiteral(".exe");
    return name;
}

QString TProjectBuild::ProgramPathOf(TProject &project)
{
    // The output folder and the name are joined directly, as RunProgram joins them.
    const QString program = project.OutputFolder() + programName(project);
    if (!m_debugBuild)
        return program;
    // completeBaseName keeps every dot but the last: "bin/app.v2.exe" becomes
    // "bin/app.v2-debug.exe" and "bin/app" becomes "bin/app-debug".
    const QFileInfo info(program);
    const QString suffix = info.suffix();
    return IncludeTrailingSeparator(info.path()) + info.completeBaseName() + QStringLiteral("-debug") +
           (suffix.isEmpty() ? QString() : u'.' + suffix);
}

QString TProjectBuild::RunFolderOf(const TProject &project)
{
    // The run path is used only when it resolves to an existing folder; otherwise the output
    // folder is used.
    if (!project.RunPath().trimmed().isEmpty()) {
        const QString folder = ExcludeTrailingSeparator(ResolveAgainstRoot(project.RunPath(), project.Root()));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return ExcludeTrailingSeparator(project.OutputFolder());
}

bool TProjectBuild::RunProgram()
{
    TProject *project = m_projects.Current();
    if (!project) {
        Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "Erro: Não há nenhum projeto selecionado atualmente!"));
        return false;
    }
    const QString name = programName(*project);
    const QString documentRoot = project->DocumentRoot().trimmed();
    // A non-empty document root means the program is opened in a browser through openAddress.
    if (!documentRoot.isEmpty()) {
        // Only web addresses are opened: a document root is no way to start programs.
        if (!documentRoot.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
            !documentRoot.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            Prompt().ShowError(QCoreApplication::translate("ProjectBuild", "O endereço \"%1\" não é um endereço http(s) e não foi aberto.")
                                       .arg(documentRoot));
            return false;
        }
        QString address = documentRoot;
        while (address.endsWith(u'/'))
            address.chop(1);
        address += u'/' + name;
        if (!project->RunParams().isEmpty())
            address += u'?' + project->RunParams();
        return openAddress(address);
    }
    const QString program = project->OutputFolder() + name;
    QString folder = project->RunPath().trimmed().isEmpty() ? ExcludeTrailingSeparator(project->OutputFolder())
                                                             : ExcludeTrailingSeparator(ResolveAgainstRoot(project->RunPath(), project->Root()));
    // A missing run folder is reported and the program then runs in the output folder.
    if (!QFileInfo(folder).isDir()) {
        QString text = QCoreApplication::translate("ProjectBuild", "Erro: A pasta indicada nas configurações do projeto, para a correta execução "
                                      "deste aplicativo não foi localizada! Verifique suas configurações para corrigir "
                                      "este problema. A Pasta configurada atualmente é: \"%1\"")
                           .arg(folder);
        // The hint is added only when the prompt waits for the user.
        if (Prompt().WaitsForUser())
            text += QCoreApplication::translate("ProjectBuild", "\r\n\r\nTecle ENTER agora para executar o aplicativo no diretório padrão.");
        Prompt().ShowError(text);
        folder = ExcludeTrailingSeparator(project->OutputFolder());
    }
    // Parameters are split as a command line is split, without a shell.
    const QStringList arguments = QProcess::splitCommand(project->RunParams());
    if (IsWindowsProgram(program)) {
        // Windows programs run through Wine, using a prefix kept in the cache folder; an error
        // from WineCommandFor stops the run.
        const TWineCommand wine = WineCommandFor(program, arguments, WinePrefixFolder(m_folders.cache));
        if (!wine.Error.isEmpty()) {
            Prompt().ShowError(wine.Error);
            return false;
        }
        startProgram(wine.Program, wine.Arguments, folder);
        return true;
    }
    startProgram(program, arguments, folder);
    return true;
}

} // namespace vorn
