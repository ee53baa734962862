/*
 * Edits, in a modal dialog, a list of folders parsed from one line of field text against a base
 * folder. `m_folders` is the only state. Every action changes it, then calls `fillList`, which
 * rebuilds the list widget from it with an existence icon per row, restores a row and refreshes
 * the buttons through `FolderButtonStates`. Selecting a row copies its folder into the edit box,
 * and Add and Replace take their folder from that box. `EditFolderList` runs the dialog for a
 * `QLineEdit` and writes `FieldText` back only when the dialog is accepted and the text differs.
 */
#include "workbench/ui/wizardfolders.h"
#include "core/paths.h"

#include "core/folderlist.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace vorn {

namespace {

// Rows no wider than the list, so a long folder is cut with "..." at its end
// instead of widening the list.
class TElidedRows : public QStyledItemDelegate
{
public:
    // The delegate is parented to the list, so it is deleted with it; the pointer is kept to read
    // the viewport width on every size query.
    explicit TElidedRows(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With no word wrap and no horizontal scroll bar, capping the hint makes the view elide
        // the text instead. For example, a 700 px hint with a 460 px viewport becomes 460, and the
        // row ends in "...".
        size.setWidth(std::min(size.width(), m_list->viewport()->width()));
        return size;
    }

private:
    QListWidget *m_list;
};

// Auto-default is off so that Enter does not press whichever push button has the focus; only Add
// is made the default below.
QPushButton *pushButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The icon comes from the parent's style, so `parent` must not be null.
QToolButton *toolButton(QStyle::StandardPixmap picture, const QString &tip, const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TWizardFolders::TWizardFolders(const QString &fieldText, const QString &baseFolder, const QString &listName,
                               QWidget *parent)
    : QDialog(parent), m_base(baseFolder), m_listName(listName), m_folders(ReadFolderList(fieldText, baseFolder))
{
    setWindowTitle(tr("Diretórios"));
    QFont bold = font();
    bold.setBold(true);

    // The "&" gives the heading a mnemonic, which moves the focus to its buddy, the list.
    m_heading = new QLabel(tr("&Listagem de diretórios ") + listName + u':', this);
    m_heading->setFont(bold);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstFolders"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new TElidedRows(m_list));
    m_list->setMinimumSize(480, 220);
    m_heading->setBuddy(m_list);
    m_up = toolButton(QStyle::SP_ArrowUp, tr("Mover para cima"), "btnUp", this);
    m_down = toolButton(QStyle::SP_ArrowDown, tr("Mover para baixo"), "btnDown", this);

    auto *alert = new QLabel(this);
    alert->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto *legend = new QLabel(tr("Ícone de alerta indica diretórios inválidos"), this);
    legend->setFont(bold);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtFolder"));
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(tr("Procurar pasta"));
    m_browse->setObjectName(QStringLiteral("btnBrowse"));

    m_replace = pushButton(tr("&Substituir"), "btnReplace", this);
    m_add = pushButton(tr("&Adicionar"), "btnAdd", this);
    // Enter in the edit box therefore clicks Add, which repeats its own enabling test before
    // acting.
    m_add->setAutoDefault(true);
    m_add->setDefault(true);
    m_del = pushButton(tr("&Deletar"), "btnDel", this);
    m_delInvalid = pushButton(tr("Deletar &Pastas Inválidas"), "btnDelInvalid", this);
    m_ok = pushButton(tr("&Ok"), "btnOk", this);
    m_cancel = pushButton(tr("Cancelar"), "btnCancel", this);

    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(arrows);
    auto *legendRow = new QHBoxLayout;
    legendRow->addWidget(alert);
    legendRow->addWidget(legend, 1);
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(m_browse);
    auto *listButtons = new QHBoxLayout;
    for (QPushButton *b : {m_replace, m_add, m_del, m_delInvalid})
        listButtons->addWidget(b);
    listButtons->addStretch();
    auto *closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(m_ok);
    closeButtons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(listRow);
    layout->addLayout(legendRow);
    layout->addLayout(editRow);
    layout->addLayout(listButtons);
    layout->addLayout(closeButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed size, centred by QDialog

    connect(m_list, &QListWidget::itemSelectionChanged, this, &TWizardFolders::listClicked);
    // `itemClicked` also fires on a row that is already selected, so clicking it again reloads the
    // edit box after the user has typed over it.
    connect(m_list, &QListWidget::itemClicked, this, &TWizardFolders::listClicked);
    connect(m_edit, &QLineEdit::textChanged, this, &TWizardFolders::updateButtons);
    connect(m_up, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { moveSelected(1); });
    connect(m_browse, &QToolButton::clicked, this, &TWizardFolders::browse);
    connect(m_replace, &QPushButton::clicked, this, &TWizardFolders::replaceSelected);
    connect(m_add, &QPushButton::clicked, this, &TWizardFolders::addFolder);
    connect(m_del, &QPushButton::clicked, this, &TWizardFolders::deleteSelected);
    connect(m_delInvalid, &QPushButton::clicked, this, &TWizardFolders::deleteInvalid);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // -1 selects no row, so the edit box starts empty.
    fillList(-1);
}

QString TWizardFolders::FieldText() const { return WriteFolderList(m_folders, m_base); }

int TWizardFolders::SelectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // Single selection means there is at most one selected item.
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void TWizardFolders::fillList(int select)
{
    // `clear` and `setCurrentRow` emit `itemSelectionChanged`. This flag makes `listClicked`
    // ignore them, so rebuilding never overwrites the text in the edit box.
    m_filling = true;
    m_list->clear();
    const QIcon present = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon missing = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const QString &folder : std::as_const(m_folders)) {
        // Existence is checked each time the list is rebuilt, so the icons reflect the disk as it
        // is at that moment.
        auto *item = new QListWidgetItem(FolderExists(folder) ? present : missing, folder, m_list);
        item->setToolTip(folder);
    }
    // An out-of-range row, such as -1 or any row of an empty list, leaves nothing selected.
    if (select >= 0 && select < m_list->count())
        m_list->setCurrentRow(select);
    m_filling = false;
    // This is called here because `listClicked` skipped its own call while the flag was set.
    updateButtons();
}

void TWizardFolders::updateButtons()
{
    // The enabled states are computed from the list, the selected row and the edit box text
    // resolved against the base folder.
    const TFolderButtons b = FolderButtonStates(m_folders, SelectedRow(), EditBoxFolder(m_edit->text(), m_base));
    m_del->setEnabled(b.del);
    m_add->setEnabled(b.add);
    m_replace->setEnabled(b.replace);
    m_delInvalid->setEnabled(b.delInvalid);
}

void TWizardFolders::listClicked()
{
    if (m_filling)
        return;
    const int row = SelectedRow();
    // The row indexes `m_folders` directly; this holds because the widget is always rebuilt from
    // `m_folders` in the same order.
    m_edit->setText(row >= 0 ? m_folders.at(row) : QString());
    updateButtons();
}

void TWizardFolders::focusEdit()
{
    m_edit->selectAll();
    m_edit->setFocus();
}

void TWizardFolders::moveSelected(int delta)
{
    const int row = SelectedRow();
    const int to = MoveFolder(m_folders, row, delta);
    // When `MoveFolder` reports the same row, nothing is rebuilt and the selection stays as it is.
    if (to != row)
        fillList(to);
}

void TWizardFolders::browse()
{
    QString start = EditBoxFolder(m_edit->text(), m_base);
    // If the edit box names no existing folder, the browser starts at the base folder instead.
    if (!FolderExists(start))
        start = ExcludeTrailingSeparator(m_base);
    const QString title = tr("Selecione a pasta que deseja adicionar") + m_listName + u':';
    const QString chosen =
        chooseFolder ? chooseFolder(title, start) : QFileDialog::getExistingDirectory(this, title, start);
    // An empty answer means nothing was chosen, and the edit box keeps its text.
    if (chosen.isEmpty())
        return;
    m_edit->setText(QDir::toNativeSeparators(chosen));
    m_edit->setFocus();
}

void TWizardFolders::replaceSelected()
{
    const int row = SelectedRow();
    const QString folder = EditBoxFolder(m_edit->text(), m_base);
    // The test that enables the button is repeated, and the row is indexed only after it passes.
    if (!FolderButtonStates(m_folders, row, folder).replace)
        return;
    m_folders[row] = folder;
    fillList(row);
    focusEdit();
}

void TWizardFolders::addFolder()
{
    const QString folder = EditBoxFolder(m_edit->text(), m_base);
    if (!FolderButtonStates(m_folders, SelectedRow(), folder).add)
        return;
    m_folders << folder;
    // The newly appended folder is the last row, so that row is selected.
    fillList(int(m_folders.size()) - 1);
    focusEdit();
}

void TWizardFolders::deleteSelected()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_folders.removeAt(row);
    // The last row is selected, not the neighbour of the deleted one. For example, with 5 folders,
    // deleting row 1 leaves 4 and selects row 3; an emptied list selects nothing.
    fillList(int(m_folders.size()) - 1);
    focusEdit();
}

void TWizardFolders::deleteInvalid()
{
    m_folders = DeleteMissingFolders(m_folders);
    fillList(int(m_folders.size()) - 1);
    focusEdit();
}

bool EditFolderList(QLineEdit *field, const QString &baseFolder, const std::function<void(TWizardFolders &)> &shown)
{
    // The list's name comes from the placeholder, or from the tooltip when there is no
    // placeholder.
    const QString listName = !field->placeholderText().isEmpty() ? field->placeholderText() : field->toolTip();
    TWizardFolders dialog(field->text(), baseFolder, listName, field->window());
    if (shown)
        QMetaObject::invokeMethod(&dialog, [&] { shown(dialog); }, Qt::QueuedConnection);
    bool changed = false;
    if (dialog.exec() == QDialog::Accepted) {
        const QString text = dialog.FieldText();
        // Accepting with unchanged text leaves the field alone and returns false.
        if (text != field->text()) {
            field->setText(text);
            changed = true;
        }
    }
    // The focus goes back to the field whether the dialog was accepted or cancelled.
    field->setFocus();
    return changed;
}

} // namespace vorn
