#pragma once
// The evaluator key expressions had before the script machine ran them,
// kept here only as the benchmark's reference.
// Index key and FOR expressions over a table's record: field names (with or
// without an alias), text, number and logical literals, + and - on numbers,
// + on texts, comparisons, .AND./.OR./.NOT., and the functions index keys
// are made of (Upper, Lower, Str, StrZero, DToS, SubStr, Left, Right, PadR,
// PadL, Trim/RTrim/AllTrim/LTrim, Descend, Val, Deleted, RecNo). An
// expression that uses anything else is refused when it is read, with its
// reason, so an index is never written with a key worked out wrongly.
//
// Texts are the table's bytes, as Harbour's drivers see them.

#include "table/dbf.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vorn::reference {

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

class TDbfExpression
{
public:
    TDbfExpression();
    ~TDbfExpression();
    TDbfExpression(TDbfExpression &&) noexcept;
    TDbfExpression &operator=(TDbfExpression &&) noexcept;

    // Reads `text` against the table's fields; false with the reason.
    bool Parse(const QString &text, const TDbfTable &table, QString *error);
    bool IsEmpty() const { return !m_root; }
    QString Text() const { return m_text; }
    // The fields (indexes into TDbfTable::Fields) the expression reads.
    const QVector<int> &Fields() const { return m_fields; }
    bool UsesDeleted() const { return m_usesDeleted; }
    bool Evaluate(TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &value, QString *error) const;

    struct TNode;

private:
    std::unique_ptr<TNode> m_root;
    QString m_text;
    QVector<int> m_fields;
    bool m_usesDeleted = false;
};

// Str( value, width, decimals ) as Harbour writes it: right-justified,
// rounded, asterisks when it does not fit.
QByteArray DbfStr(double value, int width, int decimals);

} // namespace vorn::reference
