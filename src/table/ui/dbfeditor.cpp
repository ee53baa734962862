/*
 * Shows a dBase-style table in four tabbed pages: its fields, its index files, its records in an
 * editable grid, and xBase source generated from its structure. TDbfRecordModel maps grid rows to
 * zero-based record numbers, applying an optional index order, a filter expression and the hiding
 * of deleted records. It keeps cell edits that are not yet written in a map keyed by record and
 * column, with an undo list beside it. TDbfEditor sends every write (save, append, delete flag,
 * import) through Write. Write opens a TDbfWriter and hands it the production CDX and the NTX
 * files beside the table, so the indexes are kept up to date. After a write the editor reloads
 * through ReloadKeeping, which puts back the order, the filter and the pending edits. m_filling
 * stops combo box changes made by code from regenerating the code page.
 */
#include "table/ui/dbfeditor.h"

#include "table/cdxindex.h"
#include "table/dbfkeyprogram.h"
#include "table/dbfstructure.h"
#include "table/dbftransfer.h"
#include "table/ui/dbfstructuredialog.h"
#include "table/dbfwriter.h"
#include "table/ntxindex.h"
#include "table/structurecode.h"
#include "textutils/ui/masterkeywords.h"
#include "textutils/ui/vornlexer.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QDialogButtonBox>
#include <QDialog>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

// The monospace font used by the field list, the code view and its lexer. The style hint and fixed
// pitch let Qt fall back to another monospace face where Courier New is not installed.
QFont CourierNew()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------
// TDbfRecordModel

TDbfRecordModel::TDbfRecordModel(QObject *parent) : QAbstractTableModel(parent) {}

// The table may be null; BuildVisible, rowCount and columnCount then give an empty model. Setting
// m_lastRow to -1 drops the cached record bytes so no row is served from the old table.
void TDbfRecordModel::SetTable(TDbfTable *table)
{
    beginResetModel();
    m_table = table;
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

// Returning early avoids a full reset and a rebuild of the visible rows when the setting does not
// change.
void TDbfRecordModel::SetHideDeleted(bool hide)
{
    if (hide == m_hideDeleted)
        return;
    beginResetModel();
    m_hideDeleted = hide;
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

// Used after the code page changes: the rows stay the same, but every cell's text must be decoded
// again, so the cached record is dropped too.
void TDbfRecordModel::Refresh()
{
    beginResetModel();
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

// Works in two modes. With an order or a filter it walks the order's keys (or every record), fills
// m_visible in walk order and maps each record to its row in m_rowOf. With only hide-deleted it
// fills m_visible with ascending record numbers and leaves m_rowOf empty. For example, order
// [2,0,1] with record 0 deleted and hidden gives m_visible [2,1] and m_rowOf {2:0, 1:1}.
void TDbfRecordModel::BuildVisible()
{
    m_visible.clear();
    m_rowOf.clear();
    if ((m_ordered || m_filter) && m_table && m_table->IsOpen()) {
        QByteArray record;
        QString error;
        // Rows are stored as qint32, so the count is clamped to that range.
        const qint64 count = qMin<qint64>(m_table->RecordCount(), std::numeric_limits<qint32>::max());
        const qint64 walk = m_ordered ? m_order.size() : count;
        for (qint64 i = 0; i < walk; ++i) {
            const qint32 r = m_ordered ? m_order.at(i) : qint32(i);
            if (r < 0 || r >= count)
                continue; // a key of a record the table no longer holds
            // A record is read only when a test needs its bytes. With an order alone, a record
            // that cannot be read still gets a row.
            if ((m_hideDeleted || m_filter) && !m_table->ReadRecord(r, record, &error))
                continue;
            if (m_hideDeleted && TDbfTable::IsDeleted(record))
                continue;
            if (m_filter && !m_filter(record, r + 1))
                continue;
            // The row is inserted into m_rowOf before the append, so it equals the current size of
            // m_visible.
            m_rowOf.insert(r, int(m_visible.size()));
            m_visible.append(r);
        }
        return;
    }
    // Neither mode applies: m_visible stays empty, and RecordOfRow and rowCount map rows straight
    // to record numbers.
    if (!m_hideDeleted || !m_table || !m_table->IsOpen())
        return;
    // One pass over the deleted flags; the table reads them a block at a time.
    QByteArray record;
    QString error;
    const qint64 count = qMin<qint64>(m_table->RecordCount(), std::numeric_limits<qint32>::max());
    // A record that cannot be read is left out along with the deleted ones.
    for (qint64 r = 0; r < count; ++r)
        if (m_table->ReadRecord(r, record, &error) && !TDbfTable::IsDeleted(record))
            m_visible.append(qint32(r));
}

// Returns a zero-based record number. It returns -1 for a negative row, or for a row past
// m_visible when that list is in use.
qint64 TDbfRecordModel::RecordOfRow(int row) const
{
    if (row < 0)
        return -1;
    if (m_hideDeleted || m_ordered || m_filter)
        return row < m_visible.size() ? m_visible.at(row) : -1;
    return row;
}

// The inverse of RecordOfRow, giving -1 for a record with no row. In the hide-only mode m_visible
// is ascending, so a binary search finds the row. For example, m_visible [0,2,5] gives row 1 for
// record 2 and -1 for record 3.
int TDbfRecordModel::RowOfRecord(qint64 record) const
{
    if (m_ordered || m_filter)
        return m_rowOf.value(qint32(record), -1);
    if (!m_hideDeleted)
        return int(record);
    const auto it = std::lower_bound(m_visible.cbegin(), m_visible.cend(), record);
    return it != m_visible.cend() && *it == record ? int(it - m_visible.cbegin()) : -1;
}

// The table's count is clamped to int, the largest row count Qt's model interface can report.
int TDbfRecordModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table || !m_table->IsOpen())
        return 0;
    if (m_hideDeleted || m_ordered || m_filter)
        return int(m_visible.size());
    return int(qMin<qint64>(m_table->RecordCount(), std::numeric_limits<int>::max()));
}

int TDbfRecordModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table || !m_table->IsOpen())
        return 0;
    return int(m_table->Fields().size());
}

// Caches a single record. data() is called once per role for every cell, so a row's cells share
// one read while the view paints. A failed read is cached as well (m_lastOk). Every reset sets
// m_lastRow to -1 so stale bytes are never returned.
bool TDbfRecordModel::Record(int row, QByteArray &record) const
{
    if (row != m_lastRow) {
        QString error;
        m_lastOk = m_table->ReadRecord(RecordOfRow(row), m_lastRecord, &error);
        m_lastRow = row;
    }
    record = m_lastRecord;
    return m_lastOk;
}

// Serves display, edit, full text, tooltip, colour, font and alignment. A pending edit takes the
// place of the stored value in the text roles.
QVariant TDbfRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_table || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::TextAlignmentRole) {
        // Numbers line up on their last digit.
        const char type = m_table->Fields().at(index.column()).Type;
        const bool number = type == 'N' || type == 'F' || type == 'I' || type == 'Y' ||
                            (type == 'B' && m_table->IsVisualFoxPro());
        return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::ForegroundRole && role != Qt::FontRole &&
        role != kFullTextRole && role != Qt::EditRole && role != Qt::BackgroundRole)
        return QVariant();
    // An edit not yet written shows its value, on a yellow ground.
    const auto pendingRecord = m_pending.constFind(RecordOfRow(index.row()));
    const bool pending = pendingRecord != m_pending.cend() && pendingRecord->contains(index.column());
    // The background is answered before the record is read, so colouring a pending cell costs no
    // read.
    if (role == Qt::BackgroundRole)
        return pending ? QVariant(QColor(255, 244, 179)) : QVariant();
    QByteArray record;
    if (!Record(index.row(), record))
        return role == Qt::DisplayRole ? QVariant(tr("(registro ilegível)")) : QVariant();
    const bool deleted = TDbfTable::IsDeleted(record);
    switch (role) {
    case Qt::EditRole:
        return pending ? pendingRecord->value(index.column()) : m_table->FieldText(record, index.column());
    case Qt::DisplayRole: {
        QString text = pending ? pendingRecord->value(index.column()) : m_table->FieldText(record, index.column());
        // One line in the cell; the whole text in the tip.
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0)
            text = text.left(end) + QStringLiteral(" …");
        return text.left(1000);
    }
    // The uncut text, which the memo viewer opens with.
    case kFullTextRole:
        return pending ? pendingRecord->value(index.column()) : m_table->FieldText(record, index.column());
    // Only memos get a tip, taken from the stored value (not from a pending edit) and capped at
    // 4000 characters.
    case Qt::ToolTipRole: {
        const TDbfField &f = m_table->Fields().at(index.column());
        if (f.Type != 'M')
            return QVariant();
        return m_table->FieldText(record, index.column()).left(4000);
    }
    case Qt::ForegroundRole:
        return deleted ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::FontRole:
        if (deleted) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TDbfRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_table)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_table->Fields().size() ? m_table->Fields().at(section).Name : QString();
    // Rows are labelled with one-based record numbers. A deleted record gets "* " in front while
    // deleted records are shown; for example, a deleted record 4 reads "* 5".
    const qint64 recno = RecordOfRow(section);
    QByteArray record;
    // When deleted records are hidden, the && stops before Record, so the label costs no read.
    const bool deleted = !m_hideDeleted && Record(section, record) && TDbfTable::IsDeleted(record);
    return QString((deleted ? QStringLiteral("* ") : QString()) + QString::number(recno + 1));
}

// `records` holds zero-based record numbers in key order; passing false for `ordered` returns to
// natural order. Out-of-range entries are skipped by BuildVisible.
void TDbfRecordModel::SetOrder(const QVector<qint32> &records, bool ordered)
{
    beginResetModel();
    m_order = records;
    m_ordered = ordered;
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

// The filter receives the record's bytes and its one-based number (BuildVisible passes r + 1). A
// null filter removes it.
void TDbfRecordModel::SetFilter(std::function<bool(const QByteArray &, qint64)> filter)
{
    beginResetModel();
    m_filter = std::move(filter);
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

// Cells become editable only after SetEditable is called and only for fields that are not memos.
Qt::ItemFlags TDbfRecordModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Memos are changed in their viewer, where their lines fit.
    if (m_editable && index.isValid() && m_table && index.column() < m_table->Fields().size()
        && m_table->Fields().at(index.column()).Type != 'M')
        f |= Qt::ItemIsEditable;
    return f;
}

// Checks a cell's new text and stores it as pending, adding an undo step. Text equal to the
// current value (the pending value when there is one) succeeds without an undo step. `error`
// receives the reason for a refusal.
bool TDbfRecordModel::SetCellText(const QModelIndex &index, const QString &text, QString *error)
{
    if (!m_editable || !index.isValid() || !m_table || index.column() >= m_table->Fields().size())
        return false;
    const qint64 recno = RecordOfRow(index.row());
    QByteArray record;
    if (!Record(index.row(), record)) {
        if (error)
            *error = tr("registro %1 ilegível").arg(recno + 1);
        return false;
    }
    const TDbfField &f = m_table->Fields().at(index.column());
    // Comparing with EditRole means that typing the same pending text again adds nothing to the
    // undo list.
    const QString current = data(index, Qt::EditRole).toString();
    if (text == current)
        return true;
    // The value is checked now, so that "Gravar" finds nothing wrong in it.
    if (f.Type != 'M' && !TDbfWriter::ApplyValue(*m_table, f, text, record, error))
        return false;
    // A memo is only checked for whether its text encodes in the table's code page; the encoded
    // bytes are thrown away.
    if (f.Type == 'M') {
        QByteArray bytes;
        if (!m_table->Encode(text, bytes)) {
            if (error)
                *error = tr("o valor do campo %1 tem caracteres que a página de código da tabela não tem").arg(f.Name);
            return false;
        }
    }
    // Creates the record's entry on first use.
    QMap<int, QString> &fields = m_pending[recno];
    // The undo step records whether the field already had a pending value, and what it was. For
    // example, editing a field to "x" and then to "y" leaves two steps: the first undo brings back
    // "x", the second removes the edit.
    m_undo.append({recno, index.column(), fields.contains(index.column()), fields.value(index.column())});
    fields.insert(index.column(), text);
    emit dataChanged(index, index);
    if (OnPendingChanged)
        OnPendingChanged();
    return true;
}

// Only EditRole is accepted. A refusal that has a reason is passed to OnRefused; one without a
// reason (a cell that is not editable) is silent.
bool TDbfRecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    QString why;
    if (SetCellText(index, value.toString(), &why))
        return true;
    if (!why.isEmpty() && OnRefused)
        OnRefused(why);
    return false;
}

// Undoes the last pending edit. When the record's map becomes empty the record leaves m_pending,
// which keeps HasPending honest. A repaint is signalled only if the record currently has a row.
bool TDbfRecordModel::UndoLast()
{
    if (m_undo.isEmpty())
        return false;
    const TUndo u = m_undo.takeLast();
    QMap<int, QString> &fields = m_pending[u.Record];
    if (u.Had)
        fields.insert(u.Field, u.Value);
    else
        fields.remove(u.Field);
    if (fields.isEmpty())
        m_pending.remove(u.Record);
    const int row = RowOfRecord(u.Record);
    if (row >= 0)
        emit dataChanged(index(row, u.Field), index(row, u.Field));
    if (OnPendingChanged)
        OnPendingChanged();
    return true;
}

// Resets the whole model, because any number of cells may lose their yellow pending state at once.
void TDbfRecordModel::ClearPending()
{
    beginResetModel();
    m_pending.clear();
    m_undo.clear();
    m_lastRow = -1;
    endResetModel();
    if (OnPendingChanged)
        OnPendingChanged();
}

// Called once a record has been written. Its undo steps go too, so that an undo can never bring
// back a value already in the file. No repaint is signalled here; the caller reloads afterwards.
void TDbfRecordModel::DropPending(qint64 record)
{
    m_pending.remove(record);
    m_undo.erase(std::remove_if(m_undo.begin(), m_undo.end(), [record](const TUndo &u) { return u.Record == record; }),
                 m_undo.end());
    if (OnPendingChanged)
        OnPendingChanged();
}

// Builds one tab-separated line per row, in the order given, from the stored values (pending edits
// are not included). Rows that cannot be read are skipped.
QString TDbfRecordModel::RowsAsText(const QList<int> &rows) const
{
    QString text;
    QByteArray record;
    for (int row : rows) {
        if (!Record(row, record))
            continue;
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells.append(DbfTsvValue(m_table->FieldText(record, c)));
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// ---------------------------------------------------------------------------
// TDbfEditor

TDbfEditor::TDbfEditor(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tabs are added in the same order as the pages of Pages, because currentChanged passes
    // the tab index straight to setCurrentIndex.
    tsTop = new QTabBar(this);
    tsTop->setObjectName(QStringLiteral("tsTop"));
    for (const char *title : {QT_TR_NOOP("Campos"), QT_TR_NOOP("Índices"), QT_TR_NOOP("Dados"), QT_TR_NOOP("Estrutura")})
        tsTop->addTab(tr(title));
    tsTop->setExpanding(false);
    layout->addWidget(tsTop);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addWidget(MakeFieldsPage());
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto *indexPage = new QWidget;
    indexPage->setObjectName(QStringLiteral("Indices"));
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(ListBox1);
    Pages->addWidget(indexPage);
    Pages->addWidget(MakeDataPage());
    Pages->addWidget(MakeCodePage());
    layout->addWidget(Pages, 1);
    connect(tsTop, &QTabBar::currentChanged, Pages, &QStackedWidget::setCurrentIndex);

    // F5 reloads the file but keeps the chosen order. Combo item 0 is natural order, so the
    // order's index is currentIndex - 1.
    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // Edits not yet written survive it.
    connect(reload, &QShortcut::activated, this, [this] { ReloadKeeping(cbOrder->currentIndex() - 1); });

    // No file is loaded yet, so the alias falls back to "ALIAS->" and the code is generated for an
    // empty field list.
    FillAliasChoices();
    Generate();
}

// m_model is a child widget and is destroyed by QWidget's destructor, after the m_table member is
// gone. Detaching the model first stops it from reaching a destroyed table.
TDbfEditor::~TDbfEditor()
{
    // The model refers to the table, which goes before the widgets do.
    if (m_model)
        m_model->SetTable(nullptr);
}

// A read-only list of the fields in Courier New, filled by FillFields.
QWidget *TDbfEditor::MakeFieldsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Campos"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    lvDbf = new QTreeWidget(page);
    lvDbf->setObjectName(QStringLiteral("lvDbf"));
    lvDbf->setHeaderLabels({QStringLiteral("#"), tr("Campo"), tr("Tipo"), tr("Tamanho"),
                            tr("Decimais"), tr("Comentários")});
    lvDbf->setRootIsDecorated(false);
    lvDbf->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDbf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDbf->setAllColumnsShowFocus(true);
    lvDbf->setFont(CourierNew());
    l->addWidget(lvDbf);
    return page;
}

// Builds the data page: navigation, hide-deleted, code page choice, edit buttons, the table menu,
// the index order, seek, filter and the grid with its status line.
QWidget *TDbfEditor::MakeDataPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Dados"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    Nav = new QWidget(page);
    Nav->setObjectName(QStringLiteral("Nav"));
    auto *navLayout = new QHBoxLayout(Nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->setSpacing(1);
    // Each entry pairs an object name and a glyph with a hint and a member slot. QT_TR_NOOP marks
    // the hints for translation and tr() translates them when the buttons are built.
    struct Button
    {
        const char *name, *text, *hint;
        void (TDbfEditor::*slot)();
    } buttons[] = {
        {"btnFirst", "|◀", QT_TR_NOOP("Primeiro"), &TDbfEditor::First},
        {"btnPrior", "◀", QT_TR_NOOP("Anterior"), &TDbfEditor::Prior},
        {"btnNext", "▶", QT_TR_NOOP("Próximo"), &TDbfEditor::Next},
        {"btnLast", "▶|", QT_TR_NOOP("Último"), &TDbfEditor::Last},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(Nav);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.text));
        button->setToolTip(tr(b.hint));
        connect(button, &QToolButton::clicked, this, b.slot);
        navLayout->addWidget(button);
    }
    bar->addWidget(Nav);

    cbHideDeleted = new QCheckBox(tr("Ocultar excluídos"), page);
    cbHideDeleted->setObjectName(QStringLiteral("cbHideDeleted"));
    connect(cbHideDeleted, &QCheckBox::toggled, this, &TDbfEditor::SetHideDeleted);
    bar->addWidget(cbHideDeleted);

    bar->addWidget(new QLabel(tr("Página de código:"), page));
    cbCodePage = new QComboBox(page);
    cbCodePage->setObjectName(QStringLiteral("cbCodePage"));
    cbCodePage->addItems({tr("Do arquivo"), QStringLiteral("Windows-1252")});
    // Item 0 uses the code page the file declares; item 1 forces Windows-1252.
    connect(cbCodePage, &QComboBox::currentIndexChanged, this, [this](int i) { SetAnsi(i == 1); });
    bar->addWidget(cbCodePage);

    // The count and what a refused edit says, on a line of its own under
    // the grid, where a long reason is read whole.
    lbStatus = new QLabel(page);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    // Rich text, so refusals can be shown in red. Text put here is HTML-escaped by UpdateStatus
    // and by the red-span calls.
    lbStatus->setTextFormat(Qt::RichText);
    lbStatus->setWordWrap(true);
    lbStatus->setContentsMargins(4, 1, 4, 1);
    bar->addStretch(1);
    l->addLayout(bar);

    // Editing, the index order and the seek.
    auto *editBar = new QHBoxLayout;
    editBar->setContentsMargins(2, 0, 2, 2);
    Edit = new QWidget(page);
    Edit->setObjectName(QStringLiteral("Edit"));
    auto *editLayout = new QHBoxLayout(Edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(1);
    struct EditButton
    {
        const char *name, *text, *hint;
        std::function<void()> run;
    } editButtons[] = {
        {"btnSave", QT_TR_NOOP("Gravar"), QT_TR_NOOP("Grava as alterações ainda não gravadas (Ctrl+S)"), [this] { SaveFile(); }},
        {"btnUndo", QT_TR_NOOP("Desfazer"), QT_TR_NOOP("Desfaz a última alteração ainda não gravada (Ctrl+Z)"), [this] { UndoEdit(); }},
        {"btnAppend", QT_TR_NOOP("Incluir"), QT_TR_NOOP("Inclui um registro em branco no fim da tabela"), [this] { AppendRecord(); }},
        {"btnDelete", QT_TR_NOOP("Excluir"), QT_TR_NOOP("Marca o registro atual como excluído"), [this] { SetCurrentDeleted(true); }},
        {"btnRecall", QT_TR_NOOP("Recuperar"), QT_TR_NOOP("Desmarca a exclusão do registro atual"), [this] { SetCurrentDeleted(false); }},
    };
    for (const EditButton &b : editButtons) {
        auto *button = new QToolButton(Edit);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(tr(b.text));
        button->setToolTip(tr(b.hint));
        connect(button, &QToolButton::clicked, this, b.run);
        editLayout->addWidget(button);
    }
    editBar->addWidget(Edit);
    // What rewrites the table whole or moves its records to and from files.
    auto *tableMenu = new QMenu(page);
    tableMenu->setObjectName(QStringLiteral("mnuTable"));
    // Captures tableMenu by reference, so it is only valid while this function runs.
    auto addAction = [&](const char *name, const QString &text, std::function<void()> run) {
        QAction *a = tableMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
    };
    addAction("actDbfStructure", tr("Alterar estrutura..."), [this] { AskChangeStructure(); });
    tableMenu->addSeparator();
    addAction("actDbfPack", tr("Compactar (pack)..."), [this] { AskPack(false); });
    addAction("actDbfZap", tr("Apagar todos os registros (zap)..."), [this] { AskPack(true); });
    tableMenu->addSeparator();
    addAction("actDbfExportCsv", tr("Exportar CSV..."), [this] { AskExport(false); });
    addAction("actDbfExportJson", tr("Exportar JSON..."), [this] { AskExport(true); });
    addAction("actDbfImportCsv", tr("Importar CSV..."), [this] { AskImport(); });
    auto *tableButton = new QToolButton(page);
    tableButton->setObjectName(QStringLiteral("btnTable"));
    tableButton->setText(tr("Tabela"));
    tableButton->setToolTip(tr("Estrutura, pack, zap, exportar e importar"));
    tableButton->setPopupMode(QToolButton::InstantPopup);
    tableButton->setMenu(tableMenu);
    editBar->addWidget(tableButton);
    editBar->addSpacing(12);
    editBar->addWidget(new QLabel(tr("Ordem:"), page));
    cbOrder = new QComboBox(page);
    cbOrder->setObjectName(QStringLiteral("cbOrder"));
    cbOrder->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbOrder->setMinimumContentsLength(14);
    // Connected to activated, which fires only on the user's choice. This keeps SetOrder and
    // FillIndexes from re-entering when they set the index by code.
    connect(cbOrder, &QComboBox::activated, this, [this](int i) { SetOrder(i - 1); });
    editBar->addWidget(cbOrder);
    edSeek = new QLineEdit(page);
    edSeek->setObjectName(QStringLiteral("edSeek"));
    edSeek->setPlaceholderText(tr("Localizar chave (Enter)"));
    edSeek->setClearButtonEnabled(true);
    connect(edSeek, &QLineEdit::returnPressed, this, [this] {
        QString why;
        if (!SeekKey(edSeek->text(), &why))
            lbStatus->setText(why);
    });
    // Wide enough for about 14 digits before the stretch shares out the rest.
    edSeek->setMinimumWidth(edSeek->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    editBar->addWidget(edSeek, 1);
    edFilter = new QLineEdit(page);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(tr("Filtro: expressão xBase (Enter)"));
    edFilter->setClearButtonEnabled(true);
    edFilter->setMinimumWidth(edFilter->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    connect(edFilter, &QLineEdit::returnPressed, this, [this] {
        QString why;
        if (!SetFilterExpression(edFilter->text(), &why))
            lbStatus->setText(QStringLiteral("<span style='color:#b00000'>%1</span>").arg(why.toHtmlEscaped()));
    });
    editBar->addWidget(edFilter, 1);
    l->addLayout(editBar);

    // The model is created here, so it exists before the first LoadFile.
    m_model = new TDbfRecordModel(this);
    Grid = new QTableView(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(m_model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing, the edit key or a click on a selected cell starts an edit. A double click is not a
    // trigger, which leaves it to the activated handler that opens memos.
    Grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                          | QAbstractItemView::SelectedClicked);
    Grid->setWordWrap(false);
    // Fixed row heights: the view never measures the million rows.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Copy and Undo use WidgetShortcut, so they act only while the grid has focus; the save
    // shortcut covers the whole page.
    auto *copy = new QAction(tr("Copiar registros"), Grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TDbfEditor::CopySelectedRecords);
    Grid->addAction(copy);
    auto *undo = new QAction(tr("Desfazer alteração"), Grid);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetShortcut);
    connect(undo, &QAction::triggered, this, &TDbfEditor::UndoEdit);
    Grid->addAction(undo);
    auto *save = new QShortcut(QKeySequence::Save, page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] { SaveFile(); });
    m_model->OnRefused = [this](const QString &why) {
        lbStatus->setText(QStringLiteral("<span style='color:#b00000'>%1</span>").arg(why.toHtmlEscaped()));
    };
    // Every change to the pending edits refreshes the status line and tells the owner through
    // m_changeCallback.
    m_model->OnPendingChanged = [this] {
        UpdateStatus();
        if (m_changeCallback)
            m_changeCallback();
    };
    // A memo is read in a viewer of its own (Enter or a double click on it).
    connect(Grid, &QTableView::activated, this, [this](const QModelIndex &index) {
        // Only memo columns open the viewer; other cells are edited in place.
        if (index.isValid() && index.column() < m_table.Fields().size() && m_table.Fields().at(index.column()).Type == 'M')
            ShowCellText(index);
    });
    // Opens the current memo with editing asked for; ShowCellText still makes it read-only when
    // the model is not editable.
    auto *editMemo = new QAction(tr("Editar memo..."), Grid);
    connect(editMemo, &QAction::triggered, this, [this] {
        const QModelIndex index = Grid->currentIndex();
        if (index.isValid() && index.column() < m_table.Fields().size() && m_table.Fields().at(index.column()).Type == 'M')
            ShowCellText(index, true);
    });
    Grid->addAction(editMemo);
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    l->addWidget(Grid, 1);
    l->addWidget(lbStatus);
    return page;
}

// Builds the code page: prefix, scope and alias feed TStructureSettings, and Memo1 shows the
// generated source.
QWidget *TDbfEditor::MakeCodePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Estrutura"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);

    cbMemvarPrefix = new QComboBox(page);
    cbMemvarPrefix->setObjectName(QStringLiteral("cbMemvarPrefix"));
    // Prefix and alias accept free text; NoInsert keeps what is typed out of the item list.
    cbMemvarPrefix->setEditable(true);
    cbMemvarPrefix->setInsertPolicy(QComboBox::NoInsert);
    cbMemvarPrefix->addItems({QStringLiteral("m_<VarName>"), QStringLiteral("c_<VarName>"), QStringLiteral("m<VarName>"),
                              QStringLiteral("c<VarName>"), QStringLiteral("s<VarName>"), QStringLiteral("Obj:<VarName>")});
    cbMemvarPrefix->setEditText(QStringLiteral("m_<VarName>"));
    cbMemvarPrefix->setMinimumContentsLength(18);

    cbMemvarScope = new QComboBox(page);
    cbMemvarScope->setObjectName(QStringLiteral("cbMemvarScope"));
    cbMemvarScope->addItems({QStringLiteral("LOCAL"), QStringLiteral("PUBLIC"), QStringLiteral("PRIVATE"), QStringLiteral("STATIC")});

    cbAliasName = new QComboBox(page);
    cbAliasName->setObjectName(QStringLiteral("cbAliasName"));
    cbAliasName->setEditable(true);
    cbAliasName->setInsertPolicy(QComboBox::NoInsert);
    cbAliasName->setEditText(QStringLiteral("ALIAS->"));
    cbAliasName->setMinimumContentsLength(14);

    ToolButton1 = new QToolButton(page);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("↻"));
    ToolButton1->setToolTip(tr("Recompilar"));

    bar->addWidget(cbMemvarPrefix);
    bar->addWidget(cbMemvarScope);
    bar->addWidget(cbAliasName);
    bar->addWidget(ToolButton1);
    bar->addStretch(1);
    l->addLayout(bar);

    Memo1 = new QsciScintilla(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setUtf8(true);
    m_lexer = new TVornLexer(Memo1);
    LoadKeywordLists(m_lexer->Highlighter());
    m_lexer->setDefaultFont(CourierNew());
    m_lexer->setFont(CourierNew(), -1);
    Memo1->setLexer(m_lexer);
    Memo1->setFont(CourierNew());
    // Read-only for the user; Generate lifts this briefly to set the text.
    Memo1->setReadOnly(true);
    Memo1->setMarginLineNumbers(0, true);
    Memo1->setMarginWidth(0, QStringLiteral("00000"));
    l->addWidget(Memo1, 1);

    // While m_filling is set, changes that code makes to the combos do not regenerate on every
    // step. The code that changes them calls Generate once at the end.
    auto regenerate = [this] {
        if (!m_filling)
            Generate();
    };
    // Both signals are connected, because choosing the item that already holds the same text emits
    // activated only.
    connect(cbMemvarPrefix, &QComboBox::editTextChanged, this, regenerate);
    connect(cbMemvarPrefix, &QComboBox::activated, this, regenerate);
    connect(cbMemvarScope, &QComboBox::currentIndexChanged, this, regenerate);
    connect(cbMemvarScope, &QComboBox::activated, this, regenerate);
    connect(cbAliasName, &QComboBox::editTextChanged, this, regenerate);
    connect(cbAliasName, &QComboBox::activated, this, regenerate);
    connect(ToolButton1, &QToolButton::clicked, this, regenerate);
    return page;
}

// Opens a table, or shows an empty editor when the name is blank, and returns true in that case.
// The teardown order matters. Pending edits go first. The model is detached from the table before
// the indexes are released, and m_orders, which points into m_indexes and m_cdx, is cleared with
// them. The table is closed last. A failure goes to `error`, or to a message box when `error` is
// null.
bool TDbfEditor::LoadFile(const QString &fileName, QString *error)
{
    m_model->ClearPending();
    m_model->SetTable(nullptr);
    m_model->SetOrder({}, false);
    m_model->SetFilter(nullptr);
    m_orders.clear();
    m_indexes.clear();
    m_cdx.reset();
    m_table.Close();
    // The chosen code page is set before Open so the new table decodes with it.
    m_table.SetAnsi(cbCodePage->currentIndex() == 1);
    m_fileName = fileName;
    bool ok = true;
    if (!fileName.trimmed().isEmpty()) {
        QString why;
        if (!m_table.Open(fileName, &why)) {
            ok = false;
            const QString text = tr("Não foi possível abrir a tabela %1:\n%2").arg(fileName, why);
            if (error)
                *error = text;
            else
                QMessageBox::critical(this, QStringLiteral("Vorn Studio"), text);
        }
    }
    // The model is reattached even after a failure; a closed table gives it no rows or columns.
    m_model->SetTable(&m_table);
    m_model->SetEditable(m_table.IsOpen());
    FillFields();
    FillIndexes();
    UpdateStatus();
    // Always, also after an error.
    FillAliasChoices();
    Generate();
    return ok;
}

// Reads the file again, keeping the current record and column, the page, and the typed prefix and
// alias. LoadFile clears pending edits, which is why ReloadKeeping saves them first. The current
// record is clamped to the new last record. For example, record 119 with only 100 left becomes
// record 99, which is selected if it has a row.
bool TDbfEditor::Reload(QString *error)
{
    if (m_fileName.trimmed().isEmpty())
        return true;
    const qint64 record = m_model->RecordOfRow(Grid->currentIndex().row());
    const int column = qMax(0, Grid->currentIndex().column());
    const int page = Pages->currentIndex();
    const QString prefix = cbMemvarPrefix->currentText();
    const QString alias = cbAliasName->currentText();
    const bool ok = LoadFile(m_fileName, error);
    // LoadFile has put back the file's default alias choices; the user's texts are restored
    // without regenerating, and Generate runs once.
    m_filling = true;
    cbMemvarPrefix->setEditText(prefix);
    cbAliasName->setEditText(alias);
    m_filling = false;
    Generate();
    ShowPage(page);
    if (record >= 0 && m_model->rowCount() > 0) {
        const int row = m_model->RowOfRecord(qMin(record, m_table.RecordCount() - 1));
        if (row >= 0)
            Grid->setCurrentIndex(m_model->index(row, column));
    }
    return ok;
}

bool TDbfEditor::Modified() const { return m_model->HasPending(); }

// The message goes to `error` when one is given, otherwise to a warning box. It always appears in
// red in the status line as well.
void TDbfEditor::ShowError(const QString &text, QString *error)
{
    if (error)
        *error = text;
    else
        QMessageBox::warning(this, QStringLiteral("Vorn Studio"), text);
    lbStatus->setText(QStringLiteral("<span style='color:#b00000'>%1</span>").arg(text.toHtmlEscaped()));
}

// Refuses while m_writeBlock says an index beside the table cannot be kept. Otherwise it opens a
// writer on the file with the same code page, hands it the production CDX and every usable NTX as
// keepers, and runs `change`. The keepers stay alive until Write returns.
bool TDbfEditor::Write(const std::function<bool(TDbfWriter &, QString *)> &change, QString *error)
{
    if (!m_writeBlock.isEmpty()) {
        ShowError(m_writeBlock, error);
        return false;
    }
    TDbfWriter writer;
    writer.SetAnsi(m_table.Ansi());
    writer.KeepProductionIndex(true);
    QString why;
    std::vector<std::unique_ptr<TNtxIndex>> keepers;
    TCdxIndex cdx;
    bool ok = writer.Open(m_fileName, &why);
    // The name of the production index, relative to the table's folder; empty when there is none.
    const QString production = ok ? ProductionIndexOf(m_fileName, writer.Table()) : QString();
    if (ok && !production.isEmpty()) {
        ok = cdx.Open(QFileInfo(m_fileName).absoluteDir().filePath(production), writer.Table(), &why, true);
        if (ok)
            writer.AddIndexKeeper(&cdx);
    }
    for (const QString &name : m_indexFiles) {
        if (!ok)
            break;
        auto index = std::make_unique<TNtxIndex>();
        ok = index->Open(name, writer.Table(), true, &why);
        if (ok)
            writer.AddIndexKeeper(index.get());
        // An index that failed to open is still stored; the loop stops at the next pass and
        // `change` is not run.
        keepers.push_back(std::move(index));
    }
    // Any reason, whether from opening or from `change`, is reported with the file name under
    // "Nada foi gravado".
    ok = ok && change(writer, &why);
    if (!ok)
        ShowError(tr("Nada foi gravado em %1: %2").arg(QFileInfo(m_fileName).fileName(), why), error);
    return ok;
}

// Tries base.bak, then base.bak2, base.bak3 and so on. It takes the first name for which none of
// the files ModifyDbfBackups lists for it exists. For example, with customers.bak present the next
// is customers.bak2. The loop runs until a free name is found.
QString TDbfEditor::FreeBackupName() const
{
    const QFileInfo info(m_fileName);
    const QString base = info.absoluteDir().filePath(info.completeBaseName());
    for (int n = 1;; ++n) {
        const QString name = base + (n == 1 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
        bool free = true;
        for (const QString &f : ModifyDbfBackups(m_fileName, m_indexFiles, name))
            free = free && !QFileInfo::exists(f);
        if (free)
            return name;
    }
}

// Pending edits are keyed by column number, which a new structure can shift, so they must be
// written or undone first. ModifyDbf rewrites the table, keeps the old one under the backup name
// and reports how many records it carried over.
bool TDbfEditor::ChangeStructure(const QVector<TDbfFieldChange> &changes, QString *error)
{
    if (m_model->HasPending()) {
        ShowError(tr("Grave ou desfaça as alterações pendentes antes de mudar a estrutura"), error);
        return false;
    }
    const QString backup = FreeBackupName();
    QString why;
    qint64 count = 0;
    if (!m_writeBlock.isEmpty() || !ModifyDbf(m_fileName, changes, m_indexFiles, backup, &count, &why)) {
        ShowError(tr("A estrutura de %1 não foi mudada: %2").arg(QFileInfo(m_fileName).fileName(), m_writeBlock.isEmpty() ? why : m_writeBlock), error);
        return false;
    }
    // -1 returns the grid to natural order.
    ReloadKeeping(-1);
    // The status names the backup and the suffix given to the index copies.
    lbStatus->setText(tr("Estrutura alterada (%1 registros); a tabela anterior está em %2 e os índices em cópias %3")
                          .arg(count)
                          .arg(QDir::toNativeSeparators(backup), u'.' + QFileInfo(backup).suffix()));
    return true;
}

// Removes deleted records, or all of them when `zap` is true. The old table is kept under a free
// backup name and the current order is put back afterwards.
bool TDbfEditor::Pack(bool zap, QString *error)
{
    if (m_model->HasPending()) {
        ShowError(tr("Grave ou desfaça as alterações pendentes antes"), error);
        return false;
    }
    const QString backup = FreeBackupName();
    QString why;
    qint64 kept = 0;
    if (!m_writeBlock.isEmpty() || !PackDbf(m_fileName, m_indexFiles, backup, zap, &kept, &why)) {
        ShowError((zap ? tr("O zap de %1 não foi feito: %2") : tr("O pack de %1 não foi feito: %2"))
                      .arg(QFileInfo(m_fileName).fileName(), m_writeBlock.isEmpty() ? why : m_writeBlock),
                  error);
        return false;
    }
    ReloadKeeping(cbOrder->currentIndex() - 1);
    lbStatus->setText(tr("%1 registros ficaram; a tabela anterior está em %2").arg(kept).arg(QDir::toNativeSeparators(backup)));
    return true;
}

// Builds the whole text, then writes it as UTF-8 through QSaveFile. The target file is replaced
// only when commit succeeds, so a failed export leaves an existing file as it was.
bool TDbfEditor::ExportTo(const QString &fileName, bool json, QString *error)
{
    QString text, why;
    if (!DbfExportText(m_table, json, false, text, &why)) {
        ShowError(tr("Nada foi exportado: %1").arg(why), error);
        return false;
    }
    QSaveFile save(fileName);
    const QByteArray bytes = text.toUtf8();
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit()) {
        ShowError(tr("Não foi possível gravar %1: %2").arg(fileName, save.errorString()), error);
        return false;
    }
    lbStatus->setText(tr("Exportado para %1").arg(QDir::toNativeSeparators(fileName)));
    return true;
}

// Reads the whole CSV into memory, turns it into assignments against the writer's table, and
// appends them one record at a time in a single Write. When an append fails after earlier ones,
// the reason says how many records came before it.
bool TDbfEditor::ImportCsv(const QString &fileName, QString *error)
{
    if (m_model->HasPending()) {
        ShowError(tr("Grave ou desfaça as alterações pendentes antes"), error);
        return false;
    }
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowError(tr("Não foi possível ler %1: %2").arg(fileName, in.errorString()), error);
        return false;
    }
    const QByteArray bytes = in.readAll();
    qint64 appended = 0;
    const bool ok = Write(
        [&](TDbfWriter &w, QString *why) {
            QList<QVector<TDbfAssignment>> records;
            if (!DbfCsvRecords(w.Table(), bytes, records, why))
                return false;
            for (const QVector<TDbfAssignment> &values : records) {
                qint64 recno = 0;
                if (!w.Append(values, &recno, why)) {
                    if (appended && why)
                        *why = tr("importação interrompida depois de %1 registros: %2").arg(appended).arg(*why);
                    return false;
                }
                ++appended;
            }
            return true;
        },
        error);
    // Reloads whether or not the import succeeded, so the grid shows what the file now holds.
    ReloadKeeping(cbOrder->currentIndex() - 1);
    if (ok)
        lbStatus->setText(tr("%1 registros importados de %2").arg(appended).arg(QDir::toNativeSeparators(fileName)));
    return ok;
}

// Opens the structure dialog on the current fields; an empty change list does nothing.
void TDbfEditor::AskChangeStructure()
{
    if (!m_table.IsOpen())
        return;
    TDbfStructureDialog dialog(m_table.Fields(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QVector<TDbfFieldChange> changes = dialog.Changes();
    if (!changes.isEmpty())
        ChangeStructure(changes);
}

void TDbfEditor::AskPack(bool zap)
{
    if (!m_table.IsOpen())
        return;
    // The backup name is worked out for the question only; Pack works it out again when it runs.
    const QString backup = QDir::toNativeSeparators(FreeBackupName());
    const QString question = zap ? tr("Apagar todos os %1 registros de %2? A tabela como está fica em %3.")
                                       .arg(m_table.RecordCount())
                                       .arg(QFileInfo(m_fileName).fileName(), backup)
                                 : tr("Retirar de %1 os registros excluídos? A tabela como está fica em %2.")
                                       .arg(QFileInfo(m_fileName).fileName(), backup);
    // No by default: neither is undone but from the backup.
    if (QMessageBox::question(this, QStringLiteral("Vorn Studio"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        Pack(zap);
}

// Suggests the table's folder and base name with the matching extension.
void TDbfEditor::AskExport(bool json)
{
    if (!m_table.IsOpen())
        return;
    const QFileInfo info(m_fileName);
    const QString suggested = info.absoluteDir().filePath(info.completeBaseName() + (json ? QStringLiteral(".json") : QStringLiteral(".csv")));
    const QString name = QFileDialog::getSaveFileName(this, json ? tr("Exportar JSON") : tr("Exportar CSV"), suggested,
                                                      json ? tr("JSON (*.json)") : tr("CSV (*.csv)"));
    if (!name.isEmpty())
        ExportTo(name, json);
}

void TDbfEditor::AskImport()
{
    if (!m_table.IsOpen())
        return;
    const QString name = QFileDialog::getOpenFileName(this, tr("Importar CSV"), QFileInfo(m_fileName).absolutePath(),
                                                      tr("CSV (*.csv);;Todos os arquivos (*)"));
    if (!name.isEmpty())
        ImportCsv(name);
}

// Writes each record's pending fields through its own Write, in ascending record order, and stops
// at the first failure. Records already written leave the pending map; the rest stay pending. The
// map is copied because DropPending changes the model's map while the loop runs.
bool TDbfEditor::SaveFile(QString *error)
{
    m_changeFlag = false;
    if (!m_model->HasPending())
        return true; // nothing to write
    const QMap<qint64, QMap<int, QString>> pending = m_model->Pending();
    bool ok = true;
    for (auto it = pending.cbegin(); ok && it != pending.cend(); ++it) {
        QVector<TDbfAssignment> values;
        // Column numbers are turned into field names for the writer.
        for (auto f = it->cbegin(); f != it->cend(); ++f)
            values.append({m_table.Fields().at(f.key()).Name, f.value()});
        // The writer counts records from 1; the model counts from 0.
        const qint64 recno = it.key() + 1;
        ok = Write([&](TDbfWriter &w, QString *why) { return w.SetValues(recno, values, why); }, error);
        if (ok)
            m_model->DropPending(it.key());
    }
    // What the file now holds (and what the other programs wrote meanwhile).
    const int order = cbOrder->currentIndex() - 1;
    ReloadKeeping(order);
    return ok;
}

// Copies the pending edits, reloads (which clears them), puts back the order and the filter, then
// enters each edit again through SetCellText. That checks every value once more and rebuilds the
// undo list with one step per value. Edits for a record that has no row after the reload (filtered
// out or hidden as deleted) are lost.
void TDbfEditor::ReloadKeeping(int order)
{
    // The edits still pending survive the reading again.
    const QMap<qint64, QMap<int, QString>> pending = m_model->Pending();
    QString why;
    Reload(&why);
    if (order >= 0)
        SetOrder(order);
    if (!edFilter->text().trimmed().isEmpty())
        SetFilterExpression(edFilter->text(), &why);
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const int row = m_model->RowOfRecord(it.key());
        for (auto f = it->cbegin(); row >= 0 && f != it->cend(); ++f)
            m_model->SetCellText(m_model->index(row, f.key()), f.value(), &why);
    }
    // `why` holds the last reason given by the reload, the filter or a re-entered edit.
    if (!why.isEmpty())
        lbStatus->setText(QStringLiteral("<span style='color:#b00000'>%1</span>").arg(why.toHtmlEscaped()));
}

// Returns false only on Cancel. Yes returns whether the save worked; No throws the pending edits
// away.
bool TDbfEditor::ConfirmClose()
{
    if (!m_model->HasPending())
        return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Vorn Studio"),
        tr("A tabela %1 tem alterações ainda não gravadas. Deseja gravá-las?").arg(QFileInfo(m_fileName).fileName()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return SaveFile();
    m_model->ClearPending();
    return true;
}

bool TDbfEditor::UndoEdit() { return m_model->UndoLast(); }

qint64 TDbfEditor::CurrentRecord() const { return m_model->RecordOfRow(Grid->currentIndex().row()); }

// An empty assignment list appends a blank record. The writer's one-based number is turned into a
// model record to move to, if it has a row after the reload.
bool TDbfEditor::AppendRecord(QString *error)
{
    qint64 recno = 0;
    if (!Write([&](TDbfWriter &w, QString *why) { return w.Append({}, &recno, why); }, error))
        return false;
    ReloadKeeping(cbOrder->currentIndex() - 1);
    const int row = m_model->RowOfRecord(recno - 1);
    if (row >= 0)
        MoveTo(row);
    return true;
}

// Marks or unmarks the current record through the writer (one-based), then reloads and returns to
// the same record if it still has a row.
bool TDbfEditor::SetCurrentDeleted(bool deleted, QString *error)
{
    const qint64 record = CurrentRecord();
    if (record < 0)
        return false;
    if (!Write([&](TDbfWriter &w, QString *why) { return w.SetDeleted(record + 1, deleted, why); }, error))
        return false;
    ReloadKeeping(cbOrder->currentIndex() - 1);
    const int row = m_model->RowOfRecord(record);
    if (row >= 0)
        MoveTo(row);
    return true;
}

// Lists the NTX files beside the table and the production CDX's tags, and fills cbOrder and
// m_orders to match. It relies on LoadFile having already emptied m_orders, m_indexes and m_cdx.
// cbOrder is filled under m_filling.
void TDbfEditor::FillIndexes()
{
    ListBox1->clear();
    m_indexFiles.clear();
    m_writeBlock.clear();
    m_filling = true;
    cbOrder->clear();
    cbOrder->addItem(tr("Natural (número do registro)"));
    m_filling = false;
    if (!m_table.IsOpen())
        return;
    // The NTX files beside the table: each one read against it. One of
    // another table (its keys are not the ones this table's records give)
    // is listed and left alone; one of this table that cannot be kept here
    // blocks writing, or it would be left wrong.
    const QDir dir = QFileInfo(m_fileName).absoluteDir();
    // Files come in name order, and only names ending in .ntx (in any case) are tried.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".ntx"), Qt::CaseInsensitive))
            continue;
        auto index = std::make_unique<TNtxIndex>();
        QString why;
        const bool opened = index->Open(dir.filePath(name), m_table, false, &why);
        if (opened && !index->Describes(m_table, &why)) {
            ListBox1->addItem(tr("%1: não é desta tabela (%2); não é usado nem mantido").arg(name, why));
            continue;
        }
        if (!opened) {
            ListBox1->addItem(tr("%1: %2").arg(name, why));
            m_writeBlock = tr("o índice %1 ao lado da tabela não pode ser mantido aqui (%2); a tabela não é alterada")
                               .arg(name, why);
            continue;
        }
        QString line = QStringLiteral("%1 — %2").arg(index->TagName(), index->KeyExpression());
        if (!index->ForExpression().isEmpty())
            line += QStringLiteral("  FOR ") + index->ForExpression();
        if (index->Descending())
            line += tr("  (decrescente)");
        if (index->Unique())
            line += tr("  (único)");
        ListBox1->addItem(line + QStringLiteral("  [%1]").arg(name));
        cbOrder->addItem(index->TagName());
        m_indexFiles << dir.filePath(name);
        // m_orders holds raw pointers; the objects are owned by m_indexes and, for CDX tags, by
        // m_cdx.
        m_orders.push_back(index.get());
        m_indexes.push_back(std::move(index));
    }
    // The CDX tags are inserted ahead of the NTX entries in the list box, in m_orders and in
    // cbOrder, so combo item i + 1 always matches m_orders[i]. For example, a.ntx and b.ntx plus
    // tags X and Y give m_orders [X, Y, a, b] and a combo of Natural, X, Y, a, b.
    const QString production = ProductionIndexOf(m_fileName, m_table);
    if (!production.isEmpty()) {
        // Its tags browse and seek, and are kept by every write.
        auto cdx = std::make_unique<TCdxIndex>();
        QString why;
        if (!cdx->Open(dir.filePath(production), m_table, &why)) {
            ListBox1->insertItem(0, tr("%1: %2").arg(production, why));
            m_writeBlock = tr("o índice %1 ao lado da tabela não pode ser mantido aqui (%2); a tabela não é alterada")
                               .arg(production, why);
        } else {
            int row = 0;
            for (auto &tag : cdx->Tags()) {
                QString line = QStringLiteral("%1 — %2").arg(tag->TagName(), tag->KeyExpression());
                if (!tag->ForExpression().isEmpty())
                    line += QStringLiteral("  FOR ") + tag->ForExpression();
                if (tag->Descending())
                    line += tr("  (decrescente)");
                if (tag->Unique())
                    line += tr("  (único)");
                ListBox1->insertItem(row++, line + QStringLiteral("  [%1]").arg(production));
                // `row` has already been incremented, so row - 1 is the tag's slot in m_orders,
                // and `row` is its combo slot after the natural-order item.
                m_orders.insert(m_orders.begin() + (row - 1), tag.get());
                cbOrder->insertItem(row, tag->TagName());
            }
            m_cdx = std::move(cdx);
        }
    }
    // Shows why writing is blocked on the edit buttons; an empty block clears the tip.
    Edit->setToolTip(m_writeBlock);
}

// Names in the same order as cbOrder after its first item.
QStringList TDbfEditor::IndexNames() const
{
    QStringList names;
    for (const IDbfOrder *order : m_orders)
        names << order->TagName();
    return names;
}

// `i` indexes m_orders, and any value out of range (such as -1) means natural order. All keys are
// read and their one-based record numbers become zero-based rows. If reading fails, an error box
// is shown and natural order is restored. The current record stays selected when it has a row;
// otherwise the first row is selected.
void TDbfEditor::SetOrder(int i)
{
    // Setting the index by code emits no activated signal, so this does not call SetOrder again.
    if (cbOrder->currentIndex() != i + 1)
        cbOrder->setCurrentIndex(i + 1);
    const qint64 record = CurrentRecord();
    if (i < 0 || i >= int(m_orders.size())) {
        m_model->SetOrder({}, false);
    } else {
        std::vector<TNtxKey> keys;
        QString why;
        if (!m_orders[size_t(i)]->ReadKeys(keys, &why)) {
            ShowError(why, nullptr);
            cbOrder->setCurrentIndex(0);
            m_model->SetOrder({}, false);
            return;
        }
        QVector<qint32> records;
        records.reserve(qsizetype(keys.size()));
        for (const TNtxKey &k : keys)
            records.append(qint32(k.Recno) - 1);
        m_model->SetOrder(records);
    }
    const int row = record >= 0 ? m_model->RowOfRecord(record) : 0;
    MoveTo(row >= 0 ? row : 0);
    UpdateStatus();
}

// Empty text removes the filter. Otherwise the expression is parsed against the table; a parse
// error leaves the current filter in place and returns false. The selection stays on the current
// record if it still passes, otherwise it moves to the first row.
bool TDbfEditor::SetFilterExpression(const QString &text, QString *error)
{
    const qint64 record = CurrentRecord();
    if (text.trimmed().isEmpty()) {
        m_model->SetFilter(nullptr);
    } else {
        auto expression = std::make_shared<TDbfKeyProgram>();
        QString why;
        if (!expression->Parse(text, m_table, &why)) {
            if (error)
                *error = tr("Filtro inválido: %1").arg(why);
            return false;
        }
        // A record whose value the expression cannot take is left out.
        TDbfTable *table = &m_table;
        // The lambda shares ownership of the parsed program, so it lives as long as the model
        // keeps the filter. Only a Logical result that is true lets a record through.
        m_model->SetFilter([expression, table](const QByteArray &bytes, qint64 recno) {
            TDbfValue v;
            return expression->Evaluate(*table, bytes, recno, v, nullptr) && v.Type == TDbfValue::Logical && v.Flag;
        });
    }
    const int row = record >= 0 ? m_model->RowOfRecord(record) : -1;
    MoveTo(row >= 0 ? row : 0);
    UpdateStatus();
    return true;
}

// Needs an index order. The text is turned into key bytes in that index's form, and Seek gives a
// one-based record number, where 0 counts as not found. A record that is found but has no row
// (filtered out or hidden) is reported as not found too.
bool TDbfEditor::SeekKey(const QString &text, QString *error)
{
    const int i = cbOrder->currentIndex() - 1;
    if (i < 0 || i >= int(m_orders.size())) {
        if (error)
            *error = tr("Escolha a ordem de um índice para localizar uma chave");
        return false;
    }
    IDbfOrder &index = *m_orders[size_t(i)];
    QByteArray key;
    quint32 recno = 0;
    if (!index.SeekKey(m_table, text, key, error) || !index.Seek(key, recno, error))
        return false;
    const int row = recno ? m_model->RowOfRecord(qint64(recno) - 1) : -1;
    if (row < 0) {
        if (error)
            *error = tr("Chave não encontrada: %1").arg(text);
        return false;
    }
    MoveTo(row);
    return true;
}

// Gives focus to the main widget of whichever page is showing.
void TDbfEditor::FocusView()
{
    Pages->setFocus();
    switch (Pages->currentIndex()) {
    case 0: lvDbf->setFocus(); break;
    case 1: ListBox1->setFocus(); break;
    case 2: Grid->setFocus(); break;
    default: Memo1->setFocus(); break;
    }
}

void TDbfEditor::ShowPage(int page)
{
    tsTop->setCurrentIndex(page);
    Pages->setCurrentIndex(page);
}

// Fills the field list from the generator's view of the fields; a type the generator skips is
// shown as unknown, and zero decimals as blank. It then sizes the grid columns from each field's
// type and length rather than from its contents.
void TDbfEditor::FillFields()
{
    lvDbf->clear();
    const QVector<TStructureField> fields = StructureFields(m_table);
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < fields.size(); ++i) {
        const TStructureField &f = fields.at(i);
        QString type = StructureTypeName(f);
        if (type.isEmpty())
            type = tr("( Desconhecido )");
        auto *item = new QTreeWidgetItem({QString::number(i + 1), f.Name, type, QString::number(f.Length),
                                          f.Decimals ? QString::number(f.Decimals) : QString(), QString()});
        item->setTextAlignment(0, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignRight);
        item->setTextAlignment(4, Qt::AlignRight);
        items.append(item);
    }
    lvDbf->addTopLevelItems(items);
    for (int c = 0; c < lvDbf->columnCount(); ++c)
        lvDbf->resizeColumnToContents(c);

    // Grid columns as wide as the field's shown value and its name (within
    // reason), never measured row by row: a date is shown in 10 characters
    // though stored in 8, a date and time in 19.
    const int charWidth = Grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_table.Fields().size(); ++c) {
        const TDbfField &f = m_table.Fields().at(c);
        int shown = f.Length;
        if (f.Type == 'D')
            shown = 10;
        else if (f.Type == 'T' || f.Type == '@')
            shown = 19;
        else if (f.Type == 'M' || f.Type == 'G' || f.Type == 'P')
            shown = 30;
        // The width is clamped to 4–40 characters. For example, C(250) gets 40, N(12,2) gets 12
        // and a date gets 10, each times the width of a "0" plus 12 pixels, or the header's width
        // when that is larger.
        const int chars = qBound(4, shown, 40);
        const int header = Grid->horizontalHeader()->fontMetrics().horizontalAdvance(f.Name) + 24;
        Grid->setColumnWidth(c, qMax(chars * charWidth + 12, header));
    }
}

// With a file, the alias choices come from its name and the first one is selected. The class-style
// prefix is added to the prefix list once, since findText stops duplicates. Without a file the
// alias falls back to "ALIAS->". All of this runs under m_filling.
void TDbfEditor::FillAliasChoices()
{
    m_filling = true;
    cbAliasName->clear();
    if (!m_fileName.trimmed().isEmpty()) {
        cbAliasName->addItems(AliasChoices(m_fileName));
        cbAliasName->setCurrentIndex(0);
        const QString item = ClassPrefixChoice(m_fileName);
        if (cbMemvarPrefix->findText(item) < 0)
            cbMemvarPrefix->addItem(item);
    } else {
        cbAliasName->setEditText(QStringLiteral("ALIAS->"));
    }
    m_filling = false;
}

// Regenerates the xBase source from the current fields and the three settings. The first visible
// line is kept so the view does not jump, and read-only is lifted only while the text is set.
void TDbfEditor::Generate()
{
    TStructureSettings settings;
    settings.Prefix = cbMemvarPrefix->currentText();
    settings.Scope = cbMemvarScope->currentText();
    settings.Alias = cbAliasName->currentText();
    // Headings show the absolute path, or nothing when no file is loaded.
    const QString full = m_fileName.trimmed().isEmpty() ? QString() : QFileInfo(m_fileName).absoluteFilePath();
    const QString text = GenerateStructureCode(full, StructureFields(m_table), settings, GenerationStamp(GenerationTime()));
    const int line = Memo1->firstVisibleLine();
    Memo1->setReadOnly(false);
    Memo1->setText(text);
    Memo1->setReadOnly(true);
    Memo1->setModified(false);
    Memo1->setFirstVisibleLine(line);
    m_changeFlag = false;
}

QString TDbfEditor::GeneratedText() const { return Memo1->text(); }

// Copies the selected rows, or the current row when nothing is selected. They are sorted so the
// clipboard follows grid order.
void TDbfEditor::CopySelectedRecords()
{
    QList<int> rows;
    for (const QModelIndex &i : Grid->selectionModel()->selectedRows())
        rows.append(i.row());
    if (rows.isEmpty() && Grid->currentIndex().isValid())
        rows.append(Grid->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    if (!rows.isEmpty())
        QApplication::clipboard()->setText(m_model->RowsAsText(rows));
}

// When the combo disagrees, setting it emits currentIndexChanged, which calls SetAnsi again with
// the same value; that second call is the one that applies it. Refresh makes every cell decode
// again.
void TDbfEditor::SetAnsi(bool ansi)
{
    if (cbCodePage->currentIndex() != (ansi ? 1 : 0)) {
        cbCodePage->setCurrentIndex(ansi ? 1 : 0); // comes back here
        return;
    }
    m_table.SetAnsi(ansi);
    m_model->Refresh();
    UpdateStatus();
}

// Opens a modeless viewer that deletes itself when closed, and returns it. Editing is allowed only
// when the model is editable. OK sends the text through SetCellText as a pending edit.
QWidget *TDbfEditor::ShowCellText(const QModelIndex &index, bool edit)
{
    const QString text = m_model->data(index, TDbfRecordModel::kFullTextRole).toString();
    edit = edit && m_model->Editable();
    auto *viewer = new QDialog(this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(tr("%1 — registro %2")
                               .arg(m_table.Fields().at(index.column()).Name)
                               .arg(m_model->RecordOfRow(index.row()) + 1));
    auto *box = new QPlainTextEdit(text, viewer);
    box->setReadOnly(!edit);
    box->setObjectName(QStringLiteral("CellText"));
    auto *buttons = new QDialogButtonBox(edit ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, viewer);
    connect(buttons, &QDialogButtonBox::rejected, viewer, &QDialog::close);
    if (edit) {
        // The memo joins the edits not yet written; a refusal keeps the viewer open.
        const QPersistentModelIndex cell(index);
        connect(buttons, &QDialogButtonBox::accepted, viewer, [this, viewer, box, cell] {
            QString why;
            if (!cell.isValid() || m_model->SetCellText(cell, box->toPlainText(), &why))
                viewer->close();
            else
                QMessageBox::warning(viewer, QStringLiteral("Vorn Studio"), why);
        });
    }
    auto *layout = new QVBoxLayout(viewer);
    layout->addWidget(box);
    layout->addWidget(buttons);
    viewer->resize(560, 380);
    viewer->show();
    return viewer;
}

// Uses the same round trip as SetAnsi, through the checkbox's toggled signal. The current record
// stays selected if it still has a row; otherwise the first row is selected.
void TDbfEditor::SetHideDeleted(bool hide)
{
    if (cbHideDeleted->isChecked() != hide) {
        cbHideDeleted->setChecked(hide); // comes back here
        return;
    }
    const qint64 record = m_model->RecordOfRow(Grid->currentIndex().row());
    m_model->SetHideDeleted(hide);
    if (record >= 0) {
        int row = m_model->RowOfRecord(record);
        if (row < 0 && m_model->rowCount() > 0)
            row = 0;
        if (row >= 0)
            MoveTo(row);
    }
    UpdateStatus();
}

// Clamps the row to the model and keeps the current column. An empty model does nothing, which
// also covers Last on an empty table, where it passes -1.
void TDbfEditor::MoveTo(int row)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    row = qBound(0, row, rows - 1);
    const int column = qMax(0, Grid->currentIndex().column());
    const QModelIndex index = m_model->index(row, column);
    Grid->setCurrentIndex(index);
    Grid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
}

void TDbfEditor::First() { MoveTo(0); }
void TDbfEditor::Prior() { MoveTo(qMax(0, Grid->currentIndex().row() - 1)); }
// With no current cell Next starts at the first row; past the last row MoveTo clamps it.
void TDbfEditor::Next() { MoveTo(Grid->currentIndex().isValid() ? Grid->currentIndex().row() + 1 : 0); }
void TDbfEditor::Last() { MoveTo(m_model->rowCount() - 1); }

// Builds the status line. The first code page item shows the table's code page, followed by the
// record count and the visible count when hiding or filtering. It notes when the file holds fewer
// records than its header states, reports memo read errors, and gives the number of records with
// unwritten edits. The text is escaped because the label shows rich text.
void TDbfEditor::UpdateStatus()
{
    if (!m_table.IsOpen()) {
        lbStatus->clear();
        cbCodePage->setItemText(0, tr("Do arquivo"));
        return;
    }
    cbCodePage->setItemText(0, tr("Do arquivo (%1)").arg(m_table.CodePage()));
    QString text = tr("%1 registros").arg(m_table.RecordCount());
    if (m_model->HideDeleted())
        text += tr(", %1 exibidos (excluídos ocultos)").arg(m_model->rowCount());
    else if (m_model->Filtered())
        text += tr(", %1 no filtro").arg(m_model->rowCount());
    if (m_table.RecordCount() < m_table.HeaderRecordCount())
        text += tr(" (o cabeçalho indica %1; o arquivo está incompleto)").arg(m_table.HeaderRecordCount());
    if (!m_table.MemoError().isEmpty())
        text += tr(" — memos ilegíveis: ") + m_table.MemoError();
    if (m_model->HasPending())
        text += tr(" — %1 registro(s) com alterações não gravadas").arg(m_model->Pending().size());
    lbStatus->setText(text.toHtmlEscaped());
}

} // namespace vorn
