/*
 * Plain text transformations behind the editor's commands: duplicating, line and block comments,
 * wrapping in xBase blocks, case changes, tab and space conversion, re-indenting, sorting lines
 * and filling column selections, plus a random routine name and a date formatter. RunTextCommand
 * is the way in. It maps the span's lines and columns to offsets with LineMap, picks a helper by
 * the command's name, splices the helper's result into the text, and clamps the caret into the new
 * text. The helpers join lines with the document's own line break, which LineBreakOf takes from
 * the first break found.
 */
#include "workspace/textcommands.h"

#include "core/datetext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <functional>

namespace vorn {

namespace {

// One indentation step of three spaces; Reindent moves its level by the same 3.
const QString kUnit = QStringLiteral("   ");

// "\n", "\r" and "\r\n" each count as one break, so "a\r\nb\rc\n" gives "a", "b", "c" and a last
// "". Callers use endsWithBreak to drop that trailing empty line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

bool endsWithBreak(const QString &text) { return text.endsWith(u'\n') || text.endsWith(u'\r'); }

// The index of the first character of code 33 or more; -1 when none.
qsizetype firstVisible(const QString &text, qsizetype from = 0)
{
    // Code 33 and above skips spaces, tabs and other control characters, "\r" included.
    for (qsizetype i = from; i < text.size(); ++i)
        if (text.at(i).unicode() >= 33)
            return i;
    return -1;
}

// Where a line break that ends at `lf` (the index of its "\n") begins.
qsizetype breakStart(const QString &text, qsizetype lf) { return lf > 0 && text.at(lf - 1) == u'\r' ? lf - 1 : lf; }

// Spaces, control characters and these punctuation marks; ProperName capitalizes the letter after
// any of them.
bool isSeparator(QChar c)
{
    return c.unicode() <= 32 || c == u'"' || c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u'\\';
}

} // namespace

QString DuplicateSelection(const QString &selection, const QString &eol)
{
    // A blank selection stays as it is. Otherwise the copy follows after one line break: "x" with
    // "\r\n" gives "x\r\nx".
    if (selection.trimmed().isEmpty())
        return selection;
    return selection + eol + selection;
}

QString CommentLines(const QString &selection)
{
    // Split on "\n" only, so with CRLF text each line keeps its "\r". A line whose first visible
    // character is that "\r" is blank and left alone.
    QStringList lines = selection.split(u'\n');
    for (QString &line : lines) {
        const qsizetype at = firstVisible(line);
        if (at < 0 || line.at(at) == u'\r')
            continue;
        // "//" is removed where it stands but added at column 0: "  x" becomes "//  x", and "
        // //x" becomes "  x".
        if (line.mid(at, 2) == QLatin1String("//"))
            line.remove(at, 2);
        else
            line.prepend(QStringLiteral("//"));
    }
    return lines.join(u'\n');
}

TTextResult CommentBlock(const QString &selection, const QString &opener, const QString &closer)
{
    TTextResult result;
    QString text = selection;
    const qsizetype at = firstVisible(text);
    if (at < 0) {
        result.text = text;
        return result;
    }
    if (text.mid(at, opener.size()) == opener) {
        // Uncomment: the opener and its own closer go; later comments stay.
        text.remove(at, opener.size());
        const qsizetype close = text.indexOf(closer, at);
        if (close >= 0)
            text.remove(close, closer.size());
        result.text = text;
        return result;
    }
    // A closer inside the selection would end the new comment early, so only the refusal is set
    // and the text stays empty.
    if (text.contains(closer)) {
        result.refusal = QCoreApplication::translate("TextCommands", "A seleção contém \"%1\": dentro de um comentário %2 %1 ela terminaria o "
                                        "comentário antes do fim e o código ficaria quebrado. Selecione outro trecho "
                                        "ou use outra sintaxe de comentário.")
                             .arg(closer, opener);
        return result;
    }
    const qsizetype lf = text.lastIndexOf(u'\n', at);
    const qsizetype openAt = lf < 0 ? 0 : breakStart(text, lf);
    text.insert(openAt, opener);
    // The closer before the last line break, or at the end when the text
    // has none (or only one at its very start).
    const qsizetype last = text.lastIndexOf(u'\n');
    const qsizetype lastStart = last < 0 ? -1 : breakStart(text, last);
    if (last < 0 || lastStart <= openAt)
        text += closer;
    else
        text.insert(lastStart, closer);
    result.text = text;
    return result;
}

QString Surround(const QString &selection, TSurround kind, const QString &eol)
{
    static const std::pair<const char *, const char *> lines[] = {
        {"{", "}"},          {"IF .T.", "End"},        {"While .T.", "End"},           {"FOR i := ? TO ?", "End"},
        {"TRY", "End"},      {"Begin Sequence", "End"}, {"FUNCTION ?" "?()", "RETURN nil"}, {"PROCEDURE ?" "??", "RETURN"},
    };
    const auto &[open, close] = lines[int(kind)];
    QString s = selection;
    // One final line break goes (whichever the document uses).
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    // Leading spaces and tabs become `lead`, always spaces, which is where the block's first and
    // last lines start.
    qsizetype n = 0;
    while (n < s.size() && (s.at(n) == u' ' || s.at(n) == u'\t'))
        ++n;
    const QString lead(n, u' ');
    QString body = s;
    // Every line after the first gains one unit after its break, and the first gets kUnit
    // directly. "  a\nb" with IF and "\n" gives "  IF .T.\n     a\n   b\n  End\n".
    body.replace(u'\n', QStringLiteral("\n") + kUnit);
    return lead + QString::fromLatin1(open) + eol + kUnit + body + eol + lead + QString::fromLatin1(close) + eol;
}

QString ProperName(const QString &text)
{
    // These names are returned with their fixed spelling, whatever case they came in.
    static const char *const fixed[] = {"GetList", "aGetStru", "ReadModal"};
    for (const char *f : fixed)
        if (text.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f);
    if (text.size() == 1)
        return text.toUpper();
    QString out = text.toLower();
    if (out.isEmpty())
        return out;
    // After lowering, the first letter and each letter after a separator go upper case. A
    // two-letter word before " ", "-" or "." becomes fully upper case: "ab-cd" gives "AB-Cd", and
    // "x ab.c" gives "X AB.C".
    out[0] = out.at(0).toUpper();
    for (qsizetype i = 1; i < out.size(); ++i) {
        if (isSeparator(out.at(i - 1)))
            out[i] = out.at(i).toUpper();
    }
    if (out.size() >= 3 && (out.at(2) == u' ' || out.at(2) == u'-' || out.at(2) == u'.'))
        out[1] = out.at(1).toUpper();
    for (qsizetype i = 2; i + 1 < out.size(); ++i)
        if (isSeparator(out.at(i - 2)) && !isSeparator(out.at(i - 1)) && (out.at(i + 1) == u'-' || out.at(i + 1) == u'.'))
            out[i] = out.at(i).toUpper();
    return out;
}

QString ToUpper(const QString &text, bool oem)
{
    // With `oem` only ASCII letters change; every other character is kept as it is.
    if (!oem)
        return text.toUpper();
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString ToLower(const QString &text, bool oem)
{
    if (!oem)
        return text.toLower();
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

QString CycleCase(const QString &text)
{
    // The cycle is upper, lower, proper, upper: "abc" gives "Abc", then "ABC", then "abc". Mixed
    // text goes to lower, and text without letters equals its upper case and comes back unchanged.
    if (text == text.toUpper())
        return text.toLower();
    if (text == text.toLower())
        return ProperName(text);
    if (text == ProperName(text))
        return text.toUpper();
    return text.toLower();
}

// Each tab becomes three spaces whatever its column.
QString TabsToSpaces(const QString &text) { return QString(text).replace(u'\t', kUnit); }

// Only the leading blanks change: each run of three spaces in them becomes a tab, left to right.
// Four spaces and a tab before "x" give "\t \tx".
QString SpacesToTabs(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        qsizetype n = 0;
        while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
            ++n;
        QString lead = line.left(n);
        lead.replace(kUnit, QStringLiteral("\t"));
        line = lead + line.mid(n);
    }
    return lines.join(u'\n');
}

// --- Re-indent -----------------------------------------------------------------

namespace {

// What re-indenting needs of a line's words: the first two (lower case),
// whether ";" or "then" is one of them, and the "{" and "}" words. ";",
// "!", "<", ">", "&", ",", "{" and "}" stand alone; a quoted string is one word.
struct LineWords
{
    // The first two words, in lower case.
    QString w1, w2;
    bool semicolon = false;
    bool then = false;
    // Counts of "{" and "}" words; in C mode a line opens a block only when it starts with "{" and
    // holds more of the first.
    int open = 0, close = 0;
};

// Words end at whitespace (code 32 or less), quotes and the single-character marks. A quoted
// string is one word and runs to the line's end when unclosed. In `if a=="b;" then` the ";" inside
// the string sets no semicolon, while "then" is found.
LineWords wordsOf(QStringView line)
{
    LineWords out;
    int count = 0;
    auto take = [&](QStringView word) {
        if (count == 0)
            out.w1 = word.toString().toLower();
        else if (count == 1)
            out.w2 = word.toString().toLower();
        ++count;
        if (word.size() == 1) {
            const QChar c = word.front();
            out.semicolon = out.semicolon || c == u';';
            out.open += c == u'{' ? 1 : 0;
            out.close += c == u'}' ? 1 : 0;
        } else if (word.size() == 4 && word.compare(u"then", Qt::CaseInsensitive) == 0) {
            out.then = true;
        }
    };
    const qsizetype n = line.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        const bool special = c == u';' || c == u'!' || c == u'<' || c == u'>' || c == u'&' || c == u',' ||
                             c == u'{' || c == u'}';
        if (c == u'"' || c == u'\'' || special || c.unicode() <= 32) {
            if (start >= 0)
                take(line.mid(start, i - start));
            start = -1;
            if (c == u'"' || c == u'\'') {
                const qsizetype close = line.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? n : close + 1;
                take(line.mid(i, end - i));
                i = end - 1;
            } else if (special) {
                take(line.mid(i, 1));
            }
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        take(line.mid(start));
    return out;
}

// At least four letters and a prefix of `keyword`, in any case: "func" and "FUNCT" match
// "function", "fun" does not.
bool abbreviates(const QString &word, QLatin1StringView keyword)
{
    return word.size() >= 4 && word.size() <= keyword.size() && QLatin1StringView(keyword).startsWith(word, Qt::CaseInsensitive);
}

} // namespace

QString Reindent(const QString &text, const QString &fileName, bool xbaseTab, const QString &eol)
{
    const QString ext = fileName.mid(fileName.lastIndexOf(u'.')).toLower();
    // These extensions select brace and preprocessor blocks; any other file gets the xBase keyword
    // sets.
    const bool c = ext == QLatin1String(".c") || ext == QLatin1String(".cc") || ext == QLatin1String(".cpp") ||
                   ext == QLatin1String(".h") || ext == QLatin1String(".hpp");
    QSet<QString> openers{QStringLiteral("#ifdef"), QStringLiteral("#if"), QStringLiteral("#ifndef")};
    QSet<QString> closers{QStringLiteral("#endif"), QStringLiteral("#end")};
    QSet<QString> middles{QStringLiteral("#else"), QStringLiteral("#elseif"), QStringLiteral("#elif")};
    if (c) {
        openers << QStringLiteral("{");
        closers << QStringLiteral("}");
    } else {
        for (const char *w : {"if", "do", "while", "whil", "for", "try", "begin", "class"})
            openers << QString::fromLatin1(w);
        for (const char *w : {"endif", "end", "enddo", "endcase", "next", "endsequence", "endclass", "loop|until"})
            closers << QString::fromLatin1(w);
        for (const char *w : {"else", "recovery", "finally", "except", "catch", "case", "otherwise", "otherwis",
                              "otherwi", "otherw", "other", "elseif", "else|if"})
            middles << QString::fromLatin1(w);
    }
    // In xBase, a ";" word means the statement goes on in the next line.
    const QString continuation = c ? QString() : QStringLiteral(";");

    QStringList lines = splitLines(text);
    const bool finalBreak = endsWithBreak(text);
    if (finalBreak)
        lines.removeLast();
    // `level` counts spaces and moves in steps of 3. `routine` adds one unit inside a routine's
    // body when xbaseTab is set. `then` adds one unit per continued "if ... then".
    int level = 0;
    QString routine;
    QString then;
    bool continued = false; // the line before held the continuation word
    for (QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Blank lines keep their text and end any `then` indentation, but they do not end a
        // continuation.
        if (trimmed.isEmpty()) {
            then.clear();
            continue; // left as it was; a continuation goes on past it
        }
        const LineWords words = wordsOf(trimmed);
        const QString &w1 = words.w1;
        const QString &w2 = words.w2;
        // Two-word keys ("loop|until", "else|if") only for the words that begin them.
        const QString key = (w1 == QLatin1String("loop") || w1 == QLatin1String("else")) ? w1 + u'|' + w2 : QString();
        const bool isContinuation = continued;
        const bool hasContinuation = !c && words.semicolon;
        bool opens = false;
        if (c)
            opens = w1 == QLatin1String("{") && words.open > words.close;
        else
            opens = !isContinuation && (openers.contains(w1) || (!key.isEmpty() && openers.contains(key)));
        // Preprocessor lines open blocks in C mode as well.
        if (c && !opens && !isContinuation && (w1.startsWith(u'#')))
            opens = openers.contains(w1);
        const bool middle = middles.contains(w1) || (!key.isEmpty() && middles.contains(key));
        const bool closing = closers.contains(w1) || (!key.isEmpty() && closers.contains(key));
        static constexpr QLatin1StringView function("function"), procedure("procedure"), statik("static");
        const bool routineLine =
            abbreviates(w1, function) || abbreviates(w1, procedure) ||
            (!isContinuation && abbreviates(w1, statik) && (abbreviates(w2, function) || abbreviates(w2, procedure)));
        const bool staticContinued = xbaseTab && abbreviates(w1, statik) && hasContinuation;
        // A one-line "if ... then" holds its own body, so it opens no block.
        const bool ifThen = !c && w1 == QLatin1String("if") && words.then;
        if (ifThen)
            opens = false;

        // A closer moves out before it is placed, and never below 0.
        if (closing)
            level = std::max(0, level - 3);
        // A routine header drops the extra unit before it is written, so the header itself sits at
        // `level`.
        if (xbaseTab && (routineLine || staticContinued))
            routine.clear();
        // Middle words sit one step out, at the level of their opener: at level 3 an "else" goes
        // to column 0.
        const int own = std::max(0, level - (middle ? 3 : 0));
        // The indentation is the level's spaces, then the routine unit, then the `then` units,
        // then one more space for a continuation. With xbaseTab, the body line in "function f" /
        // "if x" / "y" gets six spaces.
        line = QString(own, u' ') + routine + then + (isContinuation ? QStringLiteral(" ") : QString()) + trimmed;
        if (xbaseTab && routineLine && !hasContinuation)
            routine = kUnit;
        if (opens)
            level += 3;

        // A continued "static" line does not mark the next line as a continuation.
        continued = hasContinuation && !staticContinued;
        if (ifThen) {
            continued = false;
            if (hasContinuation)
                then += kUnit;
        } else if (continuation.isEmpty() || w1 != continuation) {
            then.clear();
        }
    }
    // Lines are joined with `eol`, whatever breaks they had before.
    QString out = lines.join(eol);
    if (finalBreak)
        out += eol;
    return out;
}

// --- Sort ------------------------------------------------------------------------

double LineNumberKey(const QString &line)
{
    // Blanks are skipped, then an optional sign, then digits and dots. One dot is the decimal
    // point, while several are dropped as thousands marks: " -3.5x" gives -3.5, "1.234.567" gives
    // 1234567, and a line with no digits gives 0.
    const QChar *p = line.constData();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && (p[i] == u' ' || p[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == u'-' || p[i] == u'+')) {
        negative = p[i] == u'-';
        ++i;
    }
    // Digits and dots: one dot is the decimal point, several group thousands.
    const qsizetype start = i;
    int dots = 0;
    while (i < n && ((p[i] >= u'0' && p[i] <= u'9') || p[i] == u'.')) {
        dots += p[i] == u'.' ? 1 : 0;
        ++i;
    }
    double whole = 0, fraction = 0, scale = 1;
    bool digits = false, afterPoint = false;
    for (qsizetype k = start; k < i; ++k) {
        if (p[k] == u'.') {
            afterPoint = dots == 1;
            continue;
        }
        digits = true;
        const int d = p[k].unicode() - '0';
        if (afterPoint) {
            scale /= 10;
            fraction += d * scale;
        } else {
            whole = whole * 10 + d;
        }
    }
    if (!digits)
        return 0;
    const double value = whole + fraction;
    return negative ? -value : value;
}

QString SortLines(const QString &text, const TSortOptions &options, const QString &eol)
{
    QStringList lines = splitLines(text);
    const bool finalBreak = endsWithBreak(text);
    if (finalBreak)
        lines.removeLast();
    // Small records are sorted, not the lines: the order is read back by index.
    struct Key
    {
        double number;
        int index;
    };
    std::vector<Key> keys(size_t(lines.size()));
    QStringList folded;
    // Upper-cased copies are made only for text comparison; numeric keys ignore case.
    if (options.ignoreCase && !options.numeric) {
        folded.reserve(lines.size());
        for (const QString &l : lines)
            folded << l.toUpper();
    }
    for (int i = 0; i < int(lines.size()); ++i)
        keys[size_t(i)] = {options.numeric ? LineNumberKey(lines.at(i)) : 0.0, i};
    // When numeric, `folded` stays empty, but `less` then compares numbers and never reads
    // `texts`.
    const QStringList &texts = options.ignoreCase ? folded : lines;
    auto less = [&](const Key &a, const Key &b) {
        if (options.numeric)
            return a.number < b.number;
        // The comparison follows the locale, not character codes.
        return QString::localeAwareCompare(texts.at(a.index), texts.at(b.index)) < 0;
    };
    // Equal keys keep their order, ascending or descending.
    if (options.descending)
        std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) { return less(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), less);
    QString out;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + eol.size();
    out.reserve(size);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0)
            out += eol;
        out += lines.at(keys[k].index);
    }
    // A final break dropped before sorting is added back once, after the last sorted line.
    return finalBreak ? out + eol : out;
}

QStringList FillRows(const QStringList &rows, const TFillOptions &options)
{
    QStringList out;
    for (const QString &row : rows) {
        // A row of only blanks is kept even when a body is given.
        if (row.trimmed().isEmpty()) {
            out << row; // a blank row keeps its place
            continue;
        }
        QString content = row;
        if (!options.body.isEmpty()) {
            // With `exact`, the body repeats to the row's width and is cut there: "ab" over a
            // 5-wide row gives "ababa". Otherwise the body is used once, whatever its length.
            if (options.exact) {
                content.clear();
                while (content.size() < row.size())
                    content += options.body;
                content.truncate(row.size());
            } else {
                content = options.body;
            }
        }
        if (options.trimEnd)
            while (!content.isEmpty() && content.back().isSpace())
                content.chop(1);
        if (options.trimStart)
            while (!content.isEmpty() && content.front().isSpace())
                content.remove(0, 1);
        out << options.start + content + options.end;
    }
    return out;
}

// --- Commands by name ---------------------------------------------------------------

QString LineBreakOf(const QString &text)
{
    // The first break decides: "a\rb\nc" gives "\r" and "a\r\n" gives "\r\n". Text without a break
    // gives "\r\n".
    const qsizetype lf = text.indexOf(u'\n');
    const qsizetype cr = text.indexOf(u'\r');
    if (lf < 0 && cr < 0)
        return QStringLiteral("\r\n");
    if (cr >= 0 && (lf < 0 || cr < lf))
        return lf == cr + 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return QStringLiteral("\n");
}

namespace {

// Where each line starts, and where its text ends (before its line break).
struct LineMap
{
    // starts and ends always have the same length and at least one entry, since the text after the
    // last break is a line too (empty or not).
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
    explicit LineMap(const QString &text)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u'\n' && c != u'\r')
                continue;
            starts.push_back(start);
            ends.push_back(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        starts.push_back(start);
        ends.push_back(text.size());
    }
    int Lines() const { return int(starts.size()); }
    // The line is clamped into the text and the column into the line's text, without its break:
    // column 99 on "abc" gives the end of "abc".
    qsizetype Offset(int line, int col) const
    {
        line = std::clamp(line, 0, Lines() - 1);
        return std::min(starts[size_t(line)] + std::max(col, 0), ends[size_t(line)]);
    }
    // The start of the line after `line` (the end of the text for the last).
    qsizetype NextStart(int line, qsizetype textSize) const
    {
        return line + 1 < Lines() ? starts[size_t(line + 1)] : textSize;
    }
    // upper_bound finds the last line start at or before `offset`.
    std::pair<int, int> Position(qsizetype offset) const
    {
        const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
        const int line = int(it - starts.begin()) - 1;
        return {line, int(offset - starts[size_t(std::max(line, 0))])};
    }
};

} // namespace

namespace {
TTextOutcome runCommand(const QString &text, const TTextSpan &span, const TTextCommand &command);
}

TTextOutcome RunTextCommand(const QString &text, const TTextSpan &span, const TTextCommand &command)
{
    TTextOutcome out = runCommand(text, span, command);
    // The caret lies in the new text, whatever selection came in.
    const LineMap after(out.text);
    // runCommand may leave the caret at the span's own coordinates, which can lie past the new
    // text, so both are clamped into it.
    out.caretLine = std::clamp(out.caretLine, 0, after.Lines() - 1);
    const qsizetype length = after.ends[size_t(out.caretLine)] - after.starts[size_t(out.caretLine)];
    out.caretCol = int(std::clamp<qsizetype>(out.caretCol, 0, length));
    return out;
}

namespace {

TTextOutcome runCommand(const QString &text, const TTextSpan &span, const TTextCommand &command)
{
    TTextOutcome out;
    out.text = text;
    const QString eol = LineBreakOf(text);
    const LineMap map(text);
    const qsizetype a = map.Offset(span.line1, span.col1);
    // A span that ends before it starts gives an empty selection at its start.
    const qsizetype b = std::max(a, map.Offset(span.line2, span.col2));
    const QString &name = command.name;
    out.caretLine = span.line1;
    out.caretCol = span.col1;
    // Splices `with` into the text and puts the caret right after it, recounting lines in the new
    // text.
    auto replace = [&](qsizetype from, qsizetype to, const QString &with) {
        out.text = text.left(from) + with + text.mid(to);
        const auto [line, col] = LineMap(out.text).Position(from + with.size());
        out.caretLine = line;
        out.caretCol = col;
    };
    // Whole lines of the selection (the whole text without one).
    auto wholeLines = [&](const std::function<QString(const QString &)> &work) {
        qsizetype from = 0, to = text.size();
        if (!span.Empty()) {
            from = map.starts[size_t(std::clamp(span.line1, 0, map.Lines() - 1))];
            const int last = (span.col2 == 0 && span.line2 > span.line1) ? span.line2 - 1 : span.line2;
            to = map.NextStart(std::clamp(last, 0, map.Lines() - 1), text.size());
        }
        out.text = text.left(from) + work(text.mid(from, to - from)) + text.mid(to);
    };
    const QString selection = text.mid(a, b - a);

    if (name == QLatin1String("duplicate")) {
        if (b > a) {
            replace(a, b, DuplicateSelection(selection, eol));
        } else {
            // Without a selection the caret's line is copied below it, and the caret moves down
            // with it to the same column. A blank line is left as it is.
            const int line = std::clamp(span.line1, 0, map.Lines() - 1);
            const QString lineText = text.mid(map.starts[size_t(line)], map.ends[size_t(line)] - map.starts[size_t(line)]);
            if (lineText.trimmed().isEmpty())
                return out;
            // The copy goes in at the line's text end, before its own break, so the break that
            // ended the line now ends the copy.
            out.text = text.left(map.ends[size_t(line)]) + eol + lineText + text.mid(map.ends[size_t(line)]);
            out.caretLine = line + 1;
            out.caretCol = span.col1;
        }
    } else if (name == QLatin1String("comment-prg")) {
        replace(a, b, CommentLines(selection));
    } else if (name == QLatin1String("comment-c") || name == QLatin1String("comment-braces")) {
        const bool c = name == QLatin1String("comment-c");
        const TTextResult r = CommentBlock(selection, c ? QStringLiteral("/*") : QStringLiteral("{"),
                                           c ? QStringLiteral("*/") : QStringLiteral("}"));
        // On a refusal the text comes back unchanged with the reason.
        if (!r.Done()) {
            out.refusal = r.refusal;
            return out;
        }
        replace(a, b, r.text);
    } else if (name.startsWith(QLatin1String("surround-"))) {
        static const char *const kinds[] = {"c", "if", "while", "for", "try", "begin", "func", "proc"};
        int kind = -1;
        // The nine characters of "surround-" are skipped, and the rest is matched against names in
        // TSurround order.
        for (int i = 0; i < 8; ++i)
            if (name.mid(9) == QLatin1String(kinds[i]))
                kind = i;
        if (kind < 0) {
            out.known = false;
            return out;
        }
        replace(a, b, Surround(selection, TSurround(kind), eol));
    } else if (name == QLatin1String("reindent")) {
        wholeLines([&](const QString &t) { return Reindent(t, command.fileName, command.xbaseTab, eol); });
    } else if (name == QLatin1String("sort")) {
        wholeLines([&](const QString &t) { return SortLines(t, command.sort, eol); });
    } else if (name == QLatin1String("fill")) {
        if (!span.column) {
            out.refusal = QCoreApplication::translate("TextCommands", "Esta opção só pode ser executada em textos selecionados no modo COLUNA.");
            return out;
        }
        QString result = text;
        // Offset clamps columns to each line's end, so a row that ends before c1 gives an empty
        // slice. FillRows keeps it as a blank row, and the row stays unchanged.
        const int c1 = std::min(span.col1, span.col2), c2 = std::max(span.col1, span.col2);
        // From the last row up, so earlier offsets stay valid.
        for (int line = std::min(span.line2, map.Lines() - 1); line >= std::max(span.line1, 0); --line) {
            const qsizetype from = map.Offset(line, c1), to = map.Offset(line, c2);
            const QStringList row = FillRows({text.mid(from, to - from)}, command.fill);
            result = result.left(from) + row.value(0) + result.mid(to);
        }
        out.text = result;
    } else if (name == QLatin1String("upper") || name == QLatin1String("lower") || name == QLatin1String("proper") ||
               name == QLatin1String("cycle")) {
        // Case commands need a selection; the caret stays at the span's start.
        if (b == a)
            return out;
        QString changed = name == QLatin1String("upper")   ? ToUpper(selection, command.oem)
                          : name == QLatin1String("lower") ? ToLower(selection, command.oem)
                          : name == QLatin1String("proper") ? ProperName(selection)
                                                            : CycleCase(selection);
        out.text = text.left(a) + changed + text.mid(b);
    } else if (name == QLatin1String("tabs-to-spaces") || name == QLatin1String("spaces-to-tabs")) {
        const bool toSpaces = name == QLatin1String("tabs-to-spaces");
        // Without a selection the whole text is converted and the caret stays put.
        if (b > a)
            replace(a, b, toSpaces ? TabsToSpaces(selection) : SpacesToTabs(selection));
        else
            out.text = toSpaces ? TabsToSpaces(text) : SpacesToTabs(text);
    } else {
        // An unknown name leaves the text as it is with `known` false.
        out.known = false;
    }
    return out;
}

} // namespace

QString RandomRoutineName()
{
    // The primes below 1000, found once by trial division.
    static const QList<int> primes = [] {
        QList<int> p;
        for (int n = 2; n < 1000; ++n) {
            bool prime = true;
            for (int d = 2; d * d <= n && prime; ++d)
                prime = n % d != 0;
            if (prime)
                p << n;
        }
        return p;
    }();
    QString name;
    for (int g = 0; g < 3; ++g) {
        qint64 sum = 0;
        for (const QChar c : QUuid::createUuid().toString())
            sum += qint64(primes.at(QRandomGenerator::global()->bounded(int(primes.size())))) * c.unicode();
        QString digits = QString::number(sum);
        // Digits at even positions move up by 17, from "0"–"9" to "A"–"J": 123456 gives "B2D4F6".
        // A name therefore always starts with a letter. Each sum has at least four digits, so
        // three groups always reach ten characters.
        for (qsizetype i = 0; i < digits.size(); i += 2)
            digits[i] = QChar(digits.at(i).unicode() + 17);
        name += digits;
    }
    return name.left(10);
}

// --- Dates -----------------------------------------------------------------------

QString FormatDateTime(const QString &format, const QDateTime &when)
{
    // Names of days and months in the interface's language, whatever the system's.
    const QLocale locale = InterfaceLocale();
    const QDate date = when.date();
    const QTime time = when.time();
    // Any of the three am/pm markers anywhere in the format switches every hour to the 12-hour
    // clock.
    const bool twelve = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                        format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                        format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    const qsizetype n = format.size();
    // Counts how many times the lower-case letter `c` repeats from `i`, in either case.
    auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < n && format.at(k).toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes. An unclosed quote runs to the end of the
        // format.
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            // The case of the marker's first letter decides: "AM/PM" gives "AM" or "PM", "am/pm"
            // gives "am" or "pm".
            if (format.at(i).isUpper())
                out = out.left(out.size() - 2) + out.right(2).toUpper();
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            const QString mark = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += format.at(i).isUpper() ? mark.toUpper() : mark;
            i += 3;
            continue;
        }
        // "ampm" uses the interface locale's own texts.
        if (format.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const qsizetype count = run(lc);
        if (lc == u'd') {
            // One "d" is the day, two the padded day, three and four the short and long weekday,
            // five DateText, and six or more the locale's long date.
            switch (std::min<qsizetype>(count, 6)) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += two(date.day()); break;
            case 3: out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
            case 4: out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
            case 5: out += DateText(date); break;
            default: out += locale.toString(date, QLocale::LongFormat); break;
            }
            i += count;
            afterHour = false;
        } else if (lc == u'm') {
            // One or two "m" after an hour are minutes, so "hh:mm" shows minutes while "dd/mm"
            // shows the month.
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            } else {
                switch (std::min<qsizetype>(count, 4)) {
                case 1: out += QString::number(date.month()); break;
                case 2: out += two(date.month()); break;
                case 3: out += locale.monthName(date.month(), QLocale::ShortFormat); break;
                default: out += locale.monthName(date.month(), QLocale::LongFormat); break;
                }
            }
            i += count;
            afterHour = false;
        } else if (lc == u'y') {
            // One or two "y" give the year modulo 100, padded to two digits. Three or more give
            // the full year padded to at least four digits.
            out += count <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            i += count;
            afterHour = false;
        } else if (lc == u'h') {
            int hour = time.hour();
            // On the 12-hour clock, hour 0 shows as 12 and hour 13 as 1.
            if (twelve) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : two(hour);
            i += count;
            afterHour = true;
        } else if (lc == u'n') {
            // "n" is always minutes, whatever comes before it.
            out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            i += count;
            afterHour = false;
        } else if (lc == u's') {
            out += count == 1 ? QString::number(time.second()) : two(time.second());
            i += count;
            afterHour = false;
        } else if (lc == u'z') {
            // Fewer than three "z" give milliseconds unpadded; three or more pad them to three
            // digits.
            out += count < 3 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            i += count;
            afterHour = false;
        } else {
            // Separators and any other character stand for themselves
            // ("m" after "h:" is still minutes).
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace vorn
