#include "workspace/ui/mainwindow.h"

#include <QMenuBar>
#include <QTabWidget>

namespace vorn {

TDesktop::TDesktop(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ProgramTitle());
    setObjectName(QStringLiteral("Desktop"));
    // The menus fill up as their commands arrive.
    for (const char *title : {"&Arquivo", "&Editar", "&Projeto", "E&xecutar", "&Visualizar", "&Janelas"})
        menuBar()->addMenu(tr(title));
    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->setTabsClosable(true);
    m_pages->setMovable(true);
    setCentralWidget(m_pages);
    resize(1024, 720);
}

} // namespace vorn
