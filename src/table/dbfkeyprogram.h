#pragma once
// Index key and FOR expressions over a table's record, and the table tab's
// filter and search expressions, run by the script machine: the expression
// is compiled once by the script compiler into a function that returns it,
// and the machine runs that function for each record, with the record's
// fields as variables of their names (also written FIELD->NAME, _FIELD->NAME
// or ALIAS->NAME with the table's own alias). The machine runs it under its
// table rules (texts compare as Harbour compares them with SET EXACT OFF,
// numbers keep their width) and with only the functions index keys are made
// of, each giving Harbour's result: Upper, Lower, Str, StrZero, DToS,
// SubStr, Left, Right, PadR, PadL, Trim/RTrim/AllTrim/LTrim, Descend, Val,
// IIf, Deleted, RecNo. An expression that uses anything else is refused
// when it is read, with its reason, so an index is never written with a key
// worked out wrongly; one that goes wrong on a record (a mistyped argument,
// Str() of a number whose width is not known) fails on that record with
// its reason.
//
// Texts are the table's bytes, as Harbour's drivers see them.

#include "table/dbf.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

namespace vorn {

struct TDbfValue
{
    enum Kind { Text, Number, Date, Logical };
    Kind Type = Text;
    QByteArray Bytes;  // Text
    double Value = 0;  // Number; Date: the Julian day (0: blank)
    int Width = 10;    // Number: the width Str() gives it
    int Decimals = 0;  // Number
    bool Flag = false; // Logical
};

class TDbfKeyProgram
{
public:
    // A hostile expression ends after this many machine instructions.
    static constexpr int64_t kStepLimit = 100000;
    // Longer expressions are refused when they are read.
    static constexpr int kMaxLength = 1024;

    TDbfKeyProgram();
    ~TDbfKeyProgram();
    TDbfKeyProgram(TDbfKeyProgram &&) noexcept;
    TDbfKeyProgram &operator=(TDbfKeyProgram &&) noexcept;

    // Compiles `text` against the table's fields; false with the reason.
    bool Parse(const QString &text, const TDbfTable &table, QString *error);
    bool IsEmpty() const { return !m_run; }
    QString Text() const { return m_text; }
    // The fields (indexes into TDbfTable::Fields) the expression reads.
    const QVector<int> &Fields() const { return m_fields; }
    bool UsesDeleted() const { return m_usesDeleted; }
    bool Evaluate(TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &value, QString *error) const;

    struct TRun;

private:
    std::unique_ptr<TRun> m_run;
    QString m_text;
    QVector<int> m_fields;
    bool m_usesDeleted = false;
};

// Str( value, width, decimals ) as Harbour writes it: right-justified,
// rounded, asterisks when it does not fit.
QByteArray DbfStr(double value, int width, int decimals);

} // namespace vorn
