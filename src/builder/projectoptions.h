#pragma once
// The project options as the dialog and `vorn project options` edit them:
// a working copy of the project, the presets enabled per definition, the
// development preset, the files and the general options; nothing reaches
// the project until Save, which writes in a fixed order.

#include "project/project.h"

#include <QString>
#include <memory>
#include <vector>

namespace vorn {

class TCompilerList;

struct TOptionsPreset
{
    QString definitionFile; // the definition's file name (the parameter set's Name)
    QString definition;     // its display name
    QString name;
    QString id;
    bool ticked = false;
};

class TProjectOptions
{
public:
    TProjectOptions(const TProject &project, const TCompilerList &compilers);

    TProject &Copy() { return *m_copy; }
    const TProject &Copy() const { return *m_copy; }
    bool Changed() const { return m_changed; }

    // Every preset with a number, of every definition.
    std::vector<TOptionsPreset> Presets() const;
    // Ticks or unticks a preset for the project (the definition's parameter
    // set made when needed). False for a number no definition has.
    bool Tick(const QString &id, bool on);
    // The preset the development builds use (ticked with it); empty: none.
    bool SetDevelopment(const QString &id);
    const QString &Development() const { return m_development; }

    // After presets were ticked or unticked: every file gets the per-file
    // properties of each definition that has a ticked preset. Nothing when
    // no tick changed since the last call.
    void ApplyUnitProperties();
    // A file not in the project yet is added; false when it was there.
    bool AddFile(const QString &fileName);
    bool RemoveFile(const QString &fileName);
    // The target file: type from its extension, name, and the folder kept
    // relative to the project's root when below it (absolute otherwise).
    void SetTarget(const QString &targetFile);
    QString Target() const;
    // A general option by its stored name ("PathCH", "Defines", ...).
    bool SetValue(const QString &name, const QString &value);
    // A compiler parameter of one of the project's parameter sets:
    // "Harbour.xCompiler.hbflags", or "hbflags" when one set's definition
    // alone has it. A parameter with choices takes one of them (any case).
    // False when no set (with an enabled preset) has such a parameter or
    // the value is no choice of it.
    bool SetParameter(const QString &name, const QString &value);

    // In order: sets without enabled presets removed, the project takes the
    // copy, its Compiler becomes the development preset, it is saved.
    bool Save(TProject &project, QString *error = nullptr);

private:
    bool isTicked(const QString &id) const;
    QString firstTicked() const;

    const TCompilerList &m_compilers;
    std::unique_ptr<TProject> m_copy;
    QString m_development;
    bool m_changed = false;
    bool m_ticksChanged = false;
};

} // namespace vorn
