#pragma once
// Rebuilding a project once for each of several presets, with a task before
// and a task after each build (command lines with build macros, run as a
// batch in the project's root). The #DEFINEs given replace the project's
// for these builds only; the project file never holds them.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vorn {

class TProject;
class TProjectBuild;

// A value as sh reads it literally: unchanged when it holds only letters,
// digits and _ . / + , : @ % = -, else in single quotes.
QString QuoteForShell(const QString &value);

struct TRecompilePreset
{
    QString name;
    QString id;
};

class TRecompile
{
public:
    explicit TRecompile(TProjectBuild &build);

    QString defines;  // the #DEFINEs of these builds
    QString prepare;  // the task before each build
    QString finalize; // the task after each successful build

    // Before each preset (its name, 1-based place, count); false stops the run.
    std::function<bool(const QString &name, int k, int n)> onPreset;
    // After each preset: whether it succeeded.
    std::function<void(const QString &name, bool ok)> onResult;

    // A blank line succeeds at once; the macros are expanded (values quoted
    // for sh), every "||" becomes a line break, the lines run as one batch in
    // the root and must all succeed.
    bool RunTask(const QString &commandLine);
    // One build with one preset: the preset chosen (the project saved with
    // its own #DEFINEs), the task before, a full quiet build, the task after;
    // then the project's #DEFINEs and, when there was one, its former preset
    // come back.
    bool RecompileWith(const TRecompilePreset &preset, const QString &previousId);
    // Every preset in order until one fails; on full success the two tasks
    // are stored in the project and it is saved.
    bool Run(const std::vector<TRecompilePreset> &presets);

private:
    bool choose(TProject &project, const QString &id, const QString &definesToSave);
    TProjectBuild &m_build;
};

// "Marcar por Compilador": the first word of each caption (the whole caption
// when it has none), each name once (whole names, any case), joined by ",".
QString MarkByCompilerProposal(const QStringList &captions);
// Which captions an answer checks: names separated by "," ";" "." or "-",
// trimmed, compared whole and in any case with each caption's first word.
std::vector<bool> MarkByCompiler(const QStringList &captions, const QString &answer);

} // namespace vorn
