#pragma once
// The compile window: a small modal window that lives for one build and shows
// project, compiler and output, the current action and status, the error and
// warning counts, the progress, the elapsed time and the cancel button.

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vorn {

class TCompileStatus;
class TMessageListModel;

class TCompilerForm : public QDialog
{
    Q_OBJECT
public:
    // `counters` (may be null) gives the error and warning counts.
    TCompilerForm(TCompileStatus &status, TMessageListModel *counters, QWidget *parent = nullptr);

    QLabel *ActionLabel() const { return lblAction; }
    QLabel *StatusLabel() const { return lblStatus; }
    QLabel *ErrorCountLabel() const { return Label3; }
    QLabel *WarningCountLabel() const { return Label4; }
    QLabel *ElapsedLabel() const { return lblTempo; }
    QProgressBar *ProgressBar() const { return PB; }
    QPushButton *CancelButton() const { return btnCloseCancel; }

public Q_SLOTS:
    // Escape, Enter and the close box press the cancel button while the build runs.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refresh();
    void refreshCounters(int errors, int warnings);
    void tick();
    void cancelPressed();

    TCompileStatus &m_status;
    QLabel *lblProjectName;
    QLabel *lblCurrentCompiler;
    QLabel *lblOutPutFile;
    QLabel *lblAction;
    QLabel *lblStatus;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *lblTempo;
    QLabel *Image2;
    QProgressBar *PB;
    QPushButton *btnCloseCancel;
    QTimer Timer1;
};

} // namespace vorn
