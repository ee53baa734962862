#pragma once
// "Opções do Projeto": the presets the project is built with, their
// parameters, the files with theirs, and the general options; edits a
// working copy that reaches the project only with "Salvar".

#include "core/userprompt.h"
#include "builder/projectoptions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace vorn {

class TCompilerList;
class TInspector;

class TProjectOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // mode 1: a new project: the dialog starts by asking for its files.
    TProjectOptionsDialog(TProject &project, const TCompilerList &compilers, int mode, IUserPrompt &prompt, QWidget *parent = nullptr);

    TProjectOptions &Options() { return m_options; }
    QTabWidget *Pages() const { return m_pages; }
    QListWidget *Definitions() const { return m_definitions; }
    QListWidget *PresetList() const { return m_presets; }
    QCheckBox *Development() const { return m_development; }
    QListWidget *Files() const { return m_files; }
    QLineEdit *TargetField() const { return m_target; }
    QComboBox *TargetTypes() const { return m_types; }
    TInspector *SetInspector() const { return m_setInspector; }
    TInspector *FileInspector() const { return m_fileInspector; }
    QComboBox *Sets() const { return m_sets; }

    // "Adicionar": files asked for (the program's filters), those new to the project added.
    void AddFiles();
    void AddFiles(const QStringList &files);
    // Asks for files to add (the open dialog; tests set their own).
    std::function<QStringList()> askFiles;
    // Opens the dialog; mode 1 asks for files first (cancelled: closed, nothing changed).
    int Run();

    void accept() override;
    void reject() override;

private:
    IUserPrompt &m_prompt;
    QStringList askForFiles();
    void fillDefinitions();
    void fillPresets();
    void fillSets();
    void fillFiles();
    void writeGeneral();
    bool changed() const;

    TProject &m_project;
    TProjectOptions m_options;
    int m_mode;
    QTabWidget *m_pages = nullptr;
    QListWidget *m_definitions = nullptr;
    QListWidget *m_presets = nullptr;
    QCheckBox *m_development = nullptr;
    QCheckBox *m_header = nullptr;
    QComboBox *m_sets = nullptr;
    TInspector *m_setInspector = nullptr;
    QListWidget *m_files = nullptr;
    TInspector *m_fileInspector = nullptr;
    QLineEdit *m_target = nullptr;
    QComboBox *m_types = nullptr;
    QLineEdit *m_pathToOutput = nullptr;
    QLineEdit *m_pathCH = nullptr;
    QLineEdit *m_pathLib = nullptr;
    QLineEdit *m_pathObj = nullptr;
    QLineEdit *m_defines = nullptr;
    QLineEdit *m_documentRoot = nullptr;
    bool m_generalChanged = false;
    bool m_filling = false;
};

} // namespace vorn
