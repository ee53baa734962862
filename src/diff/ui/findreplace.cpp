#include "diff/ui/findreplace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vorn {

TFindForm::TFindForm(QWidget *parent) : QDialog(parent)
{
    auto *grid = new QGridLayout;
    auto *findLabel = new QLabel(tr("&Texto a procurar:"), this);
    m_pattern = new QLineEdit(this);
    findLabel->setBuddy(m_pattern);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_pattern, 0, 1);
    m_replacementLabel = new QLabel(tr("&Substituir por:"), this);
    m_replacement = new QLineEdit(this);
    m_replacementLabel->setBuddy(m_replacement);
    grid->addWidget(m_replacementLabel, 1, 0);
    grid->addWidget(m_replacement, 1, 1);

    auto *options = new QGroupBox(tr("Opções"), this);
    auto *o = new QVBoxLayout(options);
    m_case = new QCheckBox(tr("&Diferenciar maiúsculas"), options);
    m_whole = new QCheckBox(tr("Somente palavras &inteiras"), options);
    m_prompt = new QCheckBox(tr("Perguntar &antes de substituir"), options);
    for (QCheckBox *box : {m_case, m_whole, m_prompt})
        o->addWidget(box);
    auto *direction = new QGroupBox(tr("Direção"), this);
    auto *d = new QVBoxLayout(direction);
    m_forwards = new QRadioButton(tr("Para &frente"), direction);
    m_backwards = new QRadioButton(tr("Para t&rás"), direction);
    d->addWidget(m_forwards);
    d->addWidget(m_backwards);
    auto *groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(direction);

    m_ok = new QPushButton(tr("&OK"), this);
    m_all = new QPushButton(tr("Su&bstituir todos"), this);
    m_cancel = new QPushButton(tr("Cancelar"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { Close(m_replacement->isVisible() ? Closed::ReplaceOne : Closed::Ok); });
    connect(m_all, &QPushButton::clicked, this, [this] { Close(Closed::ReplaceAll); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Close(Closed::Cancel); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_ok, m_all, m_cancel})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

void TFindForm::prepare(const TLineSearch &search, bool replace)
{
    setWindowTitle(replace ? tr("Substituir texto") : tr("Procurar texto"));
    m_pattern->setText(search.pattern);
    m_pattern->selectAll();
    m_pattern->setFocus();
    m_case->setChecked(search.caseSensitive);
    m_whole->setChecked(search.wholeWords);
    (search.forward ? m_forwards : m_backwards)->setChecked(true);
    m_replacement->setVisible(replace);
    m_replacementLabel->setVisible(replace);
    m_prompt->setVisible(replace);
    m_all->setVisible(replace);
    m_ok->setText(replace ? tr("Substituir &um") : tr("&OK"));
    m_closed = Closed::Cancel;
}

void TFindForm::store(TLineSearch &search) const
{
    search.pattern = m_pattern->text();
    search.caseSensitive = m_case->isChecked();
    search.wholeWords = m_whole->isChecked();
    search.forward = m_forwards->isChecked();
}

void TFindForm::Close(Closed how)
{
    m_closed = how;
    if (how == Closed::Cancel)
        reject();
    else
        accept();
}

TFindForm::Closed TFindForm::RunFind(TLineSearch &search)
{
    prepare(search, false);
    if (exec() != QDialog::Accepted)
        return Closed::Cancel;
    store(search);
    return m_closed;
}

TFindForm::Closed TFindForm::RunReplace(TLineSearch &search, QString &replacement, bool &prompt)
{
    prepare(search, true);
    m_replacement->setText(replacement);
    m_prompt->setChecked(prompt);
    if (exec() != QDialog::Accepted)
        return Closed::Cancel;
    store(search);
    replacement = m_replacement->text();
    prompt = m_prompt->isChecked();
    return m_closed;
}

TReplaceForm::TReplaceForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Substituir..."));
    resize(313, 126);
    m_pattern = new QLabel(this);
    m_replacement = new QLabel(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Substituir:"), this), 0, 0);
    grid->addWidget(m_pattern, 0, 1);
    grid->addWidget(new QLabel(tr("por:"), this), 1, 0);
    grid->addWidget(m_replacement, 1, 1);
    m_ok = new QPushButton(tr("&OK"), this);
    m_skip = new QPushButton(tr("&Pular"), this);
    m_all = new QPushButton(tr("&Todos"), this);
    m_cancel = new QPushButton(tr("&Cancelar"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { Answered(Answer::Replace); });
    connect(m_skip, &QPushButton::clicked, this, [this] { Answered(Answer::Skip); });
    connect(m_all, &QPushButton::clicked, this, [this] { Answered(Answer::All); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Answered(Answer::Cancel); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_ok, m_skip, m_all, m_cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TReplaceForm::Answered(Answer answer)
{
    m_answer = answer;
    if (answer == Answer::Cancel)
        reject();
    else
        accept();
}

TReplaceForm::Answer TReplaceForm::Ask(const QString &pattern, const QString &replacement, bool allowAll,
                                       const QPoint &at)
{
    m_pattern->setText(pattern);
    m_replacement->setText(replacement);
    m_skip->setEnabled(allowAll);
    m_all->setEnabled(allowAll);
    m_ok->setFocus();
    m_answer = Answer::Cancel;
    // Above the match when there is room, else below it; inside the screen.
    if (const QScreen *screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        int left = std::min(at.x(), area.right() - 4 - width());
        int top = at.y() - 8 - height();
        if (top < area.top())
            top = at.y() + 30;
        move(std::max(area.left(), left), top);
    }
    if (exec() != QDialog::Accepted)
        return Answer::Cancel;
    return m_answer;
}

} // namespace vorn
