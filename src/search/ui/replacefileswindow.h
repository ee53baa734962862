#pragma once
// "Substituir Texto em Arquivos": replaces a text in the files of a folder,
// of the project or of the open tabs. A preview lists every change first
// (each file with its hits, each hit's line before and after) and the user
// keeps or drops files and hits; only the kept ones are replaced. A file
// open in a tab is changed in its editor, where Ctrl+Z takes the change
// back and the user decides when to save it; the others are written whole
// (all or nothing) and can be restored with "Desfazer" while nobody changed
// them since. Not modal; one window for the run.

#include "core/userprompt.h"
#include "search/replacefiles.h"

#include <QHash>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TReplaceFilesWindow : public QWidget
{
    Q_OBJECT
public:
    TReplaceFilesWindow(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent = nullptr);
    ~TReplaceFilesWindow() override;

    // What the window asks of the program.
    std::function<QString()> projectRoot;      // empty without a project
    std::function<QStringList()> projectFiles; // the project's files in order
    // The open tabs' files and their texts as they are now (UTF-8), unsaved edits included.
    std::function<std::vector<std::pair<QString, QByteArray>>()> openTexts;
    // Applies edits to the text of the tab holding `file` as one step the
    // user can undo, when its text is still the one with `digest`
    // (ReplaceDigest of its UTF-8 bytes); false with `error` set otherwise.
    std::function<bool(const QString &file, const QByteArray &digest, const std::vector<TReplaceEdit> &edits,
                       QString *error)>
        replaceInEditor;
    std::function<void(const QString &file, int line, int column)> openAt;
    // Which files the editor reads in the DOS code page (asked when a preview starts).
    std::function<std::function<bool(const QString &file)>()> oemFiles;

    void ShowWith(const QString &text);
    // Lists every change; the hits come checked.
    void StartPreview();
    void Stop();
    bool Previewing() const { return m_thread != nullptr; }
    // Replaces the checked hits of the preview; the preview is then cleared.
    void ReplaceChecked();
    // Restores the files the last replacement wrote, where nobody changed them since.
    void UndoLast();
    bool CanUndo() const { return !m_undo.empty(); }

    QComboBox *SearchText() const { return m_text; }
    QComboBox *ReplaceText() const { return m_with; }
    QComboBox *Types() const { return m_types; }
    QComboBox *Folder() const { return m_folder; }
    QCheckBox *CaseSensitive() const { return m_case; }
    QCheckBox *WholeWord() const { return m_word; }
    QCheckBox *Subfolders() const { return m_subfolders; }
    QRadioButton *ProjectRange() const { return m_projectRange; }
    QRadioButton *OpenFilesRange() const { return m_openRange; }
    // Top items: files (checkable); their children: hits (checkable).
    QTreeWidget *Hits() const { return m_tree; }
    QLabel *Status() const { return m_status; }

Q_SIGNALS:
    void previewFinished();

private:
    struct Planned
    {
        QString file;
        bool inEditor = false;
        TReplacePlan plan;
    };
    struct Written
    {
        QString file;
        QByteArray original;
        QByteArray digest; // of what the replacement wrote
    };
    void addPlanned(Planned planned);
    void finishPreview(int files, int skipped, bool stopped);
    void writeHistories();
    void updateButtons();

    QString m_settingsFile;
    IUserPrompt &m_prompt;
    QComboBox *m_text = nullptr, *m_with = nullptr, *m_types = nullptr, *m_folder = nullptr;
    QCheckBox *m_case = nullptr, *m_word = nullptr, *m_subfolders = nullptr;
    QRadioButton *m_fileRange = nullptr, *m_projectRange = nullptr, *m_openRange = nullptr;
    QPushButton *m_preview = nullptr, *m_replace = nullptr, *m_undoButton = nullptr, *m_close = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::vector<Planned> m_planned; // in the order of the tree's top items
    int m_problems = 0; // rows of files the run leaves alone
    int m_warnings = 0; // files listed unmarked, with a warning
    std::vector<Written> m_undo;
};

} // namespace vorn
