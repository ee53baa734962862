#pragma once
// A Clipper/Harbour NTX index beside a table: its header (key and FOR
// expressions, descending, unique), its keys in order, a seek, and the index
// kept right when the table writer changes a record.
//
// Nothing in the file is trusted: the header is checked against itself and
// the table (the key expression must read the table's fields and give a key
// of the header's length), and the tree walk checks every page's place,
// count and depth and refuses a page met twice. A damaged index is never
// written.
//
// A change is kept by writing the tree anew (keys sorted, equal keys by
// record number, as a fresh INDEX ON makes it) under the index's write lock,
// to pages no tree uses, then switched in by the header (its update counter
// moved on so a Harbour program reading it drops the pages it holds): a
// process killed during the write leaves the old tree or the new one.

#include "table/dbfkeyprogram.h"
#include "table/dbforder.h"
#include "table/dbfwriter.h"

#include <QFile>
#include <QString>

#include <vector>

namespace vorn {

class TNtxIndex : public IDbfIndexKeeper, public IDbfOrder
{
public:
    static constexpr int kPageSize = 1024;

    // `writable`: opened for the writer; otherwise read-only. `adoptKey`:
    // the key's size is the one the expression gives on `table` (a table
    // whose structure changed), written to the header with the next
    // Rebuild; the old tree is still checked whole first.
    bool Open(const QString &fileName, const TDbfTable &table, bool writable, QString *error, bool adoptKey = false);
    void Close();
    QString FileName() const override { return m_fileName; }
    QString TagName() const override { return m_tagName; }
    QString KeyExpression() const override { return m_key.Text(); }
    QString ForExpression() const override { return m_for.Text(); }
    bool Descending() const override { return m_descending; }
    bool Unique() const override { return m_unique; }
    int KeySize() const { return m_keySize; }

    // The keys in the index's order.
    bool ReadKeys(std::vector<TNtxKey> &keys, QString *error) override;
    // The key a record gives (false `included` when the FOR condition leaves it out).
    bool RecordKey(TDbfTable &table, const QByteArray &record, qint64 recno, QByteArray &key, bool &included,
                   QString *error) const;
    // Whether the index is this table's: NTX files name no table, and one
    // of another table beside it (a field of the same name in its key)
    // must never be kept with this table's records. Its keys must point at
    // records the table has and be the keys those records give (all of
    // them, or about 2,000 spread over a large index). False with the
    // reason otherwise.
    bool Describes(TDbfTable &table, QString *why);
    // The key a user typed, as the index compares it: text as given (a
    // prefix seeks), numbers and dates as the key stores them.
    bool SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const override;
    // The first record whose key starts with `key` (0: none).
    bool Seek(const QByteArray &key, quint32 &recno, QString *error) override;

    // IDbfIndexKeeper
    bool Prepare(const TDbfTable &table, qint64 recno, const QByteArray &before, const QByteArray &after,
                 QString *error) override;
    bool Stage(const TDbfTable &table, qint64 recno, const QByteArray &record, QString *error) override;
    bool Commit(TDbfTable &table, QString *error) override;
    bool Settle(QString *error) override;
    void Abandon() override;

    // Writes the index anew from every record of the table. Under the lock.
    bool Rebuild(TDbfTable &table, QString *error);

private:
    bool ReadHeader(QString *error);
    bool Walk(quint32 page, int depth, std::vector<TNtxKey> &keys, QSet<quint32> &seen, QString *error);
    bool LockIndex(bool write, QString *error);
    void UnlockIndex();
    int KeyCompare(const QByteArray &a, const QByteArray &b) const;
    bool CollectKeys(const TDbfTable &table, qint64 recno, const QByteArray &record, std::vector<TNtxKey> &keys,
                     QString *error) const;
    // The tree of `keys` as pages placed from `base` on; its root in `root`.
    QByteArray BuildTree(const std::vector<TNtxKey> &keys, quint32 base, quint32 &root) const;
    bool WritePages(quint32 at, const QByteArray &pages, QString *error);
    // The header pointed at the tree of `root`, in one write.
    bool SwitchRoot(quint32 root, QString *error);

    QFile m_file;
    QString m_fileName;
    QString m_tagName;
    TDbfKeyProgram m_key;
    TDbfKeyProgram m_for;
    char m_keyType = 'C';
    int m_keySize = 0;
    int m_keyDecimals = 0;
    int m_maxItem = 0;
    int m_halfPage = 0;
    quint16 m_flags = 0;
    quint16 m_version = 0;
    quint32 m_root = 0;
    bool m_descending = false;
    bool m_unique = false;
    bool m_changed = false;
    // A change staged: its keys, where its pages lie, its root.
    bool m_staged = false;
    bool m_settling = false; // switched, the lock still held
    bool m_reshaped = false; // a key of a new size, for the header
    std::vector<TNtxKey> m_stagedKeys;
    quint32 m_stagedAt = 0;
    quint32 m_stagedRoot = 0;
    int m_lockWaitMs = 5000;
};

} // namespace vorn
