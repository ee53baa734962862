#pragma once
// The lines of a file as the comparison sees them, and the difference
// report written from a comparison's records.

#include "diff/diff.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace vorn {

// The lines of a text: a line ends at CR LF, LF or a lone CR; a line end at
// the very end adds no empty line (an empty text has no lines).
QStringList DiffTextLines(const QString &text);
// The same lines as views into `text`.
std::vector<QStringView> DiffTextLineViews(QStringView text);
std::vector<QByteArrayView> DiffTextLineViews(QByteArrayView bytes);

// One side of a report: the file's path, its recorded modification time
// (invalid: unknown, printed empty) and its lines.
struct TDiffReportSide
{
    QString fileName;
    QDateTime modified;
    QStringList lines;
};

// The difference report of `changes` (the records of a comparison of
// side1's lines with side2's), dated `when`; lines end with CR LF.
// "Relatório de diferenças - <date>, <time>", a line of 80 '=', an empty
// line, "Arquivo 1: \"<path>\"", "        Modificado em <date>, <time>", the
// same for file 2, an empty line, then per record a block head between two
// '=' lines ("Linhas adicionadas na linha N", "Linhas modificadas na linha
// N", "Linhas excluídas na linha N", N 1-based in file 1) and its lines:
// "+ " + a line of file 2, "- " + a line of file 1 (a modified line gives
// both). Dates and times as "13/12/2026, 14:05", whatever the locale.
QString DiffReport(const TDiffReportSide &side1, const TDiffReportSide &side2,
                   const std::vector<TDiffChange> &changes, const QDateTime &when);

// The date of a report: SOURCE_DATE_EPOCH (seconds, UTC) when set and
// valid, else now.
QDateTime DiffReportDate();

} // namespace vorn
