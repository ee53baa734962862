// The IDE with the generated large project (5,000 Harbour and 5,000 C units
// by default), offscreen, in one process:
//   - opening: from the project's open to the project page filled, a unit
//     open in an editor and a typed letter in its text ("usable"), against
//     the same with the small example project (hello-prg) in the same run;
//   - the symbol index filled in the background, and the slowest pause of
//     the event loop while it fills;
//   - saving the typed unit and renaming a unit from the project page: the
//     slowest pause of the event loop of each;
//   - resident memory (VmRSS, VmHWM) with the project and its index, against
//     the same window with the small project;
//   - a checkout by another program: 1,000 of the project's files rewritten
//     as git writes them (a new file renamed over the old, a new function in
//     each .prg): the slowest pause of the event loop in the five seconds
//     after, against the slowest of five idle seconds before, and when the
//     project's model and symbol list know the last file's new function.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_large_project_ide [prg-units] [c-units]
// The pause is the longest time between two turns of the event loop (a
// timer that fires every millisecond while it can). VORN_BENCH_STEPS=1 also
// prints the steps of a refill of the project page, a save of the project and a rename.
#include "largeproject.h"

#include "core/programfolders.h"
#include "core/userprompt.h"
#include "project/projecttree.h"
#include "project/projectlist.h"
#include "project/project.h"
#include "workspace/filerename.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/projecttool.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"
#include "codemodel/codemodel.h"
#include "textutils/projecttags.h"
#include "textutils/taglist.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

using namespace vorn;

namespace {

// Answers the rename's question with the name it was given; says nothing.
class BenchPrompt : public IUserPrompt
{
public:
    QString newName;
    PromptResult Message(const QString &, const QString &, PromptIcon, PromptButtons, PromptResult defaultButton) override
    {
        return defaultButton;
    }
    std::optional<QString> InputText(const QString &, const QString &, const QString &) override { return newName; }
    std::optional<QString> AskFileName(const FileNameRequest &) override { return {}; }
    bool WaitsForUser() const override { return false; }
};

// The longest time between two turns of the event loop while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
    }
    void Start()
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The slowest pause so far, in ms (a synchronous call counts whole).
    double Stop()
    {
        QApplication::processEvents();
        m_timer.stop();
        return std::max(m_worst, m_clock.nsecsElapsed() - m_last) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool waitUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

std::pair<double, double> memoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, hwm = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
            if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    return {rss, hwm};
}

struct OpenResult
{
    double usableMs = 0;   // open to the letter typed
    double treeMs = 0;     // open to the project page filled
    double indexMs = 0;    // open to the symbol index filled
    double indexStallMs = 0;
    int treeRows = 0;
    bool ok = false;
};

// Opens `projectFile`, then `unit` in an editor, and types a letter in it.
OpenResult openAndType(TDesktop &desktop, const QString &projectFile, const QString &unit)
{
    OpenResult r;
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    if (!desktop.OpenProjectFile(projectFile))
        return r;
    r.treeMs = clock.nsecsElapsed() / 1e6;
    r.treeRows = desktop.ProjectPage()->Tree()->model()->rowCount();
    TVornTabSheet *tab = desktop.Editors()->OpenFile(unit);
    if (!tab)
        return r;
    QsciScintilla *sci = tab->Editor()->Texto();
    const int before = sci->length();
    sci->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(sci, &press);
    QApplication::processEvents();
    if (sci->length() != before + 1)
        return r;
    r.usableMs = clock.nsecsElapsed() / 1e6;
    stalls.Start();
    TSymbolsTool *symbols = desktop.Tool<TSymbolsTool>();
    waitUntil([&] { return !symbols->RefreshingProjectSymbols(); }, 600000);
    r.indexMs = clock.nsecsElapsed() / 1e6;
    r.indexStallMs = stalls.Stop();
    r.ok = true;
    return r;
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VORN_DATA_DIR"))
        qputenv("VORN_DATA_DIR", QByteArray(VORN_SOURCE_DIR "/data"));
    QApplication app(argc, argv);
    const int prg = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int c = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir home, small, large;
    if (!home.isValid() || !small.isValid() || !large.isValid())
        return 1;
    BenchPrompt prompt;
    SetUserPrompt(&prompt);
    const TProgramFolders folders =
        TProgramFolders::Under(home.path() + QStringLiteral("/config"), home.path() + QStringLiteral("/cache"));

    // The small project: the example, copied.
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg");
    QDir().mkpath(small.path() + QStringLiteral("/src"));
    QFile::copy(example + QStringLiteral("/hello.Vorn"), small.path() + QStringLiteral("/hello.Vorn"));
    for (const QString &f : QDir(example + QStringLiteral("/src")).entryList(QDir::Files))
        QFile::copy(example + QStringLiteral("/src/") + f, small.path() + QStringLiteral("/src/") + f);

    QElapsedTimer clock;
    clock.start();
    const bench::TLargeProject project = bench::GenerateLargeProject(large.path(), prg, c);
    if (project.root.isEmpty()) {
        std::fprintf(stderr, "cannot write the project in %s\n", qPrintable(large.path()));
        return 1;
    }
    std::printf("generated %d + %d units in %.1f s\n", prg, c, clock.nsecsElapsed() / 1e9);

    OpenResult smallOpen, largeOpen;
    std::pair<double, double> smallMemory, largeMemory;
    double saveStall = 0, renameStall = 0, refreshStall = 0;
    double idleStall = 0, checkoutStall = 0, currentMs = 0;
    bool checkedOut = false;
    int refills = 0; // of the project page by the rename
    bool renamed = false;
    {
        TDesktop desktop(folders);
        desktop.show();
        QApplication::setActiveWindow(&desktop);
        spin(200);
        smallOpen = openAndType(desktop, small.path() + QStringLiteral("/hello.Vorn"), small.path() + QStringLiteral("/src/hello.prg"));
        spin(200);
        smallMemory = memoryMiB();
        desktop.Editors()->CloseAll();
        desktop.CloseCurrentProject();
        spin(200);

        const QString unit = project.root + u'/' + project.prgUnits.value(1);
        largeOpen = openAndType(desktop, project.projectFile, unit);
        spin(500);
        largeMemory = memoryMiB();

        // Saving the typed unit.
        StallMeter stalls;
        stalls.Start();
        if (TVornTabSheet *tab = desktop.Editors()->GetTab(-1))
            tab->Save();
        spin(300);
        saveStall = stalls.Stop();

        // The project page filled again (what adding, renaming or removing a unit does).
        stalls.Start();
        desktop.RefreshProjectTree();
        refreshStall = stalls.Stop();
        if (qEnvironmentVariableIsSet("VORN_BENCH_STEPS")) {
            // Where the refill goes: the model, the view's expansion, the rest.
            QElapsedTimer part;
            part.start();
            desktop.ProjectTree()->FillTree(*desktop.Projects().Current(), TreeArrangement::ByFolder, true);
            const double fill = part.nsecsElapsed() / 1e6;
            part.restart();
            desktop.ProjectPage()->Tree()->expandAll();
            const double expand = part.nsecsElapsed() / 1e6;
            part.restart();
            QApplication::processEvents();
            const double events = part.nsecsElapsed() / 1e6;
            TProject &current = *desktop.Projects().Current();
            part.restart();
            const int at = current.IndexOfFile(project.root + u'/' + project.cUnits.last());
            const double find = part.nsecsElapsed() / 1e6;
            part.restart();
            current.Save();
            const double save = part.nsecsElapsed() / 1e6;
            std::printf("  (steps: fill %.1f ms, expand %.1f ms, events after %.1f ms; unit %d found in %.1f ms, project saved in %.1f ms)\n",
                        fill, expand, events, at, find, save);
            // A rename's steps, on another unit.
            const QString other = project.root + u'/' + project.cUnits.value(project.cUnits.size() - 2);
            part.restart();
            QString error;
            const RenameOutcome outcome = RenameFileOfProject(other, QStringLiteral("other.c"), &current, &error);
            const double renameFile = part.nsecsElapsed() / 1e6;
            part.restart();
            const int unit = current.IndexOfFile(outcome.newPath);
            const double lookup = part.nsecsElapsed() / 1e6;
            part.restart();
            const bool inPlace = unit >= 0 && desktop.ProjectPage()->Model()->RenameFileNode(other, *current.UnitAt(unit));
            const double node = part.nsecsElapsed() / 1e6;
            std::printf("  (rename: unit found again in %.1f ms)\n", lookup);
            part.restart();
            desktop.ShowProjectPage();
            desktop.UpdateActions();
            const double actions = part.nsecsElapsed() / 1e6;
            part.restart();
            QApplication::processEvents();
            std::printf("  (rename: file and project %.1f ms, node %.1f ms%s, page and actions %.1f ms, events after %.1f ms)\n",
                        renameFile, node, inPlace ? "" : " [not in place]", actions, part.nsecsElapsed() / 1e6);
        }

        // Renaming a unit selected in the project page (the tree's last file).
        QTreeView *tree = desktop.ProjectPage()->Tree();
        QModelIndex node = tree->model()->index(0, 0);
        while (node.isValid() && tree->model()->rowCount(node) > 0)
            node = tree->model()->index(tree->model()->rowCount(node) - 1, 0, node);
        tree->setCurrentIndex(node);
        desktop.ShowProjectPage();
        const QStringList selected = desktop.ProjectPage()->SelectedFiles();
        if (!selected.isEmpty()) {
            prompt.newName = QStringLiteral("renamed.c");
            QObject::connect(desktop.ProjectPage()->Model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
            stalls.Start();
            desktop.Tool<TProjectTool>()->RenameFile(false);
            spin(300);
            renameStall = stalls.Stop();
            renamed = QFile::exists(QFileInfo(selected[0]).absolutePath() + QStringLiteral("/renamed.c"));
        }
        desktop.Editors()->CloseAll();

        // A checkout by another program.
        stalls.Start();
        spin(5000);
        idleStall = stalls.Stop();
        QStringList changed;
        for (int i = 0; i < 500 && i < project.prgUnits.size(); ++i)
            changed << project.root + u'/' + project.prgUnits.value(project.prgUnits.size() - 1 - i);
        for (int i = 0; i < 500 && i < project.cUnits.size(); ++i)
            changed << project.root + u'/' + project.cUnits.value(project.cUnits.size() - 3 - i);
        const QString lastPrg = changed.value(std::min<int>(499, project.prgUnits.size() - 1));
        const QByteArray lastName = "CheckedOut" + QByteArray::number(std::min<int>(499, project.prgUnits.size() - 1));
        stalls.Start();
        QElapsedTimer since;
        since.start();
        // Written by a thread of its own, as another program would.
        std::thread writer([&changed] {
            for (int i = 0; i < changed.size(); ++i) {
                QFile f(changed[i]);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                QByteArray text = f.readAll();
                f.close();
                text += changed[i].endsWith(QLatin1String(".prg"))
                            ? "\nFUNCTION CheckedOut" + QByteArray::number(i) + "()\n   RETURN " + QByteArray::number(i) + "\n"
                            : QByteArray("\n/* checked out */\n");
                const QString part = changed[i] + QStringLiteral(".part");
                QFile out(part);
                if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size()) {
                    out.close();
                    ::rename(QFile::encodeName(part).constData(), QFile::encodeName(changed[i]).constData());
                }
            }
        });
        TSymbolsTool *symbols = desktop.Tool<TSymbolsTool>();
        const auto modelKnows = [&] {
            TCodeModel *model = symbols->CodeModel();
            if (!model)
                return false;
            for (const TSymbolInfo &info : model->Snapshot()->Symbols(lastPrg))
                if (info.Decl.Spelling == lastName)
                    return true;
            return false;
        };
        const auto listKnows = [&] {
            const TTagList *list = ProjectTagList(*desktop.Projects().Current());
            if (!list)
                return false;
            for (int i = list->Count() - 1; i >= 0; --i)
                if (list->Items(i)->SymbolName == QLatin1String(lastName))
                    return true;
            return false;
        };
        checkedOut = waitUntil([&] { return modelKnows() && listKnows(); }, 120000);
        writer.join();
        currentMs = since.nsecsElapsed() / 1e6;
        spin(std::max(0, 5000 - int(since.elapsed())));
        checkoutStall = stalls.Stop();
    }
    SetUserPrompt(nullptr);
    if (!smallOpen.ok || !largeOpen.ok) {
        std::fprintf(stderr, "the IDE did not become usable (small %d, large %d)\n", smallOpen.ok, largeOpen.ok);
        return 1;
    }
    std::printf("IDE, offscreen: %d + %d units against the example (hello-prg)\n", prg, c);
    std::printf("  open to project page filled: %8.1f ms  example %6.1f ms  ratio %.1f\n", largeOpen.treeMs, smallOpen.treeMs,
                ratio(largeOpen.treeMs, smallOpen.treeMs));
    std::printf("  open to a letter typed:      %8.1f ms  example %6.1f ms  ratio %.1f  (goal 1500 ms: %.2f of it)\n",
                largeOpen.usableMs, smallOpen.usableMs, ratio(largeOpen.usableMs, smallOpen.usableMs),
                largeOpen.usableMs / 1500);
    std::printf("  symbol index filled:         %8.1f ms  example %6.1f ms; slowest pause meanwhile %.1f ms (example %.1f)\n",
                largeOpen.indexMs, smallOpen.indexMs, largeOpen.indexStallMs, smallOpen.indexStallMs);
    std::printf("  slowest pause, saving a unit:   %6.1f ms  (goal 100 ms: %.2f of it)\n", saveStall, saveStall / 100);
    std::printf("  project page filled again:      %6.1f ms\n", refreshStall);
    std::printf("  slowest pause, renaming a unit: %6.1f ms  (goal 100 ms: %.2f of it)%s\n", renameStall, renameStall / 100,
                renamed ? "" : "  [the rename did not happen]");
    std::printf("  (the rename filled the project page again: %s)\n", refills > 0 ? "yes" : "no");
    std::printf("  resident memory: %.1f MiB (peak %.1f)  example %.1f MiB (peak %.1f)  ratio %.2f  (goal 400 MiB: %.2f of it)\n",
                largeMemory.first, largeMemory.second, smallMemory.first, smallMemory.second,
                ratio(largeMemory.first, smallMemory.first), largeMemory.first / 400);
    std::printf("  project page rows at the top level: %d\n", largeOpen.treeRows);
    std::printf("  checkout of 1,000 files by another program: slowest pause %.1f ms in the 5 s after, idle %.1f ms  ratio %.2f"
                "  (goal 100 ms: %.2f of it)\n",
                checkoutStall, idleStall, ratio(checkoutStall, idleStall), checkoutStall / 100);
    std::printf("  model and symbol list current again: %s %.0f ms after the checkout began\n", checkedOut ? "" : "NOT", currentMs);
    return 0;
}
