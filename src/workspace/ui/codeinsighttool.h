#pragma once
// What the code model tells the editor beyond its diagnostics: the fixes at
// the caret (the language server's code actions, from the same code) behind
// a light bulb in the gutter and a menu ("Correções rápidas", Ctrl+. with
// the VS Code keys), each shown as a change before it is made in one undo
// step; and the names coloured by what they are (locals, STATICs, fields,
// memvars, parameters, #defines and rules, methods) once a file's analysis
// lands, unless the preference turns it off.

#include "codemodel/quickfixes.h"
#include "workspace/ui/windowbench.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QDialog;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QsciScintilla;

namespace vorn {

class TFormEditor;
class TVornTabSheet;

class TCodeInsightTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TCodeInsightTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // The fixes at the active editor's caret or selection (empty without a
    // project's model, or while the model reads an older text).
    std::vector<TQuickFix> FixesAtCaret() const;
    // The menu of the fixes at the caret; onMenuShown lets tests choose.
    void ShowFixes();
    std::function<void(QMenu &)> onMenuShown;
    // Shows the change a fix makes, then makes it in the active editor as
    // one undo step; false when cancelled, disabled or the text changed.
    bool ApplyFix(const TQuickFix &fix);
    std::function<void(QDialog &, QPlainTextEdit &change)> onPreviewShown;

    // The light bulb on the caret's line when fixes are there.
    static constexpr int kLightBulbMarker = 20;
    // One text colour per kind of name: Local, Static, Field, Memvar,
    // Parameter, Macro, Method.
    static constexpr int kFirstSemanticIndicator = 20;
    static constexpr int kSemanticIndicators = 7;
    // The colours of a tab's views again, from the model's latest analysis.
    void RefreshColours(TVornTabSheet *tab);

private:
    void landed(const QString &file);
    void updateLightBulb();
    void prepare(QsciScintilla *view);
    QString fileOf(TVornTabSheet *tab) const;
    bool modelReadsTab(TVornTabSheet *tab) const;

    IWindowBench &m_bench;
    QTimer *m_caretPause = nullptr;
    QPointer<QsciScintilla> m_bulbView;
};

} // namespace vorn
