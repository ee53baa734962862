#include "process/ldmessagematcher.h"

#include <QRegularExpression>

namespace vorn {

namespace {

// HB_FUN_FOO (with the leading underscore of some platforms) is the Harbour function FOO.
QString symbolName(const QString &symbol)
{
    static const QRegularExpression harbour(QStringLiteral(R"(^_?HB_FUN_(\w+)$)"));
    const QRegularExpressionMatch m = harbour.match(symbol);
    return m.hasMatch() ? m.captured(1) : symbol;
}

// An object, archive or shared library is no place to jump to.
QString sourceOrNothing(const QString &file)
{
    static const QRegularExpression binary(QStringLiteral(R"(\.(?:o|obj|a|lib|so(?:\.\d+)*|dll)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return binary.match(file.trimmed()).hasMatch() ? QString() : file;
}

// The linker about one of its inputs, or about the link as a whole:
//   "ld: x.o: warning: relocation against `p' in read-only section `.text'"
//   "ld: x.o: relocation R_X86_64_PC32 against symbol `p' can not be used ...; recompile with -fPIC"
//   "/usr/bin/ld:bad.o:0: syntax error"
//   "ld: final link failed: bad value"
// An object or archive is no place to jump to: its name goes into the
// message. "in function" lines, gold's "previous definition here" and the
// linker's notes are context.
MatchResult matchAboutInput(const QString &text, MessageRow &row)
{
    static const QRegularExpression aboutInput(QStringLiteral(
        R"(^(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: ?(?<what>[^:\s][^:]*?)(?::(?<line>\d+))?: (?<msg>.+)$)"));
    const QRegularExpressionMatch m = aboutInput.match(text);
    if (!m.hasMatch())
        return MatchResult::None;
    const QString what = m.captured(QStringLiteral("what"));
    QString msg = m.captured(QStringLiteral("msg"));
    if (what == QLatin1String("NOTE") || msg.startsWith(QLatin1String("in function ")) ||
        msg == QLatin1String("previous definition here"))
        return MatchResult::LogOnly;
    const bool warning = msg.startsWith(QLatin1String("warning: "));
    if (warning)
        msg = msg.mid(9);
    QString file;
    if (what.contains(u' ') && sourceOrNothing(what) == what) {
        // Words, not a name: "final link failed".
        msg = what + QStringLiteral(": ") + msg;
    } else {
        file = sourceOrNothing(what);
        if (file.isEmpty())
            msg += QStringLiteral(" (") + what + u')';
    }
    row = MakeMessageRow(warning ? "F.LD" : "G.LD", warning ? mkWarning : mkError, file,
                         MessageLineNumber(m.captured(QStringLiteral("line"))), u' ' + msg, true);
    return MatchResult::Row;
}

} // namespace

MatchResult TLdMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // [ld: ][object.o:][file:](line|(section+offset)): undefined reference to `sym'[rest]; the
    // file is missing when the reference comes from the C start-up object
    // ("(.text+0x17): undefined reference to `main'").
    static const QRegularExpression reference(QStringLiteral(
        R"(^(?:(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: )?(?:[^:\s]+\.o(?:bj)?:)?(?:(?<file>(?:[A-Za-z]:)?[^:]+?):)?)"
        R"((?:(?<line>\d+)|\([^)]*\)): (?<what>undefined reference to|multiple definition of) )"
        R"([`'‘"](?<sym>[^`'’"]+)['’"]?(?<rest>.*)$)"));
    static const QRegularExpression linker(QStringLiteral(
        R"(^(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: (?:(?:error: )(?<msg>.*)|(?<find>cannot find .*))$)"));
    static const QRegularExpression undefinedSymbol(QStringLiteral(R"(^undefined symbol: (\S+)(.*)$)"));
    // GNU ld about a place in an object: "x.c:(.text+0x2a): warning: the `gets' function is dangerous ...".
    static const QRegularExpression placedWarning(QStringLiteral(
        R"(^(?:(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: )?(?:[^:\s]+\.o(?:bj)?:)?(?<file>(?:[A-Za-z]:)?[^:]+?):)"
        R"((?:(?<line>\d+)|\([^)]*\)): warning: (?<msg>.*)$)"));
    // gold: "/tmp/x.o:x.c:function main: error: undefined reference to 'f'".
    static const QRegularExpression gold(QStringLiteral(
        R"(^(?:[^:\s]+\.o(?:bj)?):(?<file>[^:]+):function [^:]+: (?<sev>warning|error): (?<msg>.*)$)"));
    // The linker's own warnings: "ld: warning: ...", "ld.lld: warning: ...".
    static const QRegularExpression linkerWarning(QStringLiteral(
        R"(^(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: warning: (?<msg>.*)$)"));
    // GCC before 4.x: "collect2: ld returned 1 exit status" without "error:".
    static const QRegularExpression oldCollect(QStringLiteral(R"(^collect2(?:\.exe)?: (?<msg>ld returned \d+ exit status)$)"));

    QRegularExpressionMatch m = reference.match(line.text);
    if (m.hasMatch()) {
        row = MakeMessageRow("A.LD", mkError, sourceOrNothing(m.captured(QStringLiteral("file"))),
                             MessageLineNumber(m.captured(QStringLiteral("line"))),
                             u' ' + m.captured(QStringLiteral("what")) + u' '
                                 + symbolName(m.captured(QStringLiteral("sym"))) + m.captured(QStringLiteral("rest")),
                             true);
        return MatchResult::Row;
    }
    if (m = gold.match(line.text); m.hasMatch()) {
        const bool warning = m.captured(QStringLiteral("sev")) == QLatin1String("warning");
        QString msg = m.captured(QStringLiteral("msg"));
        static const QRegularExpression goldSymbol(QStringLiteral(R"(^(undefined reference to )'([^']+)'(.*)$)"));
        if (const QRegularExpressionMatch s = goldSymbol.match(msg); s.hasMatch())
            msg = s.captured(1) + symbolName(s.captured(2)) + s.captured(3);
        row = MakeMessageRow("C.LD", warning ? mkWarning : mkError, sourceOrNothing(m.captured(QStringLiteral("file"))),
                             0, u' ' + msg, true);
        return MatchResult::Row;
    }
    if (m = placedWarning.match(line.text); m.hasMatch()) {
        row = MakeMessageRow("D.LD", mkWarning, sourceOrNothing(m.captured(QStringLiteral("file"))),
                             MessageLineNumber(m.captured(QStringLiteral("line"))),
                             u' ' + m.captured(QStringLiteral("msg")), true);
        return MatchResult::Row;
    }
    if (m = linkerWarning.match(line.text); m.hasMatch()) {
        row = MakeMessageRow("E.LD", mkWarning, {}, 0, u' ' + m.captured(QStringLiteral("msg")), true);
        return MatchResult::Row;
    }
    if (m = oldCollect.match(line.text); m.hasMatch()) {
        row = MakeMessageRow("C.GCC", mkError, {}, 0, u' ' + m.captured(QStringLiteral("msg")), true);
        return MatchResult::Row;
    }
    m = linker.match(line.text);
    if (!m.hasMatch())
        return matchAboutInput(line.text, row);
    QString msg = m.captured(QStringLiteral("find"));
    if (msg.isEmpty()) {
        msg = m.captured(QStringLiteral("msg"));
        const QRegularExpressionMatch u = undefinedSymbol.match(msg);
        if (u.hasMatch())
            msg = QStringLiteral("undefined symbol: ") + symbolName(u.captured(1)) + u.captured(2);
    }
    row = MakeMessageRow("B.LD", mkError, {}, 0, u' ' + msg, true);
    return MatchResult::Row;
}

} // namespace vorn
