#pragma once
// An order of a table's records that an index file keeps: an NTX file or a
// tag of a CDX file. The browser, the seek and `vorn dbf` use it alike.

#include "table/dbf.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vorn {

struct TNtxKey
{
    QByteArray Key;
    quint32 Recno = 0;
};

class IDbfOrder
{
public:
    virtual ~IDbfOrder() = default;
    virtual QString TagName() const = 0;
    virtual QString FileName() const = 0;
    virtual QString KeyExpression() const = 0;
    virtual QString ForExpression() const = 0;
    virtual bool Descending() const = 0;
    virtual bool Unique() const = 0;
    // The keys in the order's order.
    virtual bool ReadKeys(std::vector<TNtxKey> &keys, QString *error) = 0;
    // The key a user typed, as the order compares it.
    virtual bool SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const = 0;
    // The first record whose key starts with `key` (0: none).
    virtual bool Seek(const QByteArray &key, quint32 &recno, QString *error) = 0;
};

} // namespace vorn
