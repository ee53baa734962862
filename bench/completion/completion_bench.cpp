// Opening the completion list on an empty word (every symbol of a project)
// and narrowing it by one letter, against QScintilla's own user list with
// the same names, in one run; prints both medians and the ratio.
//   build/bench/bench_completion PROJECT.xTag
// (bench/completion-run makes the symbols of the generated million-line project.)
#include "textutils/completion.h"
#include "workspace/ui/completionpopup.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void key(QWidget *w, int k, const QString &text)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_completion PROJECT.xTag\n");
        return 2;
    }
    TTagList list;
    if (!list.LoadFromFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const TSymbolSource source{&list, nullptr, QString()};
    QsciScintilla editor;
    editor.resize(800, 600);
    editor.show();
    app.processEvents();
    std::vector<double> ours, theirs;
    int shown = 0;
    for (int round = 0; round < 5; ++round) {
        TCompletionPopup popup(&editor);
        QElapsedTimer clock;
        clock.start();
        popup.Open(CompletionEntries(source, QString()), QString());
        app.processEvents();
        QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("F"));
        popup.HandleKey(&f);
        app.processEvents();
        ours.push_back(clock.nsecsElapsed() / 1e9);
        shown = popup.ShownCount();
        popup.Close();

        QStringList names;
        clock.restart();
        for (int i = 0; i < list.Count(); ++i)
            names << list.Items(i)->SymbolName;
        editor.showUserList(1, names);
        app.processEvents();
        key(&editor, Qt::Key_F, QStringLiteral("F"));
        app.processEvents();
        theirs.push_back(clock.nsecsElapsed() / 1e9);
        editor.cancelList();
        editor.clear();
    }
    const double o = median(ours), t = median(theirs);
    std::printf("symbols: %d (after \"F\": %d)\n  our list %.3f s, showUserList %.3f s, ratio %.2f\n", list.Count(), shown,
                o, t, o / t);
    return 0;
}
