#include "workspace/ui/mainwindow.h"

#include "core/userprompt.h"
#include "workspace/filefilters.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QTabWidget>

namespace vorn {

TDesktop::TDesktop(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ProgramTitle());
    setObjectName(QStringLiteral("Desktop"));
    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->setTabsClosable(true);
    m_pages->setMovable(true);
    setCentralWidget(m_pages);
    m_editors = new TEditorPages(m_pages, &m_projects, this);
    connect(m_editors, &TEditorPages::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_editors, &TEditorPages::projectFileRequested, this, &TDesktop::openProject);

    // The menus fill up as their commands arrive.
    buildFileMenu(menuBar()->addMenu(tr("&Arquivo")));
    for (const char *title : {"&Editar", "&Projeto", "E&xecutar", "&Visualizar", "&Janelas"})
        menuBar()->addMenu(tr(title));
    resize(1024, 720);
}

TDesktop::~TDesktop() = default;

void TDesktop::buildFileMenu(QMenu *menu)
{
    auto add = [&](const QString &name, const QString &caption, const QKeySequence &shortcut, auto slot) {
        QAction *action = menu->addAction(caption, this, slot);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        return action;
    };
    add(QStringLiteral("actFileNew"), tr("&Novo"), QKeySequence::New,
        [this] { m_editors->OpenFile(QString(), ttPRG, true); });
    add(QStringLiteral("actFileOpen"), tr("&Abrir"), QKeySequence::Open, [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this, tr("Abrir arquivo(s)..."), QDir::currentPath(),
                                                                DialogPrompt::ToQtFilter(FullFileFilter()));
        for (const QString &file : files)
            m_editors->OpenFile(file, ttUnknow, true);
    });
    add(QStringLiteral("actFileSave"), tr("&Salvar"), QKeySequence::Save, [this] {
        if (TVornTabSheet *tab = m_editors->GetTab(-1)) {
            if (tab->Editor() && tab->Editor()->BlockCommandPending())
                tab->Editor()->RunBlockCommand(QStringLiteral("KS"));
            else if (!tab->ReadOnly())
                tab->Save();
        }
    });
    add(QStringLiteral("actFileSaveAs"), tr("Salvar &como..."), QKeySequence(), [this] {
        if (TVornTabSheet *tab = m_editors->GetTab(-1))
            tab->SaveAs();
    });
    add(QStringLiteral("actFileSaveAll"), tr("Salvar &todos"), QKeySequence(), [this] { m_editors->SaveAll(); });
    add(QStringLiteral("actFileReload"), tr("&Recarregar"), QKeySequence(), [this] {
        if (TVornTabSheet *tab = m_editors->GetTab(-1))
            tab->Reload();
    });
    menu->addSeparator();
    add(QStringLiteral("actFileClose"), tr("&Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] { m_editors->CloseActive(); });
    add(QStringLiteral("actFileCloseAll"), tr("Fechar todos"), QKeySequence(), [this] { m_editors->CloseAll(); });
    add(QStringLiteral("actFileCloseAllOtherFiles"), tr("Fechar todos os outros"), QKeySequence(),
        [this] { m_editors->CloseAllOthers(); });
    menu->addSeparator();
    add(QStringLiteral("actFileExit"), tr("Sai&r"), QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); });
}

void TDesktop::openProject(const QString &fileName)
{
    OpenProject(m_projects, QFileInfo(fileName).absoluteFilePath());
}

void TDesktop::OpenParameters(const QStringList &parameters)
{
    for (const QString &p : parameters)
        if (!p.trimmed().isEmpty() && !p.startsWith(QLatin1String("/DUP")))
            m_editors->OpenFile(QFileInfo(p).absoluteFilePath(), ttUnknow, false);
}

void TDesktop::closeEvent(QCloseEvent *event)
{
    if (!m_editors->CloseQuery()) {
        event->ignore();
        return;
    }
    if (m_projects.Current())
        m_projects.Current()->SaveSymbols();
    event->accept();
}

} // namespace vorn
