/*
 * Turns formatted text into runs of text of one colour and style, with column breaks, spaces and
 * pictures between them. ParseFormattedText reads the text once, left to right, keeping the
 * current colour and style and the text gathered under them. A command that changes them first
 * closes that text as a run. FormatColorFromText reads the argument of \color, and
 * FormattedPlainText keeps only the text of the parse.
 */
#include "textutils/formattedtext.h"

#include "core/colornames.h"

namespace vorn {

bool FormatColorFromText(const QString &textIn, TFormatColor &out)
{
    // The text is tried as a standard colour name, then a system colour name, then "$00BBGGRR"
    // text. The first that reads is kept, so a name known to both tables is a standard colour.
    const QString text = textIn.trimmed();
    if (const std::optional<uint32_t> named = StandardColorRgb(text)) {
        out = {true, false, *named, QString()};
        return true;
    }
    if (const char *name = SystemColorName(text)) {
        out = {true, true, 0, QString::fromLatin1(name)};
        return true;
    }
    if (const std::optional<uint32_t> bgr = BgrTextRgb(text)) {
        out = {true, false, *bgr, QString()};
        return true;
    }
    return false;
}

std::vector<TFormattedRun> ParseFormattedText(const QString &text)
{
    std::vector<TFormattedRun> runs;
    TFormatColor color;
    unsigned style = 0;
    QString pending;
    // Closes the gathered text as a run with the colour and style now in force. Empty text pushes
    // nothing, so commands placed side by side make no empty runs.
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        TFormattedRun run;
        run.text = pending;
        run.color = color;
        run.style = style;
        runs.push_back(run);
        pending.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            pending += c;
            continue;
        }
        // A doubled backslash is one literal backslash, and both characters are consumed.
        if (i + 1 < n && text.at(i + 1) == u'\\') {
            pending += u'\\';
            ++i;
            continue;
        }
        // \name{argument}
        qsizetype k = i + 1;
        while (k < n && text.at(k).isLetter())
            ++k;
        const QString name = text.mid(i + 1, k - i - 1).toLower();
        // A command needs letters straight after the backslash, then "{", then a "}" later on.
        // Otherwise only the backslash goes into the text, and the letters after it are read as
        // plain characters. The first "}" ends the argument, so an argument cannot hold one.
        const qsizetype close = k < n && text.at(k) == u'{' ? text.indexOf(u'}', k) : -1;
        if (name.isEmpty() || close < 0) {
            pending += c; // not a command: plain text
            continue;
        }
        const QString argument = text.mid(k + 1, close - k - 1);
        bool understood = true;
        if (name == QLatin1String("color")) {
            TFormatColor next;
            understood = FormatColorFromText(argument, next);
            if (understood) {
                flush();
                color = next;
            }
        } else if (name == QLatin1String("style")) {
            const QString a = argument.trimmed().toUpper();
            unsigned flag = 0;
            // The argument must be exactly two characters: a sign and a letter. Example: from bold
            // (1), "+i" gives 3, "~b" gives 0 and "-u" leaves 1. Any other length leaves the flag
            // at 0, and the sign is then never read.
            if (a.size() == 2)
                flag = a.at(1) == u'B' ? unsigned(fmBold) : a.at(1) == u'I' ? unsigned(fmItalic) : a.at(1) == u'U' ? unsigned(fmUnderline)
                                                 : a.at(1) == u'S' ? unsigned(fmStrikeOut) : 0u;
            understood = flag != 0 && (a.at(0) == u'+' || a.at(0) == u'-' || a.at(0) == u'~');
            if (understood) {
                flush();
                style = a.at(0) == u'+' ? (style | flag) : a.at(0) == u'-' ? (style & ~flag) : (style ^ flag);
            }
        } else if (name == QLatin1String("column")) {
            // \column ignores its argument and always makes a column run.
            flush();
            TFormattedRun run;
            run.kind = TFormattedRun::Kind::Column;
            runs.push_back(run);
        } else if (name == QLatin1String("hspace") || name == QLatin1String("image")) {
            bool ok = false;
            const int amount = argument.trimmed().toInt(&ok);
            // A number outside 0 to 4096, or text that is not a whole number, leaves the command
            // as text, so "\hspace{5000}" is drawn as written.
            understood = ok && amount >= 0 && amount <= 4096;
            if (understood) {
                flush();
                TFormattedRun run;
                run.kind = name == QLatin1String("image") ? TFormattedRun::Kind::Image : TFormattedRun::Kind::Space;
                run.amount = amount;
                runs.push_back(run);
            }
        } else {
            understood = false;
        }
        if (!understood) {
            pending += text.mid(i, close - i + 1); // drawn as it was written
        }
        // The loop's increment then steps past the closing brace.
        i = close;
    }
    // Text after the last command becomes the final run.
    flush();
    return runs;
}

QString FormattedPlainText(const QString &text)
{
    QString out;
    // Space and Image runs add nothing. Example: "a\hspace{4}b" gives "ab", while "a\column{}b"
    // gives "a b".
    for (const TFormattedRun &run : ParseFormattedText(text)) {
        if (run.kind == TFormattedRun::Kind::Text)
            out += run.text;
        else if (run.kind == TFormattedRun::Kind::Column)
            out += u' ';
    }
    return out;
}

} // namespace vorn
