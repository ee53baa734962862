// Version control: the change marks of a large source after an edit, and
// the status the "Alterações" page reads, each against a reference in the
// same run.
//
//   build/bench/bench_vcs [harbour-core-*.tar.xz]
//
// The archive defaults to ../shared/harbour-core-*.tar.xz beside the source.
// Marks: utils/hbmk2/hbmk2.prg (17,000 lines) in an offscreen editor, one
// line changed and one added in the middle; the time from the editor's text
// to the markers painted (what the editor does once typing pauses), against
// `git diff --no-index` of the same two texts as a process. Goal: 30 ms.
// Status: the Harbour snapshot made a repository, 100 of its files changed;
// the page's refresh (`git status --porcelain=v2` run and parsed) against
// `git status` alone, goal 1.2 times git's own; and the first reading,
// which also finds the work tree.
// Medians of 15 runs each, taken in turns.
#include "vcs/changemarks.h"
#include "vcs/gitrepository.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Git(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("git"), args);
    p.waitForFinished(600000);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "git %s: %s\n", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
    return p.exitCode() == 0;
}

double TimedGit(const QString &folder, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("git"), args);
    p.waitForFinished(600000);
    p.readAllStandardOutput();
    return t.nsecsElapsed() / 1e6;
}

const int kRuns = 15;

void Marks(const QString &file)
{
    const QString base = QString::fromUtf8(ReadAll(file));
    if (base.isEmpty()) {
        std::printf("marks: %s not found\n", qPrintable(file));
        return;
    }
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setText(base);
    const int middle = editor.lines() / 2;
    editor.insertAt(QStringLiteral("   // a line added while typing\n"), middle, 0);
    editor.insertAt(QStringLiteral("x"), middle + 40, 0);
    TChangeMarks marks;
    marks.SetBase(base);
    editor.markerDefine(QsciScintilla::FullRectangle, 21);
    editor.markerDefine(QsciScintilla::FullRectangle, 22);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.prg")), b = dir.filePath(QStringLiteral("b.prg"));
    QFile fa(a), fb(b);
    fa.open(QIODevice::WriteOnly);
    fa.write(base.toUtf8());
    fa.close();
    fb.open(QIODevice::WriteOnly);
    fb.write(editor.text().toUtf8());
    fb.close();

    std::vector<double> ours, git;
    size_t hunks = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        marks.Update(editor.text());
        editor.markerDeleteAll(21);
        editor.markerDeleteAll(22);
        for (const TLineMarkAt &m : marks.Marks())
            editor.markerAdd(m.line, m.mark == TLineMark::Added ? 21 : 22);
        ours.push_back(t.nsecsElapsed() / 1e6);
        hunks = marks.Hunks().size();
        git.push_back(TimedGit(dir.path(), {QStringLiteral("diff"), QStringLiteral("--no-index"), QStringLiteral("--no-color"), a, b}));
    }
    std::printf("marks, %d lines, %zu hunks: %.2f ms (goal 30); git diff --no-index: %.2f ms; ratio %.2f\n", editor.lines(), hunks,
                Median(ours), Median(git), Median(ours) / Median(git));
}

void Status(const QString &top, const QString &scratch)
{
    const QString config = scratch + QStringLiteral("/gitconfig");
    QFile c(config);
    c.open(QIODevice::WriteOnly);
    c.write("[user]\n\tname = Bench\n\temail = bench@example.org\n");
    c.close();
    qputenv("GIT_CONFIG_GLOBAL", config.toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    Git(top, {QStringLiteral("init"), QStringLiteral("-q")});
    Git(top, {QStringLiteral("add"), QStringLiteral("-A")});
    Git(top, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("snapshot")});
    int files = 0, changed = 0;
    QDirIterator it(top, {QStringLiteral("*.prg"), QStringLiteral("*.c"), QStringLiteral("*.ch")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        ++files;
        if (changed < 100 && files % 7 == 0) {
            QFile w(f);
            if (w.open(QIODevice::Append)) {
                w.write("\n// changed\n");
                ++changed;
            }
        }
    }
    const QByteArray count = [&] {
        QProcess p;
        p.setWorkingDirectory(top);
        p.start(QStringLiteral("git"), {QStringLiteral("ls-files")});
        p.waitForFinished();
        return QByteArray::number(p.readAllStandardOutput().count('\n'));
    }();
    std::vector<double> first, ours, git, gitPorcelain;
    size_t seen = 0;
    for (int i = 0; i < kRuns; ++i) {
        // The first reading finds the work tree; the page's refreshes after
        // it ask the status alone.
        QElapsedTimer t;
        t.start();
        QString why;
        std::optional<TGitRepository> repo = TGitRepository::Open(top, &why);
        std::optional<TGitStatus> st = repo ? repo->Status(&why) : std::nullopt;
        first.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        st = repo ? repo->Status(&why) : std::nullopt;
        ours.push_back(t.nsecsElapsed() / 1e6);
        seen = st ? st->files.size() : 0;
        git.push_back(TimedGit(top, {QStringLiteral("status")}));
        gitPorcelain.push_back(TimedGit(top, {QStringLiteral("status"), QStringLiteral("--porcelain=v2"), QStringLiteral("-z"),
                                              QStringLiteral("--branch"), QStringLiteral("--untracked-files=all")}));
    }
    std::printf("status, %s files, %zu changed: page refresh %.2f ms; git status %.2f ms (ratio %.2f, goal 1.2); "
                "first reading (work tree found) %.2f ms (ratio %.2f); the page's git call alone as a process %.2f ms\n",
                count.constData(), seen, Median(ours), Median(git), Median(ours) / Median(git), Median(first),
                Median(first) / Median(git), Median(gitPorcelain));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString archive = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (archive.isEmpty()) {
        const QDir shared(QStringLiteral(VORN_SOURCE_DIR "/../shared"));
        const QStringList found = shared.entryList({QStringLiteral("harbour-core-*.tar.xz")});
        if (!found.isEmpty())
            archive = shared.filePath(found.first());
    }
    QTemporaryDir dir;
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-xJf"), archive, QStringLiteral("-C"), dir.path()});
    tar.waitForFinished(600000);
    const QStringList tops = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (archive.isEmpty() || tar.exitCode() != 0 || tops.isEmpty()) {
        std::fprintf(stderr, "no Harbour source archive (give harbour-core-*.tar.xz)\n");
        return 1;
    }
    const QString top = dir.filePath(tops.first());
    Marks(top + QStringLiteral("/utils/hbmk2/hbmk2.prg"));
    Status(top, dir.path());
    return 0;
}
