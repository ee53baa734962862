/*
 * Builds the preprocessor options for a project's sources from its PathCH folders, its root when
 * it makes an include file, the preset's and the project's defines, a compiler include folder and
 * the folders of INCLUDE. The compiler include folder is the first preset INCLUDE folder holding
 * std.ch. Failing that, it is the folder beside the compiler found on the preset's PATH and then
 * the process PATH. An explicit Harbour installation, or the lack of any preset folder, sends the
 * choice to HarbourIncludeFolder instead.
 */
#include "builder/ppoptions.h"

#include "builder/compilerlist.h"
#include "builder/installfolders.h"
#include "core/paths.h"
#include "project/project.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace vorn {

namespace {

bool HoldsStandardRules(const QString &folder) { return QFileInfo(folder + QStringLiteral("/std.ch")).isFile(); }

QStringList SplitFolders(const QString &list)
{
    // Both ";" and "," separate folders, and items blank after trimming are dropped, so "a; ,b"
    // gives "a" and "b".
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString &raw : list.split(separators, Qt::SkipEmptyParts))
        if (const QString item = raw.trimmed(); !item.isEmpty())
            out << item;
    return out;
}

QString ResolveProjectFolder(QString folder, const TProject &project)
{
    // "($)" stands for the project root with a trailing separator, matched in any case; an empty
    // item becomes "." so that it resolves to the root itself.
    folder.replace(QStringLiteral("($)"), IncludeTrailingSeparator(project.Root()), Qt::CaseInsensitive);
    return ResolveAgainstRoot(folder.isEmpty() ? QStringLiteral(".") : folder, project.Root());
}

// The include folder of the compiler the project's preset builds with.
QString PresetInclude(const TProject &project, const TCompilerList &compilers, QString *defines)
{
    const int index = compilers.IndexForProject(project);
    const TCompiler *definition = index >= 0 ? compilers.Items(index) : nullptr;
    if (!definition)
        return QString();
    const int presetIndex = definition->IndexOfPresetID(project.Compiler());
    // A preset ID the definition does not know falls back to a default-constructed preset, and the
    // search below goes on with its fields.
    const TCompilerPreset preset = presetIndex >= 0 ? definition->ParsedPresets().at(size_t(presetIndex)) : TCompilerPreset();
    *defines = preset.DEFINES;
    for (const QString &folder : SplitFolders(preset.INCLUDE))
        if (HoldsStandardRules(folder))
            return folder;
    // A preset without folders means the installation of the compiler it finds.
    const QStringList words = QProcess::splitCommand(definition->GetKey(QStringLiteral("compiler")).trimmed());
    if (words.isEmpty())
        return QString();
    // The last word of the compiler command is taken as the executable, searched on the preset's
    // PATH before the process's PATH.
    const QString executable = FindOnPath(words.last(), preset.PATH + u';' + qEnvironmentVariable("PATH"));
    const QString include = executable.isEmpty() ? QString() : IncludeBesideCompiler(executable);
    return HoldsStandardRules(include) ? include : QString();
}

} // namespace

TPPOptions PreprocessorOptionsFor(const TProject *project, const TCompilerList *compilers, const QString &harbour)
{
    TPPOptions options;
    QString presetDefines, presetInclude;
    if (project) {
        for (const QString &folder : SplitFolders(project->PathCH()))
            options.IncludeFolders << ResolveProjectFolder(folder, *project);
        if (project->MakesIncFile())
            options.IncludeFolders << ExcludeTrailingSeparator(project->Root());
        if (compilers)
            presetInclude = PresetInclude(*project, *compilers, &presetDefines);
        // The preset's defines come before the project's; each is trimmed, blanks are dropped and
        // duplicates are kept.
        for (const QString &define : QString(presetDefines + u';' + project->Defines()).split(u';', Qt::SkipEmptyParts))
            if (!define.trimmed().isEmpty())
                options.Defines << define.trimmed();
    }
    // A given Harbour installation wins over the preset's folder; with neither,
    // HarbourIncludeFolder receives the empty text.
    options.CompilerInclude = !harbour.isEmpty() || presetInclude.isEmpty() ? HarbourIncludeFolder(harbour) : presetInclude;
    options.EnvironmentInclude = PPSplitIncludeVariable(qgetenv("INCLUDE"));
    return options;
}

} // namespace vorn
