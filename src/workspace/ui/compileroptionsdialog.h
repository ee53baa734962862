#pragma once
// "Compiladores": the loaded compiler definitions and their presets, and
// "Configurar Paths", where one preset is edited and its toolchain found
// along its folders.

#include "core/userprompt.h"
#include "builder/compilerdefinition.h"
#include "builder/presetedit.h"
#include "core/programfolders.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TCompilerList;

class TCompilerPathOptions : public QDialog
{
    Q_OBJECT
public:
    // `preset` as the row holds it; `otherNames` the names of the other rows.
    TCompilerPathOptions(const TCompiler &definition, const TCompilerPreset &preset, const QStringList &otherNames,
                         IUserPrompt &prompt, QWidget *parent = nullptr);

    QLineEdit *Name() const { return m_name; }
    QLineEdit *Path() const { return m_path; }
    QLineEdit *Include() const { return m_include; }
    QLineEdit *Lib() const { return m_lib; }
    QLineEdit *Obj() const { return m_obj; }
    QLineEdit *Defines() const { return m_defines; }
    QLabel *Version() const { return m_version; }
    QLabel *Location() const { return m_location; }
    QCheckBox *Subfolders() const { return m_subfolders; }

    PresetFields Fields() const;
    // The detected version, as the preset's COMPILER column keeps it.
    QString DetectedVersion() const { return m_detectedVersion; }

    // Looks for the toolchain along SET PATH; a compiler not found is said
    // unless `silent`.
    void Detect(bool silent);
    // "Ok": the checks in order; the first failure is said, its field focused.
    void Confirm();

private:
    IUserPrompt &m_prompt;
    QLineEdit *field(const QString &name) const;

    const TCompiler &m_definition;
    QStringList m_otherNames;
    QString m_detectedCompiler;
    QString m_detectedVersion;
    QString m_proposedName;
    QLineEdit *m_name = nullptr, *m_path = nullptr, *m_include = nullptr, *m_lib = nullptr, *m_obj = nullptr,
              *m_defines = nullptr;
    QLabel *m_version = nullptr, *m_location = nullptr;
    QCheckBox *m_subfolders = nullptr;
};

class TCompilerOptions : public QDialog
{
    Q_OBJECT
public:
    // `folders`: where the user's copies and presets are written.
    TCompilerOptions(TCompilerList &list, const TProgramFolders &folders, IUserPrompt &prompt, QWidget *parent = nullptr);

    QListWidget *Definitions() const { return m_definitions; }
    QTreeWidget *Rows() const { return m_rows; }
    QLabel *Hint() const { return m_hint; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *EditButton() const { return m_edit; }
    QPushButton *RemoveButton() const { return m_remove; }
    bool Changed() const { return m_changed; }

    // The buttons.
    void EditXml();
    void AddPreset();
    void EditSelected();
    void RemoveSelected();
    void EditCompilerList();
    // Edits a row in "Configurar Paths"; true when accepted.
    bool EditPreset(QTreeWidgetItem *row);

    // Opens files in editor tabs (set by the main window).
    std::function<void(const QStringList &)> openFiles;
    // Tests drive "Configurar Paths" through this, once it is shown.
    std::function<void(TCompilerPathOptions &)> onPathOptionsShown;
    // Whether a definition or the version list was copied to the user's
    // folder (the definitions are read again then).
    bool CopiedFiles() const { return m_copied; }

    void accept() override;
    void reject() override;

private:
    IUserPrompt &m_prompt;
    TCompiler *selectedDefinition() const;
    void fillRows();
    void rowsChanged();
    void storeRows();
    bool save();

    TCompilerList &m_list;
    const TProgramFolders m_folders;
    std::vector<QStringList> m_before;
    bool m_changed = false;
    bool m_copied = false;
    QListWidget *m_definitions = nullptr;
    QTreeWidget *m_rows = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_ok = nullptr, *m_edit = nullptr, *m_remove = nullptr;
};

} // namespace vorn
