// Moving through code: go to a line, choose a function from the symbols,
// jump to the declaration of a word, and back and forth through the places
// such jumps left.
#include "workspace/ui/mainwindow.h"

#include "core/userprompt.h"
#include "search/ui/editorsearch.h"
#include "search/ui/findfileswindow.h"
#include "search/ui/replacefileswindow.h"
#include "workspace/desktopsettings.h"
#include "workspace/preferences.h"
#include "project/project.h"
#include "textutils/completion.h"
#include "textutils/projecttags.h"
#include "textutils/synanysyn.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDir>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHash>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

// Adds the Localizar menu to the menu bar from registered search and navigation actions. It also
// filters the tab bar's mouse events so a middle click closes the tab under the pointer.
// createMoreCommands installs the filter on the tab bar; other objects and events pass through to
// the base class.
void TDesktop::createNavigationMenu()
{
    QMenu *search = menuBar()->addMenu(tr("&Localizar"));
    for (const char *name : {"actSearchFind", "actSearchFindNext", "actSearchFindPrevious", "actSearchReplace", "",
                             "actSearchFindInFiles", "actSearchReplaceInFiles", "", "actSearchGotoLine",
                             "actSearchGotoProcedure", "actSearchFindDeclaration", "", "actSearchBack",
                             "actSearchFoward"}) {
        // An empty name stands for a separator; each other name is added as its registered action.
        if (!*name)
            search->addSeparator();
        else
            search->addAction(m_actions->Action(QString::fromLatin1(name)));
    }
}

bool TDesktop::eventFilter(QObject *watched, QEvent *event)
{
    // A middle click on a tab closes it.
    if (watched == m_pages->tabBar() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
        // The release point is mapped to a tab; a release off every tab gives -1 and falls
        // through.
        const int index = m_pages->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index >= 0) {
            m_editors->CloseTab(index);
            // Returning true consumes the release so the tab bar does not also handle it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vorn
