// The compile window, on the offscreen platform.
#include "process/compilestatus.h"
#include "process/messagelistmodel.h"
#include "process/processcontext.h"
#include "process/ui/compilerform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vorn;

// Prepare's last argument is the number of steps, which the form shows as the progress bar's
// maximum, 4 here; position 2 is then read back from the bar.
TEST(CompilerForm, ShowsTheBuildAndCancelsOnce)
{
    TMessageListModel messages;
    TCompileStatus status(&messages);
    TProcessContext processes;
    status.SetProcessContext(&processes);
    status.Prepare(QStringLiteral("app.Vorn"), QStringLiteral("GCC 12"), QStringLiteral("/out/app"), 4);
    TCompilerForm form(status, &messages);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Compilando..."));
    EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("Cancelar"));

    status.SetActionText(QStringLiteral("Compilando"));
    status.SetStatusText(QStringLiteral("main.prg"));
    status.SetProgressPosition(2);
    EXPECT_EQ(form.ActionLabel()->text(), QStringLiteral("Compilando"));
    EXPECT_EQ(form.StatusLabel()->text(), QStringLiteral("main.prg"));
    EXPECT_EQ(form.ProgressBar()->value(), 2);
    EXPECT_EQ(form.ProgressBar()->maximum(), 4);
    EXPECT_TRUE(form.ElapsedLabel()->text().startsWith(QStringLiteral("Decorrido: ")));

    // One warning gives the warning counter a yellow background, while the error counter at zero
    // has no fill of its own.
    messages.AddWarningText(QStringLiteral("w"));
    EXPECT_EQ(form.WarningCountLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(form.WarningCountLabel()->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(form.ErrorCountLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(form.ErrorCountLabel()->autoFillBackground());

    // Escape presses Cancel; it does not close the window while the build runs.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape and the click that follows both reach Cancel, yet only one cancel row is added: two
    // rows in all, the warning and the cancel's error, which turns the error counter red.
    QApplication::sendEvent(&form, &escape);
    form.CancelButton()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("Cancelando..."));
    EXPECT_EQ(messages.ErrorCount(), 1);
    EXPECT_EQ(messages.rowCount(), 2);
    EXPECT_EQ(form.ErrorCountLabel()->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(processes.CancelRequested());

    // Ending the build is what hides the form, and it leaves the dialog's result as Rejected.
    status.MarkEnded();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

int main(int argc, char **argv)
{
    // The QApplication must exist before any test builds a widget, so this file has its own main
    // instead of the test library's.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
