/*
 * Connects the template library to the workbench. Initialise keeps the bench, builds the Templates
 * menu and registers "Template...", then Reload reads the library and RebuildMenu turns it into
 * one action per template. Each menu action carries only its template's UniqueID, so it stays
 * usable while the library changes under it. Insertion needs a writable active code editor. The
 * library dialog edits m_library in place and rebuilds the menu through its onSaved callback.
 */
#include "templates/ui/templatestool.h"
#include "workbench/commandids.h"

#include "core/userprompt.h"
#include "templates/ui/templatedialogs.h"
#include "workbench/ui/actionregistry.h"
#include "core/preferences.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace vorn {

void TTemplatesTool::Initialise(IWorkbench &bench)
{
    m_bench = &bench;
    m_menu = new QMenu(tr("&Templates"), bench.Window());
    m_menu->setObjectName(QStringLiteral("TemplateMenu"));
    m_menu->setToolTipsVisible(true);
    // The action runs ShowLibrary, and the lambda returning writable() decides whether it is
    // enabled.
    QAction *select = bench.Actions().Add(cmd::TemplateSelect, tr("Template..."),
                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), [this] { ShowLibrary(); },
                                          [this] { return writable(); });
    select->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // Entries are enabled when the menu opens, because the active editor can change between
    // openings. Only entries whose data RebuildMenu set (the UniqueID) are touched, so the
    // placeholder stays disabled.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : m_menu->actions())
            if (item->data().isValid())
                item->setEnabled(writable());
    });
    // Reload needs m_bench and m_menu already set, so it comes last.
    Reload();
}

bool TTemplatesTool::writable() const
{
    const QsciScintilla *editor = m_bench->ActiveCodeEditor();
    // A null editor means there is no active code editor.
    return editor && !editor->isReadOnly();
}

TTemplateContext TTemplatesTool::context() const
{
    // Starts from the current context and then fills in the file, project and organization from
    // the bench.
    TTemplateContext context = TTemplateContext::Current();
    context.fileName = m_bench->ActiveFileName();
    context.projectFile = m_bench->CurrentProjectFile();
    context.organization = m_bench->Preferences().Organization;
    return context;
}

void TTemplatesTool::Reload()
{
    // Cleared first so that templates from earlier reads do not stay. Errors from all folders are
    // shown together, one per line.
    m_library.Clear();
    QStringList errors;
    LoadTemplateLibraries(m_library, TTemplateFolders::Default(m_bench->Folders()), &errors);
    if (!errors.isEmpty())
        m_bench->Prompt().ShowError(errors.join(u'\n'));
    RebuildMenu();
}

void TTemplatesTool::RebuildMenu()
{
    m_menu->clear();
    std::vector<const TVornTemplateItem *> items;
    for (int i = 0; i < m_library.Count(); ++i)
        items.push_back(m_library.Item(i));
    // Sorts case-insensitively by name; stable_sort keeps library order among names equal but for
    // case, such as "Loop" and "loop".
    std::stable_sort(items.begin(), items.end(),
                     [](const auto *a, const auto *b) { return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0; });
    if (items.empty()) {
        m_menu->addAction(tr("(Nenhum template encontrado)"))->setEnabled(false);
        return;
    }
    QStyle *style = QApplication::style();
    for (const TVornTemplateItem *item : items) {
        QAction *entry = m_menu->addAction(
            style->standardIcon(item->HasParameters() ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon),
            item->Name);
        entry->setToolTip(item->Comment.trimmed());
        entry->setData(item->UniqueID);
        // Captures the number, not the item pointer, because Reload clears m_library.
        const int id = item->UniqueID;
        connect(entry, &QAction::triggered, this, [this, id] { InsertTemplateByID(id); });
    }
}

bool TTemplatesTool::InsertTemplateByID(int uniqueID)
{
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    const int index = m_library.IndexOfID(uniqueID);
    // Returns false when there is no editor, it is read-only, or the number is no longer in the
    // library (for example, removed after the menu was built).
    if (!editor || editor->isReadOnly() || index < 0)
        return false;
    // A copy: the form may run the event loop, and the library may change under it.
    const TVornTemplateItem item = *m_library.Item(index);
    TExpansion expansion;
    // A cancelled form inserts nothing.
    if (!ExpandTemplateInteractively(item, context(), m_bench->Window(), expansion))
        return false;
    InsertTemplate(editor, expansion);
    editor->setFocus();
    return true;
}

void TTemplatesTool::ShowLibrary()
{
    IWorkbench *bench = m_bench;
    const TCodeEditorFactory factory = [bench](QWidget *parent) { return bench->MakeCodeEditor(parent); };
    TTemplateLibraryDialog dialog(m_library, TTemplateFolders::Default(m_bench->Folders()), context(), factory,
                                  m_bench->Prompt(), m_bench->Window());
    dialog.onSaved = [this] { RebuildMenu(); };
    // The queued call runs once exec's event loop starts, so the hook sees the shown dialog.
    // Capturing by reference holds because the dialog lives until exec returns.
    if (onLibraryShown)
        QMetaObject::invokeMethod(&dialog, [&] { onLibraryShown(dialog); }, Qt::QueuedConnection);
    // Chosen() is 0 when nothing was chosen. The number is looked up again, since the dialog may
    // have edited the library.
    if (dialog.exec() == QDialog::Accepted && dialog.Chosen())
        InsertTemplateByID(dialog.Chosen());
}

} // namespace vorn
