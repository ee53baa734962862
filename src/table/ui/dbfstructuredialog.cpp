/*
 * Shows a table's fields as editable grid rows and turns the edited grid back into a list of field
 * changes. The constructor builds one row per given field through AddFieldRow. AddFieldRow tags
 * each name cell with that field's index in m_fields, or -1 for a row added later, and wires the
 * row's kind box to SyncSizes so length and decimals follow the chosen kind. AddRow and
 * RemoveCurrentRow only edit the grid. Nothing is computed until Changes matches each row to
 * m_fields by the stored index, which stays valid after removals because it lives in the name
 * item, not in the row number.
 */
#include "table/ui/dbfstructuredialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Grid column positions. The constructor creates exactly four columns in this order, and every
// cellWidget and item lookup in this file relies on it.
enum Column { kName, kType, kLength, kDecimals };
// The kinds a field may be given here (the others are kept as they are).
const struct
{
    // The one-letter kind, stored as the combo item's data and compared with TDbfField::Type.
    char Letter;
    // Untranslated source text, marked under the dialog's context so that tr() in AddFieldRow can
    // translate it when the row is shown.
    const char *Name;
} kTypes[] = {{'C', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Caractere")},
              {'N', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Numérico")},
              {'F', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Flutuante")},
              {'D', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Data")},
              {'L', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Lógico")},
              {'M', QT_TRANSLATE_NOOP("vorn::TDbfStructureDialog", "Memo")}};

// Returns the letter held as the current item's data. It is empty only when the box has no current
// item, and Changes then falls back to 'C'.
QString Letter(const QComboBox *type) { return type->currentData().toString(); }

} // namespace

// m_fields keeps the fields as given, so Changes can compare the edited grid against them long
// after rows were moved out or added.
TDbfStructureDialog::TDbfStructureDialog(const QVector<TDbfField> &fields, QWidget *parent)
    : QDialog(parent), m_fields(fields)
{
    setWindowTitle(tr("Alterar estrutura"));
    auto *l = new QVBoxLayout(this);
    auto *hint = new QLabel(tr("Renomeie, mude o tipo ou o tamanho, exclua ou inclua campos. Os valores são convertidos "
                               "antes de gravar; um valor que não couber interrompe a mudança. A tabela anterior e "
                               "seus índices ficam em cópias .bak ao lado dela."),
                            this);
    hint->setWordWrap(true);
    l->addWidget(hint);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("gridStructure"));
    m_grid->setHorizontalHeaderLabels({tr("Nome"), tr("Tipo"), tr("Tamanho"), tr("Decimais")});
    m_grid->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Passing i as `from` links grid row i to m_fields[i]. The link survives later removals
    // because it is stored in the item, not taken from the row number.
    for (int i = 0; i < fields.size(); ++i)
        AddFieldRow(fields.at(i), i);
    // The kind's box wide enough for its longest name ("N  Numérico").
    m_grid->resizeColumnToContents(1);
    l->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(tr("Incluir campo"), this);
    add->setObjectName(QStringLiteral("btnAddField"));
    connect(add, &QPushButton::clicked, this, &TDbfStructureDialog::AddRow);
    auto *remove = new QPushButton(tr("Excluir campo"), this);
    remove->setObjectName(QStringLiteral("btnRemoveField"));
    connect(remove, &QPushButton::clicked, this, &TDbfStructureDialog::RemoveCurrentRow);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    l->addLayout(buttons);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(box);
    resize(560, 420);
}

// Appends one row. `from` is the field's index in m_fields, or -1 for a new field, and is kept
// under Qt::UserRole on the name item for Changes to read.
void TDbfStructureDialog::AddFieldRow(const TDbfField &field, int from)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto *name = new QTableWidgetItem(field.Name);
    name->setData(Qt::UserRole, from);
    m_grid->setItem(row, kName, name);
    auto *type = new QComboBox(m_grid);
    for (const auto &t : kTypes)
        type->addItem(QStringLiteral("%1  %2").arg(QChar::fromLatin1(t.Letter)).arg(tr(t.Name)), QString(QChar::fromLatin1(t.Letter)));
    // Looks up the field's letter among the kTypes items. A letter that kTypes does not list gives
    // -1.
    const int known = type->findData(QString(QChar::fromLatin1(field.Type)));
    if (known < 0) {
        // A kind not changed here: shown, and the row kept as it is.
        type->addItem(QString(QChar::fromLatin1(field.Type)), QString(QChar::fromLatin1(field.Type)));
        type->setCurrentIndex(type->count() - 1);
        // A disabled box marks the row as one whose kind, length and decimals are never reported:
        // Changes skips the retype for it, and SyncSizes also locks its length.
        type->setEnabled(false);
    } else {
        type->setCurrentIndex(known);
    }
    m_grid->setCellWidget(row, kType, type);
    auto *length = new QSpinBox(m_grid);
    // QSpinBox clamps a loaded length outside 1..65535 to the nearest bound.
    length->setRange(1, 65535);
    length->setValue(field.Length);
    m_grid->setCellWidget(row, kLength, length);
    auto *decimals = new QSpinBox(m_grid);
    decimals->setRange(0, 15);
    decimals->setValue(field.Decimals);
    m_grid->setCellWidget(row, kDecimals, decimals);
    // The row is looked up again on each change instead of being captured, because removing rows
    // above would shift it and the wrong row would be synced.
    connect(type, &QComboBox::currentIndexChanged, this, [this, type] {
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (m_grid->cellWidget(r, kType) == type)
                SyncSizes(r);
    });
    // Applies the kind's fixed sizes once at creation; for example, a 'D' field loaded with Length
    // 10 shows 8.
    SyncSizes(row);
}

void TDbfStructureDialog::SyncSizes(int row)
{
    // Dates, logicals and memos have their one size.
    auto *type = qobject_cast<QComboBox *>(m_grid->cellWidget(row, kType));
    auto *length = qobject_cast<QSpinBox *>(m_grid->cellWidget(row, kLength));
    auto *decimals = qobject_cast<QSpinBox *>(m_grid->cellWidget(row, kDecimals));
    if (!type || !length || !decimals)
        return;
    const QString t = Letter(type);
    // Worked values: 'D' gives 8, 'L' gives 1, 'M' gives 10, and any other kind gives 0, which
    // leaves the length free.
    const int fixed = t == QLatin1String("D") ? 8 : t == QLatin1String("L") ? 1 : t == QLatin1String("M") ? 10 : 0;
    if (fixed)
        length->setValue(fixed);
    // Length is editable only for kinds without a fixed size whose box is enabled, so an unlisted
    // kind keeps its loaded length.
    length->setEnabled(!fixed && type->isEnabled());
    const bool numeric = t == QLatin1String("N") || t == QLatin1String("F");
    // Only 'N' and 'F' keep decimals. Any other kind resets them to 0 and locks the box.
    if (!numeric)
        decimals->setValue(0);
    decimals->setEnabled(numeric);
}

void TDbfStructureDialog::AddRow()
{
    TDbfField f;
    // With three rows the new name is CAMPO4.
    f.Name = QStringLiteral("CAMPO%1").arg(m_grid->rowCount() + 1); // untranslated: a field name, ASCII as tables keep them
    f.Type = 'C';
    f.Length = 10;
    // -1 marks the row as new, so Changes reports it as an Add.
    AddFieldRow(f, -1);
    m_grid->setCurrentCell(m_grid->rowCount() - 1, kName);
    m_grid->editItem(m_grid->item(m_grid->rowCount() - 1, kName));
}

void TDbfStructureDialog::RemoveCurrentRow()
{
    const int row = m_grid->currentRow();
    // currentRow is -1 when no row is current, and then nothing is removed. A removed row that had
    // an index makes Changes report that original field as a drop.
    if (row >= 0)
        m_grid->removeRow(row);
}

// kept[i] records whether original field i still has a row. Any that stay false after the scan
// become drops.
QVector<TDbfFieldChange> TDbfStructureDialog::Changes() const
{
    QVector<TDbfFieldChange> drops, renames, retypes, adds;
    QVector<bool> kept(m_fields.size(), false);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *nameItem = m_grid->item(r, kName);
        const auto *type = qobject_cast<QComboBox *>(m_grid->cellWidget(r, kType));
        const auto *length = qobject_cast<QSpinBox *>(m_grid->cellWidget(r, kLength));
        const auto *decimals = qobject_cast<QSpinBox *>(m_grid->cellWidget(r, kDecimals));
        // Rows lacking any of their cells are skipped entirely, so they are neither added nor
        // marked kept.
        if (!nameItem || !type || !length || !decimals)
            continue;
        // Names are trimmed and upper-cased; for example, " nome " becomes NOME.
        const QString name = nameItem->text().trimmed().toUpper();
        const int from = nameItem->data(Qt::UserRole).toInt();
        TDbfFieldChange c;
        c.Name = name;
        c.Type = Letter(type).isEmpty() ? 'C' : Letter(type).at(0).toLatin1();
        c.Length = length->value();
        c.Decimals = decimals->value();
        // An index of -1 or one outside m_fields makes the row a new field.
        if (from < 0 || from >= m_fields.size()) {
            c.What = TDbfFieldChange::Kind::Add;
            adds.append(c);
            continue;
        }
        kept[from] = true;
        const TDbfField &was = m_fields.at(from);
        // The comparison ignores case, so changing only the letter case is not a rename.
        if (name.compare(was.Name, Qt::CaseInsensitive) != 0) {
            TDbfFieldChange rename;
            rename.What = TDbfFieldChange::Kind::Rename;
            // A rename carries the old name in Name and the new one in NewName.
            rename.Name = was.Name;
            rename.NewName = name;
            renames.append(rename);
        }
        // A retype carries the row's new name, because renames come before retypes in the result.
        // A row whose kind box is disabled is never retyped, even if its decimals changed.
        if (type->isEnabled() && (c.Type != was.Type || c.Length != was.Length || c.Decimals != was.Decimals)) {
            c.What = TDbfFieldChange::Kind::Retype;
            retypes.append(c);
        }
    }
    for (int i = 0; i < m_fields.size(); ++i)
        if (!kept.at(i)) {
            TDbfFieldChange drop;
            drop.What = TDbfFieldChange::Kind::Drop;
            drop.Name = m_fields.at(i).Name;
            drops.append(drop);
        }
    // The order is drops, then renames, then retypes, then adds, regardless of the order of rows
    // in the grid.
    return drops + renames + retypes + adds;
}

} // namespace vorn
