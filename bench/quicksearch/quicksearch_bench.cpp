// The project page's quick search, one keystroke at a time, over the tree of
// a generated 20,000-file project, against a plain scan of the same names in
// tree order with a case-insensitive prefix test; prints both medians and
// the ratio.
//   build/bench/bench_quicksearch [files]
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "workspace/ui/projectpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vorn;

namespace {

// Takes v by value so sorting leaves the caller's vector alone. For an even size it returns the
// upper middle: with 4 values, index 2. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Walks the tree depth-first, each node before its children, which is the order the plain scan
// searches. Only nodes whose NodeKindRole reads 1 are collected.
void namesInTreeOrder(const QAbstractItemModel &model, const QModelIndex &parent, QStringList &names)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        if (node.data(TProjectTreeModel::NodeKindRole).toInt() == 1)
            names << node.data().toString();
        namesInTreeOrder(model, node, names);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A count that atoi reads as 0 or less becomes 1.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    QTemporaryDir dir;
    QByteArray text = "<project>\n   <option root=\"($)\">\n";
    // For example, i = 123 gives "mod3/sub4/file00123.prg", since 123 % 40 = 3 and 123 % 7 = 4.
    for (int i = 0; i < files; ++i)
        text += QStringLiteral("   <unit filename=\"mod%1/sub%2/file%3.prg\">\n")
                    .arg(i % 40)
                    .arg(i % 7)
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .toUtf8();
    text += "</project>\n";
    const QString projectFile = dir.filePath(QStringLiteral("big.Vorn"));
    QFile f(projectFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return 1;
    f.close();
    TProjectList projects;
    if (!OpenProject(projects, projectFile))
        return 1;
    TProjectTreeModel model;
    model.FillTree(*projects.Current(), TreeArrangement::ByFolder, true);
    QStringList names;
    namesInTreeOrder(model, {}, names);
    // The page reads the file nodes once, when the tree is filled.
    QElapsedTimer indexClock;
    // Building the index is timed apart from the lookups, so the keystroke figures leave it out.
    indexClock.start();
    TFileNodeIndex index;
    index.Rebuild(&model);
    const double indexMs = double(indexClock.nsecsElapsed()) / 1e6;

    // What a user types: narrowing down to one file, then a name that is not there.
    const QStringList keystrokes = {QStringLiteral("f"),       QStringLiteral("fi"),      QStringLiteral("fil"),
                                    QStringLiteral("file1"),   QStringLiteral("file19"),  QStringLiteral("file199"),
                                    QStringLiteral("file1999"), QStringLiteral("FILE19999"), QStringLiteral("x")};
    std::vector<double> ours, plain;
    int agree = 0;
    // Each of the 7 rounds times both searches. agree counts the rounds whose results match; the
    // exit code is 0 only if all 7 match.
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        QStringList found;
        for (const QString &typed : keystrokes)
            found << index.Find(typed).data().toString();
        // Round time divided by the 9 keystrokes gives a per-keystroke figure.
        ours.push_back(double(clock.nsecsElapsed()) / 1e6 / keystrokes.size());
        clock.restart();
        QStringList reference;
        for (const QString &typed : keystrokes) {
            QString hit;
            for (const QString &name : names)
                if (name.startsWith(typed, Qt::CaseInsensitive)) {
                    hit = name;
                    break;
                }
            reference << hit;
        }
        plain.push_back(double(clock.nsecsElapsed()) / 1e6 / keystrokes.size());
        agree = found == reference ? agree + 1 : agree;
    }
    // A ratio below 1 means the quick search beat the plain scan.
    std::printf("%d files, %lld keystrokes, median per keystroke (ms): quick search %.3f  plain scan %.3f  ratio %.2f%s\n",
                files, (long long)keystrokes.size(), median(ours), median(plain), median(ours) / median(plain),
                agree == 7 ? "" : "  (RESULTS DIFFER)");
    std::printf("reading the file nodes once, when the tree is filled: %.1f ms\n", indexMs);
    return agree == 7 ? 0 : 1;
}
