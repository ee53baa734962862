#pragma once
// Numbers as tables, memo files and indexes store them (little-endian, and
// big-endian where FoxPro's formats use it), and the failure with a reason
// that the table code returns.

#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace vorn::tablebytes {

inline bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

inline quint16 Le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
inline quint32 Le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
inline quint32 Be32(const QByteArray &b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }
inline void Put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
inline void Put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
inline void Put64(QByteArray &b, int at, quint64 v) { qToLittleEndian(v, b.data() + at); }
inline void PutBe32(QByteArray &b, int at, quint32 v) { qToBigEndian(v, b.data() + at); }

} // namespace vorn::tablebytes
