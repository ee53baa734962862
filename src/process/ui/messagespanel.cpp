/*
 * Builds the two bottom-panel pages around one TMessageListModel and wires them to it. The
 * messages page shows the model through a proxy that adds error and warning pictures; two toggle
 * buttons set the model's warning and error filters, a click, Enter or double click calls
 * ActivateRow, and rowListed moves the view to a row. The log page appends each logLinesAdded
 * batch, trims the oldest text to the TLogTail limits, empties on logCleared and shows the counts
 * from countersChanged. The pages are children of the given parent but sit in no layout here;
 * MessagesPage and LogPage hand them out.
 */
#include "process/ui/messagespanel.h"

#include "core/messagesink.h"
#include "process/messagelistmodel.h"
#include "process/ui/counterstyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vorn {

TMessagesPanel::TMessagesPanel(TMessageListModel *messages, QWidget *parent) : QObject(parent), m_messages(messages)
{
    auto *messagesPage = m_messagesPage = new QWidget(parent);
    auto *messagesLayout = new QHBoxLayout(messagesPage);
    messagesLayout->setContentsMargins(0, 0, 0, 0);
    auto *filters = new QVBoxLayout;
    // Makes one filter button, checked from the start, whose toggled signal sets the warnings or
    // the errors filter on the model; parent must not be null, as its style supplies the icon.
    auto filterButton = [&](const QString &name, const QString &hint, QStyle::StandardPixmap pixmap, bool warnings) {
        auto *button = new QToolButton(messagesPage);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIcon(parent->style()->standardIcon(pixmap));
        button->setCheckable(true);
        button->setChecked(true);
        connect(button, &QToolButton::toggled, this, [this, warnings](bool on) {
            if (warnings)
                m_messages->SetShowWarnings(on);
            else
                m_messages->SetShowErrors(on);
        });
        filters->addWidget(button);
    };
    filterButton(QStringLiteral("tbShowWarn"), tr("show Warnings"), QStyle::SP_MessageBoxWarning, true);
    filterButton(QStringLiteral("tbShowErr"), tr("show error"), QStyle::SP_MessageBoxCritical, false);
    filters->addStretch(1);
    messagesLayout->addLayout(filters);
    m_view = new QTreeView(messagesPage);
    m_view->setObjectName(QStringLiteral("FilteredCompilerOutput"));
    // An error or warning picture at the head of each such row.
    class MessagePictures : public QIdentityProxyModel
    {
    public:
        using QIdentityProxyModel::QIdentityProxyModel;
        // Only the picture of the kind column is replaced: the row's KindRole picks the theme's
        // dialog-error or dialog-warning icon, or the style's message-box icon where the theme has
        // none; other kinds get none, and every other role and column passes through.
        QVariant data(const QModelIndex &index, int role) const override
        {
            if (role != Qt::DecorationRole || index.column() != TMessageListModel::colKind)
                return QIdentityProxyModel::data(index, role);
            switch (QIdentityProxyModel::data(index, TMessageListModel::KindRole).toInt()) {
            case mkError:
                return QIcon::fromTheme(QStringLiteral("dialog-error"),
                                        QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
            case mkWarning:
                return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
            default: return {};
            }
        }
    };
    // The proxy belongs to the panel; the view shows it rather than the model itself.
    auto *messagePictures = new MessagePictures(this);
    messagePictures->setSourceModel(m_messages);
    m_view->setModel(messagePictures);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->resizeSection(TMessageListModel::colKind, 24);
    m_view->header()->resizeSection(TMessageListModel::colFile, 200);
    // With the last section no longer stretching, the message column is the one that takes the
    // spare width.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(TMessageListModel::colMessage, QHeaderView::Stretch);
    m_view->setColumnHidden(TMessageListModel::colFrom, true);
    // A click, Enter or a double click on a row goes to its line.
    for (auto signal : {&QTreeView::clicked, &QTreeView::activated, &QTreeView::doubleClicked})
        connect(m_view, signal, this, [this](const QModelIndex &index) { m_messages->ActivateRow(index.row()); });
    m_view->header()->resizeSection(TMessageListModel::colKind, 28);
    // When the model reports a row with rowListed, the view makes it current and scrolls it into
    // sight.
    connect(m_messages, &TMessageListModel::rowListed, this, [this](int row) {
        const QModelIndex index = m_messages->index(row, 0);
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    });
    messagesLayout->addWidget(m_view, 1);

    auto *logPage = m_logPage = new QWidget(parent);
    auto *logLayout = new QVBoxLayout(logPage);
    logLayout->setContentsMargins(0, 0, 0, 0);
    m_log = new QPlainTextEdit(logPage);
    m_log->setObjectName(QStringLiteral("CompilerOutputLines"));
    m_log->setReadOnly(true);
    // The same tail the message list keeps: a tool printing without end
    // cannot fill the memory through the log page either.
    m_log->setMaximumBlockCount(TLogTail::kMaxLines);
    logLayout->addWidget(m_log, 1);
    auto *counters = new QHBoxLayout;
    // The counts are read-only fields at most 60 pixels wide, coloured by ApplyCounterStyle.
    m_errorCount = new QLineEdit(QStringLiteral("0"), logPage);
    m_errorCount->setObjectName(QStringLiteral("Edit2"));
    m_warningCount = new QLineEdit(QStringLiteral("0"), logPage);
    m_warningCount->setObjectName(QStringLiteral("Edit3"));
    for (QLineEdit *e : {m_errorCount, m_warningCount}) {
        e->setReadOnly(true);
        e->setMaximumWidth(60);
    }
    counters->addWidget(new QLabel(tr("Erros:"), logPage));
    counters->addWidget(m_errorCount);
    counters->addWidget(new QLabel(tr("Advertências:"), logPage));
    counters->addWidget(m_warningCount);
    counters->addStretch(1);
    logLayout->addLayout(counters);
    // With m_log as context object the connection goes away with the log widget.
    connect(m_messages, &TMessageListModel::logLinesAdded, m_log, [this](const QStringList &lines) {
        // One append a batch: a flood of output is a few repaints a second.
        m_log->appendPlainText(lines.size() > TLogTail::kMaxLines ? lines.mid(lines.size() - TLogTail::kMaxLines).join(u'\n')
                                                                  : lines.join(u'\n'));
        // The oldest lines beyond the log's size go, in one cut.
        QTextDocument *doc = m_log->document();
        // characterCount covers the whole document; 1200 characters under a limit of 1000 leave an
        // excess of 200 to drop.
        const int excess = doc->characterCount() - int(TLogTail::kMaxChars);
        if (excess > 0) {
            QTextBlock keepFrom = doc->firstBlock();
            int cut = 0;
            // Whole blocks are taken from the top until their lengths, separator included, cover
            // the excess: with blocks of 80 and an excess of 200 it stops after three, at 240. The
            // last block always stays, so the newest line survives.
            while (keepFrom.isValid() && keepFrom != doc->lastBlock() && cut < excess) {
                cut += keepFrom.length();
                keepFrom = keepFrom.next();
            }
            // A cursor anchored at 0 and moved to the first kept block selects everything above
            // it, removed in one edit.
            QTextCursor oldest(doc);
            oldest.setPosition(keepFrom.position(), QTextCursor::KeepAnchor);
            oldest.removeSelectedText();
        }
    });
    connect(m_messages, &TMessageListModel::logCleared, m_log, &QPlainTextEdit::clear);
    // The same counts as the compile window, shown and coloured on the log page.
    connect(m_messages, &TMessageListModel::countersChanged, this, [this](int errors, int warnings) {
        m_errorCount->setText(QString::number(errors));
        m_warningCount->setText(QString::number(warnings));
        ApplyCounterStyle(m_errorCount, CounterKind::Errors, errors);
        ApplyCounterStyle(m_warningCount, CounterKind::Warnings, warnings);
    });
}

} // namespace vorn
