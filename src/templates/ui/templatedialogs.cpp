/*
 * Qt dialogs for using and maintaining code templates: a parameter form that collects values for a
 * template's variables, insertion of an expansion into a QScintilla editor, an editor for one
 * template, and a library dialog that lists, adds, edits, duplicates and removes templates. When a
 * template is used, ExpandTemplateInteractively shows the form only if some parameter has a
 * control, passes its values to ExpandTemplate, and InsertTemplate puts the result into the
 * document. The library dialog edits the shared TVornTemplateLibray in place. It keeps a backup of
 * each item before its first change, plus the IDs and file names present when it opened, so that
 * on closing it can either save the changed files or put the library back as it was. Every modal
 * dialog here is run through runDialog, which hands it to TemplateDialogHook once it is showing.
 */
#include "templates/ui/templatedialogs.h"

#include "core/text.h"
#include "core/userprompt.h"
#include "textutils/ui/vornlexer.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

// One hook for the whole process, empty until something assigns it; runDialog calls it for each
// dialog it runs.
TDialogHook &TemplateDialogHook()
{
    static TDialogHook hook;
    return hook;
}

namespace {

// A zero-delay timer fires only after exec() has started the dialog's event loop, so the hook
// receives a dialog that is already shown and modal. Using the dialog as the timer's context drops
// the call if the dialog is destroyed first.
int runDialog(QDialog &dialog)
{
    if (TemplateDialogHook()) {
        QDialog *d = &dialog;
        QTimer::singleShot(0, d, [d] { TemplateDialogHook()(*d); });
    }
    return dialog.exec();
}

// Case-insensitive match against the three control types; a parameter of any other type gets no
// control in the form and no entry in its values.
bool knownType(const QString &type)
{
    const QString t = type.toLower();
    return t == QLatin1String("edittext") || t == QLatin1String("listbox") || t == QLatin1String("dropdown");
}

// True when at least one parameter is valid and of a known type. Otherwise the template is
// expanded with no values and no form is shown.
bool hasForm(const TVornTemplateItem &item)
{
    for (const TTemplateParameter &p : item.ParameterList())
        if (p.valid && knownType(p.type))
            return true;
    return false;
}

// The detailed-view icon marks a template with any parameter line, including one the form would
// skip; a template without parameter lines gets the plain file icon.
QIcon templateIcon(const TVornTemplateItem &item)
{
    return QApplication::style()->standardIcon(item.HasParameters() ? QStyle::SP_FileDialogDetailedView
                                                                    : QStyle::SP_FileIcon);
}

} // namespace

// --- the parameter form ------------------------------------------------------

TTemplateParamsForm::TTemplateParamsForm(const TVornTemplateItem &item, const TTemplateContext &context, QWidget *parent)
    : QDialog(parent)
{
    // The form shows the optional comment, then one label and control per usable parameter in
    // definition order. m_controls keeps that same order, which is the order Values returns.
    setObjectName(QStringLiteral("TemplateParamsForm"));
    setWindowTitle(item.Name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    // Shown only when not blank, as white-on-black text in a padded box, whatever the current
    // palette is.
    if (!item.Comment.trimmed().isEmpty()) {
        auto *comment = new QLabel(item.Comment.trimmed(), this);
        comment->setWordWrap(true);
        comment->setAutoFillBackground(true);
        comment->setMargin(10);
        QPalette white = comment->palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        comment->setPalette(white);
        layout->addWidget(comment);
    }
    for (const TTemplateParameter &p : item.ParameterList()) {
        // Invalid lines and unknown types are skipped here in the same way hasForm checks them, so
        // a form is shown exactly when it would get a control.
        if (!p.valid || !knownType(p.type))
            continue;
        const QString type = p.type.toLower();
        // Defaults go through macro expansion first, so a macro in a default shows its expanded
        // text rather than the code that produces it.
        const QString value = ExpandTemplateMacros(p.defaultValue, context);
        QWidget *control = nullptr;
        if (type == QLatin1String("edittext")) {
            control = new QLineEdit(value.trimmed(), this);
        } else if (type == QLatin1String("listbox")) {
            auto *list = new QListWidget(this);
            // Each "|"-separated item becomes a trimmed row and the first row is selected; for
            // example, "A| B" gives the rows "A" and "B" with "A" chosen.
            for (const QString &v : value.split(u'|'))
                list->addItem(v.trimmed());
            list->setCurrentRow(0);
            list->setFixedHeight(120);
            control = list;
        } else {
            auto *box = new QComboBox(this);
            // The empty first entry lets the user choose no value. Index 1 is the first real item,
            // and it always exists because splitting even an empty default yields one item.
            box->addItem(QString());
            for (const QString &v : value.split(u'|'))
                box->addItem(v.trimmed());
            box->setCurrentIndex(1);
            control = box;
        }
        // Each control's object name is its variable, so the control can be found by that name.
        control->setObjectName(p.variable);
        // A label without "&" gets one in front, so its first letter becomes the mnemonic that
        // focuses the buddy control: "Nome" becomes "&Nome", reached with Alt+N.
        auto *label = new QLabel(p.label.contains(u'&') ? p.label : u'&' + p.label, this);
        label->setBuddy(control);
        layout->addWidget(label);
        layout->addWidget(control);
        m_controls.emplace_back(p.variable, control);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    adjustSize();
    // The width is kept at least as wide as the adjusted size, with 20 pixels to spare beyond the
    // size hint.
    setMinimumWidth(std::max(width(), sizeHint().width() + 20));
    if (!m_controls.empty())
        m_controls.front().second->setFocus();
    // The form is centred on the primary screen's available area, not over its parent.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Case-insensitive lookup that returns the first match. It returns nullptr for a variable that got
// no control (an invalid line or unknown type).
QWidget *TTemplateParamsForm::Control(const QString &variable) const
{
    for (const auto &[name, control] : m_controls)
        if (name.compare(variable, Qt::CaseInsensitive) == 0)
            return control;
    return nullptr;
}

// One pair per control, in form order. A line edit gives its text untrimmed, a list gives its
// current row's text (empty when no row is current), and a combo box gives its current text, which
// is empty when the blank entry is chosen.
std::vector<std::pair<QString, QString>> TTemplateParamsForm::Values() const
{
    std::vector<std::pair<QString, QString>> values;
    for (const auto &[name, control] : m_controls) {
        QString value;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            value = edit->text();
        else if (auto *list = qobject_cast<QListWidget *>(control))
            value = list->currentItem() ? list->currentItem()->text() : QString();
        else if (auto *box = qobject_cast<QComboBox *>(control))
            value = box->currentText();
        values.emplace_back(name, value);
    }
    return values;
}

// Returns false, leaving `out` untouched, when the form is cancelled. Otherwise `out` always
// receives the expansion, even a failed one, and its `ok` is returned. Without a form the values
// list stays empty.
bool ExpandTemplateInteractively(const TVornTemplateItem &item, const TTemplateContext &context, QWidget *parent,
                                 TExpansion &out)
{
    std::vector<std::pair<QString, QString>> values;
    if (hasForm(item)) {
        TTemplateParamsForm form(item, context, parent);
        if (runDialog(form) != QDialog::Accepted)
            return false;
        values = form.Values();
    }
    out = ExpandTemplate(item, values, context);
    return out.ok;
}

void InsertTemplate(QsciScintilla *editor, const TExpansion &expansion)
{
    // Does nothing for a null editor, a failed expansion or a read-only document.
    if (!editor || !expansion.ok || editor->isReadOnly())
        return;
    // From the selection's first position (or the caret).
    const long start = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    // The indentation is the leading run of spaces and tabs on the line holding the selection's
    // start; for example, "\t  x = 1" gives "\t  ", which PrepareInsertion puts before each later
    // line of the expansion.
    const int line = int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    const QString lineText = editor->text(line);
    qsizetype blanks = 0;
    while (blanks < lineText.size() && (lineText.at(blanks) == u' ' || lineText.at(blanks) == u'\t'))
        ++blanks;
    // Any mode other than Windows or Mac gets LF.
    const QString eol = editor->eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
                        : editor->eolMode() == QsciScintilla::EolMac   ? QStringLiteral("\r")
                                                                        : QStringLiteral("\n");
    const TInsertion ins = PrepareInsertion(expansion, eol, lineText.left(blanks));
    // Scintilla works in bytes here, so the replacement length passed below is the UTF-8 byte
    // count, not the QString length.
    const QByteArray bytes = ins.text.toUtf8();
    // Grouped as one undo action, so a single undo removes the whole insertion and restores the
    // replaced selection.
    editor->beginUndoAction();
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
    editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    editor->endUndoAction();
    // The caret offset counts characters, and SCI_POSITIONRELATIVE steps over characters rather
    // than bytes. For example, an offset of 3 after inserting "ção" lands 5 bytes past the start.
    const int characters = ins.caretOffset >= 0 ? ins.caretOffset : int(ins.text.size());
    const long caret = editor->SendScintilla(QsciScintilla::SCI_POSITIONRELATIVE, start, characters);
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, caret);
}

// --- the template editor -----------------------------------------------------

namespace {

// Letters and digits only; no "," or "="; a memo without "," and "=".
class NoSeparators : public QObject
{
public:
    using QObject::QObject;
    // Blocks only key presses whose text is exactly "," or "=", so typed separators never reach
    // the widget. Pasted text is not a key press; the default field's textChanged handler strips
    // it instead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text == QLatin1String(",") || text == QLatin1String("="))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Removes only one trailing line end (CR LF, LF or CR); for example, "a\n\n" becomes "a\n".
QString withoutFinalBreak(QString s)
{
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

} // namespace

// Works on a copy held in m_item and never changes the caller's item. Result builds the edited
// template from the widgets, and accept refuses to close while CheckForOk reports a problem.
TTemplateEditor::TTemplateEditor(const TVornTemplateItem &item, const TTemplateContext &context,
                                 const TCodeEditorFactory &factory, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_item(item), m_context(context), m_prompt(prompt)
{
    setObjectName(QStringLiteral("TemplateEditor"));
    setWindowTitle(tr("Editar Template - ") + item.Name);
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    // Geral.
    auto *general = new QWidget(tabs);
    auto *g = new QVBoxLayout(general);
    m_name = new QLineEdit(item.Name, general);
    m_name->setObjectName(QStringLiteral("edName"));
    auto *nameLabel = new QLabel(tr("&Nome do Template:"), general);
    nameLabel->setBuddy(m_name);
    g->addWidget(nameLabel);
    g->addWidget(m_name);
    auto *codeLabel = new QLabel(tr("&Código do Template:"), general);
    g->addWidget(codeLabel);
    auto *tools = new QToolBar(general);
    // Each button inserts its macro text at the caret; "\<" is the caret marker that
    // ExpandTemplate looks for.
    for (const char *macro : {"\\<", "\\%T", "\\%D", "\\%J", "\\%F", "\\%N", "\\%L", "\\%W", "\\%Z", "\\%()", "\\%G"}) {
        const QString text = QString::fromLatin1(macro);
        tools->addAction(text, this, [this, text] { insertAtCaret(text); });
    }
    auto *variables = new QToolButton(tools);
    variables->setText(tr("Variáveis"));
    variables->setPopupMode(QToolButton::InstantPopup);
    auto *variableMenu = new QMenu(variables);
    variables->setMenu(variableMenu);
    // Rebuilt each time the menu opens from the table's current definition lines, so it lists
    // variables added or renamed since. Rows with no variable are skipped, and entries read
    // "\%NAME - Label" when a label exists.
    connect(variableMenu, &QMenu::aboutToShow, this, [this, variableMenu] {
        variableMenu->clear();
        bool any = false;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            const TTemplateParameter p = TTemplateParameter::Parse(parameterLine(row));
            if (p.variable.isEmpty())
                continue;
            any = true;
            const QString placeholder = QStringLiteral("\\%") + p.variable;
            variableMenu->addAction(p.label.isEmpty() ? placeholder : placeholder + QStringLiteral(" - ") + p.label, this,
                                    [this, placeholder] { insertAtCaret(placeholder); });
        }
        if (!any)
            variableMenu->addAction(tr("Nenhuma variável encontrada"))->setEnabled(false);
    });
    tools->addWidget(variables);
    auto *fileRow = new QHBoxLayout;
    auto *saveText = new QPushButton(tr("Salvar texto como..."), general);
    auto *openText = new QPushButton(tr("Abrir"), general);
    fileRow->addStretch(1);
    fileRow->addWidget(saveText);
    fileRow->addWidget(openText);
    // Writes only the code text, as UTF-8, to the chosen file; the name, comment and parameters
    // are not included. Success or the error is reported through the prompt.
    connect(saveText, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, tr("Salvar texto como..."), QString(), tr("Texto (*.txt)"));
        if (file.isEmpty())
            return;
        QString error;
        if (WriteFileAtomically(file, m_code->text().toUtf8(), &error))
            m_prompt.ShowInfo(file + tr(" salvo com sucesso!"));
        else
            m_prompt.ShowError(error);
    });
    // After a confirmation that defaults to No, the whole code is replaced with the file's decoded
    // text. If the read fails, the code is left unchanged.
    connect(openText, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Abrir"), QString(), tr("Texto (*.txt);;Todos os arquivos (*)"));
        if (file.isEmpty())
            return;
        if (m_prompt.Message(tr("Confirma importar o conteúdo do arquivo %1 no template atual?").arg(file),
                                 tr("Importar?"), PromptIcon::Question, PromptButtons::YesNo,
                                 PromptResult::No) != PromptResult::Yes)
            return;
        DecodedText text;
        QString error;
        if (!ReadTextFile(file, text, &error)) {
            m_prompt.ShowError(error);
            return;
        }
        m_code->setText(text.text);
    });
    g->addWidget(tools);
    QWidget *codeWidget = nullptr;
    // The factory may supply a container widget together with the editor inside it. When it gives
    // no editor, a plain QsciScintilla with TVornLexer is used, and that editor is the widget laid
    // out.
    if (factory)
        std::tie(codeWidget, m_code) = factory(general);
    if (!m_code) {
        m_code = new QsciScintilla(general);
        m_code->setLexer(new TVornLexer(m_code));
        codeWidget = m_code;
    }
    m_code->setObjectName(QStringLiteral("edCode"));
    // One final line break is dropped for display, and the modified flag is cleared so that
    // loading the text does not count as an edit.
    m_code->setText(withoutFinalBreak(item.Code));
    m_code->setModified(false);
    codeLabel->setBuddy(m_code);
    g->addWidget(codeWidget, 1);
    g->addLayout(fileRow);
    g->addWidget(new QLabel(tr("Comentário/Obs. sobre este Template:"), general));
    m_comment = new QLineEdit(item.Comment, general);
    m_comment->setObjectName(QStringLiteral("edComment"));
    g->addWidget(m_comment);
    tabs->addTab(general, tr("&Geral"));

    // Parâmetros.
    auto *params = new QWidget(tabs);
    auto *p = new QVBoxLayout(params);
    // Column 0's item keeps the whole definition line under Qt::UserRole. That line is what
    // Result, CheckForOk and the variables menu read; the four visible columns only display it.
    // Cells are not editable, so changes go through the fields below.
    m_table = new QTableWidget(0, 4, params);
    m_table->setObjectName(QStringLiteral("gridParams"));
    m_table->setHorizontalHeaderLabels({tr("Variável"), tr("Rótulo"), tr("Tipo"), tr("Valor default")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p->addWidget(m_table, 1);
    auto *row = new QHBoxLayout;
    m_add = new QPushButton(tr("&Adicionar"), params);
    m_remove = new QPushButton(tr("&Remover"), params);
    m_up = new QPushButton(tr("Mover para cima"), params);
    m_down = new QPushButton(tr("Mover para baixo"), params);
    m_test = new QPushButton(tr("&Testar"), params);
    for (QPushButton *b : {m_add, m_remove, m_up, m_down, m_test})
        row->addWidget(b);
    p->addLayout(row);
    auto *fields = new QFormLayout;
    m_variable = new QLineEdit(params);
    // Letters and digits only for the variable, and no "," or "=" in the label, since those
    // characters separate the fields of a definition line.
    m_variable->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), m_variable));
    m_label = new QLineEdit(params);
    m_label->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,=]*")), m_label));
    m_default = new QPlainTextEdit(params);
    m_default->setMaximumHeight(80);
    m_default->installEventFilter(new NoSeparators(m_default));
    m_type = new QComboBox(params);
    m_type->addItems({QStringLiteral("EditText"), QStringLiteral("ListBox"), QStringLiteral("DropDown")});
    fields->addRow(tr("&Variável:"), m_variable);
    fields->addRow(tr("Rót&ulo:"), m_label);
    fields->addRow(tr("Valor &padrão:"), m_default);
    fields->addRow(tr("&Tipo:"), m_type);
    p->addLayout(fields);
    tabs->addTab(params, tr("&Parâmetros"));

    // Each existing line is stored trimmed, and its parsed fields fill the visible columns.
    for (const QString &line : item.ParameterLines()) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        m_table->setItem(r, 0, new QTableWidgetItem);
        m_table->item(r, 0)->setData(Qt::UserRole, line.trimmed());
        const TTemplateParameter parameter = TTemplateParameter::Parse(line);
        m_table->item(r, 0)->setText(parameter.variable);
        m_table->setItem(r, 1, new QTableWidgetItem(parameter.label));
        m_table->setItem(r, 2, new QTableWidgetItem(parameter.type));
        m_table->setItem(r, 3, new QTableWidgetItem(parameter.defaultValue.trimmed()));
    }
    connect(m_add, &QPushButton::clicked, this, &TTemplateEditor::addParameter);
    connect(m_remove, &QPushButton::clicked, this, &TTemplateEditor::removeParameter);
    connect(m_up, &QPushButton::clicked, this, [this] { moveParameter(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveParameter(1); });
    connect(m_test, &QPushButton::clicked, this, [this] {
        TExpansion e;
        if (ExpandTemplateInteractively(Result(), m_context, this, e))
            m_prompt.ShowInfo(e.text, tr("Testar"));
    });
    // A selection change first copies the row's line into the fields, then updates which controls
    // are enabled.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        showSelected();
        refreshStates();
    });
    // textEdited fires only on user edits, so showSelected's setText calls do not write back. The
    // default field and type box use signals that also fire on programmatic changes, which is why
    // writeSelected checks m_showing.
    connect(m_variable, &QLineEdit::textEdited, this, &TTemplateEditor::writeSelected);
    connect(m_label, &QLineEdit::textEdited, this, &TTemplateEditor::writeSelected);
    connect(m_default, &QPlainTextEdit::textChanged, this, [this] {
        // Pasted text too: no field separators in a default.
        const QString text = m_default->toPlainText();
        // Replacing the text fires this handler again with the cleaned text, and that second call
        // is the one that writes the row.
        if (text.contains(u',') || text.contains(u'=')) {
            QString clean = text;
            clean.remove(u',').remove(u'=');
            m_default->setPlainText(clean);
            return;
        }
        writeSelected();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, &TTemplateEditor::writeSelected);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 520);
    // No row is selected yet, so the fields and the row buttons start disabled.
    refreshStates();
}

// Returns an empty string for a row that has no item in column 0.
QString TTemplateEditor::parameterLine(int row) const
{
    QTableWidgetItem *first = m_table->item(row, 0);
    return first ? first->data(Qt::UserRole).toString() : QString();
}

// The new row gets a placeholder line with variable "0" and label "Rotulo". Selecting it fills the
// fields through showSelected so the user can rename it, and CheckForOk rejects it only if its
// variable is cleared or duplicated.
void TTemplateEditor::addParameter()
{
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    const QString line = QStringLiteral("\\%0=EditText,Rotulo,,,,,,,,,,,");
    const TTemplateParameter p = TTemplateParameter::Parse(line);
    m_table->setItem(r, 0, new QTableWidgetItem(p.variable));
    m_table->item(r, 0)->setData(Qt::UserRole, line);
    m_table->setItem(r, 1, new QTableWidgetItem(p.label));
    m_table->setItem(r, 2, new QTableWidgetItem(p.type));
    m_table->setItem(r, 3, new QTableWidgetItem(QString()));
    m_table->selectRow(r);
    refreshStates();
}

// Removes the current row after a confirmation that defaults to No; with no current row it does
// nothing.
void TTemplateEditor::removeParameter()
{
    const int r = m_table->currentRow();
    if (r < 0)
        return;
    if (m_prompt.Message(tr("Confirma a exclusão deste parâmetro da listagem?"), tr("Excluir?"), PromptIcon::Question,
                             PromptButtons::YesNo, PromptResult::No) != PromptResult::Yes)
        return;
    m_table->removeRow(r);
    refreshStates();
}

// Swaps all four items of the row and its neighbour, so the stored line in column 0 moves with
// them. A move past either end is ignored; for example, Up on row 0 gives a target of -1. The
// moved row stays selected.
void TTemplateEditor::moveParameter(int by)
{
    const int r = m_table->currentRow();
    const int to = r + by;
    if (r < 0 || to < 0 || to >= m_table->rowCount())
        return;
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem *a = m_table->takeItem(r, c);
        QTableWidgetItem *b = m_table->takeItem(to, c);
        m_table->setItem(r, c, b);
        m_table->setItem(to, c, a);
    }
    m_table->selectRow(to);
}

void TTemplateEditor::showSelected()
{
    const int r = m_table->currentRow();
    // m_showing keeps the programmatic changes below from triggering writeSelected and rewriting
    // the line they were read from.
    m_showing = true;
    const TTemplateParameter p = TTemplateParameter::Parse(r >= 0 ? parameterLine(r) : QString());
    m_variable->setText(r >= 0 ? p.variable : QString());
    m_label->setText(r >= 0 ? p.label : QString());
    // The default is shown one item per line, so "a|b" appears as "a" and "b" on two lines.
    m_default->setPlainText(r >= 0 ? p.Items().join(u'\n') : QString());
    // The type is matched case-insensitively; an unknown type, or no selection, falls back to
    // index 0 (EditText).
    const int type = m_type->findText(p.type, Qt::MatchFixedString);
    m_type->setCurrentIndex(std::max(0, type));
    m_showing = false;
}

void TTemplateEditor::writeSelected()
{
    const int r = m_table->currentRow();
    if (m_showing || r < 0)
        return;
    // Rebuilds the row's line from the fields. Each line of the default loses "," and "=", is
    // trimmed, and the lines are joined with "|", so "a\n b " becomes "a|b". The label is stripped
    // as well, even though its validator already rejects those characters.
    TTemplateParameter p;
    p.variable = m_variable->text().trimmed();
    p.label = QString(m_label->text()).remove(u',').remove(u'=');
    p.type = m_type->currentText();
    QStringList items = m_default->toPlainText().split(u'\n');
    for (QString &item : items)
        item = item.remove(u',').remove(u'=').trimmed();
    p.defaultValue = items.join(u'|');
    m_table->item(r, 0)->setData(Qt::UserRole, p.ToLine());
    m_table->item(r, 0)->setText(p.variable);
    m_table->item(r, 1)->setText(p.label);
    m_table->item(r, 2)->setText(p.type);
    m_table->item(r, 3)->setText(p.defaultValue);
}

void TTemplateEditor::refreshStates()
{
    const bool selected = m_table->currentRow() >= 0 && !m_table->selectedItems().isEmpty();
    // Test needs only some row to exist, while Remove, the move buttons and the fields need a
    // selected row.
    m_test->setEnabled(m_table->rowCount() > 0);
    m_remove->setEnabled(selected);
    m_up->setEnabled(selected);
    m_down->setEnabled(selected);
    for (QWidget *w : {static_cast<QWidget *>(m_variable), static_cast<QWidget *>(m_label),
                       static_cast<QWidget *>(m_default), static_cast<QWidget *>(m_type)})
        w->setEnabled(selected);
}

void TTemplateEditor::insertAtCaret(const QString &text)
{
    // QsciScintilla::insert leaves the caret before the new text, so the caret is then moved
    // forward by the text's length on the same line; the macro texts contain no line breaks. Focus
    // then returns to the code.
    m_code->insert(text);
    int line = 0, index = 0;
    m_code->getCursorPosition(&line, &index);
    m_code->setCursorPosition(line, index + int(text.size()));
    m_code->setFocus();
}

TVornTemplateItem TTemplateEditor::Result() const
{
    // Starting from m_item keeps the fields the dialog does not show, such as UniqueID, FileName,
    // Kept and Language. The name is trimmed, the comment is taken as typed, the lines are joined
    // with CR LF, and one final break is removed from the code.
    TVornTemplateItem item = m_item;
    item.Name = m_name->text().trimmed();
    item.Comment = m_comment->text();
    QStringList lines;
    for (int r = 0; r < m_table->rowCount(); ++r)
        lines << parameterLine(r);
    item.Parameters = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n"));
    item.Code = withoutFinalBreak(m_code->text());
    return item;
}

// Returns the first problem as a message, or an empty string. The checks run in order: the name, a
// code line starting with "!", then each row for a missing or repeated variable. The repeat check
// ignores case, so "Nome" and "NOME" are rejected.
QString TTemplateEditor::CheckForOk() const
{
    if (m_name->text().trimmed().isEmpty())
        return tr("Informe o nome do template.");
    if (const int line = FirstUnstorableCodeLine(m_code->text()))
        return tr("A linha %1 do código começa com \"!\": ao ler a biblioteca de novo, ela encerraria o template. "
                  "Comece essa linha com outro caractere.")
            .arg(line);
    QStringList seen;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const TTemplateParameter p = TTemplateParameter::Parse(parameterLine(r));
        if (p.variable.isEmpty())
            return tr("O parâmetro %1 não tem variável.").arg(r + 1);
        if (seen.contains(p.variable, Qt::CaseInsensitive))
            return tr("A variável %1 aparece mais de uma vez.").arg(p.variable);
        seen << p.variable;
    }
    return {};
}

void TTemplateEditor::accept()
{
    // On a problem the error is shown and the editor stays open with its contents intact.
    if (const QString why = CheckForOk(); !why.isEmpty()) {
        m_prompt.ShowError(why);
        return;
    }
    QDialog::accept();
}

// --- the library dialog ------------------------------------------------------

TTemplateLibraryDialog::TTemplateLibraryDialog(TVornTemplateLibray &library, const TTemplateFolders &folders,
                                               const TTemplateContext &context, const TCodeEditorFactory &factory,
                                               IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_library(library), m_folders(folders), m_context(context), m_factory(factory), m_prompt(prompt)
{
    // IDs present at the start let a discard delete items made since. The file names present at
    // the start are passed to SaveTemplateLibraries.
    setObjectName(QStringLiteral("TemplateLibrary"));
    setWindowTitle(tr("Biblioteca de Templates"));
    for (int i = 0; i < m_library.Count(); ++i)
        m_idsAtStart.insert(m_library.Item(i)->UniqueID);
    // Distinct non-empty file names, in order of first appearance in the library.
    for (int i = 0; i < m_library.Count(); ++i)
        if (!m_library.Item(i)->FileName.isEmpty() && !m_filesAtStart.contains(m_library.Item(i)->FileName))
            m_filesAtStart << m_library.Item(i)->FileName;
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("edName"));
    // Key presses in the name box are intercepted by this dialog's eventFilter.
    m_nameBox->installEventFilter(this);
    auto *label = new QLabel(tr("&Templates instalados:"), this);
    label->setBuddy(m_nameBox);
    left->addWidget(label);
    left->addWidget(m_nameBox);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbTemplates"));
    left->addWidget(m_list, 1);
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancelar"), this);
    auto *add = new QPushButton(tr("&Adicionar..."), this);
    m_edit = new QPushButton(tr("&Editar..."), this);
    m_duplicate = new QPushButton(tr("&Duplicar"), this);
    m_remove = new QPushButton(tr("&Remover"), this);
    for (QPushButton *b : {m_ok, cancel, add, m_edit, m_duplicate, m_remove})
        right->addWidget(b);
    right->addStretch(1);
    layout->addLayout(right);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &TTemplateLibraryDialog::AddTemplate);
    connect(m_edit, &QPushButton::clicked, this, &TTemplateLibraryDialog::EditTemplate);
    connect(m_duplicate, &QPushButton::clicked, this, &TTemplateLibraryDialog::DuplicateTemplate);
    connect(m_remove, &QPushButton::clicked, this, &TTemplateLibraryDialog::RemoveTemplate);
    connect(m_list, &QListWidget::currentRowChanged, this, &TTemplateLibraryDialog::refreshStates);
    // A double-click accepts only while Ok is enabled, that is, while a template is selected.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            accept();
    });
    // Typing selects the first row, in the list's name order, whose name starts with the text,
    // ignoring case. When nothing matches, the selection is left as it was.
    connect(m_nameBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        for (int r = 0; r < m_list->count(); ++r)
            if (m_list->item(r)->data(Qt::UserRole + 1).toString().startsWith(text, Qt::CaseInsensitive)) {
                m_list->setCurrentRow(r);
                return;
            }
    });
    // No template has ID 0, so the list opens with nothing selected.
    fill(0);
    resize(520, 420);
}

void TTemplateLibraryDialog::fill(int selectID)
{
    // Sorted by name ignoring case; the sort is stable, so equal names keep their library order.
    std::vector<const TVornTemplateItem *> items;
    for (int i = 0; i < m_library.Count(); ++i)
        items.push_back(m_library.Item(i));
    std::stable_sort(items.begin(), items.end(), [](const auto *a, const auto *b) {
        return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
    });
    m_list->clear();
    for (const TVornTemplateItem *item : items) {
        auto *row = new QListWidgetItem(templateIcon(*item), QString(), m_list);
        // The ID (UserRole) identifies the template, and the name (UserRole+1) serves name
        // matching and the name box.
        row->setData(Qt::UserRole, item->UniqueID);
        row->setData(Qt::UserRole + 1, item->Name);
        const QString comment = item->Comment.trimmed();
        // Both the name and the comment are HTML-escaped before going into the rich-text label.
        // The label ignores the mouse, so clicks and double-clicks reach the list row beneath it.
        auto *text = new QLabel(QStringLiteral("<b>%1</b>").arg(item->Name.toHtmlEscaped()) +
                                    (comment.isEmpty() ? QString() : QStringLiteral("<br>") + comment.toHtmlEscaped()),
                                m_list);
        text->setTextFormat(Qt::RichText);
        text->setContentsMargins(22, 0, 0, 0);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setSizeHint(QSize(0, comment.isEmpty() ? 20 : 35));
        m_list->setItemWidget(row, text);
        // The row whose ID equals selectID becomes current; with no match, nothing is selected.
        if (item->UniqueID == selectID)
            m_list->setCurrentItem(row);
    }
    refreshStates();
}

int TTemplateLibraryDialog::selectedID() const
{
    const QListWidgetItem *row = m_list->currentItem();
    // 0 means no row is current; the IDs come from NextTemplateID, which starts at 1.
    return row ? row->data(Qt::UserRole).toInt() : 0;
}

void TTemplateLibraryDialog::Select(const QString &name)
{
    // Exact, case-sensitive match. With duplicate names, the last matching row ends up current.
    for (int r = 0; r < m_list->count(); ++r)
        if (m_list->item(r)->data(Qt::UserRole + 1).toString() == name)
            m_list->setCurrentRow(r);
}

void TTemplateLibraryDialog::refreshStates()
{
    const bool selected = selectedID() != 0;
    for (QPushButton *b : {m_ok, m_edit, m_duplicate, m_remove})
        b->setEnabled(selected);
}

void TTemplateLibraryDialog::backup(const TVornTemplateItem &item)
{
    // Keeps only the first copy made for each ID, so the backup holds the template as it was
    // before its first change in this dialog, under its own ID so it can be matched back.
    if (m_backups.IndexOfID(item.UniqueID) < 0)
        m_backups.Add(item, true);
}

void TTemplateLibraryDialog::AddTemplate()
{
    // Cancelling the editor adds nothing. An accepted result gets a new ID and an empty FileName,
    // so FileNames assigns it to the default library file.
    TVornTemplateItem fresh;
    fresh.Name = QStringLiteral("Template");
    TTemplateEditor editor(fresh, m_context, m_factory, m_prompt, this);
    if (runDialog(editor) != QDialog::Accepted)
        return;
    TVornTemplateItem result = editor.Result();
    result.FileName.clear();
    const int id = m_library.Add(result);
    m_modified = true;
    fill(id);
}

void TTemplateLibraryDialog::EditTemplate()
{
    const int index = m_library.IndexOfID(selectedID());
    if (index < 0)
        return;
    TVornTemplateItem *item = m_library.Item(index);
    // The backup is made before the editor opens, so a cancelled edit still leaves a copy;
    // restoring it only rewrites the same values.
    backup(*item);
    TTemplateEditor editor(*item, m_context, m_factory, m_prompt, this);
    if (runDialog(editor) != QDialog::Accepted)
        return;
    *item = editor.Result();
    m_modified = true;
    fill(item->UniqueID);
}

void TTemplateLibraryDialog::DuplicateTemplate()
{
    const int index = m_library.IndexOfID(selectedID());
    if (index < 0)
        return;
    // The copy keeps its FileName, gets a new ID from Add, and a name unique among all names. For
    // example, "X" with "X (cópia 1)" taken becomes "X (cópia 2)". No backup is needed, because a
    // discard deletes every ID that was not there at the start.
    QStringList taken;
    for (const auto &[name, id] : m_library.Names())
        taken << name;
    TVornTemplateItem copy = *m_library.Item(index);
    copy.Name = DuplicateTemplateName(copy.Name, taken);
    const int id = m_library.Add(copy);
    m_modified = true;
    fill(id);
}

void TTemplateLibraryDialog::RemoveTemplate()
{
    const int index = m_library.IndexOfID(selectedID());
    if (index < 0)
        return;
    const QString name = m_library.Item(index)->Name;
    if (m_prompt.Message(tr("Deseja realmente excluir este Template da biblioteca?\nLembramos que esta alteração é "
                                "permanente e que não pode ser desfeita - confirma?"),
                             tr("Remover \"%1\"?").arg(name), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    // The backup comes before deletion, so a discard can add the template back under its old ID
    // (at the end of the library).
    backup(*m_library.Item(index));
    m_library.Delete(index);
    m_modified = true;
    fill(0);
}

// Returns true when there is nothing to ask, after a successful save, or after a discard; it
// returns false on Cancel or a failed save, keeping the dialog open and the changes in place.
// onSaved runs only after a successful save.
bool TTemplateLibraryDialog::settle()
{
    if (!m_modified)
        return true;
    const PromptResult answer = m_prompt.Message(
        tr("Deseja salvar as alterações feitas na biblioteca de templates antes de prosseguir?\n\nClique em:") +
            tr("\n* Sim, para salvar as alterações feitas") + tr("\n* Não, para discartar quaisquer modificações") +
            tr("\n* Cancelar, para retornar à tela anterior"),
        tr("Salvar alterações?"), PromptIcon::Question, PromptButtons::YesNoCancel, PromptResult::Cancel);
    if (answer == PromptResult::Yes) {
        QString error;
        if (!SaveTemplateLibraries(m_library, m_folders, m_filesAtStart, &error)) {
            m_prompt.ShowError(error);
            return false;
        }
        m_modified = false;
        if (onSaved)
            onSaved();
        return true;
    }
    if (answer == PromptResult::No) {
        // Back as it was: what was edited or removed, and nothing made since.
        for (int i = 0; i < m_backups.Count(); ++i) {
            const TVornTemplateItem &saved = *m_backups.Item(i);
            if (const int at = m_library.IndexOfID(saved.UniqueID); at >= 0)
                *m_library.Item(at) = saved;
            else
                m_library.Add(saved, true);
        }
        for (int i = m_library.Count() - 1; i >= 0; --i)
            if (!m_idsAtStart.count(m_library.Item(i)->UniqueID))
                m_library.Delete(i);
        m_modified = false;
        // The restored library is listed again with nothing selected.
        fill(0);
        return true;
    }
    return false;
}

bool TTemplateLibraryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Up or Down in the name box: the chosen name in the box, the list next.
    if (watched == m_nameBox && event->type() == QEvent::KeyPress) {
        // Up or Down copies the current row's name into the box and moves focus to the list. The
        // key is consumed, so the box itself ignores it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (const QListWidgetItem *row = m_list->currentItem())
                m_nameBox->setText(row->data(Qt::UserRole + 1).toString());
            m_list->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTemplateLibraryDialog::accept()
{
    // The ID is read before settle, because a discard refills the list and clears the selection.
    // m_chosen becomes 0 when that template no longer exists, for example one that was added and
    // then discarded.
    const int id = selectedID();
    if (!settle())
        return;
    m_chosen = m_library.IndexOfID(id) >= 0 ? id : 0;
    QDialog::accept();
}

void TTemplateLibraryDialog::reject()
{
    // Closing asks the same save-or-discard question; Cancel keeps the dialog open.
    if (!settle())
        return;
    QDialog::reject();
}

} // namespace vorn
