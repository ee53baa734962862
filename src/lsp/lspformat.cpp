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

QJsonArray LspFormatEdits(const QString &path, const QString &text, const TPPOptions &preprocessor, int firstLine, int lastLine)
{
    QJsonArray edits;
    if (!Formats(path))
        return edits;
    TFormatRange range;
    if (firstLine >= 0)
        range = {firstLine, std::max(firstLine, lastLine)};
    const TFormatResult result = FormatSource(path, text.toUtf8(), FormatOptionsFor(path), preprocessor, range);
    for (const TFormatEdit &edit : result.Edits)
        edits.append(LineEdit(edit.FirstLine, edit.LineCount, QString::fromUtf8(edit.Text)));
    return edits;
}

QJsonArray LspOnTypeEdits(const QString &path, const QString &text, const TPPOptions &preprocessor, int line)
{
    QJsonArray edits;
    if (!Formats(path) || line < 1)
        return edits;
    QStringList lines = SplitKeepingEnds(text);
    if (line > lines.size())
        return edits;
    // The line that ended: its block's end (ENDIF, NEXT...) back in its column.
    edits = LspFormatEdits(path, text, preprocessor, line - 1, line - 1);
    // The new line, when blank, indented where a statement there would stand:
    // a placeholder statement is formatted in its place and its indentation kept.
    const QString current = line < lines.size() ? lines.at(line) : QString();
    if (!current.trimmed().isEmpty())
        return edits;
    static const QString placeholder = QStringLiteral("VornIndentProbe()");
    const QString end = current.endsWith(u'\n') ? (current.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                                                : QString();
    if (line < lines.size())
        lines[line] = placeholder + end;
    else
        lines << placeholder;
    const TFormatResult probe =
        FormatSource(path, lines.join(QString()).toUtf8(), FormatOptionsFor(path), preprocessor, {line, line});
    QString indentation;
    for (const TFormatEdit &edit : probe.Edits)
        if (edit.FirstLine == line && edit.LineCount >= 1) {
            const QString formatted = QString::fromUtf8(edit.Text);
            indentation = formatted.left(formatted.indexOf(placeholder));
        }
    if (indentation.trimmed().isEmpty() && indentation != current.left(current.size() - end.size()))
        edits.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(line, 0, line, int(current.size() - end.size()))},
                                 {QStringLiteral("newText"), indentation}});
    return edits;
}

} // namespace vorn
