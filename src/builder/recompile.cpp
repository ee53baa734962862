/*
 * Runs the current project's build once for each chosen preset. Each round saves the project with
 * that preset as its Compiler and puts the round's Defines in memory. It then sets the build
 * macros and runs the prepare task, the build and the finalize task. Afterwards it restores the
 * Defines and saves the project again with the preset it had before. Run stops at the first
 * cancelled or failed round; only when every round succeeds does it store the prepare and finalize
 * tasks in the project and save it. The MarkByCompiler helpers pick captions by their first word.
 */
#include "builder/recompile.h"

#include "builder/commandexecution.h"
#include "builder/projectbuild.h"
#include "project/project.h"
#include "project/projectlist.h"

#include <QRegularExpression>
#include <QSet>

namespace vorn {

// Text made only of the listed characters, including the empty text, is returned as it is;
// anything else is wrapped in single quotes with each quote written as '\'', so it's becomes
// 'it'\''s'.
QString QuoteForShell(const QString &value)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%=-]*$"));
    if (plain.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

TRecompile::TRecompile(TProjectBuild &build) : m_build(build) {}

// A blank task counts as success; macros are expanded with values quoted by QuoteForShell, and
// "||" splits the task into separate lines run as one batch in the project's root.
bool TRecompile::RunTask(const QString &commandLine)
{
    if (commandLine.trimmed().isEmpty())
        return true;
    TProject *project = m_build.CurrentProject();
    if (!project)
        return false;
    QString lines = m_build.Macros().ExpandMacros(commandLine, project, QuoteForShell);
    lines.replace(QStringLiteral("||"), QStringLiteral("\n"));
    return RunBatch(m_build, lines, 0, project->Root());
}

// Saves the project with the given preset and definesToSave, then puts the in-memory Defines back;
// the Compiler stays set to the ID, and the result is whether the save worked.
bool TRecompile::choose(TProject &project, const QString &id, const QString &definesToSave)
{
    // The project file gets its own #DEFINEs, whatever these builds use.
    const QString inUse = project.Defines();
    project.SetValue(QStringLiteral("Defines"), definesToSave);
    project.SetCompiler(id);
    QString error;
    const bool saved = project.Save(&error);
    project.SetValue(QStringLiteral("Defines"), inUse);
    return saved;
}

bool TRecompile::RecompileWith(const TRecompilePreset &preset, const QString &previousId)
{
    TProject *project = m_build.CurrentProject();
    if (!project)
        return false;
    const QString saved = project->Defines();
    bool ok = choose(*project, preset.id, saved);
    // The round's Defines are used only in memory, for this build; the file keeps the saved ones.
    project->SetValue(QStringLiteral("Defines"), defines);
    // The tasks before and after the build see the macros the build sets.
    m_build.SetBuildMacrosFor(*project);
    // Each step runs only if all before it succeeded, while the Defines and preset are restored
    // after a failure too.
    ok = ok && RunTask(prepare);
    ok = ok && StartBuild(m_build, 1, false, true);
    ok = ok && RunTask(finalize);
    project->SetValue(QStringLiteral("Defines"), saved);
    // With no previous preset the project stays saved with this round's preset.
    if (!previousId.isEmpty())
        choose(*project, previousId, saved); // a failure here is not the build's
    return ok;
}

bool TRecompile::Run(const std::vector<TRecompilePreset> &presets)
{
    TProject *project = m_build.CurrentProject();
    if (!project || presets.empty())
        return false;
    const QString previous = project->Compiler();
    for (size_t k = 0; k < presets.size(); ++k) {
        // onPreset gets the preset's name, its 1-based position and the total; false stops before
        // the round runs.
        if (onPreset && !onPreset(presets[k].name, int(k) + 1, int(presets.size())))
            return false;
        const bool ok = RecompileWith(presets[k], previous);
        if (onResult)
            onResult(presets[k].name, ok);
        if (!ok)
            return false;
    }
    // Reached only after every round succeeded, so failed runs leave the tasks unsaved.
    project->SetValue(QStringLiteral("TaskPrepare"), prepare);
    project->SetValue(QStringLiteral("TaskFinalize"), finalize);
    QString error;
    return project->Save(&error);
}

namespace {

// The caption up to its first space, e.g. "Harbour 3.2" gives "Harbour"; a caption without a space
// is returned whole after trimming.
QString firstWord(const QString &caption)
{
    const QString trimmed = caption.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? trimmed : trimmed.left(blank);
}

} // namespace

// Distinct first words, compared without regard to case and kept in their first spelling: "BCC
// 5.5", "bcc 7", "MinGW 8" give "BCC,MinGW".
QString MarkByCompilerProposal(const QStringList &captions)
{
    QStringList names;
    for (const QString &caption : captions) {
        const QString name = firstWord(caption);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names.join(u',');
}

std::vector<bool> MarkByCompiler(const QStringList &captions, const QString &answer)
{
    // The answer splits on commas, semicolons, dots and dashes and is upper-cased, so "bcc;mingw"
    // marks every caption whose first word is BCC or MINGW in any case.
    static const QRegularExpression separators(QStringLiteral("[,;.\\-]"));
    QSet<QString> wanted;
    for (const QString &item : answer.split(separators))
        if (!item.trimmed().isEmpty())
            wanted.insert(item.trimmed().toUpper());
    std::vector<bool> checks;
    for (const QString &caption : captions)
        checks.push_back(wanted.contains(firstWord(caption).toUpper()));
    return checks;
}

} // namespace vorn
