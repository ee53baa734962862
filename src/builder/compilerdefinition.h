#pragma once
// A compiler definition: what a toolchain builds and how, read from a
// <name>.xCompiler file into an ordered key/value store, with the named
// presets of its installations and a script machine of its own holding the
// compiled build script.

#include "project/definitions.h"
#include "core/messagesink.h"
#include "core/userprompt.h"
#include "script/harbourvm.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

// The name a preset is shown under: the presets the program ships are
// translated ("Harbour 3 (sistema)"), a user's own stay as typed. Files
// keep the stored name.
QString PresetDisplayName(const QString &version);

class TCompiler;
// The platform a toolchain builds for, from its definition's `target`
// ("win": Windows programs built here); empty: this machine's.
QString TargetPlatformOf(const TCompiler &definition);

class TCompiler : public IProjectDefinition
{
public:
    TCompiler();
    ~TCompiler() override;

    // Reads a definition file. False (and the store as it was) on a read or
    // syntax error, which is shown through `prompt`.
    bool ReadDefinition(const QString &fileName, IUserPrompt &prompt);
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
    // The same presets parsed, once for every change of the lines; safe to
    // read from several builds at once.
    std::vector<TCompilerPreset> ParsedPresets() const;
    const QStringList &Presets() const { return m_presets; }
    int IndexOfPresetID(const QString &id) const;
    void SelectPreset(int index);
    const TCompilerPreset &CurrentPreset() const { return m_currentPreset; }
    int CurrentPresetIndex() const { return m_currentPresetIndex; }

    // IProjectDefinition
    void AddUnitProperties(TUnit &unit) const override;
    QString OutputNameOf(const QString &fileName) const override { return OutputNameOf(fileName, {}, {}); }
    // During a build outputs go below its intermediate folder, keeping the
    // source's folder below `sourceRoot` (an output of an earlier step stays
    // where it is).
    QString OutputNameOf(const QString &fileName, const QString &intermediate, const QString &sourceRoot) const;

    // The compiler parameters into a project's parameter set.
    void FillParameterSet(TCompilerParam &set) const;
    // The parameter values as script variables.
    QStringList ParameterLines(const TCompilerParam *set) const;
    void PassParameters(const TCompilerParam *set, THarbourVM &machine) const;

    // Folder for intermediate outputs during a build (empty outside builds).
    // Outputs keep their source's folder below `sourceRoot` inside it, so
    // sources of the same name in different folders never share an output.

    // The build script, compiled when it changed since the last call and
    // shared read-only by every build's machines. Null (with the reason shown
    // through `prompt`, diagnostics in `sink`) when it cannot be had. Calls
    // from several builds at once are safe.
    TCompiledScriptPtr Script(IUserPrompt &prompt, IMessageSink &sink, const QStringList &hostFunctions);
    QString ScriptFileName() const;
    bool ScriptLoaded() const;

    void Assign(const TCompiler &source);

    // The value rule of parameters and properties.
    static QString ChoiceValue(const QString &value, const QString &defaultValue, const QString &select,
                               const QString &values, bool emptyChoice);

private:
    int indexOfKey(const QString &key) const;
    void indexKeys();
    // What AddUnitProperties does to a file of one extension, from the keys
    // "extension<ext>.*" (null: the definition has no such extension).
    struct UnitPropertyStep
    {
        QString property;
        bool isAttribute; // else `value` is the property's caption
        QString attribute;
        QString value;
    };
    using UnitPropertySteps = std::shared_ptr<const std::vector<UnitPropertyStep>>;
    UnitPropertySteps unitPropertySteps(const QString &ext) const;
    UnitPropertySteps readUnitPropertySteps(const QString &ext) const;
    void forgetUnitPropertySteps();

    QStringList m_keys;
    QStringList m_values;
    // Where each key is, by its lower case: a build asks for keys once or
    // twice per file. Built as keys are set, never on reading (builds read
    // from several threads). Holds every key while all of them are ASCII;
    // a key of other letters makes lookups compare one by one again.
    QHash<QString, int> m_keyIndex;
    bool m_asciiKeys = true;
    // The steps by extension (lower case), read on first use: a project's
    // load adds the properties of every file.
    mutable std::mutex m_unitStepsLock;
    mutable QHash<QString, UnitPropertySteps> m_unitSteps;
    QStringList m_presets;
    QString m_file;
    mutable std::mutex m_scriptLock;
    mutable std::mutex m_presetLock;
    mutable QStringList m_parsedFrom;
    mutable std::vector<TCompilerPreset> m_parsed;
    mutable bool m_parsedValid = false;
    TCompiledScriptPtr m_script;
    QDateTime m_scriptAge;
    TCompilerPreset m_currentPreset;
    int m_currentPresetIndex = -1;
};

} // namespace vorn
