#pragma once
// The loaded compiler definitions, their presets, and how a project binds
// to a definition and a preset.

#include "builder/compilerdefinition.h"
#include "core/programfolders.h"

#include <vector>

namespace vorn {

class TProject;

class TCompilerList : public IDefinitionCatalog
{
public:
    // Adds (or, for a known name, replaces the content of) a definition.
    int AddDefinition(const TCompiler &definition);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TCompiler *Items(int index) const;
    TCompiler *Current() const { return Items(m_itemIndex); }
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index; }
    int IndexOfName(const QString &name) const;
    int IndexOf(const TCompiler &definition) const { return IndexOfName(definition.Name()); }
    // The last definition whose file name part equals `name`.
    int IndexOfFileName(const QString &name) const;
    // The last definition having a preset with this identifier.
    int IndexOfPresetID(const QString &id) const;

    // Every <name>.xCompiler of `folder`, without presets (LoadPresets).
    // Definitions that fail to read are reported through `prompt` and left
    // out. A definition of the same file name in `userFolder` (the user's
    // edited copy) is read instead of the shipped one; the user's own
    // definitions are read too.
    void LoadDefinitions(IUserPrompt &prompt, const QString &folder, const QString &userFolder = QString());
    // The presets of the loaded definitions, from `fileName` (PresetsFileName).
    // `shipped`: the program's own presets, whose sections a user's file
    // (written before a toolchain was added) lacks.
    void LoadPresets(const QString &fileName, const QString &shipped = QString());
    // The sections read (file names of definitions), lower case.
    QStringList LoadPresetsText(const QString &text, const QStringList &onlySections = {});
    // Writes the presets of every definition; sections of definitions that
    // are not loaded are kept from `fileName` as it was.
    bool SavePresets(const QString &fileName, QString *error = nullptr) const;

    // The definition a project is bound to: its own enabled preset first,
    // then the name, then any definition with a preset of that identifier.
    int IndexForProject(const TProject &project) const;

    // IDefinitionCatalog
    IProjectDefinition *CurrentDefinition() override { return Current(); }
    bool IsCompilerKnown(const QString &compiler) override;

    // The preset menu: the presets a project enabled, sorted by name.
    struct PresetChoice
    {
        QString name;
        int id;
        bool checked;
    };
    std::vector<PresetChoice> PresetChoices(const TProject &project) const;

private:
    std::vector<std::unique_ptr<TCompiler>> m_items;
    int m_itemIndex = 0;
};

// The full name of `file` in the first folder of the ";"-list `folders` that
// holds it as an executable (the environment's PATH when empty); the name
// without ".exe" is tried too. Empty when none.
QString FindOnPath(const QString &file, const QString &folders = QString());

// The toolchains a new project can be given: every preset of every
// definition, the installed ones (their compiler found on the preset's PATH
// or the environment's, the folders the preset names there) first, each
// group in the definitions' order.
struct ToolchainChoice
{
    QString definitionFile; // "Harbour.xCompiler"
    QString definitionName; // "Harbour + GCC"
    QString presetId;
    QString presetName;
    bool installed = false;
};
std::vector<ToolchainChoice> NewProjectToolchains(const TCompilerList &compilers);

// The name of the preset the project builds with, as it is shown
// (PresetDisplayName); the project's Compiler as stored when no definition
// has that preset.
QString PresetNameOf(const TCompilerList &compilers, const TProject &project);

// The program `file` (a compiler such as "harbour") the project's preset
// finds: in the preset's PATH, then the environment's. Empty when the
// project has no definition or preset here, or the program is not found.
QString PresetProgram(const TCompilerList &compilers, const TProject &project, const QString &file);

// The IDE's list, for its windows (read at start-up); engines are given the
// list they work with.
TCompilerList &CompilerList();
// Where definitions and presets are read from and written to: the shipped
// ones in the program's data, the user's in the configuration folder of
// `folders`.
QString ScriptsFolder();
QString PresetsFileName(const TProgramFolders &folders);     // the one to read: the user's copy, else the shipped one
QString UserPresetsFileName(const TProgramFolders &folders); // the one to write
QString ShippedPresetsFileName();                           // the program's own
// The user's copies of definitions and their scripts, made to be edited.
QString UserScriptsFolder(const TProgramFolders &folders);
// The compiler version list: the user's copy when there is one, else the shipped one.
QString CompilerVersionListFile(const TProgramFolders &folders);
QString UserCompilerVersionListFile(const TProgramFolders &folders);
// Copies a shipped file into the user's folder `userFolder` unless a copy is
// there; the copy's name (the existing one, the new one); empty when the
// copy cannot be made (`error` says why). A missing shipped file gives an
// empty copy when `emptyWhenMissing`.
QString UserCopyOf(const QString &shipped, const QString &userFile, bool emptyWhenMissing, QString *error = nullptr);

} // namespace vorn
