/*
 * Adds a find bar and keyboard zoom to a web view, plus printing and a save-as prompt for
 * downloads. The bar's constructor installs its shortcuts on the host widget, and searches go
 * through IWebView::FindText, which reports the current and total match counts to a callback that
 * fills the result label.
 */
#include "help/ui/browsertools.h"

#include "help/ui/webview.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <memory>

namespace vorn {

TBrowserFindBar::TBrowserFindBar(IWebView *view, QWidget *host) : QWidget(host), m_view(view)
{
    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(tr("Localizar na página"));
    m_text->setClearButtonEnabled(true);
    // The filter lets Escape close the bar instead of reaching window shortcuts.
    m_text->installEventFilter(this);
    m_result = new QLabel(this);
    auto button = [this](QStyle::StandardPixmap picture, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(picture));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    QToolButton *prior = button(QStyle::SP_ArrowUp, tr("Anterior (Shift+F3)"));
    QToolButton *next = button(QStyle::SP_ArrowDown, tr("Próximo (F3)"));
    QToolButton *shut = button(QStyle::SP_DialogCloseButton, tr("Fechar (Esc)"));
    connect(prior, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(false); });
    connect(shut, &QToolButton::clicked, this, &TBrowserFindBar::close);
    // Every edit searches forward again, so matches follow the typing.
    connect(m_text, &QLineEdit::textChanged, this, [this] { FindNext(false); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(tr("Localizar:"), this));
    row->addWidget(m_text, 1);
    row->addWidget(prior);
    row->addWidget(next);
    row->addWidget(m_result);
    row->addWidget(shut);
    // The bar starts hidden; Find, F3 and Shift+F3 show it.
    hide();

    auto key = [host](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(host);
        action->setShortcuts(keys);
        // Shortcuts are active only while the focus is inside the host.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(action, &QAction::triggered, host, slot);
        host->addAction(action);
    };
    key({QKeySequence::Find}, [this] { Open(); });
    key({QKeySequence(Qt::Key_F3)}, [this] { FindNext(false); });
    key({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { FindNext(true); });
    // Ctrl+= zooms in as well, for keyboards where plus needs Shift.
    key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        [this] { m_view->SetZoomFactor(NextZoomFactor(m_view->ZoomFactor(), 1)); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { m_view->SetZoomFactor(NextZoomFactor(m_view->ZoomFactor(), -1)); });
    key({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { m_view->SetZoomFactor(1.0); });
}

void TBrowserFindBar::Open()
{
    show();
    m_text->setFocus();
    // Selecting all lets new typing replace the last search.
    m_text->selectAll();
    if (!m_text->text().isEmpty())
        FindNext(false);
}

void TBrowserFindBar::FindNext(bool backward)
{
    if (m_text->text().isEmpty()) {
        m_view->FindText(QString(), false, nullptr); // clears the marks
        m_result->clear();
        return;
    }
    // F3 on a hidden bar shows it before searching.
    if (isHidden())
        show();
    // QPointer turns null if the label is destroyed before the result callback runs, and the
    // callback then does nothing.
    QPointer<QLabel> result = m_result;
    m_view->FindText(m_text->text(), backward, [result](int current, int count) {
        if (result)
            result->setText(count == 0 ? tr("Não encontrado") : tr("%1 de %2").arg(current).arg(count));
    });
}

QString TBrowserFindBar::Result() const { return m_result->text(); }

void TBrowserFindBar::close()
{
    m_view->FindText(QString(), false, nullptr);
    m_result->clear();
    hide();
    m_view->Widget()->setFocus();
}

bool TBrowserFindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Escape belongs to the bar while it has the focus, not to the window.
    if (watched == m_text && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the ShortcutOverride keeps window shortcuts from taking Escape, so the key
        // press reaches here and closes the bar; returning true consumes both events.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

qreal NextZoomFactor(qreal current, int direction)
{
    static constexpr std::array<qreal, 13> steps{0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 2.0, 3.0, 5.0};
    // The 0.001 margin lets a factor equal to a step move to its neighbour: 1.0 up gives 1.1, 1.05
    // up gives 1.1 and down 1.0; 5.0 up and 0.25 down stay put. Any direction of zero or below
    // zooms out.
    if (direction > 0) {
        for (qreal s : steps)
            if (s > current + 0.001)
                return s;
        return steps.back();
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < current - 0.001)
            return *it;
    return steps.front();
}

void PrintBrowserPage(IWebView *view, QWidget *parent)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer lives until the page is printed.
    view->Print(printer.get(), [printer](bool) {});
}

void AskBeforeDownloads(IWebView *view)
{
    // The save dialog opens in the user's download folder with the suggested name, over the view's
    // window; Qt returns an empty name when it is cancelled.
    view->chooseDownloadFile = [view](const QString &suggestedName) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        return QFileDialog::getSaveFileName(view->Widget()->window(), QObject::tr("Salvar como"),
                                            folder + u'/' + suggestedName);
    };
}

} // namespace vorn
