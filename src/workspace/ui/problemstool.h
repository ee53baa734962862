#pragma once
// What the code model finds wrong, in the window: squiggles in the editors
// of the project's files (their texts as typed, once analysed), the
// "Problemas" page listing the diagnostics of every file of the project
// (severity, code, file, line, message; by severity, or the current file's
// alone; a click opens the place), their count in the editors' status row,
// and the user's choice of which warnings show. A file outside a project
// has no model, and shows none.

#include "workspace/ui/formeditor.h"
#include "workspace/ui/windowbench.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QTreeWidget;

namespace vorn {

class TCodeModelSnapshot;
struct TCodeDiagnostic;
class TVornTabSheet;

class TProblemsTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TProblemsTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // The page and its filters.
    QWidget *PageBox() const { return m_pageBox; }
    QTreeWidget *Page() const { return m_page; }
    enum TSeverityFilter { AllSeverities, ErrorsOnly, WarningsOnly };
    QComboBox *SeverityFilter() const { return m_severity; }
    QCheckBox *CurrentFileFilter() const { return m_currentFile; }
    // "2 erros, 1 aviso": what the project's files hold (the page's filters aside).
    QString CountText() const { return m_countText; }
    // Opens the place of a row of the page (as a click does).
    void OpenRow(int row);
    // Everything shown again from the model's latest analyses.
    void Refresh();

    // Whether the preferences let a diagnostic show (errors always).
    static bool Shows(const TVornPreferences &preferences, const TCodeDiagnostic &diagnostic);

private:
    // The model of a file landed: its views and the page follow shortly
    // (a project's first analysis lands file after file).
    void landed(const QString &file);
    void refreshViews(TVornTabSheet *tab, bool force);
    void refreshPage();
    std::vector<TFormEditor::TDiagnosticMark> marksOf(const TCodeModelSnapshot &snapshot, const QString &file) const;

    IWindowBench &m_bench;
    QWidget *m_pageBox = nullptr;
    QTreeWidget *m_page = nullptr;
    QLabel *m_header = nullptr;
    QComboBox *m_severity = nullptr;
    QCheckBox *m_currentFile = nullptr;
    QTimer *m_pending = nullptr;
    QSet<QString> m_landed; // files analysed since the last refresh
    QString m_countText;
};

} // namespace vorn
