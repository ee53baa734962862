/*
 * Shows two folders side by side as two tables, each backed by a model that reads its side's entry
 * list by reference and redraws after a reset. A delegate colours each row by its comparison
 * status, using the frame's colours. Directory watches relist a side when it changes on disk.
 * Compare runs the folder comparison next to the window on copies of both lists and then moves the
 * aligned results back. Once the folders are compared, rows match by index, so selection and
 * scrolling are mirrored between the tables. Double-click or Enter opens a folder pair (remembered
 * for Backspace) or hands a file pair to openPair; status and command state go out through the
 * onStatus and onCommandsChanged callbacks.
 */
#include "diff/ui/foldersframe.h"

#include "core/datetext.h"
#include "core/error.h"
#include "diff/directorywatch.h"
#include "diff/ui/workbeside.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Custom data roles start after Qt::UserRole so they never clash with Qt's own roles.
enum { StatusRole = Qt::UserRole + 1, RealRole, FolderRole, EmptyListRole };

} // namespace

// One side's rows as the grid shows them: entries + 1 rows with the header,
// at least one data row.
class TFolderGridModel : public QAbstractTableModel
{
public:
    // Keeps a reference, not a copy: whoever changes the list must then call reset so that the
    // views read it again.
    explicit TFolderGridModel(const TFolderList &entries, QObject *parent)
        : QAbstractTableModel(parent), m_entries(entries)
    {
    }

    void reset()
    {
        // An empty begin/end reset is enough, since the data already lives in the referenced list.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // An empty folder still gets one blank row, so the grid is never without a data row.
        return parent.isValid() ? 0 : std::max<int>(1, int(m_entries.size()));
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case 0:
            return TFoldersFrame::tr("Nome");
        case 1:
            return TFoldersFrame::tr("Tamanho");
        case 2:
            return TFoldersFrame::tr("Modificado em");
        }
        return QVariant();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        // Checked before the row bound so that the single blank row of an empty list can report
        // that the list is empty.
        if (role == EmptyListRole)
            return m_entries.empty();
        if (size_t(index.row()) >= m_entries.size())
            return QVariant();
        const TFolderRec &rec = m_entries[size_t(index.row())].Rec;
        // Only real files show a size and a time; folders and placeholder rows show just a name or
        // nothing.
        const bool realFile = !rec.IsPlaceholder() && !rec.IsFolder;
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0)
                return rec.EntryName;
            if (index.column() == 1 && realFile)
                return FormatSizeKB(rec.FileSize);
            if (index.column() == 2 && realFile)
                return FormatFileTime(rec.FileTime);
            return QString();
        case StatusRole:
            return int(rec.EntryStatus);
        case RealRole:
            return !rec.IsPlaceholder();
        case FolderRole:
            return rec.IsFolder;
        }
        return QVariant();
    }

private:
    const TFolderList &m_entries;
};

// Draws a cell: the row's colour by status (lighter when selected), the
// picture and the name, sizes and times right-aligned, a frame along the
// selected row.
class TFolderGridDelegate : public QStyledItemDelegate
{
public:
    TFolderGridDelegate(TFoldersFrame *frame, QObject *parent) : QStyledItemDelegate(parent), m_frame(frame) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QPalette &pal = option.palette;
        QColor bg = pal.color(QPalette::Base);
        // A blank row for an empty list keeps the base colour whatever status it reports.
        if (!index.data(EmptyListRole).toBool()) {
            switch (index.data(StatusRole).toInt()) {
            case esAdded:
                bg = m_frame->m_added;
                break;
            case esDeleted:
                bg = m_frame->m_deleted;
                break;
            case esModified:
                bg = m_frame->m_modified;
                break;
            }
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            bg = QColor(128 + bg.red() / 2, 128 + bg.green() / 2, 128 + bg.blue() / 2);
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, bg);
        p->setFont(option.font);
        p->setPen(pal.color(QPalette::Text));
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == 0) {
            if (index.data(RealRole).toBool()) {
                const QPixmap &pic =
                    index.data(FolderRole).toBool() ? m_frame->m_folderPicture : m_frame->m_bulletPicture;
                // A placeholder row, which stands for an entry found only on the other side, gets
                // no picture, but its text keeps the same indent.
                p->drawPixmap(r.left() + 4, r.top() + 2, pic);
            }
            p->drawText(r.adjusted(24, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        } else {
            p->drawText(r.adjusted(0, 2, -4, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        // The frame is drawn cell by cell: top and bottom edges in every cell, the left edge only
        // in the name column and the right edge only in the date column, so together they outline
        // the row.
        if (selected) {
            p->setPen(pal.color(QPalette::Dark));
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
            if (index.column() == 0)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (index.column() == 2)
                p->drawLine(r.topRight(), r.bottomRight());
        }
        p->restore();
    }

private:
    TFoldersFrame *m_frame;
};

TFoldersFrame::TFoldersFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    const int iconSize = 14;
    m_folderPicture = style()->standardIcon(QStyle::SP_DirIcon).pixmap(iconSize, iconSize);
    // Builds the file bullet by hand: a 14×14 transparent square with a filled circle 6 pixels
    // wide, inset 4 pixels, in the text colour.
    m_bulletPicture = QPixmap(iconSize, iconSize);
    m_bulletPicture.fill(Qt::transparent);
    {
        QPainter p(&m_bulletPicture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Text));
        p.drawEllipse(QRectF(4, 4, iconSize - 8, iconSize - 8));
    }

    for (int i = 0; i < 2; ++i) {
        Side &s = m_sides[i];
        auto *panel = new QWidget(m_splitter);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        s.caption = new QLabel(panel);
        s.caption->setFrameShape(QFrame::Panel);
        s.caption->setFrameShadow(QFrame::Sunken);
        s.caption->setObjectName(i == 0 ? QStringLiteral("lblFolder1") : QStringLiteral("lblFolder2"));
        v->addWidget(s.caption);
        s.grid = new QTableView(panel);
        s.grid->setObjectName(i == 0 ? QStringLiteral("sgFolder1") : QStringLiteral("sgFolder2"));
        s.model = new TFolderGridModel(s.entries, s.grid);
        s.grid->setModel(s.model);
        // The delegate is parented to the grid, so it is freed with the grid.
        s.grid->setItemDelegate(new TFolderGridDelegate(this, s.grid));
        s.grid->setShowGrid(false);
        s.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        s.grid->setSelectionMode(QAbstractItemView::SingleSelection);
        s.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        s.grid->setWordWrap(false);
        s.grid->verticalHeader()->hide();
        s.grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        s.grid->verticalHeader()->setDefaultSectionSize(18);
        // The name takes what the size and the date leave.
        s.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        s.grid->horizontalHeader()->setStretchLastSection(false);
        s.grid->horizontalHeader()->setMinimumSectionSize(60);
        s.grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        s.grid->horizontalHeader()->setHighlightSections(false);
        // The frame filters the grid's keys so that Backspace and Enter reach eventFilter.
        s.grid->installEventFilter(this);
        v->addWidget(s.grid);
        m_splitter->addWidget(panel);

        // The watch is parented to the frame, so it is destroyed with the frame.
        s.watch = new TDirectoryWatch(this);
        s.watch->OnChange = [this, i] {
            // A change while the folders are being compared ends that
            // comparison once it is over, as it ends one on display.
            if (m_comparing)
                m_changedMeanwhile[i] = true;
            else
                SetFolder(i + 1, m_sides[i].folder);
        };

        // A double-click opens the row on both sides, because rows match by index after a
        // comparison.
        connect(s.grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            if (index.isValid())
                openRow(index.row());
        });
        // Moving the current row on one side mirrors it onto the other side.
        connect(s.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, i](const QModelIndex &current) { syncRow(i, current.row()); });
        // Scrolling one side scrolls the other to the same value.
        connect(s.grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, i](int value) { syncTop(i, value); });
    }
    m_splitter->setChildrenCollapsible(false);
    fitColumns();
}

TFoldersFrame::~TFoldersFrame()
{
    // Stops a comparison still running beside the window, so that it ends promptly.
    CancelCompare();
    for (Side &s : m_sides) {
        try {
            // The callback is cleared first so that no late change report relists a frame that is
            // being destroyed.
            s.watch->OnChange = nullptr;
            s.watch->SetActive(false);
        } catch (...) {
            // freeing the watches never stops the view from closing
        }
    }
}

bool TFoldersFrame::SetFolder(int side, const QString &path)
{
    // Refused during a comparison, because the worker then owns copies of the lists and the result
    // would overwrite this side.
    if ((side != 1 && side != 2) || m_comparing)
        return false;
    const int i = side - 1;
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    Side &s = m_sides[i];
    s.folder = path;
    try {
        // Watch errors are swallowed here; listSide below decides success or failure.
        s.watch->SetDirectory(path);
        s.watch->SetActive(true);
    } catch (const VornError &) {
        // the folder went away meanwhile: the listing below leaves the side as it was
    }
    if (!listSide(i))
        return false;
    showStatus(QString());
    // A new folder ends the comparison on display: the other side is relisted too, so that it
    // loses the compared rows and status.
    if (m_compared) {
        m_compared = false;
        listSide(1 - i);
    }
    commandsChanged();
    return true;
}

QString TFoldersFrame::Folder(int side) const
{
    return (side == 1 || side == 2) ? m_sides[side - 1].folder : QString();
}

QString TFoldersFrame::Caption(int side) const
{
    return (side == 1 || side == 2) ? m_sides[side - 1].caption->text() : QString();
}

bool TFoldersFrame::listSide(int index)
{
    Side &s = m_sides[index];
    // When listing fails, the old entries and the display stay as they were.
    if (!ListFolder(s.folder, s.entries))
        return false;
    refill(index);
    s.caption->setText(QStringLiteral("  ") + s.folder);
    return true;
}

void TFoldersFrame::refill(int index)
{
    // The reset moves the current row and the scroll position; m_syncing stops those signals from
    // being mirrored onto the other grid.
    m_syncing = true;
    m_sides[index].model->reset();
    m_syncing = false;
}

void TFoldersFrame::SetCompareContents(bool on)
{
    m_options.CompareContents = on;
    // m_compared is cleared first because CanCompare refuses while a result is on display; the
    // comparison then runs again with the new option.
    if (m_compared) {
        m_compared = false;
        Compare();
    }
}

bool TFoldersFrame::CanCompare() const
{
    // Needs both sides listed with at least one entry, and no result already shown or running.
    return !m_compared && !m_comparing && !m_sides[0].entries.empty() && !m_sides[1].entries.empty();
}

void TFoldersFrame::CancelCompare()
{
    if (m_stop)
        m_stop->store(true);
}

bool TFoldersFrame::Compare()
{
    if (!CanCompare())
        return false;
    // Listed afresh so that a side whose files changed since (without a
    // watch report yet) is compared as it is now.
    for (int i = 0; i < 2; ++i)
        ListFolder(m_sides[i].folder, m_sides[i].entries);
    // The walk below the folder pairs may take long: it runs beside the
    // window on copies of the lists, and Escape stops it.
    TFolderList lists[2] = {m_sides[0].entries, m_sides[1].entries};
    const QString folders[2] = {m_sides[0].folder, m_sides[1].folder};
    // The stop flag lives on this stack frame; m_stop points to it only while the comparison runs
    // and is cleared right after.
    std::atomic<bool> stop{false};
    TFolderCompareOptions options = m_options;
    options.Stop = &stop;
    TFolderCounts counts;
    m_stop = &stop;
    m_comparing = true;
    // Changes reported during the run are collected here and applied after the result is shown.
    m_changedMeanwhile[0] = m_changedMeanwhile[1] = false;
    commandsChanged();
    showStatus(tr("  Comparando as pastas... (Esc interrompe)"));
    // The window keeps running during the comparison, so the frame may be destroyed meanwhile;
    // after that, no member is touched.
    QPointer<TFoldersFrame> alive(this);
    // The second function is the cancel path, which sets the same flag the comparison checks.
    RunBesideTheWindow([&] { counts = CompareFolderLists(lists[0], lists[1], folders[0], folders[1], options); },
                       [&stop] { stop.store(true); });
    if (!alive)
        return false;
    m_stop = nullptr;
    m_comparing = false;
    // On interruption the copies are dropped and the entries are not replaced by comparison
    // results.
    if (counts.Stopped) {
        showStatus(tr("  Comparação interrompida."));
        commandsChanged();
        return false;
    }
    m_sides[0].entries = std::move(lists[0]);
    m_sides[1].entries = std::move(lists[1]);
    // Which comparison the result comes from.
    m_status = FolderStatusText(counts) + (m_options.CompareContents ? tr("  (pelo conteúdo)")
                                                                     : tr("  (por data e tamanho)"));
    showStatus(m_status);
    refill(0);
    refill(1);
    m_compared = true;
    // Keeps the first grid's current row, or row 0 when there is none, and selects it on both
    // sides.
    const int row = std::max(0, m_sides[0].grid->currentIndex().row());
    SelectRow(row);
    commandsChanged();
    // What changed on disk meanwhile ends the comparison just made.
    for (int i = 0; i < 2; ++i)
        if (m_changedMeanwhile[i])
            SetFolder(i + 1, m_sides[i].folder);
    return true;
}

int TFoldersFrame::SelectedRow() const
{
    // A focused grid with a current row comes first; otherwise the first grid's row, and failing
    // that the second's, which may be -1.
    for (const Side &s : m_sides) {
        if (s.grid->hasFocus() && s.grid->currentIndex().isValid())
            return s.grid->currentIndex().row();
    }
    const QModelIndex current = m_sides[0].grid->currentIndex();
    return current.isValid() ? current.row() : m_sides[1].grid->currentIndex().row();
}

void TFoldersFrame::SelectRow(int row)
{
    for (Side &s : m_sides) {
        // Each grid is bounded by its own row count, so a row beyond one side's list moves only
        // the other side.
        if (row >= 0 && row < s.model->rowCount())
            s.grid->setCurrentIndex(s.model->index(row, 0));
    }
}

bool TFoldersFrame::CanOpenModified() const
{
    if (!m_compared)
        return false;
    const int row = SelectedRow();
    // Only the first side's status is consulted; after a comparison both sides hold aligned rows.
    return row >= 0 && size_t(row) < m_sides[0].entries.size() &&
           m_sides[0].entries[size_t(row)].Rec.EntryStatus == esModified;
}

void TFoldersFrame::OpenSelected()
{
    openRow(SelectedRow());
}

void TFoldersFrame::openRow(int row)
{
    // Needs a comparison on display and the row present on both sides, since the pair is read by
    // index.
    if (!m_compared || row < 0 || size_t(row) >= m_sides[0].entries.size() ||
        size_t(row) >= m_sides[1].entries.size())
        return;
    const TFolderRec r1 = m_sides[0].entries[size_t(row)].Rec;
    const TFolderRec r2 = m_sides[1].entries[size_t(row)].Rec;
    // A placeholder gives an empty path, so a file on one side only is passed with an empty
    // partner.
    const QString path1 = r1.IsPlaceholder() ? QString() : JoinFolderPath(m_sides[0].folder, r1.EntryName);
    const QString path2 = r2.IsPlaceholder() ? QString() : JoinFolderPath(m_sides[1].folder, r2.EntryName);

    if (r1.IsFolder && r2.IsFolder && !path1.isEmpty() && !path2.isEmpty()) {
        if (!QFileInfo(path1).isDir() || !QFileInfo(path2).isDir())
            return;
        // The current pair is pushed before descending so that GoUp can return to it; each
        // SetFolder call relists, and Compare then compares the subfolders.
        m_history.emplace_back(m_sides[0].folder, m_sides[1].folder);
        SetFolder(1, path1);
        SetFolder(2, path2);
        Compare();
        return;
    }
    // A folder facing a file, or a folder facing a placeholder, opens nothing.
    if (r1.IsFolder || r2.IsFolder)
        return;
    // Only rows with a difference open; unchanged files are not compared.
    const bool wanted = r1.EntryStatus == esModified || r1.EntryStatus == esAdded || r1.EntryStatus == esDeleted;
    if (wanted && openPair)
        openPair(path1, path2);
}

bool TFoldersFrame::GoUp()
{
    if (m_history.empty())
        return false;
    const auto [folder1, folder2] = m_history.back();
    // When either parent folder is gone, the history entry stays and nothing changes.
    if (!QFileInfo(folder1).isDir() || !QFileInfo(folder2).isDir())
        return false;
    m_history.pop_back();
    // Read before SetFolder clears m_compared, so the parents are compared again only if the
    // subfolders were.
    const bool wasCompared = m_compared;
    SetFolder(1, folder1);
    SetFolder(2, folder2);
    if (wasCompared)
        Compare();
    return true;
}

void TFoldersFrame::SetColors(const QColor &added, const QColor &modified, const QColor &deleted)
{
    m_added = added;
    m_modified = modified;
    m_deleted = deleted;
    for (Side &s : m_sides)
        s.grid->viewport()->update();
}

const TFolderList &TFoldersFrame::Entries(int side) const
{
    // Any side other than 2 maps to the first side.
    return m_sides[side == 2 ? 1 : 0].entries;
}

QTableView *TFoldersFrame::Grid(int side) const
{
    return m_sides[side == 2 ? 1 : 0].grid;
}

void TFoldersFrame::commandsChanged()
{
    if (onCommandsChanged)
        onCommandsChanged();
}

void TFoldersFrame::showStatus(const QString &text)
{
    if (onStatus)
        onStatus(text);
}

void TFoldersFrame::syncRow(int from, int row)
{
    // Changes caused by a reset or by mirroring are not mirrored back, which would loop between
    // the two grids.
    if (m_syncing)
        return;
    // Before a comparison the rows of the two sides are unrelated, so selection is mirrored only
    // afterwards.
    if (m_compared && row >= 0) {
        QTableView *other = m_sides[1 - from].grid;
        if (other->currentIndex().row() != row && row < other->model()->rowCount()) {
            m_syncing = true;
            other->setCurrentIndex(other->model()->index(row, 0));
            m_syncing = false;
        }
    }
    commandsChanged();
}

void TFoldersFrame::syncTop(int from, int value)
{
    if (!m_compared || m_syncing)
        return;
    m_syncing = true;
    m_sides[1 - from].grid->verticalScrollBar()->setValue(value);
    m_syncing = false;
}

void TFoldersFrame::fitColumns()
{
    const QFontMetrics fm(font());
    const QLocale locale;
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The size column is measured on a sample size with locale digit grouping forced on, plus
    // padding, so real sizes fit.
    const int sizeWidth =
        fm.horizontalAdvance(QStringLiteral("    ") + grouped.toString(101376000) + QStringLiteral(" KB")) + 8;
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    const int timeWidth =
        fm.horizontalAdvance(DateText(zero.date()) + QStringLiteral("        ") + TimeText(zero.time())) + 8;
    // The name column takes whatever width the second grid leaves after size and time, but never
    // less than 60 pixels; both grids use the same widths.
    const int nameWidth = std::max(60, m_sides[1].grid->viewport()->width() - sizeWidth - timeWidth);
    for (Side &s : m_sides) {
        s.grid->setColumnWidth(0, nameWidth);
        s.grid->setColumnWidth(1, sizeWidth);
        s.grid->setColumnWidth(2, timeWidth);
    }
}

void TFoldersFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = width() / 2;
    // Splits the frame evenly; an odd width gives the extra pixel to the right side, for example
    // 801 gives 400 and 401.
    m_splitter->setSizes({half, width() - half});
    fitColumns();
}

void TFoldersFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitColumns();
}

bool TFoldersFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_sides[0].grid || watched == m_sides[1].grid)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace) {
            // Backspace is consumed even when there is no parent pair to go back to.
            GoUp();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Opens the current row of the grid that received the key.
            for (const Side &s : m_sides) {
                if (watched == s.grid)
                    openRow(s.grid->currentIndex().row());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
