#pragma once
// The debugger in the window. It drives one TDebugSession from the event
// loop (a short timer polls it; nothing waits for the program while it
// runs), keeps the breakpoints the user set in the editors' gutter (markers,
// so they move with the text), marks the line where the program stopped and
// fills the "Pilha de chamadas", "Variáveis" and "Inspeção" pages.

#include "debugger/debugsession.h"
#include "workbench/ui/workbench.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;

namespace vorn {

class TTerminalLog;

class TDebuggerTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    TDebuggerTool();
    ~TDebuggerTool() override;
    void Initialise(IWorkbench &bench) override;

    // Markers of the editors (the window's own are 18 and above).
    static constexpr int kConditionMarker = 12; // a breakpoint with a condition or a hit count
    static constexpr int kBreakpointMarker = 13;
    static constexpr int kCurrentGlyphMarker = 14;
    static constexpr int kCurrentLineMarker = 15;
    static constexpr int kBreakpointMargin = 1;

    // Starts the program, hands it the breakpoints and lets it run to the
    // first one; false with the reason when it could not start.
    bool Start(const TDebugSession::Launch &launch, QString *error);
    bool Active() const { return m_session && m_session->IsRunning(); }
    bool Stopped() const { return Active() && m_session->IsStopped(); }

    // Breakpoints (1-based lines) of a file as its editor shows them now.
    std::vector<int> Breakpoints(const QString &file) const;
    void ToggleBreakpoint(const QString &file, int line);
    // Sets a breakpoint's condition (an expression of the program) and hit
    // count ("5", ">5", ">=5", "%5"), both empty: a plain breakpoint; makes
    // the breakpoint when the line has none.
    void SetBreakpointCondition(const QString &file, int line, const QString &condition, const QString &hitCondition);
    // The condition and hit count of the breakpoint on `line` (empty: none).
    std::pair<QString, QString> BreakpointCondition(const QString &file, int line) const;
    // The breakpoints are kept between runs, and through a crash: written to
    // this file of the user's configuration folder a moment after they
    // change (set, cleared, given a condition, moved by an edit), read back
    // when the window starts.
    QString BreakpointsFile() const;
    static constexpr int kSavePause = 1500;
    QTimer *SaveTimer() const { return m_saveTimer; }
    bool SaveBreakpoints(QString *error = nullptr);
    // Where the current-line mark is (empty and 0: none).
    QString CurrentFile() const { return m_currentFile; }
    int CurrentLine() const;

    void Resume(const QString &command); // "continue", "next", "stepIn", "stepOut"
    void Pause();
    void Stop();
    void RunToCursor();
    // Shows frame `index` (0: the innermost) and its variables.
    void SelectFrame(int index);

    QTreeWidget *StackPage() const { return m_stack; }
    QTreeWidget *VariablesPage() const { return m_variables; }
    QTreeWidget *WatchPage() const { return m_watch; }
    // "Áreas de trabalho": the program's open tables at the stop, one row
    // per alias (driver, file, record and count, BOF/EOF/found, filter,
    // order and key beneath it, and the current record's fields).
    QTreeWidget *WorkAreasPage() const { return m_workAreas; }
    QLabel *StatusLabel() const { return m_status; }
    // The "Depuração" page: the program's output, and a line where an
    // expression typed is evaluated in the selected frame (Enter).
    QPlainTextEdit *OutputPage() const { return m_output; }
    QLineEdit *ConsoleLine() const { return m_console; }
    // The program's input when it runs on this page (no terminal): Enter
    // sends the line as a terminal would, Ctrl+D on an empty line ends it.
    QLineEdit *InputLine() const { return m_programInput; }
    void AddWatch(const QString &expression);
    // The whole value of a row of "Variáveis" or "Inspeção" (a long string
    // shows its first 64 KiB there), as far as the program sends one; what
    // "Copiar valor" puts on the clipboard. Empty when the row has none.
    QString WholeValue(QTreeWidgetItem *item);
    // Shows the next elements of a list shown in part (the row "mais ...").
    void ShowMore(QTreeWidgetItem *moreRow);
    // While the program is stopped: "name = value" of the word at `position`
    // of an editor, evaluated in the selected frame (the mouse's tooltip);
    // empty when there is no word or nothing to show.
    QString HoverText(QsciScintilla *editor, int position);

Q_SIGNALS:
    void stopped();
    void ended();

private:
    void watchEditor(QsciScintilla *editor, const QString &file);
    QsciScintilla *editorOf(const QString &file, bool open);
    QString fileOfModule(const QString &module) const;
    void sendBreakpoints(const QString &file);
    void loadBreakpoints();
    void scheduleSave();
    struct TMark;
    // The file's breakpoints, their lines read again from its editor's markers.
    std::vector<TMark> &marks(const QString &file) const;
    int addMarker(QsciScintilla *editor, const TMark &mark) const;
    void editCondition();
    void showStop();
    void clearCurrentLine();
    void fillVariables();
    void fillWorkAreas();
    void fillWatches();
    // Removes the watch rows left empty (not the one being edited) and
    // evaluates the others again.
    void tidyWatches();
    void expandVariable(QTreeWidgetItem *item);
    // Rows of a scope (group) or of what a reference holds (item), from
    // element `start` on, and a row "mais ..." when more follow.
    void addVariableRows(QTreeWidgetItem *parent, int start);
    void changeVariable(QTreeWidgetItem *item);
    void sessionEnded(int exitCode);
    void setStatus(const QString &text);
    void evaluateConsoleLine();
    void sendProgramInput();

    IWorkbench *m_bench = nullptr;
    std::unique_ptr<TDebugSession> m_session;
    QString m_folder; // the program's working folder: where modules are looked for
    QTimer *m_poll = nullptr;
    QTimer *m_saveTimer = nullptr;
    // Editors by file, and the breakpoints of every file: while its editor
    // lives a breakpoint follows its marker (its line read again at each
    // change of lines), and its last line is kept when the editor closes.
    QHash<QString, QPointer<QsciScintilla>> m_editors;
    struct TMark
    {
        int line = 0; // 1-based
        QString condition;
        QString hitCondition;
        int handle = -1; // the marker in the file's editor
    };
    mutable QHash<QString, std::vector<TMark>> m_marks;
    QString m_currentFile;
    int m_frame = 1;
    bool m_stopPending = false;
    int m_sessionNumber = 0; // what a session's late news is checked against
    QTreeWidget *m_stack = nullptr;
    QTreeWidget *m_variables = nullptr;
    QTreeWidget *m_workAreas = nullptr;
    QTreeWidget *m_watch = nullptr;
    QPlainTextEdit *m_output = nullptr;
    std::unique_ptr<TTerminalLog> m_log; // the program's output as a terminal shows it
    QLineEdit *m_console = nullptr;
    QLineEdit *m_programInput = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace vorn
