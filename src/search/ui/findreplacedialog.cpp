/*
 * Builds a find or replace dialog from a TFindDialogLook and moves values between its widgets and
 * a TFindFields. Run picks the mode, shows or hides the replace-only parts, copies the fields in
 * and runs the dialog modally; unless it was cancelled, it copies them back and returns which
 * button closed it. Each offered option checkbox is tied to its TFindFields member through
 * fieldOf, so read and write handle whichever options the look lists.
 */
#include "search/ui/findreplacedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Maps an option to the bool member that stores it; a value outside the listed cases falls back to
// caseSensitive.
bool TFindFields::*fieldOf(TFindOption option)
{
    switch (option) {
    case TFindOption::CaseSensitive: return &TFindFields::caseSensitive;
    case TFindOption::WholeWords: return &TFindFields::wholeWords;
    case TFindOption::FromCaret: return &TFindFields::fromCaret;
    case TFindOption::SelectionOnly: return &TFindFields::selectionOnly;
    case TFindOption::Regex: return &TFindFields::regex;
    case TFindOption::Prompt: return &TFindFields::prompt;
    }
    return &TFindFields::caseSensitive;
}

// The text chosen goes to the top of its list (once: an equal item below goes).
void toTop(QComboBox *list)
{
    const QString text = list->currentText();
    if (text.isEmpty())
        return;
    // The match is exact and case-sensitive: with items [a, b, c] and b chosen the list becomes
    // [b, a, c], while B would be added as a new item.
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        list->removeItem(at);
    list->insertItem(0, text);
    list->setCurrentIndex(0);
}

} // namespace

void KeepTypedText(QComboBox *box)
{
    // The completer matches case, so completing from history keeps to items that agree with the
    // typed case.
    if (QCompleter *completer = box->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

TFindReplaceDialog::TFindReplaceDialog(const TFindDialogLook &look, QWidget *parent) : QDialog(parent), m_look(look)
{
    auto *layout = new QVBoxLayout(this);
    if (look.heading) {
        m_heading = new QLabel(this);
        m_heading->setAutoFillBackground(true);
        QPalette white = m_heading->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_heading->setPalette(white);
        m_heading->setMargin(6);
        layout->addWidget(m_heading);
    }
    m_fields = new QFormLayout;
    m_fields->addRow(look.textLabel, makeField(look.histories, look.textObjectName, m_textList, m_textEdit));
    m_replacementRow = makeField(look.histories, look.replacementObjectName, m_replacementList, m_replacementEdit);
    m_fields->addRow(look.replacementLabel, m_replacementRow);
    layout->addLayout(m_fields);

    auto *options = new QGroupBox(look.optionsTitle, this);
    auto *o = new QVBoxLayout(options);
    for (const auto &[option, text] : look.options) {
        auto *box = new QCheckBox(text, options);
        o->addWidget(box);
        m_options.emplace_back(option, box);
    }
    auto *direction = new QGroupBox(look.directionTitle, this);
    auto *d = new QVBoxLayout(direction);
    m_forwards = new QRadioButton(look.forwardsText, direction);
    m_backwards = new QRadioButton(look.backwardsText, direction);
    d->addWidget(m_forwards);
    d->addWidget(m_backwards);
    auto *row = new QHBoxLayout;
    row->addWidget(options);
    row->addWidget(direction);
    layout->addLayout(row);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(look.find.okText, QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(look.okObjectName);
    m_ok->setDefault(true);
    // The default button means replace-one in replace mode and find otherwise; m_replacing is set
    // by Run.
    connect(m_ok, &QPushButton::clicked, this, [this] { Close(m_replacing ? Closed::ReplaceOne : Closed::Find); });
    // Replace all exists only when the look names it; otherwise m_all stays null, which Run
    // checks.
    if (!look.replaceAllText.isEmpty()) {
        m_all = buttons->addButton(look.replaceAllText, QDialogButtonBox::AcceptRole);
        connect(m_all, &QPushButton::clicked, this, [this] { Close(Closed::ReplaceAll); });
    }
    QPushButton *cancel = buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(cancel, &QPushButton::clicked, this, [this] { Close(Closed::Cancel); });
    layout->addWidget(buttons);
}

QWidget *TFindReplaceDialog::makeField(bool histories, const QString &objectName, QComboBox *&list, QLineEdit *&edit)
{
    // Without histories a plain line edit is made and list is not set, which write checks; with
    // histories edit is the combo's own line edit, so Text and Replacement work either way.
    if (!histories) {
        edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        return edit;
    }
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    list = new QComboBox(this);
    list->setObjectName(objectName);
    list->setEditable(true);
    list->setFont(fixed);
    list->setInsertPolicy(QComboBox::NoInsert);
    KeepTypedText(list);
    edit = list->lineEdit();
    return list;
}

QLineEdit *TFindReplaceDialog::Text() const { return m_textEdit; }

QLineEdit *TFindReplaceDialog::Replacement() const { return m_replacementEdit; }

QCheckBox *TFindReplaceDialog::Option(TFindOption option) const
{
    for (const auto &[offered, box] : m_options)
        if (offered == option)
            return box;
    // Null when the look does not offer that option.
    return nullptr;
}

void TFindReplaceDialog::read(const TFindFields &fields)
{
    m_textEdit->setText(fields.text);
    m_replacementEdit->setText(fields.replacement);
    // Only offered options are set here and in write; the other members keep their values.
    for (const auto &[option, box] : m_options)
        box->setChecked(fields.*fieldOf(option));
    (fields.backwards ? m_backwards : m_forwards)->setChecked(true);
}

void TFindReplaceDialog::write(TFindFields &fields)
{
    // The texts go to the top of their histories before being read; the replacement history
    // changes only in replace mode.
    if (m_textList)
        toTop(m_textList);
    if (m_replacementList && m_replacing)
        toTop(m_replacementList);
    fields.text = m_textEdit->text();
    fields.replacement = m_replacementEdit->text();
    for (const auto &[option, box] : m_options)
        fields.*fieldOf(option) = box->isChecked();
    fields.backwards = m_backwards->isChecked();
}

void TFindReplaceDialog::Close(Closed how)
{
    // Recorded before accept or reject, since Run reads it after exec returns.
    m_closed = how;
    if (how == Closed::Cancel)
        reject();
    else
        accept();
}

TFindReplaceDialog::Closed TFindReplaceDialog::Run(bool replace, TFindFields &fields)
{
    m_replacing = replace;
    const TFindDialogLook::Mode &mode = replace ? m_look.replace : m_look.find;
    setObjectName(mode.objectName);
    setWindowTitle(mode.caption);
    if (m_heading)
        m_heading->setText(QStringLiteral("<b style='font-size:16px'>%1</b>").arg(mode.caption));
    m_ok->setText(mode.okText);
    // In find mode the replacement row, the prompt option and Replace all are hidden.
    m_fields->setRowVisible(m_replacementRow, replace);
    if (QCheckBox *prompt = Option(TFindOption::Prompt))
        prompt->setVisible(replace);
    if (m_all)
        m_all->setVisible(replace);
    read(fields);
    m_textEdit->selectAll();
    m_textEdit->setFocus();
    // Reset so that closing with Esc or the window frame, which rejects without Close, reports
    // Cancel; fields are then left untouched.
    m_closed = Closed::Cancel;
    if (exec() != QDialog::Accepted)
        return Closed::Cancel;
    write(fields);
    return m_closed;
}

} // namespace vorn
