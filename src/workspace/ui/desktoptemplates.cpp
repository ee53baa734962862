// The code templates in the main window: the library read at start, the
// "Templates" button with its menu, "Template..." and the insertion.
#include "core/userprompt.h"
#include "project/project.h"
#include "templates/ui/templatedialogs.h"
#include "workspace/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace vorn {

// Creates the template library and its menu, then registers "Template..." on Ctrl+Shift+T. The
// command is enabled only while the active code editor is writable. ReloadTemplates runs last
// because it fills m_templateMenu, which must already exist.
void TDesktop::createTemplateCommands()
{
    m_templates = std::make_unique<TVornTemplateLibray>();
    m_templateMenu = new QMenu(tr("&Templates"), this);
    m_templateMenu->setObjectName(QStringLiteral("TemplateMenu"));
    m_templateMenu->setToolTipsVisible(true);
    auto writable = [this] { return activeCodeEditor() && !activeCodeEditor()->ReadOnly(); };
    m_actions->Add(QStringLiteral("actTemplateSelect"), tr("Template..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                   [this] { ShowTemplateLibrary(); }, writable);
    m_actions->Action(QStringLiteral("actTemplateSelect"))->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // The writable test runs again each time the menu opens, so entries follow the editor's state
    // at that moment rather than when the menu was built.
    connect(m_templateMenu, &QMenu::aboutToShow, this, [this, writable] {
        // Only entries carrying data are toggled; that data is a template's UniqueID. The "(Nenhum
        // template encontrado)" placeholder has no data, so it stays disabled.
        for (QAction *item : m_templateMenu->actions())
            if (item->data().isValid())
                item->setEnabled(writable());
    });
    ReloadTemplates();
}

// Starts from TTemplateContext::Current(). The file name comes from the active tab, the project
// file from the current project, and the organization from preferences. With no tab or no project
// open, those fields keep what Current() gave.
TTemplateContext TDesktop::templateContext() const
{
    TTemplateContext context = TTemplateContext::Current();
    if (TVornTabSheet *tab = m_editors->GetTab(-1))
        context.fileName = tab->FileName();
    if (const TProject *project = m_projects.Current())
        context.projectFile = project->FileName();
    context.organization = Preferences().Organization;
    return context;
}

void TDesktop::ReloadTemplates()
{
    // Clearing first makes this a full reload. Errors from every folder are joined into one
    // message, one per line, and the menu is rebuilt even when some folders failed.
    m_templates->Clear();
    QStringList errors;
    LoadTemplateLibraries(*m_templates, templateFolders(), &errors);
    if (!errors.isEmpty())
        UserPrompt().ShowError(errors.join(u'\n'));
    RebuildTemplateMenu();
}

TTemplateFolders TDesktop::templateFolders() const { return TTemplateFolders::Default(); }

void TDesktop::RebuildTemplateMenu()
{
    m_templateMenu->clear();
    std::vector<const TVornTemplateItem *> items;
    for (int i = 0; i < m_templates->Count(); ++i)
        items.push_back(m_templates->Item(i));
    // Sorts by name without regard to case. stable_sort keeps library order among equal names,
    // e.g. "Loop" and "loop".
    std::stable_sort(items.begin(), items.end(),
                     [](const auto *a, const auto *b) { return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0; });
    if (items.empty()) {
        m_templateMenu->addAction(tr("(Nenhum template encontrado)"))->setEnabled(false);
        return;
    }
    for (const TVornTemplateItem *item : items) {
        QAction *entry = m_templateMenu->addAction(
            style()->standardIcon(item->HasParameters() ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon),
            item->Name);
        entry->setToolTip(item->Comment.trimmed());
        entry->setData(item->UniqueID);
        // The entry holds only the ID, so a click looks the template up again and returns false if
        // it has since been removed.
        const int id = item->UniqueID;
        connect(entry, &QAction::triggered, this, [this, id] { InsertTemplateByID(id); });
    }
}

// Returns false with no active editor, a read-only editor, an unknown ID, or when the user cancels
// the expansion; otherwise inserts and focuses the editor.
bool TDesktop::InsertTemplateByID(int uniqueID)
{
    TFormEditor *editor = activeCodeEditor();
    const int index = m_templates->IndexOfID(uniqueID);
    if (!editor || editor->ReadOnly() || index < 0)
        return false;
    // A copy: the form may run the event loop, and the library may change under it.
    const TVornTemplateItem item = *m_templates->Item(index);
    TExpansion expansion;
    if (!ExpandTemplateInteractively(item, templateContext(), this, expansion))
        return false;
    InsertTemplate(editor->Texto(), expansion);
    editor->Texto()->setFocus();
    return true;
}

void TDesktop::ShowTemplateLibrary()
{
    // The library dialog edits template bodies in TFormEditor widgets. The pair gives the widget
    // to lay out and its Scintilla text.
    const TCodeEditorFactory factory = [](QWidget *parent) -> std::pair<QWidget *, QsciScintilla *> {
        auto *editor = new TFormEditor(parent);
        return {editor, editor->Texto()};
    };
    TTemplateLibraryDialog dialog(*m_templates, templateFolders(), templateContext(), factory, this);
    // Saving in the dialog only rebuilds the menu from the in-memory library; nothing is read
    // again from disk.
    dialog.onSaved = [this] { RebuildTemplateMenu(); };
    // Queued so the hook runs only after exec() has started the dialog's event loop.
    if (onTemplateLibraryShown)
        QMetaObject::invokeMethod(&dialog, [&] { onTemplateLibraryShown(dialog); }, Qt::QueuedConnection);
    // A Chosen() of zero counts as no choice, so nothing is inserted.
    if (dialog.exec() == QDialog::Accepted && dialog.Chosen())
        InsertTemplateByID(dialog.Chosen());
}

} // namespace vorn
