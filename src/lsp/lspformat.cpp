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
    QStringList lines = SplitKeepingEnds(text);
    if (line > lines.size())
        return edits;
    const QString current = line < lines.size() ? lines.at(line) : QString();
    // The line that ended: its block's end (ENDIF, NEXT...) back in its column.
    if (!current.trimmed().isEmpty())
        return LspFormatEdits(formatter, path, text, line - 1, line - 1);
    // The new line, blank, indented where a statement there would stand: a
    // placeholder statement is formatted in its place, with the line that
    // ended, in one pass; its indentation is kept.
    static const QString placeholder = QStringLiteral("VornIndentProbe()");
    const QString end = current.endsWith(u'\n') ? (current.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                                                : QString();
    if (line < lines.size())
        lines[line] = placeholder + end;
    else
        lines << placeholder;
    formatter.SetOptions(FormatOptionsFor(path));
    const TFormatResult probe = formatter.Format(path, lines.join(QString()).toUtf8(), {line - 1, line});
    QString indentation;
    bool apart = true; // each edited line stays one line (else the two passes of old)
    for (const TFormatEdit &edit : probe.Edits) {
        const QStringList editLines = SplitKeepingEnds(QString::fromUtf8(edit.Text));
        if (editLines.size() != edit.LineCount) {
            apart = false;
            break;
        }
        for (int k = 0; k < edit.LineCount; ++k) {
            const int at = edit.FirstLine + k;
            if (at == line) {
                const qsizetype where = editLines[k].indexOf(placeholder);
                if (where < 0)
                    apart = false;
                indentation = editLines[k].left(std::max<qsizetype>(where, 0));
            } else if (at < line && editLines[k] != lines.value(at))
                edits.append(LineEdit(at, 1, editLines[k]));
        }
    }
    if (!apart) {
        edits = LspFormatEdits(formatter, path, text, line - 1, line - 1);
        indentation.clear();
        const TFormatResult again = formatter.Format(path, lines.join(QString()).toUtf8(), {line, line});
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
