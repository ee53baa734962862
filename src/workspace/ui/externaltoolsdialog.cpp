/*
 * Edits a copy of the external tools list: the list widget on the left has one row per entry of
 * m_tools, in the same order. The form shows the tool at m_row. keepTool writes the form back into
 * that entry before anything changes which row is shown: switching rows, adding, moving or
 * accepting. showTool fills the form and sets m_loading while it does so. Removing and moving set
 * m_row to -1 first, so the fields are not saved into a row that has shifted. Tools() gives the
 * caller only the entries that have both a name and a program.
 */
#include "workspace/ui/externaltoolsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

// The tools are taken by value, so edits touch only the dialog's copy until the caller reads
// Tools().
TExternalToolsDialog::TExternalToolsDialog(std::vector<TExternalTool> tools, QWidget *parent)
    : QDialog(parent), m_tools(std::move(tools))
{
    setObjectName(QStringLiteral("ExternalToolsDialog"));
    setWindowTitle(tr("Configurar Ferramentas"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_list = new QListWidget(this);
    left->addWidget(m_list, 1);
    auto *listButtons = new QHBoxLayout;
    m_add = new QPushButton(tr("&Nova"), this);
    m_remove = new QPushButton(tr("&Remover"), this);
    m_up = new QPushButton(tr("Para &cima"), this);
    m_down = new QPushButton(tr("Para &baixo"), this);
    for (QPushButton *b : {m_add, m_remove, m_up, m_down}) {
        // Without auto-default, Enter in a field goes to OK instead of pressing the focused list
        // button.
        b->setAutoDefault(false);
        listButtons->addWidget(b);
    }
    left->addLayout(listButtons);
    top->addLayout(left, 1);

    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_program = new QLineEdit(this);
    m_arguments = new QLineEdit(this);
    m_folder = new QLineEdit(this);
    m_output = new QComboBox(this);
    // The item order must match TToolOutput's values 0 to 2: showTool uses the value as the index,
    // and keepTool clamps the index back into that range.
    m_output->addItems({tr("Na página Saída"), tr("Em um terminal"), tr("Sem saída (em segundo plano)")});
    m_saveFirst = new QCheckBox(tr("&Salvar os arquivos alterados antes"), this);
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    auto *programRow = new QHBoxLayout;
    programRow->addWidget(m_program, 1);
    programRow->addWidget(browse);
    // The buddy gives each label's "&" letter its shortcut to the field.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(tr("N&ome no menu:"), m_name), m_name);
    form->addRow(label(tr("&Programa:"), m_program), programRow);
    form->addRow(label(tr("&Argumentos:"), m_arguments), m_arguments);
    form->addRow(label(tr("Pas&ta de trabalho:"), m_folder), m_folder);
    form->addRow(label(tr("Sa&ída:"), m_output), m_output);
    form->addRow(m_saveFirst);
    QString help = tr("Macros nos argumentos e na pasta (cada argumento separado por espaços; use aspas para "
                      "juntar palavras):");
    for (const TToolMacro &macro : ToolMacros())
        help += QStringLiteral("<br><b>%1</b> %2").arg(QString::fromLatin1(macro.name), QCoreApplication::translate("ExternalTools", macro.description));
    help += tr("<br>Sem pasta de trabalho: a pasta do arquivo, ou a do projeto.");
    auto *macros = new QLabel(help, this);
    macros->setWordWrap(true);
    macros->setTextFormat(Qt::RichText);
    form->addRow(macros);
    top->addLayout(form, 2);
    layout->addLayout(top, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // List rows show names without the "&" shortcut markers, e.g. "&Compilar" is shown as
    // "Compilar".
    for (const TExternalTool &tool : m_tools)
        m_list->addItem(QString(tool.name).remove(u'&'));
    // m_row still names the previous row here, so keepTool saves the old tool before showTool
    // switches the form to the new one.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        keepTool();
        showTool(row);
    });
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, tr("Programa da ferramenta"), m_program->text());
        if (!chosen.isEmpty())
            m_program->setText(chosen);
    });
    // textEdited fires only on typing, not on showTool's setText, so loading a tool does not
    // rewrite the list.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (QListWidgetItem *item = m_list->currentItem())
            item->setText(QString(text).remove(u'&'));
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        keepTool();
        TExternalTool tool;
        tool.name = tr("Nova ferramenta");
        m_tools.push_back(tool);
        m_list->addItem(tool.name);
        m_list->setCurrentRow(int(m_tools.size()) - 1);
        m_name->setFocus();
        m_name->selectAll();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        // Without this step, removing row 1 of 3 would let the row change from takeItem write the
        // removed tool's fields over the former third tool, which now sits at index 1.
        m_row = -1; // nothing to keep of it
        m_tools.erase(m_tools.begin() + row);
        delete m_list->takeItem(row);
        // Called directly so the form shows whatever row is current afterwards, or is cleared and
        // disabled when no tool is left.
        showTool(m_list->currentRow());
    });
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    if (!m_tools.empty())
        m_list->setCurrentRow(0);
    else
        showTool(-1);
    resize(760, 420);
}

void TExternalToolsDialog::showTool(int row)
{
    m_loading = true;
    m_row = row;
    const bool any = row >= 0 && row < int(m_tools.size());
    // With no row, the form is filled from a default tool.
    const TExternalTool tool = any ? m_tools[size_t(row)] : TExternalTool();
    m_name->setText(tool.name);
    m_program->setText(tool.program);
    m_arguments->setText(tool.arguments);
    m_folder->setText(tool.folder);
    m_output->setCurrentIndex(int(tool.output));
    m_saveFirst->setChecked(tool.saveFirst);
    // All fields, plus Remove and the move buttons, follow whether a tool is shown. New stays
    // enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_program, m_arguments, m_folder, m_output, m_saveFirst,
                                                        m_remove, m_up, m_down})
        w->setEnabled(any);
    m_loading = false;
}

void TExternalToolsDialog::keepTool()
{
    // Skipped while showTool is filling the fields, and when no valid row is shown.
    if (m_loading || m_row < 0 || m_row >= int(m_tools.size()))
        return;
    TExternalTool &tool = m_tools[size_t(m_row)];
    tool.name = m_name->text();
    tool.program = m_program->text().trimmed();
    tool.arguments = m_arguments->text();
    tool.folder = m_folder->text();
    // An output box with no choice (-1) is stored as 0.
    tool.output = static_cast<TToolOutput>(std::clamp(m_output->currentIndex(), 0, 2));
    tool.saveFirst = m_saveFirst->isChecked();
}

void TExternalToolsDialog::move(int by)
{
    const int row = m_list->currentRow();
    const int to = row + by;
    // Moving past either end does nothing, e.g. Up on row 0 gives to = -1.
    if (row < 0 || to < 0 || to >= int(m_tools.size()))
        return;
    keepTool();
    m_row = -1; // the rows change under the fields while the item moves
    // The tool and its list item swap places together, so row numbers keep matching entries of
    // m_tools.
    std::swap(m_tools[size_t(row)], m_tools[size_t(to)]);
    QListWidgetItem *item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

void TExternalToolsDialog::accept()
{
    keepTool(); // the fields of the tool shown
    QDialog::accept();
}

std::vector<TExternalTool> TExternalToolsDialog::Tools() const
{
    std::vector<TExternalTool> out;
    for (const TExternalTool &tool : m_tools)
        if (!tool.name.trimmed().isEmpty() && !tool.program.trimmed().isEmpty())
            out.push_back(tool);
    return out;
}

} // namespace vorn
