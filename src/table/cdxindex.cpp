#include "table/cdxindex.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

quint16 Le16(const QByteArray &b, int at) { return quint16(uchar(b.at(at)) | (uchar(b.at(at + 1)) << 8)); }
quint32 Le32(const QByteArray &b, int at)
{
    return quint32(uchar(b.at(at))) | (quint32(uchar(b.at(at + 1))) << 8) | (quint32(uchar(b.at(at + 2))) << 16)
        | (quint32(uchar(b.at(at + 3))) << 24);
}
quint32 Be32(const QByteArray &b, int at)
{
    return (quint32(uchar(b.at(at))) << 24) | (quint32(uchar(b.at(at + 1))) << 16) | (quint32(uchar(b.at(at + 2))) << 8)
        | quint32(uchar(b.at(at + 3)));
}

// Tag header places (hbrddcdx.h, CDXTAGHEADER).
constexpr int kRoot = 0, kKeySize = 12, kOptions = 14, kSignatureByte = 15, kPageLength = 18, kSignature = 20,
              kDescending = 502, kForPos = 504, kForLength = 506, kKeyPos = 508, kKeyLength = 510, kPool = 512,
              kHeaderLength = 1024;
constexpr quint32 kHarbourSignature = 0x52434842u; // "RCHB"
constexpr int kMaxDepth = 64;
constexpr int kTagNameLength = 10;

QString PoolText(const QByteArray &h, int pos, int length)
{
    if (pos < 0 || length <= 0 || kPool + pos + length > h.size())
        return QString();
    QByteArray s = h.mid(kPool + pos, length);
    const qsizetype nul = s.indexOf('\0');
    if (nul >= 0)
        s.truncate(nul);
    return QString::fromLatin1(s).trimmed();
}

// A number as a CDX key keeps it: the double's bytes, most significant
// first, turned so that they sort as the numbers do.
QByteArray NumberKey(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    QByteArray key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[i] = char((bits >> (8 * (7 - i))) & 0xFF);
    return key;
}

} // namespace

QString TCdxTag::FileName() const { return m_index ? m_index->FileName() : QString(); }

bool TCdxIndex::ReadPage(quint32 page, QByteArray &bytes, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    if (page % quint32(m_pageLength) != 0 || page < quint32(kHeaderLength) || qint64(page) + m_pageLength > m_file.size())
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: página %2 fora do arquivo").arg(name).arg(page));
    if (!m_file.seek(page) || (bytes = m_file.read(m_pageLength)).size() != m_pageLength)
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: erro de leitura na página %2").arg(name).arg(page));
    // Room for a four-byte read at the last entry.
    bytes.append(QByteArray(8, '\0'));
    return true;
}

bool TCdxIndex::ReadHeader(quint32 offset, QByteArray &header, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    if (qint64(offset) + kHeaderLength > m_file.size() || !m_file.seek(offset)
        || (header = m_file.read(kHeaderLength)).size() != kHeaderLength)
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: cabeçalho de tag fora do arquivo (%2)").arg(name).arg(offset));
    return true;
}

bool TCdxIndex::Walk(quint32 page, int keySize, int depth, std::vector<TNtxKey> &keys, QSet<quint32> &seen, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto bad = [&](const QString &why) {
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: %2").arg(name, why));
    };
    if (depth > kMaxDepth)
        return bad(QCoreApplication::translate("CdxIndex", "árvore funda demais"));
    if (seen.contains(page))
        return bad(QCoreApplication::translate("CdxIndex", "página %1 aparece duas vezes na árvore").arg(page));
    seen.insert(page);
    QByteArray p;
    if (!ReadPage(page, p, error))
        return false;
    const int attr = Le16(p, 0);
    const int count = Le16(p, 2);
    if (attr & 0x02) {
        // A leaf: a pool of packed record numbers and counts after the
        // header, the keys' new bytes packed from the page's end backwards.
        const quint32 recMask = Le32(p, 14);
        const int dupMask = uchar(p.at(18)), trlMask = uchar(p.at(19));
        const int dupBits = uchar(p.at(21)), trlBits = uchar(p.at(22)), req = uchar(p.at(23));
        if (req < 1 || req > 8 || dupBits + trlBits > 32 || 24 + qint64(count) * req > m_pageLength)
            return bad(QCoreApplication::translate("CdxIndex", "folha %1 com cabeçalho inválido").arg(page));
        const int shift = 32 - trlBits - dupBits;
        QByteArray previous(keySize, '\0');
        int src = m_pageLength;
        for (int k = 0; k < count; ++k) {
            const int at = 24 + k * req;
            // The four bytes ending the entry hold the counts in their top
            // bits (before a short first entry: header bytes, shifted out).
            const quint32 tail = Le32(p, at + req - 4);
            const quint32 bits = shift >= 32 ? 0 : tail >> shift;
            const int dup = k == 0 ? 0 : int(bits & quint32(dupMask));
            const int trl = int((bits >> dupBits) & quint32(trlMask));
            const int fresh = keySize - dup - trl;
            if (fresh < 0 || src - fresh < at + req || dup > keySize)
                return bad(QCoreApplication::translate("CdxIndex", "folha %1 com chave fora da página").arg(page));
            src -= fresh;
            QByteArray key = previous.left(dup) + p.mid(src, fresh) + QByteArray(trl, m_trail);
            const quint32 recno = Le32(p, at) & recMask;
            if (keys.size() >= 100000000)
                return bad(QCoreApplication::translate("CdxIndex", "chaves demais"));
            keys.push_back({key, recno});
            previous = key;
        }
        return true;
    }
    // An interior page: key, record number and child page, both big-endian.
    const int item = keySize + 8;
    if (12 + qint64(count) * item > m_pageLength)
        return bad(QCoreApplication::translate("CdxIndex", "página %1 com %2 chaves").arg(page).arg(count));
    for (int k = 0; k < count; ++k) {
        const quint32 child = Be32(p, 12 + k * item + keySize + 4);
        if (!Walk(child, keySize, depth + 1, keys, seen, error))
            return false;
    }
    return true;
}

bool TCdxIndex::Open(const QString &fileName, const TDbfTable &table, QString *error)
{
    m_tags.clear();
    m_file.close();
    m_file.setFileName(fileName);
    m_fileName = fileName;
    const QString name = QFileInfo(fileName).fileName();
    if (QFileInfo(fileName).isDir() || !m_file.open(QIODevice::ReadOnly))
        return Fail(error, QCoreApplication::translate("CdxIndex", "o índice %1 não pôde ser aberto: %2").arg(name, m_file.errorString()));
    QByteArray root;
    if (!ReadHeader(0, root, error))
        return false;
    m_pageLength = 512;
    if (Le32(root, kSignature) == kHarbourSignature) {
        const int length = Le16(root, kPageLength);
        if (length != 0 && length != 512 && (length < 512 || length > 8192 || (length & (length - 1)) != 0))
            return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: tamanho de página inválido (%2)").arg(name).arg(length));
        if (length)
            m_pageLength = length;
        if (uchar(root.at(kSignatureByte)) == 0x21)
            return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: arquivos grandes não são lidos aqui").arg(name));
    }
    // The tags: the keys of the file's own tree, their names and where
    // their headers lie.
    const int nameSize = Le16(root, kKeySize);
    if (nameSize != kTagNameLength)
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: não é um CDX composto").arg(name));
    m_trail = ' ';
    std::vector<TNtxKey> entries;
    QSet<quint32> seen;
    if (!Walk(Le32(root, kRoot), nameSize, 0, entries, seen, error))
        return false;
    for (const TNtxKey &e : entries) {
        auto tag = std::make_unique<TCdxTag>();
        tag->m_index = this;
        tag->m_name = QString::fromLatin1(e.Key).trimmed();
        tag->m_header = e.Recno;
        QByteArray h;
        if (!ReadHeader(e.Recno, h, error))
            return false;
        tag->m_root = Le32(h, kRoot);
        tag->m_keySize = Le16(h, kKeySize);
        if (tag->m_keySize < 1 || tag->m_keySize > 240)
            return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: tag %2 com tamanho de chave inválido (%3)")
                                   .arg(name, tag->m_name)
                                   .arg(tag->m_keySize));
        tag->m_unique = (uchar(h.at(kOptions)) & 0x01) != 0;
        tag->m_descending = Le16(h, kDescending) != 0;
        tag->m_keyText = PoolText(h, Le16(h, kKeyPos), Le16(h, kKeyLength));
        if (uchar(h.at(kOptions)) & 0x08)
            tag->m_forText = PoolText(h, Le16(h, kForPos), Le16(h, kForLength));
        // The key's kind, from the expression over a blank record; a key
        // not worked out here still browses, but is not sought.
        TDbfExpression key;
        TDbfValue v;
        QByteArray blank(table.RecordLength(), ' ');
        if (key.Parse(tag->m_keyText, table, nullptr)
            && key.Evaluate(const_cast<TDbfTable &>(table), blank, 1, v, nullptr))
            tag->m_keyType = v.Type == TDbfValue::Text ? 'C' : v.Type == TDbfValue::Number ? 'N' : v.Type == TDbfValue::Date ? 'D' : 'L';
        m_tags.push_back(std::move(tag));
    }
    return true;
}

bool TCdxTag::ReadKeys(std::vector<TNtxKey> &keys, QString *error)
{
    keys.clear();
    QSet<quint32> seen;
    // Text keys are padded with blanks, the others with zeros.
    m_index->m_trail = m_keyType == 'C' || m_keyType == 0 ? ' ' : '\0';
    if (!m_index->Walk(m_root, m_keySize, 0, keys, seen, error))
        return false;
    if (m_descending)
        std::reverse(keys.begin(), keys.end());
    return true;
}

bool TCdxTag::SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const
{
    switch (m_keyType) {
    case 'C':
        if (!table.Encode(text, key))
            return Fail(error, QCoreApplication::translate("CdxIndex", "a chave tem caracteres que a página de código da tabela não tem"));
        key.truncate(m_keySize);
        return true;
    case 'N': {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return Fail(error, QCoreApplication::translate("CdxIndex", "a chave do índice é numérica: \"%1\" não é um número").arg(text));
        key = NumberKey(v);
        return true;
    }
    case 'D': {
        QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            return Fail(error, QCoreApplication::translate("CdxIndex", "a chave do índice é uma data: \"%1\" não é DD/MM/AAAA").arg(text));
        key = NumberKey(double(d.toJulianDay()));
        return true;
    }
    case 'L':
        key = text.trimmed().toUpper().contains(u'T') ? "T" : "F";
        return true;
    default:
        return Fail(error, QCoreApplication::translate("CdxIndex", "a chave %1 não é avaliada aqui; a tag não é pesquisada").arg(m_keyText));
    }
}

bool TCdxTag::Seek(const QByteArray &key, quint32 &recno, QString *error)
{
    recno = 0;
    std::vector<TNtxKey> keys;
    if (!ReadKeys(keys, error))
        return false;
    for (const TNtxKey &k : keys)
        if (k.Key.startsWith(key)) {
            recno = k.Recno;
            break;
        }
    return true;
}

} // namespace vorn
