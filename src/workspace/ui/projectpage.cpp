/*
 * Builds the project panel: a quick-search field, a tool bar, a tree view and an info label, with
 * the tree showing the project tree model through a proxy that turns picture numbers into style
 * icons and draws the search hit in bold. File nodes, those whose NodeKindRole is 1, are read once
 * into a TFileNodeIndex when the model resets, kept current on renames through dataChanged, and
 * scanned by prefix on each keystroke in the search field. The event filter passes keys between
 * the search field and the tree, so typing in the tree starts a search and the arrow keys return
 * to the tree. The label describes the hovered node, else the current node, else the first row.
 */
#include "workspace/ui/projectpage.h"

#include "core/datetext.h"
#include "core/paths.h"
#include "project/project.h"
#include "project/projecttree.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace vorn {

namespace {

// The tree's picture numbers become the pictures of this style; the node
// found by the quick search is drawn bold.
class TreeLook : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Persistent so it follows its node when rows move; quickSearch sets it and emits dataChanged
    // for the font role so the view repaints the old and new hits.
    QPersistentModelIndex highlighted;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the font role of the one highlighted node changes; every role other than decoration
        // passes to the source model unchanged.
        if (role == Qt::FontRole && highlighted.isValid() && index == highlighted) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DecorationRole)
            return QIdentityProxyModel::data(index, role);
        QStyle *style = QApplication::style();
        // The number comes from the source's ImageIndexRole; a node without that role reads as 0
        // through toInt and so gets the folder icon, and any number not listed gets the plain file
        // icon.
        switch (QIdentityProxyModel::data(index, TProjectTreeModel::ImageIndexRole).toInt()) {
        case 0: return style->standardIcon(QStyle::SP_DirIcon);
        case 5: return style->standardIcon(QStyle::SP_MediaPlay);
        case 7: return style->standardIcon(QStyle::SP_FileDialogInfoView);
        case 10: return style->standardIcon(QStyle::SP_DriveHDIcon);
        default: return style->standardIcon(QStyle::SP_FileIcon);
        }
    }
};

// Only these nodes are matched or collected; every other node is still walked into so that the
// files beneath it are reached.
bool isFileNode(const QModelIndex &index) { return index.data(TProjectTreeModel::NodeKindRole).toInt() == 1; }

// Depth-first in tree order, testing a node before its children; the first match ends the whole
// walk, so for text "ma" a "Main.prg" inside an earlier group wins over a later "make.prg".
QModelIndex findIn(const QAbstractItemModel *model, const QModelIndex &parent, const QString &text)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        if (isFileNode(node) && node.data().toString().startsWith(text, Qt::CaseInsensitive))
            return node;
        if (const QModelIndex below = findIn(model, node, text); below.isValid())
            return below;
    }
    return {};
}

// Visits every row, including the children of unselected or non-file nodes, so files come out in
// tree order whatever order the user selected them in.
void collectSelected(const QTreeView *tree, const QModelIndex &parent, QStringList &files)
{
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        if (isFileNode(node) && tree->selectionModel()->isSelected(node))
            files << node.data(TProjectTreeModel::FileNameRole).toString();
        collectSelected(tree, node, files);
    }
}

} // namespace

QModelIndex FindFileNodeByPrefix(const QAbstractItemModel *model, const QString &text)
{
    // Only the check trims: blank text yields an invalid index, but other text is matched as
    // given, leading spaces included.
    if (!model || text.trimmed().isEmpty())
        return {};
    return findIn(model, {}, text);
}

void TFileNodeIndex::Rebuild(const QAbstractItemModel *model)
{
    // Both vectors are cleared first, so a null model leaves an empty index rather than stale
    // nodes.
    m_names.clear();
    m_nodes.clear();
    if (!model)
        return;
    // std::function lets the lambda call itself; names and persistent indexes are appended
    // together, keeping m_names[i] paired with m_nodes[i] in the same depth-first order as findIn.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex node = model->index(row, 0, parent);
            if (isFileNode(node)) {
                m_names.push_back(node.data().toString());
                m_nodes.emplace_back(node);
            }
            walk(node);
        }
    };
    walk({});
}

void TFileNodeIndex::Renamed(const QModelIndex &node)
{
    // Linear search by persistent index; a node that is not in the index is ignored, so only a
    // model reset adds new files to the cache.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i] == node) {
            m_names[i] = node.data().toString();
            return;
        }
    }
}

QModelIndex TFileNodeIndex::Find(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return {};
    // Scans the cached names instead of the model, so each keystroke costs one pass of
    // case-insensitive compares and yields the first hit in tree order.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].startsWith(text, Qt::CaseInsensitive))
            return m_nodes[i];
    return {};
}

TProjectPage::TProjectPage(TProjectTreeModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("tsProjeto"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_heading = new QLabel(tr("Estrutura do Projeto"), this);
    m_heading->setObjectName(QStringLiteral("gpProject"));
    layout->addWidget(m_heading);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("QuickProjectSearch"));
    m_search->setPlaceholderText(tr("Pesquisa rápida"));
    // The field's key and focus events go through eventFilter for arrows, Enter, Escape and
    // leaving focus.
    m_search->installEventFilter(this);
    layout->addWidget(m_search);
    m_tools = new QToolBar(this);
    m_tools->setIconSize(QSize(16, 16));
    layout->addWidget(m_tools);

    // The proxy is a child of the page; the tree, the file index and the highlight all use proxy
    // indexes, which is why Rebuild is given m_view rather than the source model.
    auto *look = new TreeLook(this);
    look->setSourceModel(model);
    m_view = look;
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("ProjectTree"));
    m_tree->setModel(look);
    m_tree->setHeaderHidden(true);
    // Every row is one icon and one name: the view places a row without
    // measuring every row above it (a selection in a project of ten
    // thousand files asked each one's size).
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With tracking on, the view emits entered as the pointer crosses rows with no button pressed,
    // which drives the hover label.
    m_tree->setMouseTracking(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree gets key and focus events here; mouse Leave arrives at the viewport, so that needs
    // its own filter.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    layout->addWidget(m_tree, 1);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FileInfo"));
    m_info->setTextFormat(Qt::RichText);
    m_info->setWordWrap(true);
    // Three text lines tall, so the label keeps its height when its text is short or empty.
    m_info->setMinimumHeight(3 * m_info->fontMetrics().height());
    layout->addWidget(m_info);

    connect(m_search, &QLineEdit::textChanged, this, &TProjectPage::quickSearch);
    connect(m_tree, &QTreeView::entered, this, [this](const QModelIndex &index) {
        m_hovered = index;
        RefreshInfo();
    });
    // A selection change both refreshes the label and is passed on as the page's own signal.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        RefreshInfo();
        Q_EMIT selectionChanged();
    });
    connect(m_tree, &QTreeView::doubleClicked, this, [this] { Q_EMIT openRequested(); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click on empty space falls back to the current node; anything but a file node
        // shows no menu, and the file node becomes the only selection before the signal, so
        // handlers can read SelectedFiles.
        QModelIndex node = m_tree->indexAt(pos);
        if (!node.isValid())
            node = m_tree->currentIndex();
        if (!isFileNode(node))
            return;
        m_tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
        Q_EMIT unitMenuRequested(m_tree->viewport()->mapToGlobal(pos));
    });
    // A file node renamed in place: the quick search finds it by its new name.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        // dataChanged carries source indexes and the cache holds proxy ones, so each row of the
        // range is mapped; for rows 3 to 5 three siblings of topLeft in its own parent are
        // updated.
        const auto *look = static_cast<TreeLook *>(m_view);
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            m_index.Renamed(look->mapFromSource(topLeft.siblingAtRow(row)));
        RefreshInfo();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset invalidates persistent indexes, so the cache is rebuilt and the highlight
        // cleared both here and in the proxy's copy; the proxy connected to the reset first in
        // setSourceModel, so Rebuild reads its new rows.
        m_index.Rebuild(m_view);
        m_highlighted = QPersistentModelIndex();
        static_cast<TreeLook *>(m_view)->highlighted = m_highlighted;
        RefreshInfo();
    });
}

bool TProjectPage::IsFileNode(const QModelIndex &index) const { return isFileNode(index); }

QString TProjectPage::InfoText(const QModelIndex &node) const
{
    // For a file node the label shows its name, its folder with native separators and its
    // modification date, or the not-found text when the file is missing; names are HTML-escaped
    // because the label renders rich text.
    if (isFileNode(node)) {
        const QString file = node.data(TProjectTreeModel::FileNameRole).toString();
        const QFileInfo info(file);
        const QString date = info.exists()
                                 ? tr("<b>Data: </b>") +
                                       DateTimeText(info.lastModified()).toHtmlEscaped()
                                 : tr("<b>Data: </b>(Arquivo não existe)");
        return tr("<b>Módulo: </b>%1\r\n<br><b>Pasta: </b>%2\r\n<br>%3")
            .arg(info.fileName().toHtmlEscaped(), QDir::toNativeSeparators(info.absolutePath()).toHtmlEscaped(), date);
    }
    // Any other node describes the project instead, and without a project the label is empty.
    if (!m_project)
        return {};
    const QFileInfo info(m_project->FileName());
    return tr("<b>Projeto: </b>%1\r\n<br><b>Pasta: </b>%2\r\n<br><b>%3</b>\r\n")
        .arg(info.fileName().toHtmlEscaped(), QDir::toNativeSeparators(info.absolutePath()).toHtmlEscaped(),
             (compilerName ? compilerName(*m_project) : m_project->Compiler()).toHtmlEscaped());
}

void TProjectPage::RefreshInfo()
{
    // Fallback order: hovered node, then current node, then the first row; setText is skipped when
    // the text is unchanged, so hovering along a row does not re-render the label.
    QModelIndex node = m_hovered;
    if (!node.isValid())
        node = m_tree->currentIndex();
    if (!node.isValid())
        node = m_view->index(0, 0);
    const QString text = node.isValid() ? InfoText(node) : QString();
    if (m_info->text() != text)
        m_info->setText(text);
}

QStringList TProjectPage::SelectedFiles() const
{
    QStringList files;
    collectSelected(m_tree, {}, files);
    return files;
}

void TProjectPage::quickSearch(const QString &text)
{
    // An empty or unmatched text gives an invalid hit, which only clears the bold and leaves the
    // selection as it was.
    const QModelIndex found = m_index.Find(text);
    auto *look = static_cast<TreeLook *>(m_view);
    const QPersistentModelIndex before = m_highlighted;
    m_highlighted = found;
    look->highlighted = m_highlighted;
    // The previous hit is repainted only when it differs from the new one, so that it loses its
    // bold.
    if (before.isValid() && before != found)
        Q_EMIT look->dataChanged(before, before, {Qt::FontRole});
    if (found.isValid()) {
        m_tree->scrollTo(found);
        // Making the hit current and the only selection also fires selectionChanged, which
        // refreshes the label.
        m_tree->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
        Q_EMIT look->dataChanged(found, found, {Qt::FontRole});
    }
}

bool TProjectPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search) {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Focus goes to the tree without moving in it, so the next arrow key starts from
                // the node the search made current.
                m_tree->setFocus();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter opens what the search made current and selects the text, so the next typed
                // character replaces it.
                Q_EMIT openRequested();
                m_search->selectAll();
                return true;
            case Qt::Key_Escape:
                m_search->clear();
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Clearing through textChanged runs quickSearch with empty text, which drops the bold
            // but keeps the selection.
            m_search->clear();
        }
    } else if (watched == m_tree) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Q_EMIT openRequested();
                return true;
            }
            // A typed character starts a new quick search.
            const QString text = key->text();
            // Printable text without Ctrl or Alt moves focus to the field and seeds it with that
            // character; setText fires textChanged, so the search runs at once.
            if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_search->setFocus();
                m_search->setText(text);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Leftover text is cleared without emitting textChanged, so quickSearch does not run
            // and the current node and selection are untouched.
            m_search->blockSignals(true);
            m_search->clear();
            m_search->blockSignals(false);
        }
    } else if (watched == m_tree->viewport() && event->type() == QEvent::Leave) {
        // Without a hovered node the label falls back to the current node.
        m_hovered = QPersistentModelIndex();
        RefreshInfo();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
