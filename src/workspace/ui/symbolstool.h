#pragma once
// The symbols in the window: the "Estrutura" page following the active tab
// and its caret, the order of the structure, going to a declaration, and
// the project's symbols brought up to date (in the background when a
// project opens, by hand with "Recompilar TAGs").

#include "textutils/tagitem.h"
#include "workspace/ui/windowbench.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class QThread;

namespace vorn {

class TCodeModel;
class TProjectDiskWatch;
class TVornTabSheet;
struct TPPOptions;

class TSymbolsTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TSymbolsTool(IWindowBench &bench);
    ~TSymbolsTool() override;
    void Initialise(IWorkbench &bench) override;

    // Shows the active tab's symbols (rebuilt when `changed`).
    void RefreshStructure(bool changed);
    // Parses every file of the project again (only the changed ones when a
    // cache is there), writes the symbol file and shows the statistics.
    void RebuildProjectTags();
    // The current project's symbols brought up to date on a helper thread
    // (files unchanged since the last parse come from the cache), so
    // completion and declarations know them without a rebuild by hand.
    // Called when a project opens; a refresh still running is cancelled.
    void RefreshProjectSymbolsInBackground();
    bool RefreshingProjectSymbols() const { return m_thread != nullptr; }
    // Ends a refresh still running (its results are dropped).
    void StopProjectSymbolsRefresh();
    // The code model of the current project: its files as the compiler
    // reads them, the open texts as they are typed (after a pause), on its
    // own thread. Null without a project.
    TCodeModel *CodeModel() const;
    // The preprocessor's options the model reads the project with (none
    // without a model): where the #include fix looks for headers.
    const TPPOptions *ModelPreprocessor() const;
    // Whether the model's analysis of a file is of this text: the text told
    // it last, or the disk's when none was told and the editor holds no change.
    bool ModelReads(const QString &file, const QString &text, bool modified) const;
    // The model hears a tab's text (after a pause in typing, or when a
    // question needs it now) unless it reads that text already.
    void TellModel(TVornTabSheet *tab);
    // Whether the model has analysed `file` as it was told it (and with
    // `everything`, every file of the project): true, the caller answers now.
    // Else the tab's editor says the project is being analysed and `answer`
    // runs on the window's thread once it is (a later request replaces an
    // earlier one; none runs when the model goes). Never waits.
    bool AnalysedOrLater(TVornTabSheet *tab, const QString &file, bool everything, std::function<void()> answer);
    bool AnswerPending() const { return m_pending != nullptr; }
    // The project closed: its model goes (its threads and memory with it).
    void ProjectClosed();
    // Goes to a symbol's declaration (the line after a function's header).
    void OpenSymbol(const TTagItem &symbol);
    // 1: the structure in source order; 0: by name.
    int ProjectTreeSort() const;
    void SetProjectTreeSort(int sort);

Q_SIGNALS:
    // The project's symbols were brought up to date in the background.
    void projectSymbolsRefreshed();
    // The model of a file landed (on the window's thread).
    void fileAnalysed(const QString &file);
    // The model was made, made anew for another project, or dropped.
    void modelChanged();

private:
    void watchTab(TVornTabSheet *tab);
    // Adds to a tab's symbols what the model's analysis of its text finds
    // beyond the line reader (once that analysis is of the tab's text;
    // `analysed`: the file an analysis just landed for, empty: any).
    void addModelTags(TVornTabSheet *tab, const QString &analysed);
    void followCaret();
    // The model made for the current project (or dropped without one).
    void modelProject();
    // The model reads a file from the disk again.
    void forgetText(const QString &fileName);
    // Files of the project changed on the disk by another program: the
    // model reads them again, and their symbols are read again a few at a
    // time.
    void diskChanged(const QStringList &files);
    void readDueSymbols();

    // A request waiting for the model: run when its files are analysed.
    struct Pending;
    void answerPending();
    void dropPending();
    std::unique_ptr<Pending> m_pending;

    std::unique_ptr<TCodeModel> m_model;
    QString m_modelProject;
    std::shared_ptr<const TPPOptions> m_modelOptions;
    // The texts told the model, by file (none: it reads the disk).
    QHash<QString, QString> m_told;
    TProjectDiskWatch *m_diskWatch = nullptr;
    QStringList m_watchedFiles;
    QHash<QString, int32_t> m_watchedUnits; // a watched file's unit, by its clean path
    QStringList m_symbolsDue; // changed on the disk, their symbols not read again yet

    IWindowBench &m_bench;
    int m_caretLine = -1;
    QThread *m_thread = nullptr;
    struct Refresh;
    std::shared_ptr<Refresh> m_refresh;
};

} // namespace vorn
