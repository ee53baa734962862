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

} // namespace

MatchResult TLdMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // [ld: ][object.o:]file:(line|(section+offset)): undefined reference to `sym'[rest]
    static const QRegularExpression reference(QStringLiteral(
        R"(^(?:(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: )?(?:[^:\s]+\.o(?:bj)?:)?(?<file>(?:[A-Za-z]:)?[^:]+?):)"
        R"((?:(?<line>\d+)|\([^)]*\)): (?<what>undefined reference to|multiple definition of) )"
        R"([`'‘"](?<sym>[^`'’"]+)['’"]?(?<rest>.*)$)"));
    static const QRegularExpression linker(QStringLiteral(
        R"(^(?:\S*/)?ld(?:\.\w+)?(?:\.exe)?: (?:(?:error: )(?<msg>.*)|(?<find>cannot find .*))$)"));
    static const QRegularExpression undefinedSymbol(QStringLiteral(R"(^undefined symbol: (\S+)(.*)$)"));

    QRegularExpressionMatch m = reference.match(line.text);
    if (m.hasMatch()) {
        row = MakeMessageRow("A.LD", mkError, m.captured(QStringLiteral("file")),
                             MessageLineNumber(m.captured(QStringLiteral("line"))),
                             u' ' + m.captured(QStringLiteral("what")) + u' '
                                 + symbolName(m.captured(QStringLiteral("sym"))) + m.captured(QStringLiteral("rest")),
                             true);
        return MatchResult::Row;
    }
    m = linker.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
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
