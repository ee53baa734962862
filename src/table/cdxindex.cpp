/*
 * Reads and rewrites compound CDX index files in the layout Harbour's DBFCDX driver uses. Open
 * walks the file's own tree of tag names to find each tag's header, reads the tag's key and FOR
 * texts, and works out the key's kind by evaluating it on a blank record. Walk decodes leaf and
 * interior pages recursively and refuses loops and over-deep trees; ReadKeys and Seek are built on
 * it. An update runs in a fixed order: Prepare marks the tags a record change touches, Stage takes
 * the index lock and writes whole new trees to free or appended pages, Commit points each tag's
 * header at its new root, and Settle frees the old trees' pages, bumps the update counter and
 * releases the lock. Abandon ends that sequence at any point, and m_trees, m_staged, m_settling,
 * m_freeRest and m_counter carry its state between the calls.
 */
#include "table/cdxindex.h"
#include "table/bytelock.h"
#include "table/tablebytes.h"
#include "table/writestep.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QPair>
#include <QSet>

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>

namespace vorn {

namespace {

using namespace tablebytes;



// Tag header places (hbrddcdx.h, CDXTAGHEADER).
constexpr int kRoot = 0, kKeySize = 12, kOptions = 14, kSignatureByte = 15, kPageLength = 18, kSignature = 20,
              kDescending = 502, kForPos = 504, kForLength = 506, kKeyPos = 508, kKeyLength = 510, kPool = 512,
              kHeaderLength = 1024;
// Only when this word sits at kSignature are the page length and the signature byte read; other
// files are taken as 512-byte pages.
constexpr quint32 kHarbourSignature = 0x52434842u; // "RCHB"
// Walk refuses deeper trees, so a damaged child pointer cannot recurse without end.
constexpr int kMaxDepth = 64;
// The file's own tree keeps tag names as 10-byte keys, and Open refuses any other size.
constexpr int kTagNameLength = 10;

// Text of an expression kept in the tag header's pool, which starts at kPool; a place or length
// that leaves the 1024-byte header gives an empty string.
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
    // Positive numbers get their sign bit set and negative ones all their bits inverted, so the
    // unsigned order of the bits is the numeric order: 1.0 (0x3FF0…) becomes 0xBFF0… and -1.0
    // (0xBFF0…) becomes 0x400F…, so -1 sorts before 1.
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    QByteArray key(8, '\0');
    // Most significant byte first, so a memcmp of two keys compares them as the integers compare.
    for (int i = 0; i < 8; ++i)
        key[i] = char((bits >> (8 * (7 - i))) & 0xFF);
    return key;
}

} // namespace

// Empty when the tag belongs to no index.
QString TCdxTag::FileName() const { return m_index ? m_index->FileName() : QString(); }

// Reads one whole page into `bytes`; the offset must be a multiple of the page length, lie at or
// past the 1024-byte file header and end inside the file. With 512-byte pages, 1536 passes while
// 512 and 1600 fail.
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

// Offset 0 is the file's own header; every other header read here is a tag's, found in that
// header's tree.
bool TCdxIndex::ReadHeader(quint32 offset, QByteArray &header, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    if (qint64(offset) + kHeaderLength > m_file.size() || !m_file.seek(offset)
        || (header = m_file.read(kHeaderLength)).size() != kHeaderLength)
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: cabeçalho de tag fora do arquivo (%2)").arg(name).arg(offset));
    return true;
}

// Appends the keys of the subtree at `page`, in tree order, to `keys`, rebuilding each leaf key
// from its compressed form. `seen` collects every page visited, which stops loops and later tells
// FreeOldPages which pages the old tree holds. Trimmed key ends are refilled with m_trail, so
// callers set it first.
bool TCdxIndex::Walk(quint32 page, int keySize, int depth, std::vector<TNtxKey> &keys, QSet<quint32> &seen, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto bad = [&](const QString &why) {
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: %2").arg(name, why));
    };
    if (depth > kMaxDepth)
        return bad(QCoreApplication::translate("CdxIndex", "árvore funda demais"));
    // A page met twice means a cycle, or two parents sharing one child.
    if (seen.contains(page))
        return bad(QCoreApplication::translate("CdxIndex", "página %1 aparece duas vezes na árvore").arg(page));
    seen.insert(page);
    QByteArray p;
    if (!ReadPage(page, p, error))
        return false;
    // Every page starts with its attribute word and its key count.
    const int attr = Le16(p, 0);
    const int count = Le16(p, 2);
    if (attr & 0x02) {
        // A leaf: a pool of packed record numbers and counts after the
        // header, the keys' new bytes packed from the page's end backwards.
        const quint32 recMask = Le32(p, 14);
        // Leaf header as BuildTag writes it: record mask at 14, duplicate and trailing count masks
        // at 18 and 19, their bit widths at 21 and 22, and bytes per entry at 23.
        const int dupMask = uchar(p.at(18)), trlMask = uchar(p.at(19));
        const int dupBits = uchar(p.at(21)), trlBits = uchar(p.at(22)), req = uchar(p.at(23));
        // Refuses entry sizes outside 1..8, counts wider than 32 bits together, and an entry table
        // that would run past the page.
        if (req < 1 || req > 8 || dupBits + trlBits > 32 || 24 + qint64(count) * req > m_pageLength)
            return bad(QCoreApplication::translate("CdxIndex", "folha %1 com cabeçalho inválido").arg(page));
        // The counts sit at the top of each entry. With a 10-byte key (4 bits each, 3-byte
        // entries), the Le32 that ends the entry holds its three bytes in bits 8..31, and shifting
        // by 32-4-4 = 24 leaves the duplicate count in the low 4 bits and the trailing count above
        // it.
        const int shift = 32 - trlBits - dupBits;
        QByteArray previous(keySize, '\0');
        // Key bytes are taken backwards from the page's end; src marks the lowest byte used so
        // far.
        int src = m_pageLength;
        for (int k = 0; k < count; ++k) {
            const int at = 24 + k * req;
            // The four bytes ending the entry hold the counts in their top
            // bits (before a short first entry: header bytes, shifted out).
            const quint32 tail = Le32(p, at + req - 4);
            const quint32 bits = shift >= 32 ? 0 : tail >> shift;
            // The first key of a leaf shares nothing with an earlier key, so its duplicate count
            // is 0 whatever the bits hold.
            const int dup = k == 0 ? 0 : int(bits & quint32(dupMask));
            const int trl = int((bits >> dupBits) & quint32(trlMask));
            const int fresh = keySize - dup - trl;
            // `fresh` is what the entry stores itself, and it may not reach down into the entry
            // table. With keySize 10, dup 2 and trl 4, 4 bytes are read.
            if (fresh < 0 || src - fresh < at + req || dup > keySize)
                return bad(QCoreApplication::translate("CdxIndex", "folha %1 com chave fora da página").arg(page));
            src -= fresh;
            // Shared prefix from the previous key, then the stored bytes, then trl copies of
            // m_trail.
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
        // Only the child pointer is used. Children are walked in entry order, so keys come out
        // ascending across the whole tree.
        const quint32 child = Be32(p, 12 + k * item + keySize + 4);
        if (!Walk(child, keySize, depth + 1, keys, seen, error))
            return false;
    }
    return true;
}

bool TCdxIndex::Open(const QString &fileName, const TDbfTable &table, QString *error, bool writable, bool adoptKeys)
{
    // Earlier tags and file are dropped first, so an Open that fails leaves no tags.
    m_tags.clear();
    m_file.close();
    m_file.setFileName(fileName);
    m_fileName = fileName;
    const QString name = QFileInfo(fileName).fileName();
    if (QFileInfo(fileName).isDir() || !m_file.open(writable ? QIODevice::ReadWrite : QIODevice::ReadOnly))
        return Fail(error, QCoreApplication::translate("CdxIndex", "o índice %1 não pôde ser aberto: %2").arg(name, m_file.errorString()));
    QByteArray root;
    if (!ReadHeader(0, root, error))
        return false;
    m_pageLength = 512;
    if (Le32(root, kSignature) == kHarbourSignature) {
        const int length = Le16(root, kPageLength);
        // Zero stands for 512; any other value must be a power of two from 512 to 8192, so 1024
        // passes and 1536 fails (1536 & 1535 is not zero).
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
    // Tag names are padded with blanks.
    m_trail = ' ';
    std::vector<TNtxKey> entries;
    QSet<quint32> seen;
    // In this tree each entry's Recno holds the offset of a tag's header, not a record number.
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
        // m_treeKeySize is the size the tree on disk was built with. m_keySize may change below,
        // and only SwitchTags brings the two together again.
        tag->m_keySize = Le16(h, kKeySize);
        tag->m_treeKeySize = tag->m_keySize;
        if (tag->m_keySize < 1 || tag->m_keySize > 240)
            return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: tag %2 com tamanho de chave inválido (%3)")
                                   .arg(name, tag->m_name)
                                   .arg(tag->m_keySize));
        // Bit 0x01 of the options byte marks the tag unique; bit 0x08 means a FOR text is there to
        // read.
        tag->m_unique = (uchar(h.at(kOptions)) & 0x01) != 0;
        // A descending tag's tree is still ascending on disk; ReadKeys reverses it.
        tag->m_descending = Le16(h, kDescending) != 0;
        tag->m_keyText = PoolText(h, Le16(h, kKeyPos), Le16(h, kKeyLength));
        if (uchar(h.at(kOptions)) & 0x08)
            tag->m_forText = PoolText(h, Le16(h, kForPos), Le16(h, kForLength));
        // The key's kind, from the expression over a blank record; a key
        // not worked out here still browses, but is not sought or kept.
        TDbfValue v;
        // A blank record: every byte a blank, except fields whose type is outside C, N, F, D, L
        // and M, which are zeroed.
        QByteArray blank(table.RecordLength(), ' ');
        for (const TDbfField &f : table.Fields())
            if (!QByteArrayView("CNFDLM").contains(f.Type))
                std::memset(blank.data() + f.Offset, 0, size_t(f.Length));
        QString why;
        // The key and any FOR must parse, and the key must evaluate on the blank record as record
        // 1; otherwise m_keyType stays 0 and `why` keeps the parser's or the evaluator's reason.
        if (tag->m_key.Parse(tag->m_keyText, table, &why)
            && (tag->m_forText.isEmpty() || tag->m_for.Parse(tag->m_forText, table, &why))
            && tag->m_key.Evaluate(const_cast<TDbfTable &>(table), blank, 1, v, &why)) {
            tag->m_keyType = v.Type == TDbfValue::Text ? 'C' : v.Type == TDbfValue::Number ? 'N' : v.Type == TDbfValue::Date ? 'D' : 'L';
            // The bytes a key of this kind takes: the text's own length, 1 for a logical, and 8
            // for NumberKey's form of numbers and dates.
            const int expected = v.Type == TDbfValue::Text ? int(v.Bytes.size()) : v.Type == TDbfValue::Logical ? 1 : 8;
            if (expected != tag->m_keySize && adoptKeys && expected <= 240) {
                // A changed structure: the new size goes to the tag's header
                // with its next tree; the old tree keeps its own.
                tag->m_keySize = expected;
            } else if (expected != tag->m_keySize) {
                // Without adoptKeys, a size that doesn't match leaves the tag readable through
                // ReadKeys but refused by SeekKey, RecordKey and Keepable.
                tag->m_keyType = 0;
                why = QCoreApplication::translate("CdxIndex", "a chave %1 tem %2 bytes nesta tabela e a tag diz %3")
                          .arg(tag->m_keyText)
                          .arg(expected)
                          .arg(tag->m_keySize);
            }
        }
        if (!tag->m_keyType)
            tag->m_why = why;
        m_tags.push_back(std::move(tag));
    }
    return true;
}

// Reads the tag's whole tree on each call, walking with the key size the tree on disk was built
// with.
bool TCdxTag::ReadKeys(std::vector<TNtxKey> &keys, QString *error)
{
    keys.clear();
    QSet<quint32> seen;
    // Text keys are padded with blanks, the others with zeros.
    m_index->m_trail = m_keyType == 'C' || m_keyType == 0 ? ' ' : '\0';
    if (!m_index->Walk(m_root, m_treeKeySize, 0, keys, seen, error))
        return false;
    if (m_descending)
        std::reverse(keys.begin(), keys.end());
    return true;
}

// Turns typed text into key bytes in the form the tree stores, for Seek's prefix match.
bool TCdxTag::SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const
{
    switch (m_keyType) {
    case 'C':
        if (!table.Encode(text, key))
            return Fail(error, QCoreApplication::translate("CdxIndex", "a chave tem caracteres que a página de código da tabela não tem"));
        // Cut to the key size but not padded, so "SM" matches any key that starts with those two
        // bytes.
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
        // DD/MM/YYYY is tried first, then YYYYMMDD.
        QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            return Fail(error, QCoreApplication::translate("CdxIndex", "a chave do índice é uma data: \"%1\" não é DD/MM/AAAA").arg(text));
        // The Julian day number, in NumberKey's form like numbers.
        key = NumberKey(double(d.toJulianDay()));
        return true;
    }
    case 'L':
        // Any T, upper or lower case, seeks true: "t" and "true" give "T", while "false" and "yes"
        // give "F".
        key = text.trimmed().toUpper().contains(u'T') ? "T" : "F";
        return true;
    default:
        return Fail(error, QCoreApplication::translate("CdxIndex", "a chave %1 não é avaliada aqui; a tag não é pesquisada").arg(m_keyText));
    }
}

// A linear search: it reads every key and takes the first, in the tag's order, that starts with
// `key`. When none does, recno stays 0 and the result is still true, so false means only a read
// error.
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

namespace {


// The DBFCDX index lock (the VFP scheme): exclusive to write.
constexpr qint64 kIndexLockPos = 0x7ffffffeLL;


} // namespace

// Retries the non-waiting lock every 20 ms for up to 5 seconds. Stage takes it, and Settle or
// Abandon releases it.
bool TCdxIndex::LockIndex(QString *error)
{
    QDeadlineTimer deadline(5000);
    for (;;) {
        if (FcntlLock(m_file.handle(), kIndexLockPos, 1, F_WRLCK))
            return true;
        if (deadline.hasExpired())
            return Fail(error, QCoreApplication::translate("CdxIndex", "o índice %1 está bloqueado por outro programa")
                                   .arg(QFileInfo(m_fileName).fileName()));
        QThread::msleep(20);
    }
}

void TCdxIndex::UnlockIndex() { FcntlLock(m_file.handle(), kIndexLockPos, 1, F_UNLCK); }

// Computes a record's key bytes for `tag` and whether the FOR lets the record into the index;
// `recno` is what the expressions see as the record number. Tags whose key kind was not worked out
// at Open fail with the reason kept then.
bool TCdxIndex::RecordKey(TCdxTag &tag, TDbfTable &table, const QByteArray &record, qint64 recno, QByteArray &key,
                          bool &included, QString *error) const
{
    if (!tag.m_keyType)
        return Fail(error, QCoreApplication::translate("CdxIndex", "a tag %1 não pode ser mantida: %2").arg(tag.m_name, tag.m_why));
    included = true;
    TDbfValue v;
    if (!tag.m_forText.isEmpty()) {
        if (!tag.m_for.Evaluate(table, record, recno, v, error))
            return false;
        if (v.Type != TDbfValue::Logical)
            return Fail(error, QCoreApplication::translate("CdxIndex", "a condição FOR %1 não é lógica").arg(tag.m_forText));
        included = v.Flag;
    }
    if (!tag.m_key.Evaluate(table, record, recno, v, error))
        return false;
    const char type = v.Type == TDbfValue::Text ? 'C' : v.Type == TDbfValue::Number ? 'N' : v.Type == TDbfValue::Date ? 'D' : 'L';
    // A key that now evaluates to a different kind than at Open would not fit the tree.
    if (type != tag.m_keyType)
        return Fail(error, QCoreApplication::translate("CdxIndex", "a chave %1 mudou de tipo").arg(tag.m_keyText));
    switch (v.Type) {
    case TDbfValue::Text:
        // Cut or padded with blanks to exactly the key size: "ANA" with a 10-byte key gives "ANA"
        // and seven blanks.
        key = v.Bytes.left(tag.m_keySize).leftJustified(tag.m_keySize, ' ');
        return true;
    case TDbfValue::Number:
    case TDbfValue::Date:
        // Numbers and dates share NumberKey's 8-byte form, taken from v.Value.
        key = NumberKey(v.Value);
        return true;
    case TDbfValue::Logical:
        key = v.Flag ? "T" : "F";
        return true;
    }
    return false;
}

// Before a record change, marks each tag whose entry would change. An empty `before` means a new
// record, which was in no tag. Any key that cannot be computed fails the change before anything is
// written.
bool TCdxIndex::Prepare(const TDbfTable &table, qint64 recno, const QByteArray &before, const QByteArray &after,
                        QString *error)
{
    TDbfTable &t = const_cast<TDbfTable &>(table);
    for (auto &tag : m_tags) {
        QByteArray keyBefore, keyAfter;
        bool inBefore = false, inAfter = false;
        QString why;
        if ((!before.isEmpty() && !RecordKey(*tag, t, before, recno, keyBefore, inBefore, &why))
            || !RecordKey(*tag, t, after, recno, keyAfter, inAfter, &why))
            return Fail(error, QCoreApplication::translate("CdxIndex", "o índice %1 não pode ser mantido: %2")
                                   .arg(QFileInfo(m_fileName).fileName(), why));
        // Changed when the record enters or leaves the tag, or stays in it with a different key.
        // An edit that leaves the key fields alone changes no tag, and neither does a record that
        // is outside the FOR both before and after.
        tag->m_changed = inBefore != inAfter || (inAfter && keyBefore != keyAfter);
    }
    return true;
}

bool TCdxIndex::Keepable(QString *error) const
{
    for (const auto &tag : m_tags)
        if (!tag->m_keyType)
            return Fail(error, QCoreApplication::translate("CdxIndex", "a tag %1 não pode ser mantida: %2").arg(tag->m_name, tag->m_why));
    return true;
}

bool TCdxIndex::RebuildAll(TDbfTable &table, QString *error)
{
    // Every tag must have a known key kind before anything is locked.
    if (!Keepable(error))
        return false;
    for (auto &tag : m_tags)
        tag->m_changed = true;
    // Record number 0 and no pending record, so BuildTag reads every key from the table itself.
    if (!Stage(table, 0, QByteArray(), error))
        return false;
    const bool ok = Commit(table, error);
    QString why;
    // Settle runs even when Commit failed, so the lock is released; its own error is reported only
    // when Commit has none to report.
    if (!Settle(&why) && ok)
        return Fail(error, why);
    return ok;
}

// The first half of an update: when any tag is marked, it takes the index lock and writes each
// marked tag's new tree to disk, not yet reachable from its root. `record` stands for record
// `recno` in BuildTag. On success the lock stays held until Settle or Abandon.
bool TCdxIndex::Stage(const TDbfTable &table, qint64 recno, const QByteArray &record, QString *error)
{
    bool any = false;
    for (auto &tag : m_tags)
        any = any || tag->m_changed;
    // No tag is marked: nothing is locked or staged, and Commit then only clears.
    if (!any)
        return true;
    if (!LockIndex(error))
        return false;
    if (!StageTags(const_cast<TDbfTable &>(table), recno, record, error)) {
        // m_staged is still false here, so Abandon does not unlock; the next line does.
        Abandon();
        UnlockIndex();
        return false;
    }
    m_staged = true;
    return true;
}

// Ends an update at any stage. A half-done commit is settled, which frees the switched tags' old
// pages; a staged one is only unlocked. All marks and staged trees are then dropped.
void TCdxIndex::Abandon()
{
    // Pages taken from the free list and not used are only space lost.
    if (m_settling)
        Settle(nullptr);
    if (m_staged)
        UnlockIndex();
    m_staged = false;
    m_trees.clear();
    for (auto &tag : m_tags)
        tag->m_changed = false;
}

// Makes the staged trees live by rewriting each tag's root. m_settling is set before SwitchTags,
// so if a root write fails part way, Settle or Abandon still frees the pages of the tags already
// switched and releases the lock.
bool TCdxIndex::Commit(TDbfTable &, QString *error)
{
    if (!m_staged) {
        Abandon();
        return true;
    }
    m_staged = false;
    m_settling = true;
    return SwitchTags(error);
}

// Runs once per commit: it frees the old pages before it releases the lock, so the free list is
// rewritten while no other writer holds the index.
bool TCdxIndex::Settle(QString *error)
{
    if (!m_settling)
        return true;
    m_settling = false;
    const bool ok = FreeOldPages(error);
    UnlockIndex();
    m_trees.clear();
    for (auto &tag : m_tags)
        tag->m_changed = false;
    return ok;
}

bool TCdxIndex::ReadFreePages(quint32 head, std::vector<quint32> &pages, QString *error)
{
    // Harbour's list of free pages: the file's header word at 4, then the
    // first word of each free page. A list that leaves the file or loops is
    // a damaged index, and nothing is written to it.
    pages.clear();
    QSet<quint32> seen;
    // 0 and 0xFFFFFFFF both end the list, and each page on it must pass ReadPage's checks.
    for (quint32 page = head; page != 0 && page != 0xFFFFFFFFu;) {
        QByteArray bytes;
        if (seen.contains(page) || !ReadPage(page, bytes, nullptr))
            return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1 danificado: lista de páginas livres inválida")
                                   .arg(QFileInfo(m_fileName).fileName()));
        seen.insert(page);
        pages.push_back(page);
        page = Le32(bytes, 0);
    }
    return true;
}

bool TCdxIndex::StageTags(TDbfTable &table, qint64 recno, const QByteArray &record, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto writeError = [&] {
        return Fail(error, QCoreApplication::translate("CdxIndex", "erro de gravação no índice %1: %2").arg(name, m_file.errorString()));
    };
    QByteArray head;
    // Bytes 4..7 hold the free list's head (little-endian) and bytes 8..11 the update counter
    // (big-endian).
    if (!m_file.seek(0) || (head = m_file.read(12)).size() != 12)
        return Fail(error, QCoreApplication::translate("CdxIndex", "índice %1: erro de leitura no cabeçalho").arg(name));
    std::vector<quint32> freePages;
    if (!ReadFreePages(Le32(head, 4), freePages, error))
        return false;
    // New trees go to free pages first, then past the file's end.
    size_t taken = 0;
    // Appended pages start at the file size rounded up to a page: 5000 bytes with 512-byte pages
    // gives 5120.
    qint64 end = (m_file.size() + m_pageLength - 1) / m_pageLength * m_pageLength;
    // Hands out free pages in list order, then fresh ones past the end.
    const auto allocate = [&]() -> quint32 {
        if (taken < freePages.size())
            return freePages[taken++];
        const qint64 page = end;
        end += m_pageLength;
        return quint32(page);
    };
    std::vector<TNewTree> &trees = m_trees;
    trees.clear();
    for (auto &tag : m_tags) {
        if (!tag->m_changed)
            continue;
        TNewTree tree;
        tree.Tag = tag.get();
        std::vector<TNtxKey> oldKeys;
        // The old tree is read with the trail byte of its kind. tree.Old gathers its pages for
        // FreeOldPages, and a damaged old tree stops the update before anything is written.
        m_trail = tag->m_keyType == 'C' ? ' ' : '\0';
        if (!Walk(tag->m_root, tag->m_treeKeySize, 0, oldKeys, tree.Old, error)
            || !BuildTag(*tag, table, recno, record, allocate, tree.Pages, tree.Root, error))
            return false;
        trees.push_back(std::move(tree));
    }
    // Checked after the trees are built but before anything is written, since page offsets are
    // 32-bit words.
    if (end > qint64(0xFFFFFFFFu))
        return Fail(error, QCoreApplication::translate("CdxIndex", "o índice %1 ficaria grande demais para o formato CDX").arg(name));
    // Each step leaves every tag's old tree or its new one whole, and the
    // list of free pages never holds a page a tree uses (pages may only be
    // lost to a crash, never given twice):
    // 1. the pages the new trees take, out of the free list;
    const quint32 rest = taken < freePages.size() ? freePages[taken] : 0;
    // Written and synced before any new page, so a taken page can drop out of both the list and
    // the trees but is never in the list while a tree holds it.
    if (taken > 0) {
        QByteArray word(4, '\0');
        Put32(word, 0, rest);
        tablewrite::BeforeWrite();
        if (!m_file.seek(4) || m_file.write(word) != 4 || !tablewrite::Sync(m_file))
            return writeError();
    }
    // 2. the new pages, in pieces (each boundary a point the crash tests
    //    stop at), made durable;
    for (const TNewTree &tree : trees) {
        for (size_t i = 0; i < tree.Pages.size();) {
            // Pages that follow each other on the disk go in one write.
            size_t j = i + 1;
            QByteArray run = tree.Pages[i].second;
            // A run covers at most 16 pages, each placed right after the one before it.
            while (j < tree.Pages.size() && j - i < 16 && tree.Pages[j].first == tree.Pages[j - 1].first + quint32(m_pageLength))
                run += tree.Pages[j++].second;
            tablewrite::BeforeWrite();
            if (!m_file.seek(tree.Pages[i].first) || m_file.write(run) != run.size())
                return writeError();
            i = j;
        }
    }
    // Every new page is durable before Commit can point a root at it.
    if (!tablewrite::Sync(m_file))
        return writeError();
    // Kept for FreeOldPages, which builds the new free list on top of `rest` and writes the
    // counter plus one.
    m_freeRest = rest;
    m_counter = Be32(head, 8);
    return true;
}

bool TCdxIndex::SwitchTags(QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto writeError = [&] {
        return Fail(error, QCoreApplication::translate("CdxIndex", "erro de gravação no índice %1: %2").arg(name, m_file.errorString()));
    };
    std::vector<TNewTree> &trees = m_trees;
    // 3. each tag's root pointed at its new tree, one small write each,
    //    right after the record;
    for (TNewTree &tree : trees) {
        // A key of a new size (a changed structure) in the same write.
        const bool reshaped = tree.Tag->m_treeKeySize != tree.Tag->m_keySize;
        QByteArray rootBytes;
        // Reads the header's first 14 bytes, from the root word to the key size, so a write that
        // changes the size keeps bytes 4..11 as they were.
        if (!m_file.seek(tree.Tag->m_header) || (rootBytes = m_file.read(kKeySize + 2)).size() != kKeySize + 2)
            return writeError();
        Put32(rootBytes, kRoot, tree.Root);
        Put16(rootBytes, kKeySize, quint16(tree.Tag->m_keySize));
        // With the size unchanged, only the 4-byte root word is written.
        if (!reshaped)
            rootBytes.truncate(4);
        tablewrite::BeforeWrite();
        if (!m_file.seek(tree.Tag->m_header) || m_file.write(rootBytes) != rootBytes.size())
            return writeError();
        // Memory follows the header only after its write succeeds; FreeOldPages uses m_root equal
        // to the new root as the sign that a tag was switched.
        tree.Tag->m_root = tree.Root;
        tree.Tag->m_treeKeySize = tree.Tag->m_keySize;
    }
    return true;
}

bool TCdxIndex::FreeOldPages(QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto writeError = [&] {
        return Fail(error, QCoreApplication::translate("CdxIndex", "erro de gravação no índice %1: %2").arg(name, m_file.errorString()));
    };
    // 4. the old trees' pages linked up as free pages, once the roots are
    //    on the disk (no tree uses them then); only a switched tag's;
    if (!tablewrite::Sync(m_file))
        return writeError();
    quint32 freeHead = m_freeRest;
    for (const TNewTree &tree : m_trees) {
        // The tag's root was never rewritten, so its old tree is still live and its pages stay in
        // use.
        if (tree.Tag->m_root != tree.Root)
            continue;
        QList<quint32> old = tree.Old.values();
        std::sort(old.begin(), old.end());
        // Each old page is zeroed and its first word set to the head before it, so the pages link
        // from the highest back down to m_freeRest. Old pages 1536 and 2048 over a rest of 0 give
        // 2048 → 1536 → 0, with head 2048.
        for (const quint32 page : old) {
            QByteArray bytes(m_pageLength, '\0');
            Put32(bytes, 0, freeHead);
            tablewrite::BeforeWrite();
            if (!m_file.seek(page) || m_file.write(bytes) != bytes.size())
                return writeError();
            freeHead = page;
        }
    }
    // The linked pages are durable before the head that reaches them is written.
    if (!tablewrite::Sync(m_file))
        return writeError();
    // 5. the list's head and the update counter (big-endian; a program that
    //    reads the index drops the pages it holds when either moves) in one write.
    QByteArray words(8, '\0');
    Put32(words, 0, freeHead);
    PutBe32(words, 4, m_counter + 1);
    tablewrite::BeforeWrite();
    if (!m_file.seek(4) || m_file.write(words) != 8 || !tablewrite::Sync(m_file))
        return writeError();
    return true;
}

// Builds a whole new tree for `tag` in memory from every record, asking `allocate` for one place
// per page. `out` gets (place, bytes) pairs in the order the pages are made, leaves first and then
// each level up, and `root` gets the top page's place; nothing is written here.
bool TCdxIndex::BuildTag(TCdxTag &tag, TDbfTable &table, qint64 recno, const QByteArray &pending,
                         const std::function<quint32()> &allocate,
                         std::vector<QPair<quint32, QByteArray>> &out, quint32 &root, QString *error)
{
    // Every record's key, `pending` standing for record `recno` (one past
    // the table's end: a record being appended).
    const qint64 count = qMax(table.RecordCount(), pending.isEmpty() ? 0 : recno);
    std::vector<TNtxKey> keys;
    keys.reserve(size_t(count));
    QByteArray record, key;
    for (qint64 r = 0; r < count; ++r) {
        bool included = true;
        if (r + 1 == recno && !pending.isEmpty())
            record = pending;
        else if (!table.ReadRecord(r, record, error))
            return false;
        if (!RecordKey(tag, table, record, r + 1, key, included, error))
            return false;
        if (included)
            keys.push_back({key, quint32(r + 1)});
    }
    // The tree keeps keys ascending, equal keys by record number; a
    // descending tag is walked from its end.
    std::stable_sort(keys.begin(), keys.end(), [](const TNtxKey &a, const TNtxKey &b) {
        // Byte order first, then record number; a stable sort keeps that order, so among equal
        // keys the lowest record comes first and is the one std::unique keeps.
        const int c = std::memcmp(a.Key.constData(), b.Key.constData(), size_t(qMin(a.Key.size(), b.Key.size())));
        return c != 0 ? c < 0 : a.Recno < b.Recno;
    });
    if (tag.m_unique)
        keys.erase(std::unique(keys.begin(), keys.end(), [](const TNtxKey &a, const TNtxKey &b) { return a.Key == b.Key; }),
                   keys.end());

    const int keySize = tag.m_keySize;
    const int pageLength = m_pageLength;
    const char trail = tag.m_keyType == 'C' ? ' ' : '\0';
    // The bit width of keySize, enough to count 0..keySize duplicate or trailing bytes: 10 (binary
    // 1010) gives 4, and 240 gives 8.
    int bits = 0;
    for (int n = keySize; n; n >>= 1)
        ++bits;
    // With keySize 10: 4 count bits each, 3-byte entries, and 24 - 8 = 16 bits left for the record
    // number.
    int req = bits > 12 ? 5 : (bits > 8 ? 4 : 3);
    int recBits = req * 8 - 2 * bits;
    quint32 maxRecno = 0;
    for (const TNtxKey &k : keys)
        maxRecno = qMax(maxRecno, k.Recno);
    // Widens entries one byte at a time until the largest record number fits: with 16 bits, record
    // 70000 needs 4-byte entries and 24 bits.
    while (recBits < 32 && (maxRecno >> recBits) != 0) {
        ++req;
        recBits += 8;
    }
    if (req > 8)
        return Fail(error, QCoreApplication::translate("CdxIndex", "chave longa demais para uma folha"));
    const quint32 recMask = recBits >= 32 ? 0xFFFFFFFFu : ((1u << recBits) - 1);
    const int countMask = (1 << bits) - 1;

    // Where the new pages go: the places `allocate` gives, in the order
    // the pages are made.
    std::vector<QByteArray> pages;
    std::vector<quint32> places;
    struct TChild
    {
        quint32 Page;
        TNtxKey Last;
    };
    std::vector<TChild> level;
    // The place of the i-th page made, asking `allocate` for places up to it. Pages are numbered
    // in the order they are made, so places[i] belongs to pages[i].
    auto pageAt = [&](size_t i) {
        while (places.size() <= i)
            places.push_back(allocate());
        return places[i];
    };

    // Leaves.
    size_t k = 0;
    // A do-while, so a tag with no keys still gets one empty leaf, whose parent entry is a blank
    // key with record 0.
    do {
        QByteArray page(pageLength, '\0');
        // After the 24-byte header, entries grow upwards and key bytes grow down from the page's
        // end; `free` counts what lies between them.
        int free = pageLength - 24;
        int at = 24, end = pageLength, count = 0;
        QByteArray previous;
        while (k < keys.size()) {
            const QByteArray &key = keys[k].Key;
            int trl = 0;
            // Trailing blanks (text) or zeros are not stored. Between "SMITH     " and "SMYTHE
            // ", trl is 4 and dup 2, so only "YTHE" is stored.
            while (trl < keySize && key.at(keySize - 1 - trl) == trail)
                ++trl;
            int dup = 0;
            // Only the untrimmed bytes are compared, and a leaf's first key shares none, as Walk
            // expects.
            if (count > 0)
                while (dup < keySize - trl && previous.at(dup) == key.at(dup))
                    ++dup;
            const int fresh = keySize - dup - trl;
            // The page is full, so this key opens the next leaf.
            if (req + fresh > free)
                break;
            // Record number in the low recBits, the duplicate count above it and the trailing
            // count above that, stored little-endian in `req` bytes: the layout Walk's shift
            // decodes.
            const quint64 value = quint64(keys[k].Recno) | (quint64(dup) << recBits) | (quint64(trl) << (recBits + bits));
            for (int i = 0; i < req; ++i)
                page[at + i] = char((value >> (8 * i)) & 0xFF);
            at += req;
            end -= fresh;
            std::memcpy(page.data() + end, key.constData() + dup, size_t(fresh));
            free -= req + fresh;
            previous = key;
            ++count;
            ++k;
        }
        if (count == 0 && k < keys.size())
            return Fail(error, QCoreApplication::translate("CdxIndex", "chave longa demais para uma folha"));
        // Attribute 2 is the bit Walk tests to know a leaf.
        Put16(page, 0, 2);
        Put16(page, 2, quint16(count));
        Put16(page, 12, quint16(free));
        Put32(page, 14, recMask);
        page[18] = char(countMask);
        page[19] = char(countMask);
        page[20] = char(recBits);
        page[21] = char(bits);
        page[22] = char(bits);
        page[23] = char(req);
        // The parent's entry for this leaf carries the leaf's last, highest key.
        level.push_back({pageAt(pages.size()), count ? keys[k - 1] : TNtxKey{QByteArray(keySize, trail), 0}});
        pages.push_back(page);
    } while (k < keys.size());

    // Interior levels, until one page is the root.
    const int perPage = (pageLength - 12) / (keySize + 8);
    std::vector<size_t> levelPages; // indexes into pages of the level just made
    for (size_t i = 0; i < level.size(); ++i)
        levelPages.push_back(pages.size() - level.size() + i);
    for (;;) {
        // Siblings linked left and right.
        for (size_t i = 0; i < levelPages.size(); ++i) {
            QByteArray &page = pages[levelPages[i]];
            // Each page's left link at 4 and right link at 8; 0xFFFFFFFF ends a level at either
            // side.
            Put32(page, 4, i == 0 ? 0xFFFFFFFFu : pageAt(levelPages[i - 1]));
            Put32(page, 8, i + 1 == levelPages.size() ? 0xFFFFFFFFu : pageAt(levelPages[i + 1]));
        }
        // A level with one page is the root; bit 1 is added to its attribute, so a leaf that is
        // also the root gets 3.
        if (level.size() == 1) {
            QByteArray &root = pages[levelPages[0]];
            Put16(root, 0, quint16(Le16(root, 0) | 1));
            break;
        }
        const size_t groups = (level.size() + size_t(perPage) - 1) / size_t(perPage);
        std::vector<TChild> next;
        std::vector<size_t> nextPages;
        size_t c = 0;
        for (size_t g = 0; g < groups; ++g) {
            // Spreads children evenly: 30 children with 27 per page give two pages of 15 rather
            // than 27 and 3.
            const size_t take = level.size() / groups + (g < level.size() % groups ? 1 : 0);
            QByteArray page(pageLength, '\0');
            Put16(page, 0, 0);
            Put16(page, 2, quint16(take));
            for (size_t i = 0; i < take; ++i, ++c) {
                const int at = 12 + int(i) * (keySize + 8);
                std::memcpy(page.data() + at, level[c].Last.Key.constData(), size_t(keySize));
                PutBe32(page, at + keySize, level[c].Last.Recno);
                // Key, record number and child page, with both numbers big-endian, as Walk reads
                // them.
                PutBe32(page, at + keySize + 4, level[c].Page);
            }
            // The parent's entry for this page is the last key of its last child.
            next.push_back({pageAt(pages.size()), level[c - 1].Last});
            nextPages.push_back(pages.size());
            pages.push_back(page);
        }
        level = std::move(next);
        levelPages = std::move(nextPages);
    }
    root = level[0].Page;
    out.clear();
    for (size_t i = 0; i < pages.size(); ++i)
        out.push_back({pageAt(i), pages[i]});
    return true;
}

} // namespace vorn
