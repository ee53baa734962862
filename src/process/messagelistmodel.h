#pragma once
// The message list of the build output: every row of the current build (the
// unfiltered store), the rows that pass the error and warning filters (what
// the model shows), the raw compiler log and the error and warning counters.
// Engines feed it through the message sink; views show it.

#include "core/messagesink.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

class QTimer;

namespace vorn {

// What the IDE and the build do with classified rows.
class IMessagePostProcessor
{
public:
    virtual ~IMessagePostProcessor() = default;
    // The editor file whose unsaved text the build compiled from the temporary
    // copy `file` (a resolved name); empty when `file` is no such copy.
    virtual QString EditorFileOfTemporaryCopy(const QString &file) { return {}; }
    // An error row naming an existing file. `firstError`: the first-error jump
    // was armed (activate the editor at the line). `errorCount` includes this
    // row, so the first error of a build sees 1. `line` is 0 when the row
    // names no line.
    virtual void ErrorRowAdded(const QString &file, int line, bool firstError, int errorCount) {}
};

// Opens a file at a line (double-click on a row).
class IMessageNavigator
{
public:
    virtual ~IMessageNavigator() = default;
    virtual void OpenMessageFile(const QString &file, int line) = 0;
};

class TMessageListModel : public QAbstractItemModel, public IMessageSink
{
    Q_OBJECT
public:
    enum Column { colKind, colLine, colFile, colMessage, colFrom, ColumnCount };
    enum Role { KindRole = Qt::UserRole + 1, LineRole, FileRole, TagRole, ToolFlagRole };

    explicit TMessageListModel(QObject *parent = nullptr);

    // QAbstractItemModel: a flat list of the rows that pass the filters.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // IMessageSink. Safe to call from a worker thread: the call returns at
    // once (the counters are already raised); what it adds waits, bounded by
    // the same limits as the store (TRowLimit, TLogTail), and reaches the
    // model's thread in batches a few times a second, so a tool that prints
    // without end neither fills the memory nor holds the window up.
    void AddMessageRow(const MessageRow &row) override;
    void AddErrorText(const QString &text) override;
    void AddWarningText(const QString &text) override;
    void AddLogLine(const QString &text) override;
    // Before a build: empties the log and both lists, counters to 0, arms the first-error jump.
    void ClearMessages() override;
    void AddClassifiedRow(const MessageRow &row) override;

    // Filters; pressing a filter button rebuilds the list from every row.
    bool ShowWarnings() const { return m_showWarnings; }
    bool ShowErrors() const { return m_showErrors; }
    void SetShowWarnings(bool show);
    void SetShowErrors(bool show);

    int ErrorCount() const override { return m_errors.load(); }
    int WarningCount() const override { return m_warnings.load(); }
    void SetErrorCount(int count);
    void SetWarningCount(int count);

    // The rows kept (TRowLimit: the first of each kind, and a note where rows
    // were left out) and the tail of the log (TLogTail).
    const std::vector<MessageRow> &AllRows() const { return m_store.Rows(); }
    const MessageRow *RowAt(int row) const; // a listed row; null out of range
    const QStringList &LogLines() const { return m_store.LogLines(); }
    QString LogText() const { return m_store.LogLines().join(u'\n'); }

    // Files of rows are resolved against this folder (the project's root).
    void SetRootFolder(const QString &root) { m_root = root; }
    QString RootFolder() const { return m_root; }
    void SetPostProcessor(IMessagePostProcessor *processor) { m_postProcessor = processor; }
    void SetNavigator(IMessageNavigator *navigator) { m_navigator = navigator; }

    // Where a listed row leads: its file resolved against the root (a form
    // file leads to its .prg) and its line. False for a row without a file.
    bool JumpTarget(int row, QString &file, int &line) const;
    // Double-click: opens the row's file at its line through the navigator.
    bool ActivateRow(int row);

    // Lists now what worker threads added and the model did not list yet
    // (the model's thread; before reading the rows after a build).
    void Flush();
    // The least a worker's rows wait before they are listed (longer when
    // listing the last batch took long).
    static constexpr int kBatchMs = 150;

Q_SIGNALS:
    void countersChanged(int errors, int warnings);
    // Log lines, in the order they came, as they are listed (one or a batch).
    void logLinesAdded(const QStringList &lines);
    void logCleared();
    // An error row added with AddMessageRow passed the filters: show the message page.
    void errorRowListed();
    // A row was listed (select it and scroll it into view).
    void rowListed(int row);

private:
    // What worker threads added, waiting for the model's thread.
    struct Waiting
    {
        enum class Op { Row, Classified };
        Op op;
        MessageRow row;
        int errorCount = 0; // the counter when a classified row came
    };
    bool passes(const MessageRow &row) const;
    void store(const MessageRow &row, bool bringForward);
    void list(const MessageRow &row, bool bringForward);
    void rebuild();
    bool onWorkerThread() const;
    // From a worker: the row waits (within the limits) for the next batch.
    void wait(Waiting::Op op, const MessageRow &row, int errorCount = 0);
    void scheduleFlush();
    void addClassified(const MessageRow &row, int errorCount);
    void addCounted(const MessageRow &row, std::atomic<int> &counter);
    void emitCounters();

    // The rows, the log and the counters: the model is a view over this store.
    MessageList m_store;
    std::vector<int> m_listed; // indexes into the store's rows
    bool m_showWarnings = true;
    bool m_showErrors = true;
    bool m_jumpArmed = true;
    QString m_root;
    IMessagePostProcessor *m_postProcessor = nullptr;
    IMessageNavigator *m_navigator = nullptr;

    std::mutex m_waitingLock;
    // What waits:
    bool m_clearWaits = false;
    std::vector<Waiting> m_waitingRows;
    TRowLimit m_waitingLimit;
    TLogTail m_waitingLog;
    bool m_flushScheduled = false;
    QTimer *m_flushTimer = nullptr;
    std::atomic<int> m_errors{0};
    std::atomic<int> m_warnings{0};
};

} // namespace vorn
