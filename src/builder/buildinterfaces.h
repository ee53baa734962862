#pragma once
// What the build's host functions and the frame around a build need of the
// build context: the project and preset of the build, the macro expansion
// and the build itself.

#include "script/scripthost.h"

#include <QString>
#include <atomic>
#include <optional>

namespace vorn {

class TProject;

// The preset in use of the current compiler definition.
struct TPresetInfo
{
    QString Name;
    QString Path;    // folders separated by ";"
    QString Include;
    QString Lib;
    QString Obj;
    QString Version; // the COMPILER text ("Clipper (R) 5.2", "HB,...", "MinGW ...")
    // The SET lines a batch needs for this preset (PresetBatchText).
    QString BatchText;
};

class IBuildEnvironment
{
public:
    virtual ~IBuildEnvironment() = default;
    // The project being built; none when no project is open.
    virtual TProject *CurrentProject() = 0;
    // The preset in use of the current compiler definition; empty without one.
    virtual std::optional<TPresetInfo> CurrentPreset() = 0;
    // The text with the build macros expanded (`($*)`, `($)`, `(!)` ...).
    virtual QString ExpandMacros(const QString &text) = 0;
    // The file that building `file` produces in this build; empty when none.
    virtual QString OutputNameOf(const QString &file) = 0;
};

// The build itself and what the frame around it shows. StartBuild calls it.
class IBuildRunner
{
public:
    virtual ~IBuildRunner() = default;
    // The whole build of the current project; returns the build's own
    // success flag.
    virtual bool RunBuild(int mode, bool runAfterBuild) = 0;
    // Errors counted in the message list during the build.
    virtual int CountedErrors() = 0;
    // Deletes the temporary copies the build registered, emptying the list.
    virtual void DeleteTemporaryFiles() = 0;
    // The compile window: shown before the build, closed after it.
    virtual void OpenBuildWindow() {}
    virtual void CloseBuildWindow() {}
    enum class Beep { Error, Information };
    virtual void SoundBeep(Beep kind) {}
};

// A build context as the frame around a build (StartBuild) and the build's
// host functions see it: the host of its script machine, its project and
// preset, and the build itself. One build at a time per context.
class IBuildContext : public TScriptHost, public IBuildEnvironment, public IBuildRunner
{
public:
    bool Building() const { return m_building.load(); }
    void SetBuilding(bool on) { m_building.store(on); }

private:
    std::atomic<bool> m_building{false};
};


} // namespace vorn
