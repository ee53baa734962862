// The difference report and the lines of a compared file.
#include "diff/diffreport.h"

#include "core/datetext.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace vorn {

namespace {

// The report's date form: DateTimeText with false as its flag and a comma and blank between the
// date and the time.
QString ShortDateTime(const QDateTime &when)
{
    return DateTimeText(when, false, QStringLiteral(", "));
}

// Gives an empty string for an index outside the list, so a record that points past the end of a
// side prints only its "- " or "+ " prefix.
QString LineAt(const QStringList &lines, int64_t index)
{
    return index >= 0 && index < lines.size() ? lines.at(qsizetype(index)) : QString();
}

} // namespace

namespace {

// Example "a\r\nb\rc\n": the first LF gives "a\r", whose final CR (before that LF) is chopped to
// "a". The next segment "b\rc" splits at its lone CR into "b" and "c". The last LF ends the loop,
// so there is no empty fourth line.
template <typename View, typename Char>
std::vector<View> SplitLines(View text, Char lineFeed, Char carriageReturn)
{
    std::vector<View> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        // The next LF (a fast search), then any CR before it.
        qsizetype lf = text.indexOf(lineFeed, start);
        if (lf < 0)
            lf = n;
        View segment = text.sliced(start, lf - start);
        qsizetype cr;
        while ((cr = segment.indexOf(carriageReturn)) >= 0) {
            // A CR at the very end of a segment is the CR of a CR LF only when a real LF follows;
            // at the end of the text it is a lone CR and splits like any other.
            if (cr + 1 == segment.size() && lf < n)
                break; // CR LF
            lines.push_back(segment.first(cr));
            segment = segment.sliced(cr + 1);
        }
        if (segment.endsWith(carriageReturn))
            segment.chop(1);
        // An empty piece ended by an LF is an empty line and is kept; an empty tail after the last
        // line end is dropped, so "a\r" gives just "a".
        if (lf < n || !segment.isEmpty())
            lines.push_back(segment);
        // When no LF was found, lf is n, so start passes n and the loop ends.
        start = lf + 1;
    }
    return lines;
}

} // namespace

// The views point into the caller's text and are valid only while that text lives.
std::vector<QStringView> DiffTextLineViews(QStringView text)
{
    return SplitLines(text, QChar(u'\n'), QChar(u'\r'));
}

std::vector<QByteArrayView> DiffTextLineViews(QByteArrayView bytes)
{
    return SplitLines(bytes, '\n', '\r');
}

// Copies each view into its own QString, so the list does not depend on `text` afterwards.
QStringList DiffTextLines(const QString &text)
{
    QStringList lines;
    const std::vector<QStringView> views = DiffTextLineViews(text);
    lines.reserve(qsizetype(views.size()));
    for (QStringView view : views)
        lines.append(view.toString());
    return lines;
}

QString DiffReport(const TDiffReportSide &side1, const TDiffReportSide &side2,
                   const std::vector<TDiffChange> &changes, const QDateTime &when)
{
    // CR LF whatever the platform.
    const QString eol = QStringLiteral("\r\n");
    const QString rule = QString(80, u'=');
    QString out;
    out += QCoreApplication::translate("DiffReport", "Relatório de diferenças - ") + ShortDateTime(when) + eol;
    out += rule + eol + eol;
    out += QCoreApplication::translate("DiffReport", "Arquivo 1: \"") + side1.fileName + u'"' + eol;
    out += QStringLiteral("        Modificado em ") + ShortDateTime(side1.modified) + eol;
    out += QCoreApplication::translate("DiffReport", "Arquivo 2: \"") + side2.fileName + u'"' + eol;
    out += QStringLiteral("        Modificado em ") + ShortDateTime(side2.modified) + eol;
    out += eol;

    // As the file view shows them: a new block head whenever the colour
    // changes from one line to the next, so a record that directly follows
    // one of another kind gets its own head, one of the same kind does not.
    int previousKind = -1;
    int64_t previousEnd = -1; // file-1 line after the previous record
    for (const TDiffChange &c : changes) {
        // Records with no lines, or with a kind outside the range dcAdded to dcModified, print
        // nothing and leave the block state as it was.
        if (c.Count <= 0 || c.Kind < dcAdded || c.Kind > dcModified)
            continue;
        const int64_t pos1 = c.Pos1, pos2 = c.Pos2;
        // Example: a modified record at Pos1 4 with Count 2 ends at 6; a modified record at Pos1 6
        // continues its block without a head, while a deleted one at 6 gets its own head.
        const bool adjacent = previousEnd == pos1;
        if (!(adjacent && previousKind == c.Kind)) {
            out += rule + eol;
            if (c.Kind == dcAdded)
                out += QCoreApplication::translate("DiffReport", "Linhas adicionadas na linha ") + QString::number(pos1 + 1) + eol;
            else if (c.Kind == dcModified)
                out += QCoreApplication::translate("DiffReport", "Linhas modificadas na linha ") + QString::number(pos1 + 1) + eol;
            else
                out += QCoreApplication::translate("DiffReport", "Linhas excluídas na linha ") + QString::number(pos1 + 1) + eol;
            out += rule + eol;
        }
        // For a modified record, file 1's line and file 2's line alternate, pair by pair.
        for (int64_t k = 0; k < c.Count; ++k) {
            if (c.Kind != dcAdded)
                out += QStringLiteral("- ") + LineAt(side1.lines, pos1 + k) + eol;
            if (c.Kind != dcDeleted)
                out += QStringLiteral("+ ") + LineAt(side2.lines, pos2 + k) + eol;
        }
        previousKind = c.Kind;
        // An added record takes no lines of file 1, so its end is its own Pos1.
        previousEnd = c.Kind == dcAdded ? pos1 : pos1 + c.Count;
    }
    return out;
}

QDateTime DiffReportDate()
{
    // Input that is not a number or is negative falls back to the local current time; blanks
    // around the number are allowed.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (ok && seconds >= 0)
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return QDateTime::currentDateTime();
}

} // namespace vorn
