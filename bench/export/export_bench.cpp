// Exporting a generated 100,000-line source as HTML (and RTF), against
// tokenizing the same text alone with the same tokenizer and word lists,
// in one run. Prints the best of five of each and the ratios (export /
// tokenizing); the HTML ratio is the figure.
//   build/bench/bench_export [lines]
#include "textutils/synanysyn.h"
#include "workspace/exporter.h"
#include "core/preferences.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Cycles eight line shapes, and only shape 0 varies, taking the line's number. Because 3 and 8
// share no factor, every shape ends sometimes in CRLF and sometimes in LF. The shapes bring
// HTML-special characters, non-ASCII text, a tab, hex literals and a block comment running from
// shape 4 into shape 5.
QString generate(int lines)
{
    static const char *const shapes[] = {
        "FUNCTION Export%1( cFile, nMode )",
        "   LOCAL cHtml := \"<td class='x'>\" + cFile + \"</td>\" // tags & quotes",
        "   IF nMode > 1 .AND. lOk == .T.\t&& a note",
        "      QOut( \"Ação concluída: {\" + Str( nMode * 1.5e3 ) + \"}\" )",
        "   ENDIF   /* a comment that goes",
        "      over two lines */ nMode := $1F + 0x20",
        "   RETURN NIL",
        "",
    };
    QString text;
    text.reserve(qsizetype(lines) * 48);
    for (int i = 0; i < lines; ++i) {
        const int shape = i % 8;
        text += shape == 0 ? QString::fromUtf8(shapes[0]).arg(i) : QString::fromUtf8(shapes[shape]);
        text += i % 3 == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return text;
}

// What the exporter does before writing: the text as UTF-8, cut into lines
// and tokenized.
size_t tokenizeAlone(const QString &text, vorn::TSynAnySyn &syn)
{
    const QByteArray utf8 = text.toUtf8();
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    vorn::TSynRange range = vorn::TSynRange::Normal;
    size_t tokens = 0;
    // Cuts at '\r' or '\n' and skips the '\n' of a CRLF. For "a\r\nb\n", it tokenizes "a", "b" and
    // then an empty last line, since pos <= size lets one call run at the end.
    for (qsizetype pos = 0; pos <= size;) {
        qsizetype end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        tokens += syn.Tokenize(QByteArray::fromRawData(data + pos, end - pos), range).size();
        // The range left by one line is passed to the next, so the two-line block comment stays
        // open across the break.
        range = syn.GetRange();
        pos = end + 1;
        if (end < size && data[end] == '\r' && pos < size && data[pos] == '\n')
            ++pos;
    }
    return tokens;
}

template <class Work>
double bestOf(int rounds, Work work)
{
    // Starts from 1e300, so any round replaces it, and returns the fastest round in ms.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString text = generate(lines);
    // words holds the lists handed to the exporters, and syn copies them after its own setup. The
    // bare tokenizing thus uses the same word lists as the exports.
    vorn::TSynAnySyn words;
    words.SetKeyWords({"FUNCTION", "LOCAL", "IF", "ENDIF", "RETURN"});
    words.SetConstants({"NIL"});
    words.SetObjects({"QOUT", "STR"});
    vorn::TSynAnySyn syn;
    syn.ConfigureForProgram();
    syn.CopyListsFrom(words);
    const vorn::TVornPreferences prefs;
    const QString name = QStringLiteral("bench.prg");

    size_t tokens = 0;
    qsizetype htmlSize = 0, rtfSize = 0;
    const double alone = bestOf(5, [&] { tokens = tokenizeAlone(text, syn); });
    const double html = bestOf(5, [&] { htmlSize = vorn::ExportAsHtml(text, name, prefs, name, words).size(); });
    const double rtf = bestOf(5, [&] { rtfSize = vorn::ExportAsRtf(text, name, prefs, name, words).size(); });
    std::printf("lines %d (%.1f MB of UTF-8, %zu tokens)\n", lines, double(text.toUtf8().size()) / 1e6, tokens);
    std::printf("tokenizing alone %.1f ms\n", alone);
    std::printf("HTML export %.1f ms (%.1f MB)  ratio %.2f\n", html, double(htmlSize) / 1e6, html / alone);
    std::printf("RTF export  %.1f ms (%.1f MB)  ratio %.2f\n", rtf, double(rtfSize) / 1e6, rtf / alone);
    return 0;
}
