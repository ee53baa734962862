// The code model's index over the Harbour core and contrib sources, against
// the compiler reading the same files, in one run (see bench/README.md):
//   build/bench/bench_codemodel_index SOURCE-ROOT HARBOUR-PREFIX
// SOURCE-ROOT is the unpacked harbour-core folder (contrib unpacked over
// it); bench/codemodel-index/run unpacks the snapshots and calls this.
// Prints: indexing every .prg and .c from cold (two workers) against
// `harbour -s -p` over the same .prg files as two jobs at once, and the
// ratio; the time of the answer after one character typed in
// utils/hbmk2/hbmk2.prg; the time of a function's references across the
// tree from the index; the index's memory. VORN_TYPING_ONLY=1: only the
// typing figure and its stages (the file alone in the index), for profiling.
#include "codemodel/analysis.h"
#include "codemodel/codemodel.h"
#include "codemodel/syntax.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace vorn;

namespace {

double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double ProcessMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long RssKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// `harbour -q0 -s -p -n` over the files, two at a time; the wall time in ms.
qint64 RunHarbour(const QString &harbour, const QStringList &files, const QStringList &includes)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    int next = 0;
    while (next < files.size() || !running.empty()) {
        while (running.size() < 2 && next < files.size()) {
            const QFileInfo info(files[next++]);
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(info.absolutePath());
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
            QStringList args{QStringLiteral("-q0"), QStringLiteral("-s"), QStringLiteral("-p"), QStringLiteral("-n")};
            for (const QString &i : includes)
                args << QStringLiteral("-I") + i;
            args << info.fileName();
            p->start(harbour, args);
            running.push_back(std::move(p));
        }
        running.front()->waitForFinished(-1);
        running.erase(running.begin());
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_codemodel_index SOURCE-ROOT HARBOUR-PREFIX\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString prefix = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QStringList prg, all;
    QDirIterator it(root, {QStringLiteral("*.prg"), QStringLiteral("*.c")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        all << f;
        if (f.endsWith(QLatin1String(".prg")))
            prg << f;
    }
    all.sort();
    prg.sort();
    // Each file's own folder is searched first; then the tree's include
    // folder and every contrib library's folder, as its projects give them.
    QStringList includes{root + QStringLiteral("/include")};
    for (const QString &lib : QDir(root + QStringLiteral("/contrib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        includes << root + QStringLiteral("/contrib/") + lib;
    std::printf("files: %lld .prg, %lld .c\n", qint64(prg.size()), qint64(all.size() - prg.size()));

    TCodeModelOptions options;
    options.Preprocessor.IncludeFolders = includes;
    options.Preprocessor.CompilerInclude = prefix + QStringLiteral("/include");
    options.Workers = 2;
    const long rssBefore = RssKiB();
    const bool typingOnly = qEnvironmentVariableIntValue("VORN_TYPING_ONLY") != 0;
    const QString hbmk2 = root + QStringLiteral("/utils/hbmk2/hbmk2.prg");
    TCodeModel model(options);
    QElapsedTimer timer;
    timer.start();
    model.SetFiles(typingOnly ? QStringList{hbmk2} : all);
    model.WaitIdle(3600 * 1000);
    const qint64 indexMs = timer.elapsed();
    const long rssAfter = RssKiB();

    if (!typingOnly) {
        const qint64 harbourMs = RunHarbour(prefix + QStringLiteral("/bin/harbour"), prg, includes);
        std::printf("index from cold (2 workers): %.2f s  harbour -s -p (2 jobs): %.2f s  ratio (index / harbour): %.2f (goal <= 1.0)\n",
                    indexMs / 1000.0, harbourMs / 1000.0, double(indexMs) / double(std::max<qint64>(harbourMs, 1)));
    }

    // One character typed in a large file: the time until its fresh model.
    QFile f(hbmk2);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        QString text = QString::fromUtf8(bytes);
        std::vector<double> times;
        const double cpuBefore = ProcessMs();
        const qsizetype at = text.indexOf(QLatin1Char('\n'), text.size() / 2);
        // VORN_TYPING_ROUNDS: more rounds (for a profile of this part).
        const int rounds = std::max(7, qEnvironmentVariableIntValue("VORN_TYPING_ROUNDS"));
        for (int round = 0; round < rounds; ++round) {
            text.insert(at, round % 2 ? QStringLiteral(" ") : QStringLiteral("x"));
            QElapsedTimer t;
            t.start();
            model.SetText(hbmk2, text);
            model.WaitForFile(hbmk2, 60000);
            times.push_back(t.nsecsElapsed() / 1e6);
            text.remove(at, 1);
        }
        const double cpuEach = (ProcessMs() - cpuBefore) / rounds;
        std::sort(times.begin(), times.end());
        const TFileModel *m = model.Snapshot()->Model(hbmk2);
        std::printf("answer after one character in utils/hbmk2/hbmk2.prg (%lld lines): median %.1f ms, best %.1f ms (goal < 50 ms)\n",
                    qint64(bytes.count('\n')), times[times.size() / 2], times.front());
        std::printf("  processor time of each answer: %.1f ms\n", cpuEach);
        if (m)
            std::printf("  its model: %zu declarations, %zu uses\n", m->Decls.size(), m->Uses.size());
        model.ClearText(hbmk2);
        model.WaitForFile(hbmk2, 60000);

        // Where that time goes: the stages of one analysis on this thread,
        // as the thread's processor time (steady on a busy machine).
        TPPOptions ppOptions = options.Preprocessor;
        auto pp = MakeAnalysisPreprocessor(ppOptions);
        TNameTable names;
        std::vector<double> ppMs, parseMs, modelMs;
        for (int round = 0; round < 15; ++round) {
            double t = ThreadMs();
            TPPResult result = pp->ProcessText(hbmk2, bytes);
            ppMs.push_back(ThreadMs() - t);
            const std::vector<TPPDiagnostic> diagnostics = std::move(result.Diagnostics);
            t = ThreadMs();
            const TSyntaxTree tree = ParseSyntax(std::move(result));
            parseMs.push_back(ThreadMs() - t);
            t = ThreadMs();
            const TFileModel fm = BuildFileModel(hbmk2, tree, diagnostics, names, bytes);
            modelMs.push_back(ThreadMs() - t);
        }
        // The preprocessor again with the lines of its last run kept, as the
        // index reads a file typed in (one character changed each time).
        ppOptions.LineMemo = MakePPLineMemo();
        auto memoPP = MakeAnalysisPreprocessor(ppOptions);
        std::vector<double> memoMs;
        QByteArray edited = bytes;
        const qsizetype middle = edited.indexOf('\n', edited.size() / 2);
        for (int round = 0; round < 17; ++round) {
            edited.insert(middle, round % 2 ? " " : "x");
            const double t = ThreadMs();
            const TPPResult result = memoPP->ProcessText(hbmk2, edited);
            if (round >= 2)
                memoMs.push_back(ThreadMs() - t);
            edited.remove(middle, 1);
        }
        for (auto *v : {&ppMs, &parseMs, &modelMs, &memoMs})
            std::sort(v->begin(), v->end());
        std::printf("  its stages (thread time, median/best): preprocessor %.1f/%.1f ms, parser %.1f/%.1f ms, summary and warnings %.1f/%.1f ms\n",
                    ppMs[7], ppMs[0], parseMs[7], parseMs[0], modelMs[7], modelMs[0]);
        std::printf("  the preprocessor with its last run's lines kept: %.1f/%.1f ms\n", memoMs[7], memoMs[0]);
    }
    if (typingOnly)
        return 0;

    // References of a function across the tree, from the index.
    const auto snapshot = model.Snapshot();
    for (const char *name : {"hb_ntos", "hb_DefaultValue", "Empty"}) {
        const TNameId id = snapshot->Names->Find(name);
        QString file;
        int line = 0, column = 0;
        for (const auto &m : snapshot->Models) {
            m->ForEachUseOf(id, [&](int u) {
                const TUse &use = m->Uses[size_t(u)];
                if (line == 0 && use.Kind == TUseKind::Call && use.Place.File == 0 && !use.Generated) {
                    file = m->Path;
                    line = use.Place.Line;
                    column = use.Place.Column;
                }
            });
            if (line)
                break;
        }
        if (!line)
            continue;
        std::vector<double> times;
        size_t count = 0;
        for (int round = 0; round < 20; ++round) {
            QElapsedTimer t;
            t.start();
            count = snapshot->References(file, line, column).size();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("references of %s across the tree: %zu places, median %.2f ms, best %.2f ms (goal < 5 ms)\n", name, count,
                    times[times.size() / 2], times.front());
    }
    size_t decls = 0, uses = 0;
    for (const auto &m : snapshot->Models) {
        decls += m->Decls.size();
        uses += m->Uses.size();
    }
    std::printf("index: %zu files, %zu declarations, %zu uses, %zu names; counted %.1f MiB, process grew %.1f MiB\n",
                snapshot->Models.size(), decls, uses, snapshot->Names->Count(), snapshot->MemoryBytes() / 1048576.0,
                (rssAfter - rssBefore) / 1024.0);
    return 0;
}
