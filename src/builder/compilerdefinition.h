#pragma once
// A compiler definition: what a toolchain builds and how, read from a
// <name>.xCompiler file into an ordered key/value store, with the named
// presets of its installations and a script machine of its own holding the
// compiled build script.

#include "project/definitions.h"
#include "script/harbourvm.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

namespace vorn {

class TCompilerParam;
class TUnit;

// One installation of a toolchain: the fields of a preset line, in order.
struct TCompilerPreset
{
    QString Version; // the preset's display name
    QString PATH;
    QString INCLUDE;
    QString LIB;
    QString OBJ;
    QString DEFINES;
    QString COMPILER;
    QString ID;

    // "Version=..|PATH=..|INCLUDE=..|LIB=..|OBJ=..|DEFINES=..|ID=..|COMPILER=.."; fields by position.
    static TCompilerPreset Parse(const QString &line);
    QString ToLine() const;
};

// Compiles a build script into the C text the machine loads; diagnostics go
// to the message list. Empty when it failed. Set once at start-up.
using ScriptCompilerFunction = std::function<QByteArray(const QString &scriptFile)>;

class TCompiler : public IProjectDefinition
{
public:
    TCompiler();
    ~TCompiler() override;

    // Reads a definition file. False (and the store as it was) on a read or syntax error.
    bool ReadDefinition(const QString &fileName);
    QString GetKey(const QString &name) const;
    QString GetExtensionKey(const QString &ext, const QString &name) const;
    void SetKey(const QString &key, const QString &value);
    const QStringList &Keys() const { return m_keys; }
    const QStringList &Values() const { return m_values; }
    QString Name() const { return GetKey(QStringLiteral("name")); }
    const QString &FileName() const { return m_file; }
    // Lines `key= "value"`, in store order.
    QString KeyValueText() const;

    // Presets, as stored lines.
    QStringList &Presets() { return m_presets; }
    const QStringList &Presets() const { return m_presets; }
    int IndexOfPresetID(const QString &id) const;
    void SelectPreset(int index);
    const TCompilerPreset &CurrentPreset() const { return m_currentPreset; }
    int CurrentPresetIndex() const { return m_currentPresetIndex; }

    // IProjectDefinition
    void AddUnitProperties(TUnit &unit) const override;
    QString OutputNameOf(const QString &fileName) const override;

    // The compiler parameters into a project's parameter set.
    void FillParameterSet(TCompilerParam &set) const;
    // The parameter values as script variables.
    QStringList ParameterLines(const TCompilerParam *set) const;
    void PassParameters(const TCompilerParam *set, THarbourVM &machine) const;

    // Folder for intermediate outputs during a build (empty outside builds).
    // Outputs keep their source's folder below `sourceRoot` inside it, so
    // sources of the same name in different folders never share an output.
    const QString &IntermediateFolder() const { return m_intermediate; }
    void SetIntermediateFolder(const QString &folder, const QString &sourceRoot = QString())
    {
        m_intermediate = folder;
        m_sourceRoot = sourceRoot;
    }

    // The build script: compiled when it changed, loaded into Machine().
    THarbourVM &Machine() { return *m_machine; }
    QString ScriptFileName() const;
    bool ScriptLoaded() const { return m_scriptLoaded; }
    bool EnsureScript();
    static void SetScriptCompiler(ScriptCompilerFunction compiler);

    void Assign(const TCompiler &source);

    // The value rule of parameters and properties.
    static QString ChoiceValue(const QString &value, const QString &defaultValue, const QString &select,
                               const QString &values, bool emptyChoice);

private:
    int indexOfKey(const QString &key) const;

    QStringList m_keys;
    QStringList m_values;
    QStringList m_presets;
    QString m_file;
    bool m_scriptLoaded = false;
    QDateTime m_scriptAge;
    std::unique_ptr<THarbourVM> m_machine;
    TCompilerPreset m_currentPreset;
    int m_currentPresetIndex = -1;
    QString m_intermediate;
    QString m_sourceRoot;
};

} // namespace vorn
