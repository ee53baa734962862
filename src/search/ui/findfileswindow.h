#pragma once
// "Localizar em Arquivo(s)": searches a text in the files of a folder, of
// the project or of the open tabs, on helper threads, and lists what it
// finds in one of five result pages as it comes (file rows, line rows with
// the match highlighted, a header and a summary). A double click opens the
// row's file at its line and column. Not modal; one window for the run.

#include "core/userprompt.h"
#include "search/findfiles.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QThread;

namespace vorn {

class TResultModel;

class TFindFilesWindow : public QWidget
{
    Q_OBJECT
public:
    TFindFilesWindow(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent = nullptr);
    ~TFindFilesWindow() override;

    // What the window asks of the program.
    std::function<QString()> projectRoot;                                  // empty without a project
    std::function<QStringList()> projectFiles;                             // the project's files in order
    std::function<std::vector<std::pair<QString, QByteArray>>()> openTexts; // open tabs: name, text (UTF-8)
    std::function<void(const QString &file, int line, int column)> openAt;
    // Asked when a search starts: which files the editor reads in the DOS
    // code page (the preference, or the flag kept per file); the answer is
    // used on the search's threads.
    std::function<std::function<bool(const QString &file)>()> oemFiles;

    // Shows the window with the search text preset.
    void ShowWith(const QString &text);
    void StartSearch();
    void Stop();
    bool Searching() const { return m_thread != nullptr; }

    QComboBox *SearchText() const { return m_text; }
    QComboBox *Types() const { return m_types; }
    QComboBox *Folder() const { return m_folder; }
    QCheckBox *CaseSensitive() const { return m_case; }
    QCheckBox *WholeWord() const { return m_word; }
    QCheckBox *NamesOnly() const { return m_namesOnly; }
    QCheckBox *Subfolders() const { return m_subfolders; }
    QCheckBox *GitIgnored() const { return m_gitIgnored; }
    QRadioButton *ProjectRange() const { return m_projectRange; }
    QRadioButton *OpenFilesRange() const { return m_openRange; }
    QListView *Results() const;
    QLabel *Status() const { return m_status; }
    // The rows of the shown page: (file, line, column, display text).
    struct Row
    {
        QString file;
        int line = 0; // 0: a row without a place (header, summary, blank)
        int column = 0;
        QString display;
    };
    std::vector<Row> RowsOfPage(int page) const;
    // Opens the row (as a double click does).
    void OpenRow(int row);

Q_SIGNALS:
    void searchFinished();

private:
    void finish(const TFindTotals &totals, bool canceled, qint64 ms);
    void chooseTypes();
    void writeHistories();

    QString m_settingsFile;
    IUserPrompt &m_prompt;
    QComboBox *m_text = nullptr, *m_types = nullptr, *m_folder = nullptr;
    QCheckBox *m_case = nullptr, *m_word = nullptr, *m_namesOnly = nullptr, *m_subfolders = nullptr;
    QCheckBox *m_gitIgnored = nullptr;
    QRadioButton *m_fileRange = nullptr, *m_projectRange = nullptr, *m_openRange = nullptr;
    QPushButton *m_go = nullptr, *m_done = nullptr;
    QTabWidget *m_pages = nullptr;
    std::vector<TResultModel *> m_models;
    QLabel *m_status = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
};

} // namespace vorn
