#pragma once
// The project commands: a new project, open, close and save as, the main
// module, switching to the previous project, the options dialog, adding,
// renaming and removing files, and the imports of other tools' projects.

#include "project/foreignimport.h"
#include "workspace/ui/windowbench.h"

#include <QObject>

#include <functional>

namespace vorn {

class TProjectOptionsDialog;

class TProjectTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TProjectTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // "Opções do Projeto": mode 0 as it is, 1 for a new project (files first),
    // 2 for "Adicionar arquivo..."; true when the project was saved.
    bool ShowProjectOptions(int mode);
    std::function<void(TProjectOptionsDialog &)> onProjectOptionsShown;
    // Tests: the files a new project's options ask for first, instead of a
    // file dialog.
    std::function<QStringList()> askFiles;
    // "Importar projeto do ...": the files of another tool's project added to
    // the current one, or to a new project beside the file (the user's
    // choice; the only way when no project is open).
    bool ImportForeign(ForeignFormat format);
    // "Renomear arquivo": the file to rename comes from the tree, the tab or the explorer.
    void RenameFile(bool fromTab);
    void RemoveFileFromProject();

private:
    void newProject();

    IWindowBench &m_bench;
};

} // namespace vorn
