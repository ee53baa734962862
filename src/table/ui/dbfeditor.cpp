#include "table/ui/dbfeditor.h"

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
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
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

void TDbfRecordModel::SetTable(TDbfTable *table)
{
    beginResetModel();
    m_table = table;
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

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

void TDbfRecordModel::Refresh()
{
    beginResetModel();
    m_lastRow = -1;
    BuildVisible();
    endResetModel();
}

void TDbfRecordModel::BuildVisible()
{
    m_visible.clear();
    if (!m_hideDeleted || !m_table || !m_table->IsOpen())
        return;
    // One pass over the deleted flags; the table reads them a block at a time.
    QByteArray record;
    QString error;
    const qint64 count = qMin<qint64>(m_table->RecordCount(), std::numeric_limits<qint32>::max());
    for (qint64 r = 0; r < count; ++r)
        if (m_table->ReadRecord(r, record, &error) && !TDbfTable::IsDeleted(record))
            m_visible.append(qint32(r));
}

qint64 TDbfRecordModel::RecordOfRow(int row) const
{
    if (row < 0)
        return -1;
    if (m_hideDeleted)
        return row < m_visible.size() ? m_visible.at(row) : -1;
    return row;
}

int TDbfRecordModel::RowOfRecord(qint64 record) const
{
    if (!m_hideDeleted)
        return int(record);
    const auto it = std::lower_bound(m_visible.cbegin(), m_visible.cend(), record);
    return it != m_visible.cend() && *it == record ? int(it - m_visible.cbegin()) : -1;
}

int TDbfRecordModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table || !m_table->IsOpen())
        return 0;
    if (m_hideDeleted)
        return int(m_visible.size());
    return int(qMin<qint64>(m_table->RecordCount(), std::numeric_limits<int>::max()));
}

int TDbfRecordModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table || !m_table->IsOpen())
        return 0;
    return int(m_table->Fields().size());
}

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
        role != kFullTextRole)
        return QVariant();
    QByteArray record;
    if (!Record(index.row(), record))
        return role == Qt::DisplayRole ? QVariant(tr("(registro ilegível)")) : QVariant();
    const bool deleted = TDbfTable::IsDeleted(record);
    switch (role) {
    case Qt::DisplayRole: {
        QString text = m_table->FieldText(record, index.column());
        // One line in the cell; the whole text in the tip.
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0)
            text = text.left(end) + QStringLiteral(" …");
        return text.left(1000);
    }
    case kFullTextRole:
        return m_table->FieldText(record, index.column());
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
    const qint64 recno = RecordOfRow(section);
    QByteArray record;
    const bool deleted = !m_hideDeleted && Record(section, record) && TDbfTable::IsDeleted(record);
    return QString((deleted ? QStringLiteral("* ") : QString()) + QString::number(recno + 1));
}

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

    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] { Reload(); });

    FillAliasChoices();
    Generate();
}

TDbfEditor::~TDbfEditor()
{
    // The model refers to the table, which goes before the widgets do.
    if (m_model)
        m_model->SetTable(nullptr);
}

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
    connect(cbCodePage, &QComboBox::currentIndexChanged, this, [this](int i) { SetAnsi(i == 1); });
    bar->addWidget(cbCodePage);

    lbStatus = new QLabel(page);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    bar->addWidget(lbStatus, 1);
    l->addLayout(bar);

    m_model = new TDbfRecordModel(this);
    Grid = new QTableView(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(m_model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    // Fixed row heights: the view never measures the million rows.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto *copy = new QAction(tr("Copiar registros"), Grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TDbfEditor::CopySelectedRecords);
    Grid->addAction(copy);
    // A memo is read in a viewer of its own (Enter or a double click on it).
    connect(Grid, &QTableView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.column() < m_table.Fields().size() && m_table.Fields().at(index.column()).Type == 'M')
            ShowCellText(index);
    });
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    l->addWidget(Grid, 1);
    return page;
}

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
    Memo1->setReadOnly(true);
    Memo1->setMarginLineNumbers(0, true);
    Memo1->setMarginWidth(0, QStringLiteral("00000"));
    l->addWidget(Memo1, 1);

    auto regenerate = [this] {
        if (!m_filling)
            Generate();
    };
    connect(cbMemvarPrefix, &QComboBox::editTextChanged, this, regenerate);
    connect(cbMemvarPrefix, &QComboBox::activated, this, regenerate);
    connect(cbMemvarScope, &QComboBox::currentIndexChanged, this, regenerate);
    connect(cbMemvarScope, &QComboBox::activated, this, regenerate);
    connect(cbAliasName, &QComboBox::editTextChanged, this, regenerate);
    connect(cbAliasName, &QComboBox::activated, this, regenerate);
    connect(ToolButton1, &QToolButton::clicked, this, regenerate);
    return page;
}

bool TDbfEditor::LoadFile(const QString &fileName, QString *error)
{
    m_model->SetTable(nullptr);
    m_table.Close();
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
    m_model->SetTable(&m_table);
    FillFields();
    UpdateStatus();
    // Always, also after an error.
    FillAliasChoices();
    Generate();
    return ok;
}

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

bool TDbfEditor::SaveFile()
{
    // Nothing to write: the browser never changes the table.
    m_changeFlag = false;
    return true;
}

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
        const int chars = qBound(4, shown, 40);
        const int header = Grid->horizontalHeader()->fontMetrics().horizontalAdvance(f.Name) + 24;
        Grid->setColumnWidth(c, qMax(chars * charWidth + 12, header));
    }
}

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

void TDbfEditor::Generate()
{
    TStructureSettings settings;
    settings.Prefix = cbMemvarPrefix->currentText();
    settings.Scope = cbMemvarScope->currentText();
    settings.Alias = cbAliasName->currentText();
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

QWidget *TDbfEditor::ShowCellText(const QModelIndex &index)
{
    const QString text = m_model->data(index, TDbfRecordModel::kFullTextRole).toString();
    auto *viewer = new QDialog(this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(tr("%1 — registro %2")
                               .arg(m_table.Fields().at(index.column()).Name)
                               .arg(m_model->RecordOfRow(index.row()) + 1));
    auto *box = new QPlainTextEdit(text, viewer);
    box->setReadOnly(true);
    box->setObjectName(QStringLiteral("CellText"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, viewer);
    connect(buttons, &QDialogButtonBox::rejected, viewer, &QDialog::close);
    auto *layout = new QVBoxLayout(viewer);
    layout->addWidget(box);
    layout->addWidget(buttons);
    viewer->resize(560, 380);
    viewer->show();
    return viewer;
}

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
void TDbfEditor::Next() { MoveTo(Grid->currentIndex().isValid() ? Grid->currentIndex().row() + 1 : 0); }
void TDbfEditor::Last() { MoveTo(m_model->rowCount() - 1); }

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
    if (m_table.RecordCount() < m_table.HeaderRecordCount())
        text += tr(" (o cabeçalho indica %1; o arquivo está incompleto)").arg(m_table.HeaderRecordCount());
    if (!m_table.MemoError().isEmpty())
        text += tr(" — memos ilegíveis: ") + m_table.MemoError();
    lbStatus->setText(text);
}

} // namespace vorn
