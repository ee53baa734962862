#pragma once
// "Comparar arquivos": two text files side by side (or one above the
// other), their differences coloured and aligned, walked, reported and
// merged block by block; and the view of two folders.

#include "diff/diff.h"
#include "diff/linesearch.h"
#include "core/text.h"
#include "core/userprompt.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QsciScintilla;

namespace vorn {

class TOverviewStrip;
class TFindReplaceDialog;
class TFoldersFrame;

// The comparison window's settings, in the program settings file's
// "Options" section.
struct TDiffSettings
{
    QColor added{0xA8, 0xCC, 0xF0};
    QColor modified{0x8A, 0xFB, 0x6F};
    QColor deleted{0xFF, 0x77, 0xBB};
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 10;
    bool horizontal = false;
    QString folder1, folder2;
    bool folderView = false;

    static TDiffSettings Read(const QString &settingsFile);
    bool Write(const QString &settingsFile) const;
    // "$00BBGGRR" and back; a text that is no number gives `fallback`.
    static QString ColorText(const QColor &color);
    static QColor ColorFromText(const QString &text, const QColor &fallback);
};

class TDiffEditor : public QWidget
{
    Q_OBJECT
public:
    // `settingsFile`: where the window's options live (read now, written when
    // the window goes). Nothing is loaded: the opener hands the files over.
    TDiffEditor(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent = nullptr);
    ~TDiffEditor() override;

    // A side: 1 (left or top) or 2.
    bool LoadFile(int side, const QString &fileName);
    // Runs the comparison (on a worker thread; this waits, the window stays
    // alive); true when it ended with a result on display.
    bool Compare();
    void CancelCompare();
    bool Compared() const { return m_compared; }
    QString StatusText() const;

    void NextDifference();
    void PreviousDifference();
    // The block of the caret's coloured run in view 1 (right) or 2 (left)
    // replaces its counterpart in the other side, as one undo step; that
    // side can then be saved. False when there is no such block.
    bool CopyBlock(bool toRight);
    bool UndoMerge(int side);
    bool SaveSide(int side);
    bool SideChanged(int side) const;
    bool SaveReport(const QString &fileName);
    QString ReportText() const;
    void SetHorizontal(bool horizontal);
    void SetShowDiffsOnly(bool on);
    void SetIgnoreCase(bool on);
    void SetIgnoreBlanks(bool on);
    // Search in the active view (view 2 when it has the focus, else view 1).
    bool FindNext(const TLineSearch &search);
    TLineSearch &SearchSettings() { return m_search; }

    QsciScintilla *View(int side) const { return side == 1 ? m_view1 : m_view2; }
    QAction *Action(const QString &name) const;
    QMenuBar *Menus() const { return m_menus; }
    QToolBar *Tools() const { return m_tools; }
    TOverviewStrip *Overview() const { return m_overview; }
    const TDiffSettings &Settings() const { return m_settings; }
    const std::vector<TDiffChange> &Changes() const { return m_diff.Changes(); }
    const QStringList &Lines(int side) const { return sideOf(side).lines; }
    const QString &Path(int side) const { return sideOf(side).path; }
    // The kind of each row of the views: -1 unchanged, else a TDiffKind.
    const std::vector<int> &RowKinds() const { return m_rowKind; }

    // The folder view; a file pair opened there is compared here.
    TFoldersFrame *FolderView() const { return m_folders; }
    void ShowFolderView(bool show);
    bool FolderViewShown() const;
    // A side with no file: a file on the other side only compares against it.
    void ClearSide(int side);

    // Asks for file names (tests set their own; by default a dialog).
    std::function<QString(const QString &title, const QString &folder, bool save)> askFileName;

Q_SIGNALS:
    void statusChanged(const QString &text);
    // A side was changed by a merge, or saved or restored.
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Scrolls the other view to the rows `leader` shows.
    void alignViews(QsciScintilla *leader);
    struct Side
    {
        QStringList lines;
        QString path;
        QDateTime time;
        TextEncoding encoding = TextEncoding::Utf8;
        bool bom = false;
        LineEnd lineEnd = LineEnd::Lf;
        bool finalLineEnd = true;
        bool changed = false;
        bool loaded = false;
        std::vector<QStringList> undo;
    };
    // A row of the views: each side's file line (-1: an empty placeholder)
    // and the file line it stands at.
    struct Row
    {
        int line1 = -1, line2 = -1;
        int at1 = 0, at2 = 0;
        int kind = -1;
    };

    Side &sideOf(int side) { return side == 1 ? m_side1 : m_side2; }
    const Side &sideOf(int side) const { return side == 1 ? m_side1 : m_side2; }
    void createActions();
    void createViews();
    QsciScintilla *makeView();
    void buildViews();
    void showPlain(int side);
    void markCharacters(int row, const QString &a, const QString &b);
    void setStatus(const QString &text);
    void updateActions();
    void reloadChanged();
    int activeSide() const;
    QColor kindColor(int kind) const;
    void chooseColor(QColor &color);
    void chooseFont();
    void openFile(int side);
    void openFolder(int side);
    void saveReportAs();
    void runFind(bool replace);

    IUserPrompt &m_prompt;
    QString m_settingsFile;
    TDiffSettings m_settings;
    Side m_side1, m_side2;
    TDiff m_diff;
    bool m_compared = false;
    bool m_comparing = false;
    bool m_showDiffsOnly = false;
    bool m_ignoreCase = false;
    bool m_ignoreBlanks = false;
    bool m_syncing = false;
    QString m_status;
    std::vector<Row> m_rows;
    std::vector<int> m_rowKind;
    TLineSearch m_search;
    bool m_searched = false;
    int m_lastSide = 1;

    std::map<QString, QAction *> m_actions;
    QMenuBar *m_menus = nullptr;
    QToolBar *m_tools = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_fileView = nullptr;
    TFoldersFrame *m_folders = nullptr;
    QSplitter *m_splitter = nullptr;
    QsciScintilla *m_view1 = nullptr;
    QsciScintilla *m_view2 = nullptr;
    QLabel *m_caption1 = nullptr;
    QLabel *m_caption2 = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_swatches[3] = {nullptr, nullptr, nullptr};
    TOverviewStrip *m_overview = nullptr;
    TFindReplaceDialog *m_findForm = nullptr;
};

// The strip beside the views: a mark per coloured row, and where view 1 is.
class TOverviewStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TOverviewStrip(QWidget *parent = nullptr);
    void SetRows(const std::vector<QColor> &colors); // invalid colour: an unchanged row
    void SetPosition(int topLine, int visibleLines);
    const std::vector<QColor> &Rows() const { return m_rows; }
    QSize sizeHint() const override { return {18, 100}; }

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::vector<QColor> m_rows;
    int m_top = 0;
    int m_visible = 0;
};

} // namespace vorn
