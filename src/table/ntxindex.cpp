/*
 * Reads an NTX index beside a DBF table and keeps it in step with the table's changes. Open reads
 * the header under the shared index lock, parses the key and FOR expressions against the table,
 * and walks the whole tree once; ReadKeys reads the header and tree again for each later look. A
 * change runs through Prepare (does the record's key move?), Stage (every record's key collected,
 * sorted and built into a fresh balanced tree written past the file's end under the exclusive
 * lock), Commit (one header write that switches the root) and Settle (the tree rewritten at the
 * file's start, the file cut, the lock let go). Abandon instead cuts the staged pages off. The
 * tree is never edited in place: each change rebuilds it whole from the table.
 */
#include "table/ntxindex.h"
#include "table/bytelock.h"
#include "table/tablebytes.h"
#include "table/writestep.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>

namespace vorn {

namespace {

using namespace tablebytes;



// Header places (hbrddntx.h, NTXHEADER).
constexpr int kType = 0, kVersion = 2, kRoot = 4, kNextPage = 8, kItemSize = 12, kKeySize = 14, kKeyDec = 16,
              kMaxItem = 18, kHalfPage = 20, kKeyExpr = 22, kUnique = 278, kDescend = 280, kForExpr = 282,
              kTagName = 538, kExprLength = 256;
// The flags this reader knows: the default ones and the FOR item.
constexpr quint16 kKnownFlags = 0x0001 | 0x0002 | 0x0004 | 0x0100;
// The index lock of the DBFNTX (Clipper) scheme: shared to read, exclusive to write.
constexpr qint64 kIndexLockPos = 1000000000LL;
// Walk refuses a tree deeper than this, so damaged child pointers cannot make the recursion run on
// without end.
constexpr int kMaxDepth = 32;


// The `length` bytes at `at`, cut at the first NUL, read as Latin-1 and trimmed; a field with no
// NUL is taken whole.
QString CString(const QByteArray &b, int at, int length)
{
    QByteArray s = b.mid(at, length);
    const qsizetype nul = s.indexOf('\0');
    if (nul >= 0)
        s.truncate(nul);
    return QString::fromLatin1(s).trimmed();
}

// A number as the NTX key keeps it: Str() with the key's width and
// decimals, leading blanks as zeros, and a negative number's digits turned
// so that it sorts below the positive ones (hb_ntxNumToStr).
QByteArray NumberKey(double value, int width, int decimals)
{
    QByteArray s = DbfStr(value, width, decimals);
    int i = 0;
    while (i < s.size() && s.at(i) == ' ')
        s[i++] = '0';
    // For "-5" padded to " -5": the blank becomes '0', the minus becomes '0', then every digit d
    // becomes the byte 44-d, so "005" turns into bytes 44,44,39. A bigger digit gives a smaller
    // byte, so a larger negative sorts lower, and all of these bytes are below '0'.
    if (i < s.size() && s.at(i) == '-') {
        s[i] = '0';
        for (char &c : s)
            if (c >= '0' && c <= '9')
                c = char('0' - (c - '0') - 4);
    }
    return s;
}

} // namespace

// Abandon runs first, so staged pages are cut off and a held index lock is let go before the
// handle closes.
void TNtxIndex::Close()
{
    Abandon();
    m_file.close();
    m_fileName.clear();
    m_changed = false;
}

// `adoptKey` lets a text key whose width differs from the header's be taken as it is, for a table
// whose structure changed; the new layout then reaches the file only with the next tree's root
// switch.
bool TNtxIndex::Open(const QString &fileName, const TDbfTable &table, bool writable, QString *error, bool adoptKey)
{
    Close();
    m_reshaped = false;
    m_file.setFileName(fileName);
    if (QFileInfo(fileName).isDir() || !m_file.open(writable ? QIODevice::ReadWrite : QIODevice::ReadOnly))
        return Fail(error, QCoreApplication::translate("NtxIndex", "o índice %1 não pôde ser aberto: %2")
                               .arg(QFileInfo(fileName).fileName(), m_file.errorString()));
    m_fileName = fileName;
    // The shared lock is held only while the header is read. Another program's write between here
    // and the tree walk is caught by ReadKeys, which takes the lock again and reads the header
    // again.
    if (!LockIndex(false, error))
        return false;
    const bool ok = ReadHeader(error);
    UnlockIndex();
    if (!ok)
        return false;
    const QString name = QFileInfo(fileName).fileName();
    auto bad = [&](const QString &why) {
        Close();
        return Fail(error, QCoreApplication::translate("NtxIndex", "índice %1: %2").arg(name, why));
    };
    QString why;
    if (!m_key.Parse(m_key.Text(), table, &why))
        return bad(QCoreApplication::translate("NtxIndex", "a chave %1 não serve a esta tabela: %2").arg(m_key.Text(), why));
    if (!m_for.Text().isEmpty() && !m_for.Parse(m_for.Text(), table, &why))
        return bad(QCoreApplication::translate("NtxIndex", "a condição FOR %1 não serve a esta tabela: %2").arg(m_for.Text(), why));
    // The key's kind, from a blank record: its length must be the header's.
    QByteArray blank(table.RecordLength(), ' ');
    for (const TDbfField &f : table.Fields())
        if (!QByteArrayView("CNFDLM").contains(f.Type))
            std::memset(blank.data() + f.Offset, 0, size_t(f.Length));
    TDbfValue v;
    if (!m_key.Evaluate(const_cast<TDbfTable &>(table), blank, 1, v, &why))
        return bad(QCoreApplication::translate("NtxIndex", "a chave %1 não pôde ser avaliada: %2").arg(m_key.Text(), why));
    switch (v.Type) {
    case TDbfValue::Text:
        m_keyType = 'C';
        // A text key must produce exactly the header's key size. A width that differs usually
        // means the index belongs to another table, so it is refused unless the key is being
        // adopted.
        if (v.Bytes.size() != m_keySize && !adoptKey)
            return bad(QCoreApplication::translate("NtxIndex", "a chave %1 tem %2 bytes nesta tabela e o índice diz %3; é o índice de outra tabela?")
                           .arg(m_key.Text())
                           .arg(v.Bytes.size())
                           .arg(m_keySize));
        break;
    case TDbfValue::Number:
        m_keyType = 'N';
        break;
    case TDbfValue::Date:
        m_keyType = 'D';
        if (m_keySize != 8)
            return bad(QCoreApplication::translate("NtxIndex", "chave de data com tamanho %1").arg(m_keySize));
        break;
    case TDbfValue::Logical:
        m_keyType = 'L';
        if (m_keySize != 1)
            return bad(QCoreApplication::translate("NtxIndex", "chave lógica com tamanho %1").arg(m_keySize));
        break;
    }
    // Copied because `v` is reused for the FOR value below, and the adopt step needs the key's
    // width and decimals.
    const TDbfValue keyValue = v;
    if (!m_for.Text().isEmpty()) {
        if (!m_for.Evaluate(const_cast<TDbfTable &>(table), blank, 1, v, &why))
            return bad(QCoreApplication::translate("NtxIndex", "a condição FOR %1 não pôde ser avaliada: %2").arg(m_for.Text(), why));
        if (v.Type != TDbfValue::Logical)
            return bad(QCoreApplication::translate("NtxIndex", "a condição FOR %1 não é lógica").arg(m_for.Text()));
    }
    // The whole tree is walked once: a damaged page is found before anything is written.
    std::vector<TNtxKey> keys;
    // Reading every key checks the offsets, the counts and that no page is reached twice, so a
    // damaged index fails at the opening and not halfway through a change.
    if (!ReadKeys(keys, error)) {
        Close();
        return false;
    }
    if (adoptKey) {
        // The key's size as the table now gives it (a changed structure),
        // and the page layout Harbour makes for it; the header takes them
        // with the next tree, in the same write as its root.
        const TDbfValue &k = keyValue;
        // A text key's size is its byte count. A numeric key's size is its width, and its decimals
        // come from the value. Date and logical keys keep the header's size.
        const int size = k.Type == TDbfValue::Text ? int(k.Bytes.size()) : k.Type == TDbfValue::Number ? k.Width : m_keySize;
        const int decimals = k.Type == TDbfValue::Number ? k.Decimals : 0;
        if (size < 1 || size > 256)
            return bad(QCoreApplication::translate("NtxIndex", "a chave %1 teria %2 bytes").arg(m_key.Text()).arg(size));
        if (size != m_keySize || decimals != m_keyDecimals) {
            m_keySize = size;
            m_keyDecimals = decimals;
            // The item takes key+8 bytes plus a 2-byte offset, so key+10. With pages of P bytes
            // and a 10-byte key, maxItem is (P-2)/20-1. An odd count above 2 is rounded down to
            // even, so halfPage is an exact half.
            m_maxItem = (kPageSize - 2) / (size + 10) - 1;
            if ((m_maxItem & 1) && m_maxItem > 2)
                --m_maxItem;
            m_halfPage = m_maxItem / 2;
            m_reshaped = true;
        }
    }
    return true;
}

// Also fills m_key and m_for with the expression text, left unparsed. Any caller that already
// holds parsed programs must save them and put them back, as ReadKeys does.
bool TNtxIndex::ReadHeader(QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto bad = [&](const QString &why) {
        return Fail(error, QCoreApplication::translate("NtxIndex", "índice %1: %2").arg(name, why));
    };
    const qint64 size = m_file.size();
    // The file needs the header page and at least one tree page.
    if (size < 2 * kPageSize)
        return bad(QCoreApplication::translate("NtxIndex", "arquivo curto demais (%1 bytes)").arg(size));
    if (!m_file.seek(0))
        return bad(m_file.errorString());
    const QByteArray h = m_file.read(kPageSize);
    if (h.size() != kPageSize)
        return bad(QCoreApplication::translate("NtxIndex", "erro de leitura no cabeçalho"));
    m_flags = Le16(h, kType);
    // Any bit this reader does not know is refused, and so is a header with neither of the two
    // bits in 0x0006.
    if ((m_flags & ~kKnownFlags) != 0 || (m_flags & 0x0006) == 0)
        return bad(QCoreApplication::translate("NtxIndex", "não é um índice NTX que se saiba manter (tipo 0x%1)")
                       .arg(QString::number(m_flags, 16)));
    m_version = Le16(h, kVersion);
    m_root = Le32(h, kRoot);
    const int itemSize = Le16(h, kItemSize);
    m_keySize = Le16(h, kKeySize);
    m_keyDecimals = Le16(h, kKeyDec);
    m_maxItem = Le16(h, kMaxItem);
    m_halfPage = Le16(h, kHalfPage);
    // Each item is a 4-byte child page, a 4-byte record number, then the key: itemSize must be
    // keySize+8.
    if (m_keySize < 1 || m_keySize > 256 || itemSize != m_keySize + 8)
        return bad(QCoreApplication::translate("NtxIndex", "tamanho de chave inválido (%1, item %2)").arg(m_keySize).arg(itemSize));
    // The count word, maxItem+1 offsets and maxItem+1 items must all fit in one page, and halfPage
    // must be the integer half the writer keeps.
    if (m_maxItem < 2 || 2 + 2 * (m_maxItem + 1) + (m_maxItem + 1) * itemSize > kPageSize || m_halfPage != m_maxItem / 2)
        return bad(QCoreApplication::translate("NtxIndex", "número de chaves por página inválido (%1)").arg(m_maxItem));
    if (m_keyDecimals > m_keySize)
        return bad(QCoreApplication::translate("NtxIndex", "decimais da chave inválidos (%1)").arg(m_keyDecimals));
    // The root must start on a page boundary past the header, and the whole page must lie inside
    // the file.
    if (m_root % kPageSize != 0 || m_root < kPageSize || qint64(m_root) + kPageSize > size)
        return bad(QCoreApplication::translate("NtxIndex", "página raiz fora do arquivo (%1)").arg(m_root));
    m_unique = h.at(kUnique) != 0;
    m_descending = h.at(kDescend) != 0;
    // The expressions are parsed against the table by Open.
    TDbfTable none;
    m_key = TDbfKeyProgram();
    m_for = TDbfKeyProgram();
    const QString key = CString(h, kKeyExpr, kExprLength);
    const QString forText = (m_flags & 0x0001) ? CString(h, kForExpr, kExprLength) : QString();
    if (key.isEmpty())
        return bad(QCoreApplication::translate("NtxIndex", "sem expressão de chave"));
    // Kept as text until Open parses them against the table.
    m_key.Parse(key, none, nullptr);
    m_for.Parse(forText, none, nullptr);
    // A header without a tag name gets the file's base name in upper case, so "clientes.ntx" gives
    // "CLIENTES".
    m_tagName = CString(h, kTagName, 12);
    if (m_tagName.isEmpty())
        m_tagName = QFileInfo(m_fileName).completeBaseName().toUpper();
    return true;
}

// Polls every 20 ms until the lock wait runs out. The byte at kIndexLockPos is locked shared for
// reading and exclusive for writing, on the index's own handle.
bool TNtxIndex::LockIndex(bool write, QString *error)
{
    QDeadlineTimer deadline(m_lockWaitMs);
    for (;;) {
        if (FcntlLock(m_file.handle(), kIndexLockPos, 1, write ? F_WRLCK : F_RDLCK))
            return true;
        if (deadline.hasExpired())
            return Fail(error, QCoreApplication::translate("NtxIndex", "o índice %1 está bloqueado por outro programa")
                                   .arg(QFileInfo(m_fileName).fileName()));
        QThread::msleep(20);
    }
}

void TNtxIndex::UnlockIndex() { FcntlLock(m_file.handle(), kIndexLockPos, 1, F_UNLCK); }

// Appends the keys of the subtree at `page` in tree order. `seen` holds every page already
// visited, so a page linked twice or a loop is reported as damage.
bool TNtxIndex::Walk(quint32 page, int depth, std::vector<TNtxKey> &keys, QSet<quint32> &seen, QString *error)
{
    const QString name = QFileInfo(m_fileName).fileName();
    auto bad = [&](const QString &why) {
        return Fail(error, QCoreApplication::translate("NtxIndex", "índice %1 danificado: %2").arg(name, why));
    };
    if (depth > kMaxDepth)
        return bad(QCoreApplication::translate("NtxIndex", "árvore funda demais"));
    if (page % kPageSize != 0 || page < kPageSize || qint64(page) + kPageSize > m_file.size())
        return bad(QCoreApplication::translate("NtxIndex", "página %1 fora do arquivo").arg(page));
    if (seen.contains(page))
        return bad(QCoreApplication::translate("NtxIndex", "página %1 aparece duas vezes na árvore").arg(page));
    seen.insert(page);
    if (!m_file.seek(page))
        return bad(m_file.errorString());
    const QByteArray p = m_file.read(kPageSize);
    if (p.size() != kPageSize)
        return bad(QCoreApplication::translate("NtxIndex", "erro de leitura na página %1").arg(page));
    // A page is a 2-byte key count, then 2-byte offsets to its items. Slot `count` holds only the
    // last child pointer, with no key.
    const int count = Le16(p, 0);
    if (count > m_maxItem)
        return bad(QCoreApplication::translate("NtxIndex", "página %1 com %2 chaves").arg(page).arg(count));
    const int itemSize = m_keySize + 8;
    // In-order: each slot's child subtree comes before that slot's key. A child of 0 marks a leaf
    // slot.
    for (int i = 0; i <= count; ++i) {
        const int at = Le16(p, 2 + 2 * i);
        if (at < 2 || at + itemSize > kPageSize)
            return bad(QCoreApplication::translate("NtxIndex", "item fora da página %1").arg(page));
        const quint32 child = Le32(p, at);
        if (child != 0 && !Walk(child, depth + 1, keys, seen, error))
            return false;
        if (i < count) {
            // A bound on memory for a damaged tree whose pages are distinct but far too many.
            if (keys.size() >= 100000000)
                return bad(QCoreApplication::translate("NtxIndex", "chaves demais"));
            keys.push_back({p.mid(at + 8, m_keySize), Le32(p, at + 4)});
        }
    }
    return true;
}

bool TNtxIndex::ReadKeys(std::vector<TNtxKey> &keys, QString *error)
{
    keys.clear();
    if (!m_file.isOpen())
        return Fail(error, QCoreApplication::translate("NtxIndex", "o índice não está aberto"));
    if (!LockIndex(false, error))
        return false;
    // Another program may have written it since: the header again.
    QString why;
    // ReadHeader resets m_key and m_for to unparsed text. The programs Open parsed against the
    // table are set aside and put back afterwards, so the header check does not lose them.
    TDbfKeyProgram key = std::move(m_key), forExpr = std::move(m_for);
    const int keySize = m_keySize;
    bool ok = ReadHeader(&why);
    m_key = std::move(key);
    m_for = std::move(forExpr);
    // A key size that changed under the handle means another program rebuilt the index with a
    // different key. The parsed programs would no longer match, so the read is refused.
    if (ok && m_keySize != keySize) {
        ok = false;
        why = QCoreApplication::translate("NtxIndex", "o índice %1 mudou de chave").arg(QFileInfo(m_fileName).fileName());
    }
    QSet<quint32> seen;
    if (ok)
        ok = Walk(m_root, 0, keys, seen, &why);
    UnlockIndex();
    if (!ok)
        return Fail(error, why);
    return true;
}

// The bytes `record` gives as a key of this index, and whether its FOR condition includes it. With
// no FOR expression, every record is included.
bool TNtxIndex::RecordKey(TDbfTable &table, const QByteArray &record, qint64 recno, QByteArray &key, bool &included,
                          QString *error) const
{
    included = true;
    TDbfValue v;
    if (!m_for.IsEmpty() && !m_for.Text().isEmpty()) {
        if (!m_for.Evaluate(table, record, recno, v, error))
            return false;
        if (v.Type != TDbfValue::Logical)
            return Fail(error, QCoreApplication::translate("NtxIndex", "a condição FOR %1 não é lógica").arg(m_for.Text()));
        included = v.Flag;
    }
    if (!m_key.Evaluate(table, record, recno, v, error))
        return false;
    switch (v.Type) {
    case TDbfValue::Text:
        if (m_keyType != 'C')
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave %1 mudou de tipo").arg(m_key.Text()));
        // A text key is cut or blank-padded to the key size, so every stored key has the same
        // width.
        key = v.Bytes.left(m_keySize).leftJustified(m_keySize, ' ');
        return true;
    case TDbfValue::Number:
        if (m_keyType != 'N')
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave %1 mudou de tipo").arg(m_key.Text()));
        key = NumberKey(v.Value, m_keySize, m_keyDecimals);
        return true;
    case TDbfValue::Date:
        if (m_keyType != 'D')
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave %1 mudou de tipo").arg(m_key.Text()));
        // An empty or non-positive date becomes eight blanks. Any other date becomes YYYYMMDD,
        // which sorts in date order.
        key = v.Value <= 0 ? QByteArray(8, ' ')
                           : QDate::fromJulianDay(qint64(v.Value)).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        return true;
    case TDbfValue::Logical:
        key = v.Flag ? "T" : "F";
        return true;
    }
    return false;
}

// Turns what the user typed into key bytes for Seek. Numbers, dates and logicals are formed as
// RecordKey forms them. Text is only encoded and cut to the key size, not padded, so it can act as
// a prefix.
bool TNtxIndex::SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const
{
    switch (m_keyType) {
    case 'N': {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave do índice é numérica: \"%1\" não é um número").arg(text));
        key = NumberKey(v, m_keySize, m_keyDecimals);
        return true;
    }
    case 'D': {
        QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave do índice é uma data: \"%1\" não é DD/MM/AAAA").arg(text));
        key = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        return true;
    }
    case 'L':
        // Any text with a T in it, in either case, seeks the true key. Anything else seeks false.
        key = text.trimmed().toUpper().contains(u'T') ? "T" : "F";
        return true;
    default:
        if (!table.Encode(text, key))
            return Fail(error, QCoreApplication::translate("NtxIndex", "a chave tem caracteres que a página de código da tabela não tem"));
        key.truncate(m_keySize);
        return true;
    }
}

// A plain scan of every key in tree order, read again under the shared lock. The first key that
// begins with `key` gives its record; recno stays 0 when none does.
bool TNtxIndex::Seek(const QByteArray &key, quint32 &recno, QString *error)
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

int TNtxIndex::KeyCompare(const QByteArray &a, const QByteArray &b) const
{
    // Only the shorter length is compared, so a key and its own prefix compare equal.
    const int c = std::memcmp(a.constData(), b.constData(), size_t(qMin(a.size(), b.size())));
    return m_descending ? -c : c;
}

// Only decides whether the index must be rebuilt for this change. When before is empty, an append,
// the record starts out not included. A key that moved is flagged, and so is a record that went
// into or out of the FOR condition.
bool TNtxIndex::Prepare(const TDbfTable &table, qint64 recno, const QByteArray &before, const QByteArray &after,
                        QString *error)
{
    TDbfTable &t = const_cast<TDbfTable &>(table);
    QByteArray keyBefore, keyAfter;
    bool inBefore = false, inAfter = false;
    QString why;
    if (!before.isEmpty() && !RecordKey(t, before, recno, keyBefore, inBefore, &why))
        return Fail(error, QCoreApplication::translate("NtxIndex", "o índice %1 não pode ser mantido: %2")
                               .arg(QFileInfo(m_fileName).fileName(), why));
    if (!RecordKey(t, after, recno, keyAfter, inAfter, &why))
        return Fail(error, QCoreApplication::translate("NtxIndex", "o índice %1 não pode ser mantido: %2")
                               .arg(QFileInfo(m_fileName).fileName(), why));
    // For example, a record that still fails FOR after its key changed leaves m_changed false, and
    // Stage does nothing.
    m_changed = inBefore != inAfter || (inAfter && keyBefore != keyAfter);
    return true;
}

bool TNtxIndex::CollectKeys(const TDbfTable &table, qint64 recno, const QByteArray &record, std::vector<TNtxKey> &keys,
                            QString *error) const
{
    // Every record's key, `record` standing for record `recno` (one past
    // the table's end: a record being appended).
    TDbfTable &t = const_cast<TDbfTable &>(table);
    // When `record` stands for one past the end, the count grows to include it. For 10 records and
    // recno 11, 11 keys are read.
    const qint64 count = qMax(table.RecordCount(), record.isEmpty() ? 0 : recno);
    keys.clear();
    keys.reserve(size_t(count));
    QByteArray bytes, key;
    for (qint64 r = 0; r < count; ++r) {
        bool included = true;
        if (r + 1 == recno && !record.isEmpty())
            bytes = record;
        else if (!t.ReadRecord(r, bytes, error))
            return false;
        if (!RecordKey(t, bytes, r + 1, key, included, error))
            return false;
        if (included)
            keys.push_back({key, quint32(r + 1)});
    }
    // Equal keys are ordered by record number, so among duplicates the lowest record comes first.
    std::stable_sort(keys.begin(), keys.end(), [this](const TNtxKey &a, const TNtxKey &b) {
        const int c = KeyCompare(a.Key, b.Key);
        return c != 0 ? c < 0 : a.Recno < b.Recno;
    });
    // For a unique index, only the first record of each key is kept, which is the lowest number
    // after the sort above.
    if (m_unique)
        keys.erase(std::unique(keys.begin(), keys.end(), [](const TNtxKey &a, const TNtxKey &b) { return a.Key == b.Key; }),
                   keys.end());
    return true;
}

// The exclusive lock taken here stays held until Settle or Abandon when staging succeeds. On
// failure, the file is cut back and the lock let go before returning.
bool TNtxIndex::Stage(const TDbfTable &table, qint64 recno, const QByteArray &record, QString *error)
{
    if (!m_changed)
        return true;
    // The write lock before the records are read: a program that changes a
    // key meanwhile waits, then finds the tree with its record's key in it.
    if (!LockIndex(true, error))
        return false;
    // The new tree goes to pages no tree uses, past the file's end; the
    // header points at it once the record is written.
    const qint64 size = m_file.size();
    // The start is rounded up to a page boundary, so a file of two and a half pages gets its new
    // tree from page three on.
    m_stagedAt = quint32((size + kPageSize - 1) / kPageSize * kPageSize);
    QByteArray pages;
    bool ok = CollectKeys(table, recno, record, m_stagedKeys, error);
    if (ok) {
        pages = BuildTree(m_stagedKeys, m_stagedAt, m_stagedRoot);
        // Page offsets are 32 bits in the NTX format, so a tree that would end past 4 GiB is
        // refused before anything is written.
        if (qint64(m_stagedAt) + pages.size() > qint64(0xFFFFFFFFu))
            ok = Fail(error, QCoreApplication::translate("NtxIndex", "o índice %1 ficaria grande demais para o formato NTX")
                                 .arg(QFileInfo(m_fileName).fileName()));
    }
    if (ok)
        ok = WritePages(m_stagedAt, pages, error);
    if (!ok) {
        m_file.resize(size);
        UnlockIndex();
        m_changed = false;
        m_stagedKeys.clear();
        return false;
    }
    m_staged = true;
    return true;
}

void TNtxIndex::Abandon()
{
    // A Commit whose Settle never ran still holds the lock, so it is settled first.
    if (m_settling)
        Settle(nullptr);
    if (m_staged) {
        // The staged tree lies wholly past the old end and nothing in the header points at it yet,
        // so cutting it off loses nothing.
        m_file.resize(m_stagedAt); // nothing points past the old end
        UnlockIndex();
    }
    m_staged = m_changed = false;
    m_stagedKeys.clear();
}

// The header switch is the one write that makes the new tree live. m_settling makes the later
// Settle (or Abandon) let the lock go, even when the switch fails.
bool TNtxIndex::Commit(TDbfTable &, QString *error)
{
    m_changed = false;
    if (!m_staged)
        return true;
    m_staged = false;
    m_settling = true;
    return SwitchRoot(m_stagedRoot, error);
}

// The Unlocker releases the index lock and drops the staged keys on every return path below.
bool TNtxIndex::Settle(QString *error)
{
    if (!m_settling)
        return true;
    m_settling = false;
    struct Unlocker
    {
        TNtxIndex *index;
        ~Unlocker()
        {
            index->UnlockIndex();
            index->m_stagedKeys.clear();
        }
    } unlocker{this};
    // The root differs only when SwitchRoot failed: readers still use the old tree, so its pages
    // are not written over.
    if (m_root != m_stagedRoot)
        return true; // the switch failed: the old tree stays
    // When the new tree fits before the place it was staged at, it is
    // written again at the file's start (the old tree's pages, unused now)
    // and the file cut after it, so the index does not grow.
    quint32 root = 0;
    const QByteArray pages = BuildTree(m_stagedKeys, kPageSize, root);
    // The new tree is copied to the front only when it ends before the staged copy begins. The
    // copy is made durable and the root is switched before the file is cut, so at no point does
    // the header point at missing pages.
    if (qint64(kPageSize) + pages.size() <= qint64(m_stagedAt)) {
        if (!WritePages(kPageSize, pages, error) || !SwitchRoot(root, error))
            return false;
        tablewrite::BeforeWrite();
        if (!m_file.resize(kPageSize + pages.size()))
            return Fail(error, QCoreApplication::translate("NtxIndex", "erro de gravação no índice %1: %2")
                                   .arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
    }
    return true;
}

// Rebuilds the index from the table alone: an empty record with recno 0 makes CollectKeys read
// only the table's records. A failed Settle is reported only when the Commit itself succeeded.
bool TNtxIndex::Rebuild(TDbfTable &table, QString *error)
{
    m_changed = true;
    if (!Stage(table, 0, QByteArray(), error))
        return false;
    const bool ok = Commit(table, error);
    QString why;
    if (!Settle(&why) && ok)
        return Fail(error, why);
    return ok;
}

// Pages are laid out parent first: each page reserves its slot before building its children, so
// the root is always the page at `base`.
QByteArray TNtxIndex::BuildTree(const std::vector<TNtxKey> &keys, quint32 base, quint32 &root) const
{
    // A balanced tree of the least height: every page at least about half
    // full, every leaf at the same depth; its pages from `base` on.
    const qint64 n = qint64(keys.size());
    const qint64 m = m_maxItem;
    std::vector<qint64> capacity{0}; // capacity[h]: keys a tree of height h holds
    // capacity[h] is the number of keys a full tree of height h holds. With 4 keys per page this
    // gives 0, 4, 24, 124. The height is at least 1, so no keys still give one empty leaf.
    while (capacity.back() < n || capacity.size() < 2)
        capacity.push_back((capacity.back() + 1) * (m + 1) - 1);
    const int height = int(capacity.size()) - 1;
    const int itemSize = m_keySize + 8;
    const int itemsAt = 2 + 2 * (m_maxItem + 1);
    std::vector<QByteArray> pages;
    std::function<quint32(qint64, qint64, int)> build = [&](qint64 lo, qint64 hi, int h) -> quint32 {
        QByteArray page(kPageSize, '\0');
        const size_t index = pages.size();
        pages.push_back(QByteArray());
        for (int i = 0; i <= m_maxItem; ++i)
            Put16(page, 2 + 2 * i, quint16(itemsAt + i * itemSize));
        auto putKey = [&](int slot, quint32 child, const TNtxKey *k) {
            const int at = itemsAt + slot * itemSize;
            Put32(page, at, child);
            if (k) {
                Put32(page, at + 4, k->Recno);
                std::memcpy(page.data() + at + 8, k->Key.constData(), size_t(m_keySize));
            }
        };
        const qint64 count = hi - lo;
        if (h == 1) {
            Put16(page, 0, quint16(count));
            for (qint64 i = 0; i < count; ++i)
                putKey(int(i), 0, &keys[size_t(lo + i)]);
            putKey(int(count), 0, nullptr);
        } else {
            const qint64 childCap = capacity[size_t(h - 1)];
            // This is the fewest children that can hold the keys, and never fewer than 2. With 4
            // keys per page and 10 keys, a root of height 2 gets (11+4)/5 = 3 children of 3, 3 and
            // 2 keys, separated by keys 3 and 7.
            const qint64 children = qMax<qint64>(2, (count + 1 + childCap) / (childCap + 1));
            const qint64 inChildren = count - (children - 1);
            qint64 at = lo;
            Put16(page, 0, quint16(children - 1));
            for (qint64 c = 0; c < children; ++c) {
                const qint64 size = inChildren / children + (c < inChildren % children ? 1 : 0);
                const quint32 child = build(at, at + size, h - 1);
                at += size;
                putKey(int(c), child, c + 1 < children ? &keys[size_t(at)] : nullptr);
                if (c + 1 < children)
                    ++at;
            }
        }
        pages[index] = page;
        return base + quint32(index * kPageSize);
    };
    root = build(0, n, height);
    QByteArray bytes;
    bytes.reserve(qsizetype(pages.size()) * kPageSize);
    for (const QByteArray &p : pages)
        bytes += p;
    return bytes;
}

// Each piece is preceded by the write step hook. One sync at the end makes every page durable
// before any root switch can point at them.
bool TNtxIndex::WritePages(quint32 at, const QByteArray &pages, QString *error)
{
    // In pieces of a few pages: each piece boundary is a point the crash
    // tests stop at, as a write cut short would leave the file.
    constexpr int kPiece = 8 * kPageSize;
    for (qsizetype done = 0; done < pages.size(); done += kPiece) {
        tablewrite::BeforeWrite();
        const QByteArray piece = pages.mid(done, kPiece);
        if (!m_file.seek(at + done) || m_file.write(piece) != piece.size())
            return Fail(error, QCoreApplication::translate("NtxIndex", "erro de gravação no índice %1: %2")
                                   .arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
    }
    if (!tablewrite::Sync(m_file))
        return Fail(error, QCoreApplication::translate("NtxIndex", "erro de gravação no índice %1: %2")
                               .arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
    return true;
}

bool TNtxIndex::SwitchRoot(quint32 root, QString *error)
{
    // The version moved on (a program reading the index drops the pages it
    // holds), the root, and no free pages: the pages of the old tree are
    // given to no one while a crash could still leave it in use.
    // A key of a new size (a changed structure) goes in the same write.
    const int length = m_reshaped ? kKeyExpr : kNextPage + 4;
    QByteArray header;
    if (!m_file.seek(0) || (header = m_file.read(length)).size() != length)
        return Fail(error, QCoreApplication::translate("NtxIndex", "erro de leitura no cabeçalho do índice"));
    // The 16-bit version wraps around after 65535. Next page is set to 0, so no program reuses the
    // old tree's pages as free ones.
    Put16(header, kVersion, quint16(Le16(header, kVersion) + 1));
    Put32(header, kRoot, root);
    Put32(header, kNextPage, 0);
    if (m_reshaped) {
        Put16(header, kItemSize, quint16(m_keySize + 8));
        Put16(header, kKeySize, quint16(m_keySize));
        Put16(header, kKeyDec, quint16(m_keyDecimals));
        Put16(header, kMaxItem, quint16(m_maxItem));
        Put16(header, kHalfPage, quint16(m_halfPage));
    }
    tablewrite::BeforeWrite();
    // The type word is left as it was read. Everything from the version on goes in a single write
    // followed by a sync.
    const QByteArray changed = header.mid(kVersion);
    if (!m_file.seek(kVersion) || m_file.write(changed) != changed.size() || !tablewrite::Sync(m_file))
        return Fail(error, QCoreApplication::translate("NtxIndex", "erro de gravação no índice %1: %2")
                               .arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
    m_root = root;
    m_reshaped = false;
    return true;
}

// Checks that the index fits the table. It must have no more keys than records, and a sample of
// keys must each name a real record whose recomputed key, under FOR, is the one stored.
bool TNtxIndex::Describes(TDbfTable &table, QString *why)
{
    std::vector<TNtxKey> keys;
    if (!ReadKeys(keys, why))
        return false;
    const qint64 records = table.RecordCount();
    if (qint64(keys.size()) > records)
        return Fail(why, QCoreApplication::translate("NtxIndex", "tem %1 chaves e a tabela %2 registros").arg(keys.size()).arg(records));
    // The step is the key count divided by 2048, at least 1. For example, 10,000 keys give a step
    // of 4, so 2,500 keys are checked.
    const size_t step = std::max<size_t>(1, keys.size() / 2048);
    QByteArray record, key;
    for (size_t i = 0; i < keys.size(); i += step) {
        const TNtxKey &k = keys[i];
        bool included = false;
        if (k.Recno < 1 || qint64(k.Recno) > records)
            return Fail(why, QCoreApplication::translate("NtxIndex", "aponta o registro %1, que a tabela não tem").arg(k.Recno));
        if (!table.ReadRecord(qint64(k.Recno) - 1, record, why) || !RecordKey(table, record, k.Recno, key, included, why))
            return false;
        if (!included || key != k.Key)
            return Fail(why, QCoreApplication::translate("NtxIndex", "a chave do registro %1 não é a que o registro dá").arg(k.Recno));
    }
    return true;
}

} // namespace vorn
