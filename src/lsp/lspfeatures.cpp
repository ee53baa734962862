/*
 * Turns the code model's findings into Language Server Protocol objects. Diagnostics and
 * highlights carry the model's 1-based lines and byte columns; each is converted, on the text of
 * its line supplied by the TLspLineText callback, to a 0-based line and UTF-16 columns. Folding
 * ranges join the model's routines and classes with a scan of the lines for blocks, #if sections
 * and comments, then are sorted with duplicates dropped.
 */
#include "lsp/lspfeatures.h"

#include "codemodel/blocklines.h"
#include "lsp/lspdocuments.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

bool IsWordChar(char c)
{
    // Every byte of 0x80 or above counts, so a letter written in several UTF-8 bytes stays inside
    // a word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

// A diagnostic's range on its line: from the byte column to `endColumn`,
// else the word there, else one character; the whole line's text when the
// column is 0.
QJsonObject RangeOnLine(const QString &lineText, int line, int column, int endColumn)
{
    const QByteArray utf8 = lineText.toUtf8();
    // Column 0 gives the range from the first non-space unit to the line's end, e.g. 3 to 9 for "
    // x := 1".
    if (column <= 0) {
        qsizetype first = 0;
        while (first < lineText.size() && lineText.at(first).isSpace())
            ++first;
        return LspRangeJson(line, int(first), line, int(lineText.size()));
    }
    int end = endColumn;
    // The 1-based byte at `end` is utf8.at(end - 1): on "foo(bar)", column 5 grows over "bar" to
    // end 8, while on column 4 the '(' is no word character, so one byte is taken.
    if (end <= column) {
        end = column;
        while (end - 1 < utf8.size() && IsWordChar(utf8.at(end - 1)))
            ++end;
        if (end == column)
            end = column + 1;
    }
    // Both columns are capped one past the line's last byte, so a column beyond the line lands at
    // its end; the max keeps the range from ending before it starts.
    const int first = Utf16Column(utf8, std::min<int>(column, int(utf8.size()) + 1)) - 1;
    const int last = Utf16Column(utf8, std::min<int>(end, int(utf8.size()) + 1)) - 1;
    return LspRangeJson(line, first, line, std::max(first, last));
}

int LineOf(const QJsonObject &diagnostic)
{
    return diagnostic.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt();
}

} // namespace

QJsonArray LspModelDiagnostics(const TFileModel &model, const TLspLineText &lineOf, const std::vector<TCodeDiagnostic> &project)
{
    QJsonArray out;
    const auto add = [&](const TCodeDiagnostic &d) {
        // Only the main file's diagnostics (File 0) are sent.
        if (d.File != 0)
            return;
        const int line = std::max(d.Line - 1, 0);
        QJsonObject o{{QStringLiteral("range"), RangeOnLine(lineOf(line), line, d.Line > 0 ? d.Column : 0, d.EndColumn)},
                      {QStringLiteral("severity"), d.Level == TCodeDiagnostic::Error ? 1 : d.Level == TCodeDiagnostic::Hint ? 4 : 2},
                      {QStringLiteral("source"), QStringLiteral("vorn")}, // untranslated: the program's name
                      {QStringLiteral("message"), d.Message}};
        if (!d.Code.isEmpty())
            o.insert(QStringLiteral("code"), QString::fromLatin1(d.Code));
        out.append(o);
    };
    for (const TCodeDiagnostic &d : model.Diagnostics)
        add(d);
    for (const TCodeDiagnostic &d : model.Warnings)
        add(d);
    for (const TCodeDiagnostic &d : project)
        add(d);
    return out;
}

QJsonArray LspMergeDiagnostics(const QJsonArray &model, const QJsonArray &compiler)
{
    QSet<int> lines;
    for (const QJsonValue &d : compiler)
        lines.insert(LineOf(d.toObject()));
    QJsonArray out = compiler;
    for (const QJsonValue &d : model)
        if (!lines.contains(LineOf(d.toObject())))
            out.append(d);
    return out;
}

QJsonArray LspFoldingRanges(const TFileModel &model, const QString &text)
{
    struct TFold
    {
        int Start, End;
        const char *Kind; // nullptr: code
        bool operator<(const TFold &o) const { return std::tie(Start, End) < std::tie(o.Start, o.End); }
    };
    std::vector<TFold> folds;
    // Routines and classes, from the model (lines are 1-based there).
    for (const TDeclaration &d : model.Decls) {
        // Declarations from other files and generated ones give no fold.
        if (d.Range.Begin.File != 0 || d.Generated)
            continue;
        if (IsRoutineKind(d.Kind) || d.Kind == TDeclKind::Class) {
            // A routine runs to the line before the next one's start.
            int end = d.Range.End.Line;
            // Only spans of two lines or more fold, shifted to 0-based lines.
            if (end > d.Range.Begin.Line)
                folds.push_back({d.Range.Begin.Line - 1, end - 1, nullptr});
        }
    }
    // Blocks of statements, #if sections and comments, from the lines.
    const QRegularExpression &opener = BlockOpenerLine();
    const QRegularExpression &closer = BlockCloserLine();
    static const QRegularExpression ppOpen(QStringLiteral("^\\s*#\\s*if"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ppClose(QStringLiteral("^\\s*#\\s*endif"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineComment(QStringLiteral("^\\s*(//|\\*|&&|NOTE\\b)"), QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = text.split(u'\n');
    // Stacks of the lines that opened blocks and #if sections: a closer pairs with the latest
    // opener, a closer on an empty stack is ignored, and openers left at the end give no fold.
    std::vector<int> blocks, sections;
    int commentStart = -1;
    bool inComment = false; // inside /* */
    int blockCommentStart = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString &line = lines[i];
        if (inComment) {
            if (line.contains(QLatin1String("*/"))) {
                inComment = false;
                if (i > blockCommentStart)
                    folds.push_back({blockCommentStart, i, "comment"});
            }
            continue;
        }
        const bool comment = lineComment.match(line).hasMatch();
        if (comment && commentStart < 0)
            commentStart = i;
        if (!comment && commentStart >= 0) {
            // A run of comment lines folds only when it has two lines or more, from its first line
            // to its last.
            if (i - 1 > commentStart)
                folds.push_back({commentStart, i - 1, "comment"});
            commentStart = -1;
        }
        if (comment)
            continue;
        const qsizetype open = line.indexOf(QLatin1String("/*"));
        if (open >= 0 && line.indexOf(QLatin1String("*/"), open + 2) < 0 && line.left(open).trimmed().isEmpty()) {
            inComment = true;
            blockCommentStart = i;
            continue;
        }
        // #if is tested first and its pattern matches a prefix, so #ifdef and #ifndef open
        // sections too.
        if (ppOpen.match(line).hasMatch()) {
            sections.push_back(i);
        } else if (ppClose.match(line).hasMatch()) {
            if (!sections.empty()) {
                if (i > sections.back())
                    folds.push_back({sections.back(), i, "region"});
                sections.pop_back();
            }
        } else if (closer.match(line).hasMatch()) {
            if (!blocks.empty()) {
                // A block folds up to the line before its closer, which stays visible: opener 10
                // and closer 14 give 10 to 13.
                if (i - 1 > blocks.back())
                    folds.push_back({blocks.back(), i - 1, nullptr});
                blocks.pop_back();
            }
        } else if (opener.match(line).hasMatch()) {
            blocks.push_back(i);
        }
    }
    // A run of comment lines that reaches the last line is closed here.
    if (commentStart >= 0 && int(lines.size()) - 1 > commentStart)
        folds.push_back({commentStart, int(lines.size()) - 1, "comment"});
    std::sort(folds.begin(), folds.end());
    // The model and the scan can give the same range twice; Kind is not compared, so only one of
    // them is kept.
    folds.erase(std::unique(folds.begin(), folds.end(), [](const TFold &a, const TFold &b) { return a.Start == b.Start && a.End == b.End; }),
                folds.end());
    QJsonArray out;
    for (const TFold &f : folds) {
        QJsonObject o{{QStringLiteral("startLine"), f.Start}, {QStringLiteral("endLine"), f.End}};
        if (f.Kind)
            o.insert(QStringLiteral("kind"), QLatin1String(f.Kind));
        out.append(o);
    }
    return out;
}

QJsonArray LspDocumentHighlights(const TCodeModelSnapshot &snapshot, const QString &path, int line, int character,
                                 const TLspLineText &lineOf)
{
    const QByteArray asked = lineOf(line).toUtf8();
    // The 0-based UTF-16 character becomes the model's 1-based byte column, and the line becomes
    // 1-based.
    const int column = ByteColumn(asked, character + 1);
    QJsonArray out;
    for (const TLocation &use : snapshot.References(path, line + 1, column)) {
        // Only uses in this same file that are not generated and have a line are shown.
        if (use.File != path || use.Generated || use.Line < 1)
            continue;
        const QByteArray text = lineOf(use.Line - 1).toUtf8();
        const int first = Utf16Column(text, use.Column) - 1;
        // use.Length is added to the byte column, so the end converts on the same line's bytes.
        const int last = Utf16Column(text, use.Column + use.Length) - 1;
        out.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(use.Line - 1, first, use.Line - 1, last)},
                               {QStringLiteral("kind"), use.Kind == TUseKind::Declaration ? 3 : 2}});
    }
    return out;
}

} // namespace vorn
