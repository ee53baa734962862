#include "process/harbourmessagematcher.h"

#include "process/harbourge1matcher.h"

#include <QRegularExpression>

namespace vorn {

namespace {

// MSBuild puts the number of the project before each line of its tools
// ("2>src\x.c(3): error C2065: ..."): it is no part of the file name.
QString withoutProjectNumber(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    const qsizetype digits = i;
    while (i < line.size() && line.at(i).isDigit() && i - digits < 4)
        ++i;
    if (i > digits && i < line.size() && line.at(i) == u'>')
        return line.mid(i + 1);
    return line;
}

} // namespace

TMessageLine::TMessageLine(const QString &line)
    : text(withoutProjectNumber(QString(line).replace(u'\t', u' ').trimmed()).trimmed()), tokens(text)
{
}

MessageRow MakeMessageRow(const char *tag, int kind, const QString &file, int line, const QString &text, bool toolFlag)
{
    MessageRow row;
    row.kind = kind;
    row.file = file.trimmed();
    row.line = line;
    row.text = text;
    row.tag = QLatin1String(tag);
    row.toolFlag = toolFlag;
    return row;
}

namespace {

// The compiler's own forms, read whole so a file name may hold blanks and
// the message keeps its quotes and apostrophes as printed:
//   "my app/x.prg(12) Error E0030  Syntax error "syntax error at 'X'""
//   "x.prg(1) Error F0029  Can't open #include file 'y.ch'"
//   "x.prg(5) Warning W0032  Variable 'N' is assigned but not used ..."
// Clipper prints the same shape with its own codes ("C2001").
bool matchClassic(const QString &text, MessageRow &row)
{
    static const QRegularExpression classic(QStringLiteral(
        R"(^(?<file>.+?)\((?<line>\d+)\) +(?<sev>Error|Warning) +(?<code>[A-Z]\d{4})\b *(?<msg>.*)$)"));
    const QRegularExpressionMatch m = classic.match(text);
    if (!m.hasMatch() || m.captured(QStringLiteral("file")).trimmed() == QLatin1String("*"))
        return false;
    const bool warning = m.captured(QStringLiteral("sev")) == QLatin1String("Warning");
    QString msg = u' ' + m.captured(QStringLiteral("code"));
    if (const QString rest = m.captured(QStringLiteral("msg")).trimmed(); !rest.isEmpty())
        msg += u' ' + rest;
    row = MakeMessageRow(warning ? "B.Harbour" : "A.Harbour", warning ? mkWarning : mkError,
                         m.captured(QStringLiteral("file")), MessageLineNumber(m.captured(QStringLiteral("line"))), msg,
                         false);
    return true;
}

// The compiler about its command line, before any file:
//   "Error F0035  Bad command-line parameter '-x'"
// (the -ge1 form writes "error"). Two blanks follow the code, as the compiler
// writes it; the Borland tools put one there and a file after it.
bool matchWithoutFile(const QString &text, MessageRow &row)
{
    static const QRegularExpression noFile(
        QStringLiteral(R"(^(?<sev>[Ee]rror|[Ww]arning) (?<code>[EFW]\d{4})  +(?<msg>\S.*)$)"));
    const QRegularExpressionMatch m = noFile.match(text);
    if (!m.hasMatch())
        return false;
    const bool warning = m.captured(QStringLiteral("sev")).compare(QLatin1String("warning"), Qt::CaseInsensitive) == 0;
    row = MakeMessageRow("H.Harbour", warning ? mkWarning : mkError, {}, 0,
                         u' ' + m.captured(QStringLiteral("code")) + u' ' + m.captured(QStringLiteral("msg")), false);
    return true;
}

// The preprocessor on its own ("(12) Error: ...", "(3) Fatal: ...") and a
// program built with Harbour that ends on an internal error
// ("Unrecoverable error 9001: ...").
bool matchRuntimeAndPreprocessor(const QString &text, MessageRow &row)
{
    static const QRegularExpression preprocessor(
        QStringLiteral(R"(^\((?<line>\d+)\) (?<sev>Error|Fatal|Warning): (?<msg>.*)$)"));
    static const QRegularExpression unrecoverable(QStringLiteral(R"(^Unrecoverable error \d+: ?.*$)"));
    QRegularExpressionMatch m = preprocessor.match(text);
    if (m.hasMatch()) {
        const bool warning = m.captured(QStringLiteral("sev")) == QLatin1String("Warning");
        row = MakeMessageRow("F.Harbour", warning ? mkWarning : mkError, {},
                             MessageLineNumber(m.captured(QStringLiteral("line"))),
                             u' ' + m.captured(QStringLiteral("sev")) + QStringLiteral(": ") + m.captured(QStringLiteral("msg")),
                             false);
        return true;
    }
    if (unrecoverable.match(text).hasMatch()) {
        row = MakeMessageRow("G.Harbour", mkError, {}, 0, u' ' + text, false);
        return true;
    }
    return false;
}

} // namespace

MatchResult THarbourMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &context,
                                          MessageRow &row) const
{
    // "-ge1" lines first: their "error" would read as the classic form's
    // third word when the file name holds a blank.
    if (const MatchResult ge1 = THarbourGe1Matcher().Match(line, context, row); ge1 != MatchResult::None)
        return ge1;
    if (matchClassic(line.text, row) || matchWithoutFile(line.text, row) || matchRuntimeAndPreprocessor(line.text, row))
        return MatchResult::Row;
    const TMessageTokens &t = line.tokens;
    const bool f1 = IsLen5(t[1]);
    const bool f3 = IsLen5(t[3]);
    const bool n1 = IsMessageNumber(t[1]);

    if (t.Is(0, "Abnormal") && t.Is(1, "end") && t.Is(2, "of") && t.Is(3, "process"))
        row = MakeMessageRow("0.Internal", mkInternal, {}, 0,
                             t.Join(0) + QStringLiteral(" (see compiler log for details)"), false);
    else if (t.Is(2, "Error") && f3 && t[0] != QLatin1String("*") && t[1] != QLatin1String("*"))
        row = MakeMessageRow("A.Harbour", mkError, t[0], MessageLineNumber(t[1]), t.Join(3), false);
    else if (t.Is(2, "Warning") && f3)
        row = MakeMessageRow("B.Harbour", mkWarning, t[0], MessageLineNumber(t[1]), t.Join(3), false);
    else if (t.Is(0, "Warning") && f1)
        row = MakeMessageRow("C.Harbour", mkWarning, t[2], MessageLineNumber(t[3]), t.Join(1), false);
    else if (t.Is(0, "Cannot") && t.Is(1, "open") && t.Is(2, "input") && t.Is(3, "file:"))
        // The file follows "input file:"; the words before it are no file name.
        row = MakeMessageRow("D.Harbour", mkError, t[4], 0, t.Join(0), false);
    else if (t.Is(0, "Cannot") && t.Is(1, "open") && t.Is(4, "assumed") && t.Is(5, "external"))
        row = MakeMessageRow("D.Harbour", mkError, t[2], 0, t.Join(0), false);
    else if (t.Is(2, "Fatal") && n1 && f3)
        row = MakeMessageRow("A.Clipper", mkError, t[0], MessageLineNumber(t[1]), t.Join(2), false);
    else if (t.Is(0, "Fatal") || t.Is(0, "Fatal:"))
        row = MakeMessageRow("B.Clipper", mkError, {}, 0, t.Join(0), false);
    else
        return MatchResult::None;
    return MatchResult::Row;
}

} // namespace vorn
