#pragma once
// The code templates as a tool of the workbench: the library read at start,
// the "Templates" menu (the window puts it in Editar and on the tool bar by
// its name, "TemplateMenu"), "Template..." and the insertion into the
// active code editor.

#include "templates/templatelibrary.h"
#include "workbench/ui/workbench.h"

#include <QObject>

namespace vorn {

class TTemplateLibraryDialog;
struct TTemplateContext;

class TTemplatesTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    void Initialise(IWorkbench &bench) override;

    TVornTemplateLibray &Library() { return m_library; }
    QMenu *Menu() const { return m_menu; }
    // The library read again from its folders, the menu rebuilt.
    void Reload();
    void RebuildMenu();
    // Expands a template (its form first) into the active code editor.
    bool InsertTemplateByID(int uniqueID);
    // "Template...": the library dialog; OK inserts the chosen template.
    void ShowLibrary();
    // Tests reach the dialog through this, once shown.
    std::function<void(TTemplateLibraryDialog &)> onLibraryShown;

private:
    TTemplateContext context() const;
    bool writable() const;

    IWorkbench *m_bench = nullptr;
    TVornTemplateLibray m_library;
    QMenu *m_menu = nullptr;
};

} // namespace vorn
