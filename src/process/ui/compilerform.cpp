/*
 * Shows one build's progress in a modal window kept in step with a TCompileStatus. The status's
 * changed signal refreshes the texts and the progress bar, a 500 ms timer blinks the picture and
 * updates the elapsed time, and the optional counters model recolours the two counts. The cancel
 * button, Escape, Enter and the close box all go through cancelPressed, which asks for a cancel
 * while the build runs and closes only once it has ended. The status's ended signal stops the
 * timer and closes the window itself.
 */
#include "process/ui/compilerform.h"

#include <QCoreApplication>

#include "process/compilestatus.h"
#include "process/messagelistmodel.h"
#include "process/ui/counterstyle.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

namespace {
// Sets a label's object name and hands the label back, so creating and naming fit in one
// expression.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

TCompilerForm::TCompilerForm(TCompileStatus &status, TMessageListModel *counters, QWidget *parent)
    : QDialog(parent), m_status(status)
{
    setWindowTitle(tr("Compilando..."));
    setModal(true);

    auto *title = new QLabel(tr("Projeto"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblProjectName = named(new QLabel(this), "lblProjectName");
    lblCurrentCompiler = named(new QLabel(this), "lblCurrentCompiler");
    lblOutPutFile = named(new QLabel(this), "lblOutPutFile");
    lblAction = named(new QLabel(this), "lblAction");
    lblStatus = named(new QLabel(this), "lblStatus");
    Label3 = named(new QLabel(QStringLiteral("0"), this), "Label3");
    Label4 = named(new QLabel(QStringLiteral("0"), this), "Label4");
    lblTempo = named(new QLabel(this), "lblTempo");
    Image2 = named(new QLabel(this), "Image2");
    // The counts sit in sunken, centred boxes at least 48 pixels wide; ApplyCounterStyle later
    // fills their background when a count is not 0.
    for (QLabel *l : {Label3, Label4}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(48);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16, 16));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    btnCloseCancel = new QPushButton(tr("Cancelar"), this);
    btnCloseCancel->setObjectName(QStringLiteral("btnCloseCancel"));
    btnCloseCancel->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Compilador:"), this), 0, 0);
    grid->addWidget(lblCurrentCompiler, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Destino:"), this), 1, 0);
    grid->addWidget(lblOutPutFile, 1, 1, 1, 3);
    grid->addWidget(lblAction, 2, 0);
    grid->addWidget(lblStatus, 2, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Erros:"), this), 3, 0);
    grid->addWidget(Label3, 3, 1);
    grid->addWidget(new QLabel(tr("Advertências:"), this), 3, 2);
    grid->addWidget(Label4, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *head = new QHBoxLayout;
    head->addWidget(title);
    head->addWidget(lblProjectName, 1);
    head->addWidget(Image2);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblTempo, 1);
    bottom->addWidget(btnCloseCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(grid);
    layout->addWidget(PB);
    layout->addLayout(bottom);
    setMinimumWidth(420);

    connect(btnCloseCancel, &QPushButton::clicked, this, &TCompilerForm::cancelPressed);
    connect(&m_status, &TCompileStatus::changed, this, &TCompilerForm::refresh);
    // Calling QDialog::reject directly skips the override, which would go through cancelPressed;
    // stopping the timer first leaves the blink and elapsed time as they were at the end.
    connect(&m_status, &TCompileStatus::ended, this, [this] {
        Timer1.stop();
        QDialog::reject(); // the window closes with the cancel result
    });
    // With no counters model both counts stay at 0 and uncoloured; the first call shows counts
    // already held when the window opens.
    if (counters) {
        connect(counters, &TMessageListModel::countersChanged, this, &TCompilerForm::refreshCounters);
        refreshCounters(counters->ErrorCount(), counters->WarningCount());
    }
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &TCompilerForm::tick);
    Timer1.start();
    // Filled here so the window shows the status before the first changed signal or timer tick.
    refresh();
    lblTempo->setText(m_status.ElapsedText());
}

void TCompilerForm::refresh()
{
    lblProjectName->setText(m_status.ProjectName());
    lblCurrentCompiler->setText(m_status.CompilerName());
    lblOutPutFile->setText(m_status.OutputFile());
    // The build and its scripts name their steps in the program's own
    // words (the recorded batch keeps them); shown in the user's.
    static const char *const actions[] = {QT_TRANSLATE_NOOP("CompileStatus", "Compilando"),
                                          QT_TRANSLATE_NOOP("CompileStatus", "Linkando"),
                                          QT_TRANSLATE_NOOP("CompileStatus", "Pré-processando")};
    // The array is never read: QT_TRANSLATE_NOOP only marks the three words for the translation
    // tools, so the lookup below finds them in the CompileStatus context.
    Q_UNUSED(actions);
    // An action text with no translation comes back unchanged, so an unlisted step still shows in
    // the build's own words.
    lblAction->setText(QCoreApplication::translate("CompileStatus", m_status.ActionText().toUtf8().constData()));
    lblStatus->setText(m_status.StatusText());
    // A maximum of at least 1 keeps QProgressBar out of its busy mode, shown when minimum and
    // maximum are both 0; the position is clamped, so 12 of 10 shows full and -3 empty.
    PB->setMaximum(qMax(1, m_status.ProgressMax()));
    PB->setValue(qBound(0, m_status.ProgressPosition(), PB->maximum()));
    // The button shows a cancel whenever the status reports one, not only after a press here.
    if (m_status.Canceled())
        btnCloseCancel->setText(tr("Cancelando..."));
}

void TCompilerForm::refreshCounters(int errors, int warnings)
{
    Label3->setText(QString::number(errors));
    Label4->setText(QString::number(warnings));
    ApplyCounterStyle(Label3, CounterKind::Errors, errors);
    ApplyCounterStyle(Label4, CounterKind::Warnings, warnings);
}

void TCompilerForm::tick()
{
    // Toggled every 500 ms, the picture blinks once a second.
    Image2->setVisible(!Image2->isVisible());
    lblTempo->setText(m_status.ElapsedText());
}

void TCompilerForm::cancelPressed()
{
    if (m_status.Ended()) {
        QDialog::reject();
        return;
    }
    // The label changes only when Cancel accepts the request.
    if (m_status.Cancel())
        btnCloseCancel->setText(tr("Cancelando..."));
}

void TCompilerForm::reject()
{
    // Escape and Enter reach reject; going through cancelPressed keeps the window open until the
    // build has ended.
    cancelPressed();
}

void TCompilerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    btnCloseCancel->setFocus();
}

void TCompilerForm::closeEvent(QCloseEvent *event)
{
    if (m_status.Ended()) {
        QDialog::closeEvent(event);
        return;
    }
    // While the build runs the close is refused and becomes a cancel request.
    event->ignore();
    cancelPressed();
}

} // namespace vorn
