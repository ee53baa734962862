#pragma once
// Going anywhere by typing: a project file by its name ("Abrir arquivo pelo
// nome"), any command of the window with its key ("Paleta de comandos")
// and any symbol of the project ("Ir para símbolo no espaço de trabalho"),
// each in the window's pick list, matched fuzzily.

#include "workbench/ui/quickpick.h"
#include "workspace/ui/windowbench.h"

#include <QObject>

namespace vorn {


class TQuickOpenTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TQuickOpenTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    void ShowQuickOpen();
    void ShowCommandPalette();
    void ShowWorkspaceSymbols();
    TQuickPick *Pick() const { return m_pick; }

    // The files quick open offers: the open ones, then the project's, then
    // the others in the project's folder (or the working folder).
    std::vector<TQuickPickItem> FileItems() const;

private:
    IWindowBench &m_bench;
    TQuickPick *m_pick = nullptr;
};

} // namespace vorn
