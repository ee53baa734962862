#include "lsp/lspformat.h"

#include "codemodel/codemodel.h"
#include "format/formatter.h"
#include "lsp/lspanswer.h"
#include "lsp/lspdocuments.h"

#include <QJsonObject>

namespace vorn {

namespace {

bool Formats(const QString &path)
{
    const TSourceLanguage language = SourceLanguageOf(path);
    return language == TSourceLanguage::Harbour || language == TSourceLanguage::Header;
}

QJsonObject LineEdit(int firstLine, int lineCount, const QString &newText)
{
    return {{QStringLiteral("range"), LspRangeJson(firstLine, 0, firstLine + lineCount, 0)},
            {QStringLiteral("newText"), newText}};
}

QStringList SplitKeepingEnds(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\n') {
            lines << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// Where line n of the text begins (its line end included in the line
// before); -1 past the last line. A large text is not split for the few
// lines an Enter concerns.
qsizetype LineStart(const QString &text, int n)
{
    qsizetype at = 0;
    for (int k = 0; k < n; ++k) {
        const qsizetype nl = text.indexOf(u'\n', at);
        if (nl < 0)
            return -1;
        at = nl + 1;
    }
    return at;
}

QString LineAt(const QString &text, qsizetype start)
{
    if (start < 0 || start >= text.size())
        return QString();
    const qsizetype nl = text.indexOf(u'\n', start);
    return text.mid(start, nl < 0 ? -1 : nl + 1 - start);
}

} // namespace

QJsonArray LspFormatEdits(TFormatter &formatter, const QString &path, const QString &text, int firstLine, int lastLine)
{
    QJsonArray edits;
    if (!Formats(path))
        return edits;
    TFormatRange range;
    if (firstLine >= 0)
        range = {firstLine, std::max(firstLine, lastLine)};
    formatter.SetOptions(FormatOptionsFor(path));
    const TFormatResult result = formatter.Format(path, text.toUtf8(), range);
    for (const TFormatEdit &edit : result.Edits)
        edits.append(LineEdit(edit.FirstLine, edit.LineCount, QString::fromUtf8(edit.Text)));
    return edits;
}

QJsonArray LspOnTypeEdits(TFormatter &formatter, const QString &path, const QString &text, int line)
{
    QJsonArray edits;
    if (!Formats(path) || line < 1)
        return edits;
    const qsizetype before = LineStart(text, line - 1);
    if (before < 0 || before >= text.size())
        return edits;
    const QString ended = LineAt(text, before);
    if (!ended.endsWith(u'\n'))
        return edits; // no line `line`
    const qsizetype at = before + ended.size();
    const QString current = LineAt(text, at);
    // The line that ended: its block's end (ENDIF, NEXT...) back in its column.
    if (!current.trimmed().isEmpty())
        return LspFormatEdits(formatter, path, text, line - 1, line - 1);
    // The new line, blank, indented where a statement there would stand: a
    // placeholder statement is formatted in its place, with the line that
    // ended, in one pass; its indentation is kept.
    static const QString placeholder = QStringLiteral("VornIndentProbe()");
    const QString end = current.endsWith(u'\n') ? (current.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                                                : QString();
    const QString probeText = text.left(at) + placeholder + end + text.mid(at + current.size());
    const QString lines[2] = {ended, placeholder + end}; // lines line - 1 and line of the probe
    formatter.SetOptions(FormatOptionsFor(path));
    const TFormatResult probe = formatter.Format(path, probeText.toUtf8(), {line - 1, line});
    QString indentation;
    bool apart = true; // each edited line stays one line (else the two passes of old)
    for (const TFormatEdit &edit : probe.Edits) {
        const QStringList editLines = SplitKeepingEnds(QString::fromUtf8(edit.Text));
        if (editLines.size() != edit.LineCount || edit.FirstLine < line - 1 || edit.FirstLine + edit.LineCount > line + 1) {
            apart = false;
            break;
        }
        for (int k = 0; k < edit.LineCount; ++k) {
            const int n = edit.FirstLine + k;
            if (n == line) {
                const qsizetype where = editLines[k].indexOf(placeholder);
                if (where < 0)
                    apart = false;
                indentation = editLines[k].left(std::max<qsizetype>(where, 0));
            } else if (editLines[k] != lines[n - (line - 1)])
                edits.append(LineEdit(n, 1, editLines[k]));
        }
    }
    if (!apart) {
        edits = LspFormatEdits(formatter, path, text, line - 1, line - 1);
        indentation.clear();
        const TFormatResult again = formatter.Format(path, probeText.toUtf8(), {line, line});
        for (const TFormatEdit &edit : again.Edits)
            if (edit.FirstLine == line && edit.LineCount >= 1) {
                const QString formatted = QString::fromUtf8(edit.Text);
                indentation = formatted.left(formatted.indexOf(placeholder));
            }
    }
    if (indentation.trimmed().isEmpty() && indentation != current.left(current.size() - end.size()))
        edits.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(line, 0, line, int(current.size() - end.size()))},
                                 {QStringLiteral("newText"), indentation}});
    return edits;
}

} // namespace vorn
