// Any bytes as a Harbour source: the formatter must end and, with the
// options that change tokens off, never change a token (the same tokens
// by its own reading and the same preprocessed text but for blanks); with
// the default case options only the case of tokens may change. Its output
// stays within a bound of the input's size.
#include "format/fmtlexer.h"
#include "format/formatter.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Tokens(const QByteArray &text, bool foldCase)
{
    const vorn::TFmtSource src = vorn::ReadFmtSource(text);
    QByteArray out;
    for (const vorn::TFmtLine &l : src.Lines) {
        if (l.LineMode == vorn::TFmtLine::Code) {
            for (const vorn::TFmtToken &t : l.Tokens) {
                QByteArray text = foldCase && t.Kind != vorn::TFmtKind::String && t.Kind != vorn::TFmtKind::Comment
                                      ? src.TokenText(l, t).toUpper()
                                      : src.TokenText(l, t);
                // The blanks that end a line's comment are the line's trailing
                // blanks, which the formatter removes.
                if (t.Kind == vorn::TFmtKind::Comment)
                    while (text.endsWith(' ') || text.endsWith('\t'))
                        text.chop(1);
                out += text + '\x01';
            }
        } else if (l.LineMode != vorn::TFmtLine::Blank) {
            out += src.LineText(l).trimmed() + '\x01';
        }
    }
    return out;
}

QByteArray NoBlanks(QByteArray text)
{
    text.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
    return text;
}

vorn::TPPOptions Options(const QByteArray &main)
{
    vorn::TPPOptions options;
    options.MaxCycles = 512;
    options.MaxLineTokens = 1 << 14;
    options.MaxIncludeDepth = 4;
    options.ReadFile = [main](const QString &path, QByteArray &out) {
        if (path == QLatin1String("/f/main.prg")) {
            out = main;
            return true;
        }
        return false;
    };
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TFormatOptions exact;
    exact.KeywordCase = exact.LogicalCase = vorn::TFormatOptions::AsWritten;
    exact.FunctionCaseAsDeclared = false;
    const QString name = QStringLiteral("/f/main.prg");
    const vorn::TFormatResult r = vorn::TFormatter(exact, Options(bytes)).Format(name, bytes);
    if (r.Text.size() > bytes.size() * 8 + 4096)
        std::abort();
    if (Tokens(r.Text, false) != Tokens(bytes, false))
        std::abort();
    // What the compiler reads: the same but for blanks.
    const QByteArray before = vorn::TPreprocessor(Options(bytes)).ProcessFile(name).Text;
    const QByteArray after = vorn::TPreprocessor(Options(r.Text)).ProcessFile(name).Text;
    if (NoBlanks(before) != NoBlanks(after))
        std::abort();

    const vorn::TFormatResult d = vorn::TFormatter(vorn::TFormatOptions(), Options(bytes)).Format(name, bytes);
    if (Tokens(d.Text, true) != Tokens(bytes, true))
        std::abort();
    const vorn::TFormatResult all = vorn::TFormatter(vorn::TFormatOptions::AllOn(), Options(bytes)).Format(name, bytes, {1, 3});
    if (all.Text.size() > bytes.size() * 8 + 4096)
        std::abort();
    return 0;
}
