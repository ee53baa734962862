// Opening and typing in very long files and lines: the code editor against a
// bare QScintilla widget (no lexer, nothing around it) holding the text the
// editor shows, in one run. Two generated files: one .prg line of N
// megabytes (50 by default; the editor shows it cut into lines of its limit,
// read-only, so keys there are not typed) and a .prg of M megabytes in
// ordinary lines (200 by default). For each: the time to open and show it,
// and the slowest of the jump and ten keys typed at its start and at its
// end; prints both figures and the ratios. BENCH_EACH=1 prints every key.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_longlines [N] [M]
#include "core/text.h"
#include "workspace/ui/formeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vorn;

namespace {

QByteArray oneLine(qint64 megabytes)
{
    const QByteArray piece = "x := Func( a, \"text\", 12.5 ) + y // ";
    QByteArray out;
    out.reserve(megabytes * 1024 * 1024 + piece.size());
    while (out.size() < megabytes * 1024 * 1024)
        out += piece;
    return out;
}

QByteArray manyLines(qint64 megabytes)
{
    const QByteArray block = "STATIC FUNCTION F( a, b )\n   LOCAL x := 0  // a comment\n   IF a > b\n"
                             "      x := \"text\" + Str( a )\n   ENDIF\n   RETURN x\n\n";
    QByteArray out;
    out.reserve(megabytes * 1024 * 1024 + block.size());
    while (out.size() < megabytes * 1024 * 1024)
        out += block;
    return out;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Puts the caret where `place` says and types `count` letters there; the
// slowest of the jump and the keys (sent, styled and painted) in milliseconds.
double slowestKey(QsciScintilla *sci, const std::function<void()> &place, int count = 10)
{
    // The jump there counts as a key (Ctrl+Home, Ctrl+End).
    QElapsedTimer jump;
    jump.start();
    place();
    sci->viewport()->repaint();
    settle();
    double worst = jump.nsecsElapsed() / 1e6;
    if (qEnvironmentVariableIsSet("BENCH_EACH"))
        std::printf("    jump: %.1f ms\n", worst);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(sci->viewport(), &press);
        sci->viewport()->repaint();
        settle();
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
        if (qEnvironmentVariableIsSet("BENCH_EACH"))
            std::printf("    key %d: %.1f ms\n", i, clock.nsecsElapsed() / 1e6);
    }
    return worst;
}

struct Figures
{
    double open = 0, start = 0, end = 0;
};

Figures measure(QsciScintilla *sci, const std::function<void()> &open)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    open();
    sci->window()->show();
    sci->viewport()->repaint();
    settle();
    f.open = clock.nsecsElapsed() / 1e6;
    if (sci->isReadOnly())
        return f; // nothing to type
    f.start = slowestKey(sci, [sci] { sci->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART); });
    f.end = slowestKey(sci, [sci] { sci->SendScintilla(QsciScintilla::SCI_DOCUMENTEND); });
    return f;
}

void report(const char *what, const Figures &ours, const Figures &bare)
{
    std::printf("%s\n", what);
    if (ours.start == 0 && ours.end == 0) {
        std::printf("  open:  editor %9.1f ms   bare %9.1f ms   ratio %6.2f   (read-only: no keys)\n", ours.open,
                    bare.open, ours.open / std::max(bare.open, 0.01));
        return;
    }
    std::printf("  open:  editor %9.1f ms   bare %9.1f ms   ratio %6.2f\n", ours.open, bare.open,
                ours.open / std::max(bare.open, 0.01));
    std::printf("  start: editor %9.1f ms   bare %9.1f ms   ratio %6.2f\n", ours.start, bare.start,
                ours.start / std::max(bare.start, 0.01));
    std::printf("  end:   editor %9.1f ms   bare %9.1f ms   ratio %6.2f\n", ours.end, bare.end,
                ours.end / std::max(bare.end, 0.01));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 longMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const qint64 bigMb = argc > 2 ? QByteArray(argv[2]).toLongLong() : 200;
    QTemporaryDir dir;
    struct Case
    {
        const char *title;
        QByteArray bytes;
    };
    const Case cases[] = {{"one long line", oneLine(longMb)}, {"many lines", manyLines(bigMb)}};
    for (const Case &c : cases) {
        const QString file = dir.path() + "/bench.prg";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(c.bytes) != c.bytes.size())
            return 1;
        out.close();

        Figures ours, bare;
        {
            TFormEditor editor;
            editor.resize(1000, 700);
            ours = measure(editor.Texto(), [&] { editor.LoadFile(file); });
        }
        {
            QsciScintilla sci;
            sci.resize(1000, 700);
            bare = measure(&sci, [&] {
                sci.setUtf8(true);
                QFile in(file);
                in.open(QIODevice::ReadOnly);
                QByteArray bytes = in.readAll();
                if (LongestLine(bytes) > TFormEditor::kLineLengthLimit)
                    bytes = BreakLongLines(bytes, TFormEditor::kLineLengthLimit, "\r\n");
                sci.SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
                sci.setReadOnly(ours.start == 0 && ours.end == 0);
            });
        }
        char title[128];
        std::snprintf(title, sizeof title, "%s (%lld MB)", c.title, static_cast<long long>(c.bytes.size() >> 20));
        report(title, ours, bare);
        std::fflush(stdout);
    }
    return 0;
}
