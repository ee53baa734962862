#pragma once
// Tables and memo files made byte by byte for the tests: a header with its
// field descriptors, records given field by field, and DBT/FPT memo files
// whose block numbers the records then hold.
#include <QByteArray>
#include <QVector>
#include <QtEndian>

#include <utility>

namespace vorn::test {

struct DbfFieldSpec
{
    QByteArray Name;
    char Type = 'C';
    int LengthByte = 0;  // as the descriptor holds it
    int DecimalsByte = 0;
    quint8 Flags = 0;    // Visual FoxPro
};

class DbfBuilder
{
public:
    DbfBuilder(quint8 version, QVector<DbfFieldSpec> fields, quint8 driver = 0)
        : m_version(version), m_fields(std::move(fields)), m_driver(driver)
    {
    }

    bool VisualFoxPro() const { return m_version == 0x30 || m_version == 0x31 || m_version == 0x32; }

    // The bytes a field takes in a record (Clipper's long C fields included).
    int Width(const DbfFieldSpec &f) const
    {
        if (f.Type == 'C' && f.DecimalsByte > 0 && !VisualFoxPro())
            return f.LengthByte + f.DecimalsByte * 256;
        return f.LengthByte;
    }
    int RecordLength() const
    {
        int n = 1;
        for (const DbfFieldSpec &f : m_fields)
            n += Width(f);
        return n;
    }
    int HeaderLength() const { return 32 + 32 * int(m_fields.size()) + 1 + (VisualFoxPro() ? 263 : 0); }

    // Values as stored: text padded with blanks (or cut) to the field's width;
    // binary values are given at their full width.
    DbfBuilder &Record(const QVector<QByteArray> &values, bool deleted = false)
    {
        QByteArray r(1, deleted ? '*' : ' ');
        for (int i = 0; i < m_fields.size(); ++i) {
            QByteArray v = values.value(i);
            const int w = Width(m_fields.at(i));
            const char pad = (m_fields.at(i).Type == 'C' || m_fields.at(i).Type == 'N' || m_fields.at(i).Type == 'L'
                              || m_fields.at(i).Type == 'D' || m_fields.at(i).Type == 'M')
                ? ' '
                : '\0';
            v = v.left(w);
            if (m_fields.at(i).Type == 'N' || (m_fields.at(i).Type == 'M' && w == 10))
                v = v.rightJustified(w, pad);
            else
                v = v.leftJustified(w, pad);
            r += v;
        }
        m_records.append(r);
        return *this;
    }

    // The count the header claims; the real one when negative.
    DbfBuilder &ClaimRecords(qint64 count)
    {
        m_claimed = count;
        return *this;
    }

    QByteArray Bytes() const
    {
        QByteArray b(32, '\0');
        b[0] = char(m_version);
        b[1] = 126; // 2026-12-13
        b[2] = 12;
        b[3] = 13;
        qToLittleEndian<quint32>(quint32(m_claimed >= 0 ? m_claimed : m_records.size()), b.data() + 4);
        qToLittleEndian<quint16>(quint16(HeaderLength()), b.data() + 8);
        qToLittleEndian<quint16>(quint16(RecordLength()), b.data() + 10);
        b[29] = char(m_driver);
        int offset = 1;
        for (const DbfFieldSpec &f : m_fields) {
            QByteArray d(32, '\0');
            for (int i = 0; i < f.Name.size() && i < 10; ++i)
                d[i] = f.Name.at(i);
            d[11] = f.Type;
            if (VisualFoxPro())
                qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
            d[16] = char(f.LengthByte);
            d[17] = char(f.DecimalsByte);
            d[18] = char(f.Flags);
            offset += Width(f);
            b += d;
        }
        b += '\x0D';
        if (VisualFoxPro())
            b += QByteArray(263, '\0');
        for (const QByteArray &r : m_records)
            b += r;
        b += '\x1A';
        return b;
    }

private:
    quint8 m_version;
    QVector<DbfFieldSpec> m_fields;
    quint8 m_driver;
    QVector<QByteArray> m_records;
    qint64 m_claimed = -1;
};

inline QByteArray Le32Bytes(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
inline QByteArray Le64Bytes(qint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(v, b.data());
    return b;
}

// dBase III and Clipper: 512-byte blocks, each memo ended by 0x1A.
// Returns the file; `blocks` gets each memo's first block.
inline QByteArray Dbt3(const QVector<QByteArray> &memos, QVector<int> &blocks)
{
    QByteArray b(512, '\0');
    for (const QByteArray &m : memos) {
        blocks.append(int(b.size() / 512));
        QByteArray body = m + "\x1A\x1A";
        body = body.leftJustified(int((body.size() + 511) / 512 * 512), '\0');
        b += body;
    }
    qToLittleEndian<quint32>(quint32(b.size() / 512), b.data());
    return b;
}

// dBase IV: the block size at offset 20; each memo has the header FF FF 08 00
// and its length (header included).
inline QByteArray Dbt4(int blockSize, const QVector<QByteArray> &memos, QVector<int> &blocks)
{
    QByteArray b(qMax(blockSize, 512), '\0');
    b = b.leftJustified(int((b.size() + blockSize - 1) / blockSize * blockSize), '\0');
    qToLittleEndian<quint16>(quint16(blockSize), b.data() + 20);
    for (const QByteArray &m : memos) {
        blocks.append(int(b.size() / blockSize));
        QByteArray body("\xFF\xFF\x08\x00", 4);
        body += Le32Bytes(quint32(m.size() + 8));
        body += m;
        body = body.leftJustified(int((body.size() + blockSize - 1) / blockSize * blockSize), '\0');
        b += body;
    }
    qToLittleEndian<quint32>(quint32(b.size() / blockSize), b.data());
    return b;
}

// FoxPro: big-endian block size at offset 6; each memo has its type and
// length, big-endian.
inline QByteArray Fpt(int blockSize, const QVector<std::pair<quint32, QByteArray>> &memos, QVector<int> &blocks)
{
    QByteArray b(512, '\0');
    b = b.leftJustified(int((b.size() + blockSize - 1) / blockSize * blockSize), '\0');
    qToBigEndian<quint16>(quint16(blockSize), b.data() + 6);
    for (const auto &[type, m] : memos) {
        blocks.append(int(b.size() / blockSize));
        QByteArray body(8, '\0');
        qToBigEndian<quint32>(type, body.data());
        qToBigEndian<quint32>(quint32(m.size()), body.data() + 4);
        body += m;
        body = body.leftJustified(int((body.size() + blockSize - 1) / blockSize * blockSize), '\0');
        b += body;
    }
    qToBigEndian<quint32>(quint32(b.size() / blockSize), b.data());
    return b;
}

} // namespace vorn::test
