#pragma once
// The code editor window a source tab hosts: a view on a TCodeDocument, with
// the highlighter, the caret and selection, bookmarks, block marks, the
// debugger's marks, completion, the ruler, the status line, the keys the
// window handles itself, the bracket highlight and the selection button.

#include "core/text.h"
#include "process/debugger.h"
#include "textutils/completion.h"
#include "core/preferences.h"
#include "workspace/ui/codedocument.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QsciLexer;
class QsciLexerCPP;
class QsciScintilla;

namespace vorn {

class TFindBar;

class TColumnRuler;
class TCompletionPopup;
class TCodeModelSnapshot;
class TNoticeBar;
class TParameterHint;
class TVornLexer;
struct TReplaceEdit;
struct TVornPreferences;

class TFormEditor : public QWidget
{
    Q_OBJECT
public:
    // A view on a document of its own.
    explicit TFormEditor(QWidget *parent = nullptr);
    // A view on `document`, which outlives the view; other views may show it too.
    explicit TFormEditor(TCodeDocument *document, QWidget *parent = nullptr);
    ~TFormEditor() override;

    static constexpr qsizetype kLineLengthLimit = TCodeDocument::kLineLengthLimit;
    static constexpr qsizetype kLargeFileLimit = TCodeDocument::kLargeFileLimit;

    TCodeDocument *Document() const { return m_document; }
    QsciScintilla *Texto() const { return m_texto; }
    TVornLexer *Lexer() const { return m_lexer; }

    // Loads a file into the document (TCodeDocument::Load). A pending
    // position (1-based column and line, -1 when none; a column below 1 means
    // the line's first non-blank character) places this view's caret.
    bool LoadFile(const QString &fileName, int pendingColumn = -1, int pendingLine = -1, QString *error = nullptr);

    // The document's, for the callers that hold the view.
    bool SaveText(const QString &path = QString(), QString *error = nullptr) { return m_document->Save(path, error); }
    void SetText(const QString &text) { m_document->SetText(text); }
    void ReplaceAllText(const QString &text) { m_document->ReplaceAll(text); }
    void ReplaceRanges(const std::vector<TReplaceEdit> &edits) { m_document->ReplaceRanges(edits); }
    QString Text() const { return m_document->Text(); }
    QByteArray SaveBytes(bool *ok = nullptr) const { return m_document->SaveBytes(ok); }
    bool Modified() const { return m_document->Modified(); }
    void SetModified(bool modified) { m_document->SetModified(modified); }
    bool ReadOnly() const { return m_document->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_document->SetReadOnly(readOnly); }
    bool OemMode() const { return m_document->OemMode(); }
    void SetOemMode(bool on) { m_document->SetOemMode(on); }
    TextEncoding Encoding() const { return m_document->Encoding(); }

    TNoticeBar *Notice() const { return m_notice; }
    // The column ruler above the text (shown as the preferences say).
    TColumnRuler *Ruler() const { return m_ruler; }
    // The find bar under the text (made on first use).
    TFindBar *FindBar();
    // C and C++ sources are coloured with the C lexer, the rest with the
    // program's own highlighter.
    bool UsesCLexer() const;
    // New indentation: tabs (true) or blanks (false), as the document's
    // indented lines have it, else as the preferences say.
    bool IndentsWithTabs() const;

    void ApplyPreferences(const TVornPreferences &preferences);
    // The keyword lists read again (after the keyword file changed) and the text coloured anew.
    void ReloadKeywords();

    // Where completion and hints find symbols (set by the tab).
    std::function<TSymbolSource()> symbolSource;
    // The classes the project declares (for the members a message completes with).
    std::function<QList<TClassInfo>()> projectClasses;
    // The project's code model as it stands (set by the symbols tool; none
    // without a project or when it does not hold the file). With `fresh`,
    // the caller needs the editor's text as it is now analysed.
    std::function<std::shared_ptr<const TCodeModelSnapshot>(bool fresh)> codeModel;
    // Ctrl+Space: the symbols beginning with the word before the caret; after
    // ":" or "::", the members of a class instead. False when none.
    bool ShowCompletion();
    // Opens the list by itself after a typed character, as the preferences
    // say (enough characters of a name, or ":" of a message).
    bool AutoCompletion();
    // The parameters of the call the caret is in (Ctrl+Shift+Space, and after "(").
    bool ShowParameterHint();
    TCompletionPopup *Completion() const { return m_completion; }
    TParameterHint *ParameterHint() const { return m_paramHint; }
    // The symbol link's window (none before the first one), and its word.
    QLabel *SymbolLink() const { return m_link; }
    const QString &SymbolLinkWord() const { return m_linkWord; }
    // What the symbol link shows of a word (rich text): its declaration, or
    // the API's entry with its one-line description.
    QString HoverText(const QString &word) const;
    // The same for the name at a place (0-based line and column): a local
    // variable or parameter shows its declaration's line; a message only
    // methods, a function only what is no method.
    QString HoverTextAt(int line, int column) const;
    // Puts the caret on the declaration of the variable at a place (inside
    // its routine); false when the name there is no declared variable.
    bool GoToVariableDeclaration(int line, int column);
    // What the name at a place is (function, message, variable).
    TNameRole NameRoleAt(int line, int column) const;
    // The word the caret stands in or after (empty: none).
    QString WordAtCaret() const;
    // 1-based caret position.
    int CaretLine() const;
    int CaretColumn() const;
    void GotoPosition(int column, int line);

    // Bookmarks 0 to 9: the line (0-based) each marks, -1 when unset.
    int BookmarkLine(int number) const;
    int BookmarkColumn(int number) const;
    // Sets bookmark `number` on the caret's line, or removes it when it is there.
    void ToggleBookmark(int number);
    void SetBookmark(int number, int line, int column);
    void GotoBookmark(int number);
    void ClearBookmarks();
    // The nearest bookmarked line after (or before) the caret's, keeping its column.
    void GotoNearBookmark(bool next);
    // The lines holding a build error: painted in the error-line colours with
    // a picture in the gutter; all go when lines are inserted or deleted.
    TDebugger &Debugger() { return m_debugger; }
    static constexpr int kErrorLineMarker = 18;
    static constexpr int kErrorGlyphMarker = 19;
    static constexpr int kErrorTextIndicator = 9;
    // What the code model finds wrong in the text, drawn under it (a red
    // squiggle under an error, an amber one under a warning, dots under a
    // hint) and told when the mouse rests on it. Lines and columns are
    // 0-based, columns in the UTF-8 bytes of the line (as the document
    // counts); an end at or before the start marks the word there, a column
    // of -1 the line from its first non-blank. The marks move with the text
    // typed before them until the next ones come.
    struct TDiagnosticMark
    {
        enum Severity { Error, Warning, Hint };
        Severity Level = Error;
        int Line = 0;
        int Column = 0;
        int EndColumn = 0;
        QString Code; // the compiler's ("W0003"), when it has one
        QString Message;
        friend bool operator==(const TDiagnosticMark &, const TDiagnosticMark &) = default;
    };
    void SetDiagnostics(const std::vector<TDiagnosticMark> &marks);
    const std::vector<TDiagnosticMark> &Diagnostics() const { return m_diagnostics; }
    // What the marks at a document position say (rich text; empty: none).
    QString DiagnosticTextAt(long position) const;
    static constexpr int kErrorSquiggleIndicator = 10;
    static constexpr int kWarningSquiggleIndicator = 11;
    static constexpr int kHintIndicator = 12;
    // The count of problems in the status row (empty: the cell hidden); a
    // click on it asks for their page.
    void SetProblemsStatus(const QString &text);
    // What the window is doing for this editor ("Analisando o projeto…"); empty hides it.
    void SetWorkStatus(const QString &text);
    QString WorkStatus() const;
    QString ProblemsStatus() const;
    // Bookmarks take markers 0 to 9: Scintilla keeps 25 to 31 for folding, and
    // a margin showing any of those draws the fold tree of the lexer's fold
    // levels with their pictures (numbered boxes down every #if block of C).
    static constexpr int kFirstBookmarkMarker = 0;
    static constexpr unsigned kBookmarkMask = 0x3FFu << kFirstBookmarkMarker;

    // Block marks (0-based column and line; -1 when unset) and the pending
    // Ctrl+K chord.
    int BlockBeginLine() const { return m_blockBeginLine; }
    int BlockBeginColumn() const { return m_blockBeginColumn; }
    int BlockEndLine() const { return m_blockEndLine; }
    int BlockEndColumn() const { return m_blockEndColumn; }
    bool BlockCommandPending() const { return m_blockPending; }
    // Runs a block command: "KB" begin := caret, "KK" end := caret, "KE"
    // caret to the end mark, "KS" caret to the begin mark.
    void RunBlockCommand(const QString &command);
    // Selects the rectangle between two corners (0-based lines, 0-based
    // columns as shown, tabs counted to their stops); a corner beyond its
    // line's end lies in the virtual space after it.
    void SelectRectangle(int anchorLine, int anchorColumn, int caretLine, int caretColumn);

    // The status panels, for the tab and for tests.
    QString StatusText(int panel) const;
    // The program's commands the context menu offers below the editing ones
    // (a null entry is a separator).
    std::function<QList<QAction *>()> contextActions;
    // The context menu as the user gets it (built anew each time).
    QMenu *CreateContextMenu(QWidget *parent);
    // The actions of the selection button's menu (those that exist).
    void SetQuickActions(const QList<QAction *> &actions);
    bool SelectionButtonVisible() const;
    // The highlighted pair of bracket positions, or (-1, -1).
    QPair<long, long> HighlightedBraces() const { return m_braces; }

Q_SIGNALS:
    // Caret, selection, mode or modification changed.
    void statusChanged();
    // The text changed (once for a run of changes, after they are done).
    void textEdited();
    // Ctrl+Tab / Ctrl+Shift+Tab.
    void switchTabRequested(bool forward);
    // Ctrl+click on a name: its declaration is wanted.
    void declarationRequested(const QString &word, vorn::TNameRole role);
    // A command the window hands to the main window ("actCommentSelectionAsPRG", "actHelpSensitive", ...).
    void commandRequested(const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markErrorLine(int line);
    TDebugger m_debugger;
    TVornPreferences m_preferences;
    TCompletionPopup *m_completion = nullptr;
    QLabel *m_link = nullptr;       // the symbol link over a name
    QTimer *m_linkTimer = nullptr;
    QString m_linkWord;
    QString m_linkProblem;
    std::vector<TDiagnosticMark> m_diagnostics;
    QToolButton *m_problems = nullptr; // the status row's count
    int m_linkLine = -1, m_linkColumn = -1; // where the offered word stands
    QLabel *m_work = nullptr;
    TParameterHint *m_paramHint = nullptr;
    std::optional<TTagItem> m_lastCompleted;
    // The file's model for completion, hints and hovers: the project's, else
    // the text read alone (kept until the text changes).
    std::shared_ptr<const TCodeModelSnapshot> modelSnapshot(bool fresh) const;
    mutable std::shared_ptr<const TCodeModelSnapshot> m_alone;
    mutable QString m_aloneText;
    QTimer *m_hintTimer = nullptr;
    std::array<int, 10> m_bookmarkColumns{};
    int m_caretLine = 0;
    int m_editedLine = -1;
    // Lines the number margin was last sized for.
    int m_marginLines = -1;
    // A text change waits to be shown in the status line and margin.
    bool m_changePending = false;
    void refreshStatus();
    // A change of the text about to be made (Scintilla's position, type, text and length).
    void textAboutToChange(int position, int type, const char *text, int length);
    // The name under the mouse, offered to the symbol link (shown after 2 s).
    // `problem`: what the diagnostics under the mouse say, shown above it.
    void offerLink(const QString &word, const QPoint &global, int line = -1, int column = -1,
                   const QString &problem = QString());
    // The 0-based line and column of the character under a point (-1: none).
    void positionAt(const QPoint &point, int &line, int &column) const;
    // The name under a point of the text, when it is one (not in a string or comment).
    QString nameAt(const QPoint &point) const;
    // The line and the column as shown (tabs to their stop, past the line's
    // end in virtual space) under a point of the view.
    void lineColumnAt(const QPoint &point, int &line, int &column) const;
    // Alt+drag: a rectangle from where the button went down.
    bool rectangleDrag(QEvent *event);
    // Shift+arrows in column mode extend the rectangle.
    bool extendRectangle(int key, Qt::KeyboardModifiers mods);
    // Takes the blanks at the end of `line` away (as an edit that can be undone).
    void trimLineEnd(int line);
    void refreshSelectionButton();
    void refreshBraces();
    bool handleKey(QKeyEvent *event);
    // Whether another view of the document has the keyboard (its edits are not this view's).
    bool anotherViewHasFocus() const;
    // The document's text was replaced as a whole / a file was loaded into it.
    void documentReset();
    void documentLoaded();
    void documentReadOnlyChanged(bool readOnly);
    void chooseLexer(const QString &fileName);
    void applyLexerFonts(const QFont &font);
    void updateMarginWidth();
    // Scrolls the view back to the start of the caret's line when the caret
    // fits in the view from there.
    void showLineStart();

    QsciScintilla *m_texto = nullptr;
    TVornLexer *m_lexer = nullptr;
    QsciLexerCPP *m_cLexer = nullptr;
    TNoticeBar *m_notice = nullptr;
    TColumnRuler *m_ruler = nullptr;
    TFindBar *m_findBar = nullptr;
    QLabel *m_status[4] = {};
    QToolButton *m_quickButton = nullptr;
    QMenu *m_quickMenu = nullptr;
    TCodeDocument *m_document = nullptr;
    // A large document is shown without colours until the user asks for them.
    bool m_largeFile = false;
    bool m_preferTabs = true;
    bool m_lineNumbers = true;
    bool m_blockPending = false;
    int m_dragLine = -1, m_dragColumn = 0; // where an Alt+drag began
    int m_blockBeginLine = -1, m_blockBeginColumn = -1, m_blockEndLine = -1, m_blockEndColumn = -1;
    QPair<long, long> m_braces{-1, -1};
    bool m_highlightBraces = true;
    // A position was set before the view had its size (a file opened at a
    // line): the line's start is shown again once it has.
    bool m_lineStartPending = false;
};

} // namespace vorn
