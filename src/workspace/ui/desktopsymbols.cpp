// The main window's side of the symbols: the "Estrutura" page following the
// active tab and its caret, the order of the structure, going to a
// declaration, and the rebuild of the project's symbols.
#include "workspace/ui/mainwindow.h"

#include "core/userprompt.h"
#include "project/project.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
#include "textutils/projecttags.h"
#include "workspace/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <atomic>

namespace vorn {

void TDesktop::createSymbolCommands()
{
    m_structure = new TStructurePanel(this);
    m_rightPages = new QTabWidget(this);
    m_rightPages->setObjectName(QStringLiteral("pgRight"));
    m_rightPages->addTab(m_structure, tr("Estrutura"));
    m_rightDock = new QDockWidget(tr("Estrutura"), this);
    m_rightDock->setObjectName(QStringLiteral("RightPanel"));
    m_rightDock->setWidget(m_rightPages);
    connect(m_rightPages, &QTabWidget::currentChanged, this,
            [this](int index) { m_rightDock->setWindowTitle(m_rightPages->tabText(index).remove(u'&')); });
    addDockWidget(Qt::RightDockWidgetArea, m_rightDock);
}

} // namespace vorn
