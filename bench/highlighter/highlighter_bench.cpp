// Opening and fully styling a generated 100,000-line source, with our lexer
// and with QScintilla's own C++ lexer on the same text, in one run. Prints
// both times and their ratio (ours / reference); the ratio is the figure.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_highlighter [lines]
#include "textutils/ui/vornlexer.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Repeats eight shapes, with only the FUNCTION line varying. The shapes cover a hex literal, a
// line comment, an && note, a '*' comment line and a block comment.
QString generate(int lines)
{
    QString text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i) {
        switch (i % 8) {
        case 0: text += QStringLiteral("FUNCTION Calc%1( nValue, cName )\n").arg(i); break;
        case 1: text += QStringLiteral("   LOCAL nTotal := nValue * 2 + $1F  // doubled\n"); break;
        case 2: text += QStringLiteral("   IF nTotal > 100 .AND. lOk == .T.\n"); break;
        case 3: text += QStringLiteral("      QOut( \"Total: \" + AllTrim( Str( nTotal ) ) )\n"); break;
        case 4: text += QStringLiteral("   ENDIF   /* a short block comment */\n"); break;
        case 5: text += QStringLiteral("   * a Clipper comment line\n"); break;
        case 6: text += QStringLiteral("   RETURN nTotal - 1.5e3 && trailing note\n"); break;
        default: text += QStringLiteral("\n"); break;
        }
    }
    return text;
}

// Creates a new editor on each call, so styling starts from nothing. The lexer is attached before
// the clock starts, and only loading the text and styling from 0 to the document's end (-1) are
// timed.
double timeStyling(QsciLexer *lexer, const QString &text)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(lexer);
    QElapsedTimer timer;
    timer.start();
    editor.setText(text);
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString text = generate(lines);
    double ours = 1e300, reference = 1e300;
    // Keeps the best of three rounds for each lexer. Only our lexer gets keyword lists. The lexers
    // are deleted only after timeStyling has returned, so each one outlives the editor it served.
    for (int round = 0; round < 3; ++round) {
        auto *vorn = new vorn::TVornLexer;
        vorn->Highlighter().SetKeyWords({"FUNCTION", "LOCAL", "IF", "ENDIF", "RETURN"});
        vorn->Highlighter().SetObjects({"QOUT", "ALLTRIM", "STR"});
        ours = std::min(ours, timeStyling(vorn, text));
        auto *cpp = new QsciLexerCPP;
        reference = std::min(reference, timeStyling(cpp, text));
        delete vorn;
        delete cpp;
    }
    std::printf("lines %d  ours %.1f ms  QsciLexerCPP %.1f ms  ratio %.2f\n", lines, ours, reference,
                ours / reference);
    return 0;
}
