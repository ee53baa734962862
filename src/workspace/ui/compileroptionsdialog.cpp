/*
 * Two dialogs that edit compiler presets. TCompilerOptions lists the compiler definitions of a
 * TCompilerList on the left and the selected definition's presets as tree rows on the right.
 * Adding or editing a row opens TCompilerPathOptions, whose fields are written back into the row.
 * storeRows then turns every row into a preset line on the definition, and fillRows rereads the
 * lines sorted. Each definition's preset lines are copied at construction so that reject can
 * restore them, and accept saves to the user's presets file only when something changed.
 * TCompilerPathOptions edits one preset's name, folder lists and defines. It runs DetectPreset
 * when PATH changes to show the compiler found and optionally add its subfolders, and CheckPreset
 * must pass before OK closes it. Editing the XML or the compiler list opens user copies of shipped
 * files through openFiles.
 */
#include "workspace/ui/compileroptionsdialog.h"

#include "builder/compilerlist.h"
#include "builder/presetids.h"
#include "core/datafolders.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "workbench/ui/wizardfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The tree's column order, with RowColumns as the count. ID and COMPILER are hidden but still
// carry their values between presetOfRow and setRow.
enum RowColumn { colName, colPath, colInclude, colLib, colObj, colDefines, colID, colCompiler, RowColumns };

// Reads every column, hidden ones included, so a preset passes through a row without losing its ID
// or detected compiler.
TCompilerPreset presetOfRow(const QTreeWidgetItem *row)
{
    TCompilerPreset preset;
    preset.Version = row->text(colName);
    preset.PATH = row->text(colPath);
    preset.INCLUDE = row->text(colInclude);
    preset.LIB = row->text(colLib);
    preset.OBJ = row->text(colObj);
    preset.DEFINES = row->text(colDefines);
    preset.ID = row->text(colID);
    preset.COMPILER = row->text(colCompiler);
    return preset;
}

void setRow(QTreeWidgetItem *row, const TCompilerPreset &preset)
{
    // The array's order must match RowColumn, because column i takes texts[i].
    const QString texts[RowColumns] = {preset.Version, preset.PATH,    preset.INCLUDE, preset.LIB,
                                       preset.OBJ,     preset.DEFINES, preset.ID,      preset.COMPILER};
    for (int column = 0; column < RowColumns; ++column)
        row->setText(column, texts[column]);
}

// A definition in the list: its picture, its name in bold and the script it runs.
class DefinitionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A fixed 38 px height fits the 32 px icon plus the 3 px top and bottom insets used in
        // paint.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 38};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws the background and selection with the text and icon removed, then paint
        // draws them itself in its own layout.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.icon = QIcon();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        // The icon sits at 32×32 in the inset box's top-left corner. The text starts 40 px right
        // of it, leaving an 8 px gap.
        const QRect box = option.rect.adjusted(4, 3, -4, -3);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(box.left(), box.top(), 32, 32));
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QFont bold = option.font;
        bold.setBold(true);
        const QRect text = box.adjusted(40, 0, 0, 0);
        painter->setFont(bold);
        // The top half holds the name in bold and the bottom half the UserRole string, which
        // TCompilerOptions sets to the attached-script line.
        painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->setFont(option.font);
        painter->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::UserRole).toString());
    }
};

// Only the file part of the "icon" key is used, and it is resolved against the definition's
// folder. An empty key or a path that is not a file falls back to the style's computer icon.
QIcon definitionIcon(const TCompiler &definition)
{
    // "file[,index]": the picture's file beside the definition.
    const QString file = definition.GetKey(QStringLiteral("icon")).section(u',', 0, 0).trimmed();
    if (!file.isEmpty()) {
        const QString found = ResolveAgainstRoot(FromStoredName(file), ExtractFileDir(definition.FileName()));
        if (QFileInfo(found).isFile())
            return QIcon(found);
    }
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

} // namespace

// --- Configurar Paths --------------------------------------------------------

TCompilerPathOptions::TCompilerPathOptions(const TCompiler &definition, const TCompilerPreset &preset,
                                           const QStringList &otherNames, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_definition(definition), m_otherNames(otherNames)
{
    setWindowTitle(tr("Configurar Paths"));
    auto *form = new QFormLayout;
    // Creates the edit and stores it through the reference into the member. It returns the edit
    // itself for plain fields, or a row holding the edit and a browse button for folder lists. The
    // form holds the returned widget, which the buddy loop below relies on.
    auto line = [&](const QString &text, const QString &hint, QLineEdit *&edit, bool folders) {
        edit = new QLineEdit(text, this);
        edit->setPlaceholderText(hint);
        edit->setMinimumWidth(420);
        if (!folders)
            return static_cast<QWidget *>(edit);
        auto *row = new QWidget(this);
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(edit);
        auto *browse = new QToolButton(row);
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(tr("Editar a lista de pastas"));
        box->addWidget(browse);
        QLineEdit *target = edit;
        // The folder editor starts from the detected compiler's folder, if there is one. Editing
        // PATH this way reruns detection with warnings shown.
        connect(browse, &QToolButton::clicked, this, [this, target] {
            const QString base = m_detectedCompiler.isEmpty() ? QString() : ExtractFileDir(m_detectedCompiler);
            EditFolderList(target, base);
            if (target == m_path)
                Detect(false);
        });
        return row;
    };
    form->addRow(tr("Versão do Compilador:"), line(preset.Version, tr("Nome desta configuração"), m_name, false));
    form->addRow(tr("SET PATH:"), line(preset.PATH, tr("Pastas à SET PATH"), m_path, true));
    form->addRow(tr("SET INCLUDE:"), line(preset.INCLUDE, tr("Pastas à SET INCLUDE"), m_include, true));
    form->addRow(tr("SET LIB:"), line(preset.LIB, tr("Pastas à SET LIB"), m_lib, true));
    form->addRow(tr("SET OBJ:"), line(preset.OBJ, tr("Pastas à SET OBJ"), m_obj, true));
    form->addRow(tr("DEFINES:"), line(preset.DEFINES, tr("Constantes separadas por ;"), m_defines, false));
    // The detected version starts as the stored COMPILER, so a preset whose detection is not
    // needed keeps it.
    m_detectedVersion = preset.COMPILER;
    m_version = new QLabel(preset.COMPILER, this);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Versão detectada:"), m_version);
    m_location = new QLabel(this);
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Localização:"), m_location);
    m_subfolders = new QCheckBox(tr("&Checar sub-pastas automaticamente"), this);
    form->addRow(QString(), m_subfolders);
    // For folder fields the form holds the row widget, so the label is looked up through the
    // edit's parent. The buddy makes the label's mnemonic focus the edit.
    for (QLineEdit *edit : {m_name, m_path, m_include, m_lib, m_obj})
        if (QLabel *label = qobject_cast<QLabel *>(form->labelForField(edit == m_name ? static_cast<QWidget *>(edit)
                                                                                        : edit->parentWidget())))
            label->setBuddy(edit);
    // Detection runs only when the user actually changed PATH. Clearing the modified flag stops it
    // from repeating on the next focus loss.
    connect(m_path, &QLineEdit::editingFinished, this, [this] {
        if (m_path->isModified()) {
            m_path->setModified(false);
            Detect(false);
        }
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TCompilerPathOptions::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The first detection is silent, so opening the dialog raises no warning.
    Detect(true);
}

PresetFields TCompilerPathOptions::Fields() const
{
    return PresetFields{m_name->text(),    m_path->text(), m_include->text(),
                        m_lib->text(),     m_obj->text(),  m_defines->text()};
}

void TCompilerPathOptions::Detect(bool silent)
{
    PresetFields fields = Fields();
    const PresetDetection found = DetectPreset(m_definition, fields);
    // When no detection is needed, the dialog's fields and labels stay as they are.
    if (!found.needed)
        return;
    // No compiler found clears the detected state and both labels. The warning appears only when
    // the user triggered the detection.
    if (found.compiler.isEmpty()) {
        m_detectedCompiler.clear();
        m_detectedVersion.clear();
        m_version->clear();
        m_location->clear();
        if (!silent)
            m_prompt.ShowWarning(CompilerNotFoundMessage(m_definition.GetKey(QStringLiteral("compiler")).trimmed()));
        return;
    }
    // The same compiler with a known version means nothing changes, so a name the user edited and
    // the folder fields are left alone.
    if (found.compiler == m_detectedCompiler && !m_detectedVersion.isEmpty())
        return;
    m_detectedCompiler = found.compiler;
    m_detectedVersion = found.version;
    m_version->setText(found.version);
    m_location->setText(found.compiler);
    // A name proposed from what was found before follows what is found now.
    if (m_name->text().trimmed().isEmpty() || (!m_proposedName.isEmpty() && m_name->text() == m_proposedName)) {
        m_proposedName = UniquePresetName(found.version, m_otherNames);
        m_name->setText(m_proposedName);
    }
    if (m_subfolders->isChecked()) {
        // Subfolders of the found toolchain are merged into fields, and only INCLUDE, LIB and OBJ
        // are written back.
        AddToolchainSubfolders(found.compiler, fields);
        m_include->setText(fields.include);
        m_lib->setText(fields.lib);
        m_obj->setText(fields.obj);
    }
}

// Maps the field name in a CheckPreset problem to its edit. Any other name falls to the name edit.
QLineEdit *TCompilerPathOptions::field(const QString &name) const
{
    if (name == QLatin1String("path"))
        return m_path;
    if (name == QLatin1String("include"))
        return m_include;
    if (name == QLatin1String("lib"))
        return m_lib;
    if (name == QLatin1String("obj"))
        return m_obj;
    if (name == QLatin1String("defines"))
        return m_defines;
    return m_name;
}

void TCompilerPathOptions::Confirm()
{
    // Only the detected version is filled in for CheckPreset, along with the definition's compiler
    // key and the other presets' names.
    PresetDetection detection;
    detection.version = m_detectedVersion;
    const QString compiler = m_definition.GetKey(QStringLiteral("compiler")).trimmed();
    if (const std::optional<PresetProblem> problem = CheckPreset(Fields(), m_otherNames, detection, compiler)) {
        m_prompt.ShowWarning(problem->message);
        QLineEdit *edit = field(problem->field);
        // An empty name is proposed from what was found.
        if (edit == m_name && m_name->text().trimmed().isEmpty())
            m_name->setText(UniquePresetName(m_detectedVersion, m_otherNames));
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // The dialog closes only when CheckPreset reports no problem.
    QDialog::accept();
}

// --- Compiladores ------------------------------------------------------------

TCompilerOptions::TCompilerOptions(TCompilerList &list, const TProgramFolders &folders, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_list(list), m_folders(folders)
{
    setWindowTitle(tr("Compiladores"));
    resize(900, 560);
    // Snapshots each definition's preset lines by index so that reject can put them back.
    for (int i = 0; i < list.Count(); ++i)
        m_before.push_back(list.Items(i)->Presets());

    m_definitions = new QListWidget(this);
    m_definitions->setItemDelegate(new DefinitionDelegate(m_definitions));
    m_definitions->setMinimumWidth(280);
    for (int i = 0; i < list.Count(); ++i) {
        const TCompiler &definition = *list.Items(i);
        auto *item = new QListWidgetItem(definitionIcon(definition), definition.Name(), m_definitions);
        const QString source = definition.GetKey(QStringLiteral("source")).trimmed();
        // UserRole holds the attached-script line that DefinitionDelegate draws under the name.
        item->setData(Qt::UserRole,
                      QString(tr("Script anexo: ") + (source.isEmpty() ? tr("<Sem Script em anexo!>") : source)));
    }

    m_rows = new QTreeWidget(this);
    m_rows->setColumnCount(RowColumns);
    m_rows->setHeaderLabels({tr("Versão do Compilador"), QStringLiteral("SET PATH"), QStringLiteral("SET INCLUDE"),
                             QStringLiteral("SET LIB"), QStringLiteral("SET OBJ"), QStringLiteral("DEFINES"),
                             QStringLiteral("ID"), QStringLiteral("COMPILER")});
    // The ID and COMPILER columns are hidden but read and written through every row.
    m_rows->setColumnHidden(colID, true);
    m_rows->setColumnHidden(colCompiler, true);
    m_rows->setRootIsDecorated(false);
    m_rows->setAllColumnsShowFocus(true);
    m_rows->header()->resizeSection(colName, 220);
    // The hint takes the tree's place while the selected definition has no rows.
    m_hint = new QLabel(tr("Clique em Adicionar para registrar um novo\r\ncompilador que seja suportado por este script."),
                        this);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFrameShape(QFrame::StyledPanel);

    auto *xml = new QPushButton(tr("Editar &XML"), this);
    auto *add = new QPushButton(tr("&Adicionar"), this);
    m_edit = new QPushButton(tr("&Editar"), this);
    m_remove = new QPushButton(tr("&Remover"), this);
    auto *versions = new QPushButton(tr("Editar CompilerList"), this);
    m_ok = new QPushButton(tr("Ok"), this);
    auto *cancel = new QPushButton(tr("Cancelar"), this);
    connect(xml, &QPushButton::clicked, this, &TCompilerOptions::EditXml);
    connect(add, &QPushButton::clicked, this, &TCompilerOptions::AddPreset);
    connect(m_edit, &QPushButton::clicked, this, &TCompilerOptions::EditSelected);
    connect(m_remove, &QPushButton::clicked, this, &TCompilerOptions::RemoveSelected);
    connect(versions, &QPushButton::clicked, this, &TCompilerOptions::EditCompilerList);
    connect(m_ok, &QPushButton::clicked, this, &TCompilerOptions::accept);
    connect(cancel, &QPushButton::clicked, this, &TCompilerOptions::reject);
    connect(m_rows, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    // Choosing another definition rebuilds the rows from its presets.
    connect(m_definitions, &QListWidget::currentRowChanged, this, [this] { fillRows(); });

    auto *right = new QVBoxLayout;
    right->addWidget(m_rows, 1);
    right->addWidget(m_hint, 1);
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *button : {add, m_edit, m_remove})
        rowButtons->addWidget(button);
    rowButtons->addStretch();
    right->addLayout(rowButtons);
    auto *left = new QVBoxLayout;
    left->addWidget(m_definitions, 1);
    left->addWidget(xml);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(versions);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // OK stays disabled until something changes, because rowsChanged enables it from m_changed.
    m_ok->setEnabled(false);
    // The list's current index is clamped into the range of definitions before it is selected.
    m_definitions->setCurrentRow(std::clamp(list.ItemIndex(), 0, std::max(0, list.Count() - 1)));
    fillRows();
}

TCompiler *TCompilerOptions::selectedDefinition() const
{
    // Callers treat a null result as no definition selected.
    return m_list.Items(m_definitions->currentRow());
}

void TCompilerOptions::fillRows()
{
    m_rows->clear();
    if (const TCompiler *definition = selectedDefinition()) {
        // Sorts presets by their upper-cased version name, so "b" follows "A". The stable sort
        // keeps presets with equal names in their stored order.
        std::vector<TCompilerPreset> presets = definition->ParsedPresets();
        std::stable_sort(presets.begin(), presets.end(), [](const TCompilerPreset &a, const TCompilerPreset &b) {
            return a.Version.toUpper() < b.Version.toUpper();
        });
        for (const TCompilerPreset &preset : presets)
            setRow(new QTreeWidgetItem(m_rows), preset);
    }
    rowsChanged();
}

void TCompilerOptions::rowsChanged()
{
    // An empty row list shows the hint and disables Edit and Remove.
    const bool any = m_rows->topLevelItemCount() > 0;
    m_rows->setVisible(any);
    m_hint->setVisible(!any);
    m_edit->setEnabled(any);
    m_remove->setEnabled(any);
    // OK depends only on m_changed, not on how many rows there are.
    m_ok->setEnabled(m_changed);
}

void TCompilerOptions::storeRows()
{
    TCompiler *definition = selectedDefinition();
    if (!definition)
        return;
    // Starts from every ID in use across the list, minus this definition's own, because those
    // lines are about to be rewritten. Each kept row's ID is then added back, so a new ID cannot
    // clash with another definition or with a row above it.
    QSet<QString> taken = PresetIDsInUse(m_list);
    for (const QString &line : definition->Presets())
        taken.remove(TCompilerPreset::Parse(line).ID.trimmed());
    QStringList lines;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_rows->topLevelItem(i);
        TCompilerPreset preset = presetOfRow(row);
        // A new row gets its ID here, written into the hidden column so that EditSelected can find
        // the row after fillRows rebuilds the tree.
        if (preset.ID.trimmed().isEmpty()) {
            preset.ID = NewPresetID(definition->FileName(), preset.Version, taken);
            row->setText(colID, preset.ID);
        }
        taken.insert(preset.ID.trimmed());
        lines << preset.ToLine();
    }
    // The definition's preset lines are replaced in the tree's row order.
    definition->Presets() = lines;
}

bool TCompilerOptions::EditPreset(QTreeWidgetItem *row)
{
    const TCompiler *definition = selectedDefinition();
    if (!definition || !row)
        return false;
    // The edited row's own name is left out, so keeping it unchanged does not count as a
    // duplicate.
    QStringList otherNames;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i)
        if (m_rows->topLevelItem(i) != row)
            otherNames << m_rows->topLevelItem(i)->text(colName);
    const TCompilerPreset before = presetOfRow(row);
    TCompilerPathOptions dialog(*definition, before, otherNames, m_prompt, this);
    if (onPathOptionsShown)
        QMetaObject::invokeMethod(&dialog, [&] { onPathOptionsShown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const PresetFields fields = dialog.Fields();
    // Starting from before keeps the row's ID. COMPILER takes the version the dialog detected.
    TCompilerPreset after = before;
    after.Version = fields.name.trimmed();
    after.PATH = fields.path;
    after.INCLUDE = fields.include;
    after.LIB = fields.lib;
    after.OBJ = fields.obj;
    after.DEFINES = fields.defines;
    after.COMPILER = dialog.DetectedVersion();
    setRow(row, after);
    // m_changed turns on only when the preset's line differs, and stays on once set.
    m_changed |= after.ToLine() != before.ToLine();
    return true;
}

void TCompilerOptions::AddPreset()
{
    if (!selectedDefinition())
        return;
    // The row exists before the dialog opens so that EditPreset can fill it, and it is deleted if
    // the dialog is cancelled. Adding a row always counts as a change.
    auto *row = new QTreeWidgetItem(m_rows);
    if (!EditPreset(row)) {
        delete row;
        return;
    }
    m_changed = true;
    storeRows();
    fillRows();
}

void TCompilerOptions::EditSelected()
{
    // With no rows at all there is nothing to edit, so the user is pointed to Add.
    if (m_rows->topLevelItemCount() == 0) {
        m_prompt.ShowInfo(tr("É necessário selecionar um item antes de utilizar a opção EDITAR para alterar o seu "
                                 "conteúdo. Se desejar incluir um novo, clique na opção \"Adicionar\"."));
        return;
    }
    if (!m_rows->currentItem())
        m_rows->setCurrentItem(m_rows->topLevelItem(0));
    if (!EditPreset(m_rows->currentItem()))
        return;
    storeRows();
    // The ID is read before fillRows deletes the items, then used to reselect the edited row in
    // its sorted place.
    const QString id = m_rows->currentItem()->text(colID);
    fillRows();
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i)
        if (m_rows->topLevelItem(i)->text(colID) == id)
            m_rows->setCurrentItem(m_rows->topLevelItem(i));
}

void TCompilerOptions::RemoveSelected()
{
    QTreeWidgetItem *row = m_rows->currentItem();
    if (!row)
        return;
    // The question defaults to No, so the row is deleted only after an explicit Yes.
    if (m_prompt.Message(tr("Deseja excluir este item \"%1\" da listagem?").arg(row->text(colName)),
                             m_prompt.DefaultCaption(), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    // Deleting the item removes it from the tree, and storeRows then writes only the remaining
    // rows.
    delete row;
    m_changed = true;
    storeRows();
    fillRows();
}

void TCompilerOptions::EditXml()
{
    const TCompiler *definition = selectedDefinition();
    if (!definition) {
        m_prompt.ShowInfo(tr("Você deve selecionar um item da lista para edição!"));
        return;
    }
    // The shipped files are not edited in place: the user's copies are, and
    // are read from then on.
    QStringList files;
    const QString userFolder = UserScriptsFolder(m_folders);
    // Both the definition file and its script file are handled. An empty or missing file is
    // skipped.
    for (const QString &shipped : {definition->FileName(), definition->ScriptFileName()}) {
        if (shipped.isEmpty() || !QFileInfo(shipped).isFile())
            continue;
        const QString copy = userFolder + u'/' + ExtractFileName(shipped);
        // A file already in the user's scripts folder is opened where it is, without a copy.
        if (QFileInfo(ExtractFileDir(shipped)).canonicalFilePath() == QFileInfo(userFolder).canonicalFilePath()) {
            files << shipped;
            continue;
        }
        QString error;
        const QString made = UserCopyOf(shipped, copy, false, &error);
        // A failed copy shows its error and opens nothing, not even files collected before it.
        if (made.isEmpty()) {
            m_prompt.ShowError(error);
            return;
        }
        // m_copied records that a user copy was made.
        m_copied = true;
        files << made;
    }
    if (files.isEmpty()) {
        m_prompt.ShowInfo(
            tr("Nenhum dos arquivos relacionados com este script foram encontrados no disco para edição."));
        return;
    }
    // openFiles is an optional callback, and the message is shown even when it is not set.
    if (openFiles)
        openFiles(files);
    m_prompt.ShowInfo(tr("Os arquivos relacionados com este script foram abertos e estão disponíveis para edição "
                             "assim que você fechar esta janela."));
}

void TCompilerOptions::EditCompilerList()
{
    QString error;
    // The shipped list is found in the data folder without regard to the case of its name.
    const QString shipped = FindFileIgnoringCase(DataFolder(), QStringLiteral("Compilers.txt"));
    // Never an empty list over the shipped one: the user's copy starts as it.
    const QString file = UserCopyOf(shipped, UserCompilerVersionListFile(m_folders), true, &error);
    // If the user's copy cannot be made, its error is shown and nothing is opened.
    if (file.isEmpty()) {
        m_prompt.ShowError(error);
        return;
    }
    m_copied = true;
    if (openFiles)
        openFiles({file});
    m_prompt.ShowInfo(tr("O arquivo com a lista de compiladores fora aberto e está disponível para edição assim "
                             "que você fechar esta janela."));
}

bool TCompilerOptions::save()
{
    QString error;
    // Writes every definition's presets to the user's presets file. On failure the error is shown
    // and the dialog stays open.
    if (!m_list.SavePresets(UserPresetsFileName(m_folders), &error)) {
        m_prompt.ShowError(error);
        return false;
    }
    return true;
}

void TCompilerOptions::accept()
{
    // With nothing changed, OK closes without saving.
    if (m_changed && !save())
        return;
    QDialog::accept();
}

void TCompilerOptions::reject()
{
    // Cancel and Esc discard (a question with "Sim" first made Esc then
    // Enter save what the user had just cancelled): the presets as they
    // were before the dialog.
    for (int i = 0; i < m_list.Count() && i < int(m_before.size()); ++i)
        m_list.Items(i)->Presets() = m_before[size_t(i)];
    QDialog::reject();
}

} // namespace vorn
