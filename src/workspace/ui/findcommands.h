#pragma once
// Find and replace: in the active code editor (the dialogs, again forwards
// and backwards) and in files ("Localizar em Arquivo(s)", "Substituir Texto
// em Arquivos", whose windows are made on first use and know the open tabs).

#include "workspace/ui/windowbench.h"

#include <QObject>

#include <functional>

namespace vorn {

class TFindFilesWindow;
class TReplaceFilesWindow;
class TFindReplaceDialog;

class TFindCommands : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TFindCommands(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    TFindFilesWindow *FindFilesWindow();
    TReplaceFilesWindow *ReplaceFilesWindow();
    // Tests reach the editor's dialog through this, once shown.
    std::function<void(TFindReplaceDialog &)> onSearchShown;

private:
    // Which files the editor reads in the DOS code page, asked when a search starts.
    std::function<std::function<bool(const QString &)>()> oemFileRule();
    QStringList projectFileNames() const;
    // Opens a file (or its tab) at a 1-based line and column.
    void openAtPosition(const QString &file, int line, int column);

    IWindowBench &m_bench;
    TFindFilesWindow *m_findFiles = nullptr;
    TReplaceFilesWindow *m_replaceFiles = nullptr;
};

} // namespace vorn
