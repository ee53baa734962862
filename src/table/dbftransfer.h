#pragma once
// What moves a table's records to and from text files, and the changes
// that rewrite a table whole: CSV (RFC 4180) and JSON out, CSV in, pack,
// zap and a change of structure, each with the indexes beside the table
// (its production CDX and the NTX files named) kept right. The command line
// and the table tab both use them.

#include "table/dbf.h"
#include "table/dbfstructure.h"
#include "table/dbfwriter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vorn {

// One value as CSV writes it (quoted when it must be, quotes doubled).
QString DbfCsvValue(const QString &value);
// One value as JSON: numbers and logicals as such, dates ISO, .NULL. null.
QString DbfJsonValue(const TDbfTable &table, const TDbfField &f, const QString &text);
// RFC 4180 rows; false (with the line) when a quote is left open.
bool ParseDbfCsv(const QString &text, QList<QStringList> &rows, QString *error);

// A CSV file's bytes (UTF-8 when they are, Windows-1252 otherwise; the
// first line the field names) as records to append, every value checked
// against its field first; false with the reason (nothing to write).
bool DbfCsvRecords(const TDbfTable &table, const QByteArray &bytes, QList<QVector<TDbfAssignment>> &records,
                   QString *error);

// The records as CSV (a header of names, CRLF) or a JSON array of objects:
// those not deleted (`all`: every one), in the table's order.
bool DbfExportText(TDbfTable &table, bool json, bool all, QString &text, QString *error);

// Pack (or zap: every record) of `file`, with the table alone: the table
// copied to `backup` first, the production CDX and `ntxFiles` rebuilt;
// `kept`: the records left.
bool PackDbf(const QString &file, const QStringList &ntxFiles, const QString &backup, bool zap, qint64 *kept,
             QString *error);

// The structure of `file` changed (see dbfstructure.h), with the table
// alone: every value converted and every index read against the new
// structure before anything is written; then the table copied to `backup`
// and each index beside itself with the backup's ending (INDEX.bak), the table written anew and its
// indexes rebuilt. `count`: the records.
bool ModifyDbf(const QString &file, const QVector<TDbfFieldChange> &changes, const QStringList &ntxFiles,
               const QString &backup, qint64 *count, QString *error);
// The copies ModifyDbf makes (the table's backup first); none may exist before.
QStringList ModifyDbfBackups(const QString &file, const QStringList &ntxFiles, const QString &backup);

} // namespace vorn
