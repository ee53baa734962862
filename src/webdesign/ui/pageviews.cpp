#include "webdesign/ui/pageviews.h"

#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/pagedesigner.h"
#include "webdesign/ui/propertiespage.h"

#include <QMessageBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace vorn {

TPageViews::TPageViews(QWidget *codeView, QWidget *parent) : QWidget(parent), m_code(codeView)
{
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_code);
    m_designer = new TPageDesigner(m_stack);
    m_stack->addWidget(m_designer);
    m_tabs = new QTabBar(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->addTab(tr("Código Fonte"));
    m_tabs->addTab(tr("Designer"));
    m_tabs->addTab(tr("Histórico"));
    m_tabs->setTabEnabled(2, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_switching && !SwitchView(index)) {
            m_switching = true;
            m_tabs->setCurrentIndex(m_stack->currentIndex());
            m_switching = false;
        }
    });
    TDesignSurface *surface = m_designer->Surface();
    // Every designer edit reaches the text at once: saving, closing and the
    // modified mark of the tab need nothing more.
    connect(surface, &TDesignSurface::changed, this, [this] {
        SyncText();
        Q_EMIT designerChanged();
    });
    connect(surface, &TDesignSurface::codeViewRequested, this, [this] { SwitchView(0); });
    // The page keeps its own layout except where an edit made the generator
    // write a component's lines anew: the user hears of it before saving.
    connect(surface, &TDesignSurface::layoutRelaid, this, [this](const QStringList &components) {
        const QString text =
            tr("As linhas de %1 foram escritas de novo pelo gerador, com recuos e quebras de linha próprios; "
               "o arquivo muda de forma nessas linhas quando for salvo.")
                .arg(components.join(QStringLiteral(", ")));
        if (showNotice)
            showNotice(text);
        else
            QMessageBox::information(window(), tr("Leiaute da página"), text);
    });
    // A double click on a list or a grid opens its item editor.
    connect(surface, &TDesignSurface::openEditorRequested, this, [this, surface](TWebObject *component) {
        if (component)
            EditComponentCollection(*surface, *component, QString(), showError, window());
    });
}

int TPageViews::View() const { return m_stack->currentIndex(); }

bool TPageViews::SwitchView(int view)
{
    if (view == View() || view < 0 || view > 1)
        return view == View();
    TDesignSurface *surface = m_designer->Surface();
    if (view == 1) {
        const TWebReadResult read = surface->Read(getText ? getText() : QString());
        if (!read.ok) {
            // The code view stays, its text untouched; no surface is shown.
            reportReadError(read);
            return false;
        }
    } else {
        if (!SyncText())
            return false;
        surface->ClearSelection();
    }
    m_switching = true;
    m_stack->setCurrentIndex(view);
    m_tabs->setCurrentIndex(view);
    m_switching = false;
    if (view == 1)
        surface->setFocus();
    else
        m_code->setFocus();
    Q_EMIT viewChanged(view);
    return true;
}

void TPageViews::Reload()
{
    if (View() != 1)
        return;
    const TWebReadResult read = m_designer->Surface()->Read(getText ? getText() : QString());
    if (read.ok)
        return;
    m_switching = true;
    m_stack->setCurrentIndex(0);
    m_tabs->setCurrentIndex(0);
    m_switching = false;
    Q_EMIT viewChanged(0);
    reportReadError(read);
}

void TPageViews::reportReadError(const TWebReadResult &read)
{
    // The line first: the box then stands over the code with the caret on it.
    if (markErrorLine && read.line > 0)
        markErrorLine(read.line);
    if (showError)
        showError(read.Text());
}

bool TPageViews::SyncText()
{
    if (View() != 1)
        return true;
    TDesignSurface *surface = m_designer->Surface();
    if (!surface->HasPage()) {
        if (showError)
            showError(tr("A página não foi lida."));
        return false;
    }
    // The surface keeps the text of its last step: nothing is generated again here.
    if (getText && setText && getText() != surface->Text())
        setText(surface->Text());
    return true;
}

} // namespace vorn
