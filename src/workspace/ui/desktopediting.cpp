// The main window's editing commands on the active tab's code editor: the
// text work of textcommands.h applied as one undo step, insertions, case
// and character sets, block marks and bookmarks, and their states.
#include "workspace/ui/mainwindow.h"

#include "core/text.h"
#include "core/userprompt.h"
#include "workspace/filefilters.h"
#include "workspace/preferences.h"
#include "workspace/textcommands.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/preferencesdialog.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

// Builds the edit menu's submenus, a tools menu and a Selection menu from actions already
// registered by name, and gives the active tab's code editor or null. Every list goes through one
// helper that turns an empty name into a separator and skips names with no registered action, so a
// command that is not registered simply does not appear. Submenus are created under their parent
// before being filled, so items fall in the order listed. The Selection menu refreshes action
// states each time it is about to open.
TFormEditor *TDesktop::activeCodeEditor() const
{
    TVornTabSheet *tab = m_editors->GetTab(-1);
    return tab ? tab->Editor() : nullptr;
}

// Appends to the given edit menu after a separator, keeping what it already holds.
void TDesktop::createEditingMenus(QMenu *edit)
{
    TActionRegistry &a = *m_actions;
    // Captures the registry by reference; the helper is used only inside this call.
    auto add = [&a](QMenu *menu, const QStringList &names) {
        for (const QString &name : names) {
            if (name.isEmpty())
                menu->addSeparator();
            else if (QAction *action = a.Action(name))
                menu->addAction(action);
        }
    };
    edit->addSeparator();
    add(edit, {QStringLiteral("actEditPasteSpecial"), QStringLiteral("actEditDuplicateLine"), QString()});
    QMenu *insert = edit->addMenu(tr("&Inserir"));
    add(insert, {QStringLiteral("actEditInsertDateTime"), QStringLiteral("actEditInsertFuncName"),
                 QStringLiteral("actEditInsertColorHTML"), QStringLiteral("actEditInsertColorRGB"),
                 QStringLiteral("actEditInsertFileAtCursor")});
    QMenu *convert = edit->addMenu(tr("Con&verter"));
    add(convert, {QStringLiteral("actEditConvertTabToSpaces"), QStringLiteral("actEditConvertSpacesToTab"), QString(),
                  QStringLiteral("actEditCharSetOEM2Ansi"), QStringLiteral("actEditCharSetAnsi2OEM"), QString(),
                  QStringLiteral("actEditConvertCaseToUpperCase"), QStringLiteral("actEditConvertCaseToLowerCase"),
                  QStringLiteral("actEditConvertCapitalize"), QStringLiteral("actEditInvert")});
    add(edit, {QString(), QStringLiteral("actEditUseOEMCharSet")});
    QMenu *bookmarks = edit->addMenu(tr("&Marcadores"));
    QMenu *define = bookmarks->addMenu(tr("&Definir"));
    QMenu *go = bookmarks->addMenu(tr("&Ir para"));
    // Ten bookmark slots, 0 to 9; for example, slot 3 adds actBookMarkDefine3 under Definir and
    // actGotoBookMark3 under Ir para.
    for (int n = 0; n < 10; ++n) {
        add(define, {QStringLiteral("actBookMarkDefine%1").arg(n)});
        add(go, {QStringLiteral("actGotoBookMark%1").arg(n)});
    }
    add(bookmarks, {QStringLiteral("actBookMarkGotoNext"), QStringLiteral("actBookMarkGotoPrior"),
                    QStringLiteral("actBookMarkSelect"), QString(), QStringLiteral("actBookMarkClear")});

    // Owned by the window and named "tools"; this method fills it but places it in no menu bar or
    // menu.
    QMenu *tools = new QMenu(tr("&Ferramentas"), this);
    tools->setObjectName(QStringLiteral("tools"));
    add(tools, {QStringLiteral("actToolsConfigureEnviroment"), QStringLiteral("actToolsConfigureTools"),
                QStringLiteral("actToolsConfigureCompilers"), QString(), QStringLiteral("actToolsTranslate"),
                QStringLiteral("actToolsDBU"), QStringLiteral("actToolsPrompt"), QStringLiteral("actToolsPellesC"),
                QStringLiteral("actToolsPrometheus"), QString(), QStringLiteral("actToolsExplorer")});

    // This menu goes straight onto the menu bar, after any menus already there.
    QMenu *selection = menuBar()->addMenu(tr("&Seleção"));
    add(selection, {QStringLiteral("actEditStartSelection"), QStringLiteral("actEditEndSelection"),
                    QStringLiteral("actEditCancelSelection"), QStringLiteral("actEditGotoStartSelection"),
                    QStringLiteral("actEditGotoEndSelection"), QString(), QStringLiteral("actEditSelectBlock"),
                    QStringLiteral("actEditSelectRange"), QString(), QStringLiteral("actEditColumnBlockSelection"),
                    QStringLiteral("actEditLineBlockSelection"), QStringLiteral("actEditChangeSelection"), QString()});
    QMenu *comment = selection->addMenu(tr("&Comentar"));
    add(comment, {QStringLiteral("actCommentSelectionAsPRG"), QStringLiteral("actCommentSelectionAsC"),
                  QStringLiteral("actCommentSelectionAsDelphi")});
    QMenu *surround = selection->addMenu(tr("En&volver"));
    add(surround, {QStringLiteral("actSurroundCStyle"), QStringLiteral("actSurroundIf"), QStringLiteral("actSurroundWhile"),
                   QStringLiteral("actSurroundFor"), QStringLiteral("actSurroundTry"), QStringLiteral("actSurroundBegin"),
                   QStringLiteral("actSurroundFunc"), QStringLiteral("actSurroundProc")});
    add(selection, {QString(), QStringLiteral("actEditIdent"), QStringLiteral("actEditAddIdent"),
                    QStringLiteral("actEditRemoveIdent"), QString(), QStringLiteral("actEditSortSelection"),
                    QStringLiteral("actEditFillSelection"), QStringLiteral("actEditCopySelection")});
    // Action states are refreshed just before the menu shows, so its entries reflect the moment it
    // opens.
    connect(selection, &QMenu::aboutToShow, this, &TDesktop::UpdateActions);
}

} // namespace vorn
