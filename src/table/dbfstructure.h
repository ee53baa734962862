#pragma once
// A table's structure changed: fields added, dropped, renamed or given
// another type or size. The table is made anew in memory with every record
// converted, and only then written (by the writer, over the table, after a
// backup), so a value that cannot be converted stops the change before
// anything is written.
//
// The conversion rule: a field kept as it was keeps its bytes; text to
// text keeps the text (trailing blanks aside) and refuses one that does not
// fit; any other change goes through the value as the table shows it
// (numbers with a point, dates DD/MM/YYYY, logicals .T./.F.) and the new
// field takes it as an edit would, or refuses it with the record and the
// reason (a number is never rounded nor a text cut here). An added field is
// blank. Memo fields keep their blocks (renamed or not); a memo field does
// not change type, and one is added only to a table that has a memo file.
// dBase, Clipper and FoxPro tables; Visual FoxPro's (with their null
// flags) are refused.

#include "table/dbf.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vorn {

struct TDbfFieldChange
{
    enum class Kind { Add, Drop, Rename, Retype };
    Kind What = Kind::Add;
    QString Name;    // the field (for Add, the new field)
    QString NewName; // Rename
    char Type = 'C'; // Add, Retype
    int Length = 0;
    int Decimals = 0;
};

// "NAME:T[:LENGTH[:DECIMALS]]" (Add, Retype), "NAME" (Drop), "OLD=NEW"
// (Rename); the lengths of D, L and M fields may be left out.
bool ParseDbfFieldChange(TDbfFieldChange::Kind kind, const QString &text, TDbfFieldChange &change, QString *error);

// `table` (opened over `bytes`, the whole file) made anew with `changes`,
// applied in order; the new file's bytes in `out`.
bool RestructureDbf(TDbfTable &table, const QByteArray &bytes, const QVector<TDbfFieldChange> &changes,
                    QByteArray &out, QString *error);

} // namespace vorn
