// The message list model: filters, counters, the post-processing of
// classified rows, the jump target, feeding from a worker thread, and the
// compile status the window shows.
#include "process/compilestatus.h"
#include "process/processcontext.h"
#include "process/messagelistmodel.h"
#include "process/messageparser.h"
#include "process/processstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Every row made here comes from "T", which the tests read back from the colFrom column.
MessageRow row(int kind, const char *file, int line, const char *text)
{
    return MessageRow{kind, QString::fromUtf8(file), line, QString::fromUtf8(text), QStringLiteral("T"), false};
}

// Reads only the rows the model lists, so rows hidden by a filter are missing here while AllRows
// still holds them.
QStringList listedTexts(const TMessageListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.index(i, TMessageListModel::colMessage).data().toString();
    return out;
}

// Maps only the one temporary copy to its editor file and returns an empty string for any other
// path; each ErrorRowAdded call is recorded as "name:line:first:count", with first printed as 0 or
// 1.
struct RecordingPostProcessor : IMessagePostProcessor
{
    QString copy, editorFile;
    QStringList calls;
    QString EditorFileOfTemporaryCopy(const QString &file) override { return file == copy ? editorFile : QString(); }
    void ErrorRowAdded(const QString &file, int line, bool first, int count) override
    {
        calls << QStringLiteral("%1:%2:%3:%4").arg(QFileInfo(file).fileName()).arg(line).arg(first).arg(count);
    }
};

} // namespace

TEST(MessageListModel, FiltersHideButCountAndRebuildInBuildOrder)
{
    TMessageListModel m;
    m.AddClassifiedRow(row(mkError, "a.prg", 1, "e1"));
    m.AddClassifiedRow(row(mkWarning, "a.prg", 2, "w1"));
    // Hiding warnings before w2 still stores and counts it: WarningCount is 2 while only e1, p and
    // e2 are listed, and showing warnings again puts w1 and w2 back in the order they were added.
    m.SetShowWarnings(false);
    m.AddClassifiedRow(row(mkWarning, "a.prg", 3, "w2"));
    m.AddPlainText(QStringLiteral("p"));
    m.AddClassifiedRow(row(mkError, "a.prg", 4, "e2"));
    EXPECT_EQ(listedTexts(m), (QStringList{"e1", "p", "e2"}));
    EXPECT_EQ(m.WarningCount(), 2);
    EXPECT_EQ(m.ErrorCount(), 2);
    m.SetShowWarnings(true);
    EXPECT_EQ(listedTexts(m), (QStringList{"e1", "w1", "w2", "p", "e2"}));
    m.SetShowErrors(false);
    EXPECT_EQ(listedTexts(m), (QStringList{"w1", "w2", "p"}));

    EXPECT_EQ(m.index(0, TMessageListModel::colLine).data().toString(), QStringLiteral("2"));
    // Row 2, with errors hidden, is the plain "p", which has no line, so the column is empty
    // rather than "0".
    EXPECT_EQ(m.index(2, TMessageListModel::colLine).data().toString(), QString()); // no line
    EXPECT_EQ(m.index(0, TMessageListModel::colFrom).data().toString(), QStringLiteral("T"));
    EXPECT_EQ(m.index(0, 0).data(TMessageListModel::KindRole).toInt(), mkWarning);
    EXPECT_FALSE(m.index(99, 0).isValid());
    EXPECT_EQ(m.headerData(TMessageListModel::colFile, Qt::Horizontal).toString(), QStringLiteral("Arquivo"));

    // ClearMessages empties the log lines as well as the rows and the counters.
    m.AddLogLine(QStringLiteral("x"));
    m.ClearMessages();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(m.AllRows().empty());
    EXPECT_TRUE(m.LogLines().isEmpty());
    EXPECT_EQ(m.ErrorCount() + m.WarningCount(), 0);
}

// Both stores of a build's rows (the command line's list and the IDE's model)
// keep the first rows of each kind and the tail of the log, whatever a tool
// prints; the counters stay exact.
template <typename Store> void expectBoundedStore(Store &m, const std::vector<MessageRow> &(Store::*rows)() const)
{
    // Store is MessageList or the model, and rows names its getter of all stored rows;
    // kMaxRowsPerKind plus 100 warnings go in through the parser, then a single error after them.
    TMessageParser parser;
    const int flood = TRowLimit::kMaxRowsPerKind + 100;
    for (int i = 1; i <= flood; ++i)
        parser.HandleOutputLine(QStringLiteral("a.c:%1:1: warning: w%1").arg(i), m, nullptr);
    parser.HandleOutputLine(QStringLiteral("a.c:1:1: error: the one error"), m, nullptr);
    // Rows of one long text each: the characters bound them before their number.
    const QString longText(TRowLimit::kMaxCharsPerKind / 10, u'x');
    // Twenty rows of a tenth of the character limit each: the checks below expect ten plain rows
    // kept and one note row for all that was dropped.
    for (int i = 0; i < 20; ++i)
        m.AddPlainText(longText);

    EXPECT_EQ(m.WarningCount(), flood);
    EXPECT_EQ(m.ErrorCount(), 1);
    int warnings = 0, errors = 0, notes = 0, plain = 0;
    for (const MessageRow &r : (m.*rows)()) {
        warnings += r.kind == mkWarning;
        errors += r.kind == mkError;
        notes += TRowLimit::IsNoteRow(r);
        plain += r.kind == mkPlain && !TRowLimit::IsNoteRow(r);
    }
    EXPECT_EQ(warnings, TRowLimit::kMaxRowsPerKind);
    EXPECT_EQ(errors, 1); // a flood of warnings never crowds out an error
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(plain, 10);
    // The last kept warning is number kMaxRowsPerKind, so the first rows stay and later ones go;
    // its text keeps the space that followed "warning:".
    EXPECT_EQ((m.*rows)()[TRowLimit::kMaxRowsPerKind - 1].text, QStringLiteral(" w%1").arg(TRowLimit::kMaxRowsPerKind));

    // The log: the last lines, by number and by characters.
    for (int i = 0; i < TLogTail::kMaxLines + 5; ++i)
        m.AddLogLine(QString::number(i));
    // kMaxLines plus 5 lines leave exactly kMaxLines, the newest, number kMaxLines plus 4, at the
    // end.
    EXPECT_EQ(m.LogLines().size(), TLogTail::kMaxLines);
    EXPECT_EQ(m.LogLines().back(), QString::number(TLogTail::kMaxLines + 4));
    const QString longLine(TLogTail::kMaxChars / 4, u'y');
    for (int i = 0; i < 10; ++i)
        m.AddLogLine(longLine);
    // Each long line is a quarter of kMaxChars, so only four fit and every shorter line before
    // them is dropped as well.
    EXPECT_EQ(m.LogLines().size(), 4);

    m.ClearMessages();
    parser.HandleOutputLine(QStringLiteral("a.c:1:1: warning: again"), m, nullptr);
    EXPECT_EQ((m.*rows)().size(), 1u); // a new build has the whole room again
}

TEST(MessageStores, KeepTheFirstRowsOfEachKindAndTheTailOfTheLog)
{
    {
        SCOPED_TRACE("MessageList");
        MessageList list;
        expectBoundedStore(list, &MessageList::Rows);
    }
    {
        SCOPED_TRACE("TMessageListModel");
        TMessageListModel model;
        expectBoundedStore(model, &TMessageListModel::AllRows);
        // After the final clear the model lists only the "again" warning.
        EXPECT_EQ(model.rowCount(), 1);
    }
}

TEST(MessageListModel, OnlyAddedErrorsBringTheMessagePageForward)
{
    TMessageListModel m;
    int forward = 0;
    // errorRowListed fires for AddErrorText and for an error passed to AddMessageRow, never for
    // AddClassifiedRow or a warning, and not while errors are hidden; the hidden error is still
    // counted, so three errors are the classified row plus two AddErrorText calls.
    QObject::connect(&m, &TMessageListModel::errorRowListed, [&] { ++forward; });
    m.AddClassifiedRow(row(mkError, "a.prg", 1, "parsed"));
    m.AddMessageRow(row(mkWarning, "", 0, "w"));
    EXPECT_EQ(forward, 0);
    m.AddErrorText(QStringLiteral("e"));
    m.AddMessageRow(row(mkError, "", 0, "e"));
    EXPECT_EQ(forward, 2);
    m.SetShowErrors(false);
    m.AddErrorText(QStringLiteral("hidden"));
    EXPECT_EQ(forward, 2);
    EXPECT_EQ(m.ErrorCount(), 3); // AddMessageRow counts nothing
}

TEST(MessageListModel, PostProcessingOfClassifiedErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    // The files must exist in the temporary folder, since a row whose file is missing is not
    // reported to the post processor.
    for (const char *name : {"src/a.prg", "b.prg", "b.prg.000"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingPostProcessor pp;
    pp.copy = dir.filePath(QStringLiteral("b.prg.000"));
    pp.editorFile = dir.filePath(QStringLiteral("b.prg"));
    TMessageListModel m;
    m.SetRootFolder(dir.path());
    m.SetPostProcessor(&pp);

    m.AddClassifiedRow(row(mkWarning, "src/a.prg", 3, "warnings do not jump"));
    m.AddClassifiedRow(row(mkError, "", 0, "no file: the jump stays armed"));
    m.AddClassifiedRow(row(mkError, "missing.prg", 5, "disarms, but names no existing file"));
    m.AddClassifiedRow(row(mkError, "src/a.prg", 7, "first existing"));
    m.AddClassifiedRow(row(mkError, "b.prg.000", 9, "from the temporary copy"));
    EXPECT_EQ(pp.calls, (QStringList{"a.prg:7:0:3", "b.prg:9:0:4"}));
    // The stored row of the temporary copy now names the editor's file instead.
    EXPECT_EQ(m.AllRows().back().file, dir.filePath(QStringLiteral("b.prg")));

    pp.calls.clear();
    m.ClearMessages();
    m.AddClassifiedRow(row(mkError, "src/a.prg", 2, "first of the next build"));
    m.AddClassifiedRow(row(mkError, "src/a.prg", 0, "no line"));
    EXPECT_EQ(pp.calls, (QStringList{"a.prg:2:1:1", "a.prg:0:0:2"}));
}

TEST(MessageListModel, JumpTargets)
{
    struct Navigator : IMessageNavigator
    {
        QStringList opened;
        void OpenMessageFile(const QString &file, int line) override { opened << file + u':' + QString::number(line); }
    } nav;
    TMessageListModel m;
    m.SetRootFolder(QStringLiteral("/p"));
    m.SetNavigator(&nav);
    m.AddMessageRow(row(mkError, "forms/form.xForm", 4, "form"));
    m.AddMessageRow(row(mkError, " ", 4, "blank file"));
    m.AddMessageRow(row(mkWarning, "/abs/x.c", 0, "absolute"));
    EXPECT_TRUE(m.ActivateRow(0));
    EXPECT_FALSE(m.ActivateRow(1));
    EXPECT_TRUE(m.ActivateRow(2));
    EXPECT_FALSE(m.ActivateRow(3));
    EXPECT_EQ(nav.opened, (QStringList{"/p/forms/form.prg:4", "/abs/x.c:0"}));
}

TEST(MessageListModel, FedFromAWorkerThread)
{
    TMessageListModel m;
    TMessageParser parser;
    QThread *worker = QThread::create([&] {
        for (int i = 1; i <= 50; ++i) {
            parser.HandleOutputLine(QStringLiteral("a.prg(%1) Error E0030 x").arg(i), m, nullptr);
            // The counter is already raised when the call returns.
            if (m.ErrorCount() != i)
                return;
        }
        parser.HandleOutputLine(QStringLiteral("a.c:1:1: warning: w"), m, nullptr);
    });
    worker->start();
    // Rows reach the model in batches delivered through the event loop, so this thread keeps
    // processing events until the worker is finished.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker->wait();
    delete worker;
    m.Flush(); // what the last batch holds
    EXPECT_EQ(m.ErrorCount(), 50);
    EXPECT_EQ(m.WarningCount(), 1);
    EXPECT_EQ(m.rowCount(), 51);
    // Each parsed line is also kept as a log line: 51 of them, like the rows.
    EXPECT_EQ(m.LogLines().size(), 51);
}

// A tool that prints without end from a worker thread: the worker never
// waits for the window, what waits stays within the store's limits, the
// window lists it in a few batches, and the counters stay exact.
TEST(MessageListModel, AFloodFromAWorkerReachesTheWindowInBoundedBatches)
{
    TMessageListModel m;
    int batches = 0;
    qsizetype linesListed = 0;
    QObject::connect(&m, &TMessageListModel::logLinesAdded, [&](const QStringList &lines) {
        ++batches;
        linesListed += lines.size();
    });
    constexpr int kLines = 200000;
    std::atomic<bool> done{false};
    QThread *worker = QThread::create([&] {
        // The clear and every addition come from the worker; nothing on this thread processes
        // events until the checks.
        m.ClearMessages();
        for (int i = 0; i < kLines; ++i) {
            m.AddLogLine(QStringLiteral("line %1 of a tool that never stops talking").arg(i));
            m.AddWarningText(QStringLiteral("warning %1").arg(i));
        }
        done = true;
    });
    worker->start();
    // The worker ends without the window's help: nothing it does blocks on it.
    ASSERT_TRUE(worker->wait(60000));
    delete worker;
    EXPECT_TRUE(done);
    EXPECT_EQ(m.WarningCount(), kLines) << "counters are exact at once";
    m.Flush();
    // However many lines the worker sent, at most three batches are listed and they carry no more
    // than one log tail of lines.
    EXPECT_LE(batches, 3);
    EXPECT_LE(linesListed, TLogTail::kMaxLines);
    EXPECT_EQ(m.LogLines().size(), TLogTail::kMaxLines);
    EXPECT_EQ(m.LogLines().last(), QStringLiteral("line %1 of a tool that never stops talking").arg(kLines - 1));
    EXPECT_LE(m.AllRows().size(), size_t(TRowLimit::kMaxRowsPerKind) + 1);
    // The warnings past the row limit leave a single note row at the end instead of more rows.
    EXPECT_TRUE(TRowLimit::IsNoteRow(m.AllRows().back()));
    EXPECT_EQ(m.WarningCount(), kLines);
}

TEST(CompileStatus, CancelOnceAndDurations)
{
    TMessageListModel m;
    TCompileStatus status(&m);
    TProcessContext processes;
    status.SetProcessContext(&processes);
    status.Prepare(QStringLiteral("app.Vorn"), QStringLiteral("GCC"), QStringLiteral("app"), 3);
    EXPECT_FALSE(processes.CancelRequested());
    // Only the first Cancel succeeds and adds the one error row; the second returns false and adds
    // nothing.
    EXPECT_TRUE(status.Cancel());
    EXPECT_FALSE(status.Cancel());
    EXPECT_TRUE(processes.CancelRequested());
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.RowAt(0)->text, QStringLiteral("Processo cancelado pelo usuário"));
    EXPECT_EQ(m.ErrorCount(), 1);
    // A new Prepare withdraws the previous build's cancel request.
    status.Prepare(QStringLiteral("app.Vorn"), QStringLiteral("GCC"), QStringLiteral("app"), 3);
    EXPECT_FALSE(processes.CancelRequested());

    const std::pair<qint64, const char *> durations[] = {
        {0, "0:00:00"}, {999, "0:00:00"}, {65'000, "0:01:05"}, {3'600'000 * 25LL + 1000, "25:00:01"}, {-5, "0:00:00"}};
    for (const auto &[ms, text] : durations)
        EXPECT_EQ(TCompileStatus::FormatDuration(ms), QLatin1String(text));
    EXPECT_TRUE(status.ElapsedText().startsWith(QStringLiteral("Decorrido: 0:00:")));
}
