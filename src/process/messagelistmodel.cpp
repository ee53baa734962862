/*
 * Presents build messages as a flat Qt item model over a message store. Rows, log lines and clears
 * from a worker thread wait under a lock, capped by a row limit, and Flush applies them on the
 * model's thread from a single-shot timer started by a queued call. Calls made on the model's
 * thread flush what is waiting first and then apply their own change directly, so arrival order is
 * kept. m_listed holds the indexes of store rows that pass the error and warning filters.
 * Classified rows are mapped to editor files, and errors with a file are reported to the
 * post-processor.
 */
#include "process/messagelistmodel.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace vorn {

TMessageListModel::TMessageListModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Single-shot, so each scheduled batch runs once, and Flush resets the interval to pace the
    // next batch.
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(kBatchMs);
    connect(m_flushTimer, &QTimer::timeout, this, &TMessageListModel::Flush);
}

// Rows arrive from a build that may run on a worker thread; the model and
// its views belong to the window's thread.
bool TMessageListModel::onWorkerThread() const { return QThread::currentThread() != thread(); }

void TMessageListModel::scheduleFlush()
{
    // Called with the lock held: one batch asked for at a time.
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // The timer belongs to the model's thread, so a worker starts it through a queued call instead
    // of directly.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_flushTimer->isActive())
                m_flushTimer->start();
        },
        Qt::QueuedConnection);
}

void TMessageListModel::wait(Waiting::Op op, const MessageRow &row, int errorCount)
{
    const std::lock_guard guard(m_waitingLock);
    // The store would keep no more than this; what it would refuse never
    // leaves the worker.
    m_waitingLimit.Pass(row, [&](const MessageRow &kept) {
        // A note row that the limit puts in place of refused rows waits as a plain row, so it
        // bypasses addClassified's file mapping and post-processor call.
        m_waitingRows.push_back(Waiting{TRowLimit::IsNoteRow(kept) ? Waiting::Op::Row : op, kept, errorCount});
    });
    scheduleFlush();
}

void TMessageListModel::Flush()
{
    // Flush changes the store and emits model signals, so it does nothing on a worker, where the
    // queued timer start brings it to the model's thread.
    if (onWorkerThread())
        return;
    // However long listing a batch takes, the window gets most of its time
    // back before the next one: the pause grows with the batch's cost.
    QElapsedTimer cost;
    cost.start();
    // Runs as Flush returns. Example: a batch that took 100 ms sets the next pause to 400 ms,
    // unless kBatchMs is larger.
    const auto paced = qScopeGuard([&] { m_flushTimer->setInterval(int(qMax<qint64>(kBatchMs, 4 * cost.elapsed()))); });
    bool clear = false;
    std::vector<Waiting> rows;
    QStringList log;
    {
        const std::lock_guard guard(m_waitingLock);
        m_flushScheduled = false;
        clear = m_clearWaits;
        m_clearWaits = false;
        // Everything waiting is taken in one step under the lock and applied after it is released,
        // so a worker can keep queuing while rows are listed.
        rows.swap(m_waitingRows);
        log = m_waitingLog.Lines();
        m_waitingLog.Clear();
    }
    // The clear runs before the rows taken with it, because ClearMessages emptied the queue, so
    // these rows arrived after the clear.
    if (clear) {
        beginResetModel();
        m_store.ClearMessages();
        m_listed.clear();
        endResetModel();
        Q_EMIT logCleared();
        // Rearms so that the next classified error with a file is reported as armed.
        m_jumpArmed = true;
    }
    for (const Waiting &w : rows) {
        // Classified rows take the mapping path, and plain rows are stored with bringForward, so
        // an error can raise errorRowListed.
        if (w.op == Waiting::Op::Classified)
            addClassified(w.row, w.errorCount);
        else
            store(w.row, true);
    }
    if (!log.isEmpty()) {
        for (const QString &line : std::as_const(log))
            m_store.AddLogLine(line);
        Q_EMIT logLinesAdded(log);
    }
    // The counters move even when the rows of their kind are full.
    if (clear || !rows.empty() || m_store.ErrorCount() != m_errors.load() ||
        m_store.WarningCount() != m_warnings.load())
        emitCounters();
}

void TMessageListModel::emitCounters()
{
    // The atomic counters may already be ahead of the store, since workers raise them before their
    // rows arrive.
    m_store.SetErrorCount(m_errors.load());
    m_store.SetWarningCount(m_warnings.load());
    Q_EMIT countersChanged(m_errors.load(), m_warnings.load());
}

QModelIndex TMessageListModel::index(int row, int column, const QModelIndex &parent) const
{
    // A flat list: only top-level indexes within m_listed and the column count exist.
    if (parent.isValid() || row < 0 || row >= int(m_listed.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex TMessageListModel::parent(const QModelIndex &) const { return {}; }

int TMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_listed.size());
}

int TMessageListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

const MessageRow *TMessageListModel::RowAt(int row) const
{
    // Maps a view row through m_listed to a position in the store's rows, and returns null when
    // the row is out of range.
    return row >= 0 && row < int(m_listed.size()) ? &m_store.Rows()[size_t(m_listed[size_t(row)])] : nullptr;
}

QVariant TMessageListModel::data(const QModelIndex &index, int role) const
{
    const MessageRow *r = index.isValid() ? RowAt(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // A line of 0 or below shows as an empty cell.
        case colLine: return r->line > 0 ? QString::number(r->line) : QString();
        case colFile: return r->file;
        case colMessage: return r->text;
        case colFrom: return r->tag;
        default: return QString();
        }
    case Qt::TextAlignmentRole:
        return index.column() == colLine ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case KindRole: return r->kind;
    case LineRole: return r->line;
    case FileRole: return r->file;
    case TagRole: return r->tag;
    case ToolFlagRole: return r->toolFlag;
    default: return {};
    }
}

QVariant TMessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colLine: return QCoreApplication::translate("MessageList", "Linha");
    case colFile: return QCoreApplication::translate("MessageList", "Arquivo");
    case colMessage: return QCoreApplication::translate("MessageList", "Mensagem");
    case colFrom: return QCoreApplication::translate("MessageList", "From");
    default: return QString();
    }
}

// Only warnings and errors are filtered, and rows of any other kind always show.
bool TMessageListModel::passes(const MessageRow &row) const
{
    if (row.kind == mkWarning)
        return m_showWarnings;
    if (row.kind == mkError)
        return m_showErrors;
    return true;
}

void TMessageListModel::store(const MessageRow &row, bool bringForward)
{
    // The store keeps the row (or, the first time its kind is full, a note
    // instead, or nothing): what it kept is listed.
    const size_t before = m_store.Rows().size();
    m_store.AddMessageRow(row);
    // The store may keep nothing, so only growth in its rows means something was kept, and that is
    // then its last row.
    if (m_store.Rows().size() > before)
        list(m_store.Rows().back(), bringForward);
}

void TMessageListModel::list(const MessageRow &row, bool bringForward)
{
    if (!passes(row))
        return;
    const int at = int(m_listed.size());
    beginInsertRows({}, at, at);
    // The kept row is the store's last, so its index is size minus one.
    m_listed.push_back(int(m_store.Rows().size() - 1));
    endInsertRows();
    Q_EMIT rowListed(at);
    // Classified rows pass false, so only plain rows raise errorRowListed.
    if (bringForward && row.kind == mkError)
        Q_EMIT errorRowListed();
}

void TMessageListModel::rebuild()
{
    beginResetModel();
    m_listed.clear();
    for (size_t i = 0; i < m_store.Rows().size(); ++i)
        if (passes(m_store.Rows()[i]))
            m_listed.push_back(int(i));
    endResetModel();
}

void TMessageListModel::AddMessageRow(const MessageRow &row)
{
    MessageRow r = row;
    r.file = r.file.trimmed();
    if (onWorkerThread())
        return wait(Waiting::Op::Row, r);
    // Flushing first puts rows still waiting from a worker ahead of this one.
    Flush();
    store(r, true);
}

void TMessageListModel::AddErrorText(const QString &text)
{
    addCounted(MessageRow{mkError, {}, 0, text}, m_errors);
}

void TMessageListModel::AddWarningText(const QString &text)
{
    addCounted(MessageRow{mkWarning, {}, 0, text}, m_warnings);
}

void TMessageListModel::addCounted(const MessageRow &row, std::atomic<int> &counter)
{
    // The count rises before the thread check, so it is visible at once through the atomic while
    // the row waits.
    ++counter;
    if (onWorkerThread())
        return wait(Waiting::Op::Row, row);
    Flush();
    emitCounters();
    store(row, true);
}

void TMessageListModel::AddLogLine(const QString &text)
{
    if (onWorkerThread()) {
        const std::lock_guard guard(m_waitingLock);
        m_waitingLog.Append(text); // only the tail the store would keep waits
        scheduleFlush();
        return;
    }
    Flush();
    m_store.AddLogLine(text);
    Q_EMIT logLinesAdded({text});
}

void TMessageListModel::ClearMessages()
{
    // Counters reset at once on any thread, and the store and view are cleared by Flush.
    m_errors = 0;
    m_warnings = 0;
    {
        // What waited belongs to what is cleared.
        const std::lock_guard guard(m_waitingLock);
        m_clearWaits = true;
        m_waitingRows.clear();
        m_waitingLimit.Clear();
        m_waitingLog.Clear();
        // Flush takes the same lock, so on the model's thread it runs only after this guard's
        // scope ends.
        if (onWorkerThread()) {
            scheduleFlush();
            return;
        }
    }
    Flush();
}

void TMessageListModel::AddClassifiedRow(const MessageRow &row)
{
    // The counter first: the post-processing of a build's first error sees 1.
    if (row.kind == mkError || row.kind == mkInternal)
        ++m_errors;
    else if (row.kind == mkWarning)
        ++m_warnings;
    if (onWorkerThread())
        return wait(Waiting::Op::Classified, row, m_errors.load());
    Flush();
    emitCounters();
    addClassified(row, m_errors.load());
}

void TMessageListModel::addClassified(const MessageRow &row, int errorCount)
{
    MessageRow r = row;
    r.file = r.file.trimmed();
    QString file = ResolveAgainstRoot(r.file, m_root);
    if (m_postProcessor && !file.isEmpty()) {
        const QString editorFile = m_postProcessor->EditorFileOfTemporaryCopy(file);
        if (!editorFile.isEmpty())
            r.file = file = editorFile;
    }
    // Only an error that names a file consumes m_jumpArmed, and the first one after a clear passes
    // armed as true.
    if (r.kind == mkError && !r.file.isEmpty()) {
        const bool armed = m_jumpArmed;
        m_jumpArmed = false;
        // The post-processor is told only when the resolved path is an existing file, but the
        // arming is spent either way.
        if (m_postProcessor && QFileInfo(file).isFile())
            m_postProcessor->ErrorRowAdded(file, r.line, armed, errorCount);
    }
    // Classified rows do not emit errorRowListed.
    store(r, false);
}

void TMessageListModel::SetShowWarnings(bool show)
{
    // An unchanged setting skips the model reset.
    if (show == m_showWarnings)
        return;
    m_showWarnings = show;
    rebuild();
}

void TMessageListModel::SetShowErrors(bool show)
{
    if (show == m_showErrors)
        return;
    m_showErrors = show;
    rebuild();
}

void TMessageListModel::SetErrorCount(int count)
{
    m_errors = count;
    // From a worker, only the atomic changes, and the next Flush emits the counters because the
    // store's counts then differ.
    if (!onWorkerThread())
        emitCounters();
}

void TMessageListModel::SetWarningCount(int count)
{
    m_warnings = count;
    if (!onWorkerThread())
        emitCounters();
}

bool TMessageListModel::JumpTarget(int row, QString &file, int &line) const
{
    const MessageRow *r = RowAt(row);
    if (!r || r->file.trimmed().isEmpty())
        return false;
    // The stored file is resolved against m_root, and a ".xForm" file opens as the ".prg" of the
    // same name, e.g. "form1.xForm" becomes "form1.prg".
    file = ResolveAgainstRoot(r->file.trimmed(), m_root);
    if (ExtractFileExt(file).compare(QLatin1String(".xForm"), Qt::CaseInsensitive) == 0)
        file = ChangeFileExt(file, QStringLiteral(".prg"));
    line = r->line;
    return true;
}

bool TMessageListModel::ActivateRow(int row)
{
    QString file;
    int line = 0;
    if (!JumpTarget(row, file, line))
        return false;
    // Without a navigator the row still counts as activated and true is returned.
    if (m_navigator)
        m_navigator->OpenMessageFile(file, line);
    return true;
}

} // namespace vorn
