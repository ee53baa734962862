#pragma once
// Changes to a table that Harbour programs may have open at the same time:
// a field's value, an appended record, the deleted flag.
//
// The table is opened shared, the way Harbour's DBF drivers open it (a
// shared BSD lock of the file, so a program that opened it exclusively is
// seen and a program that asks for it exclusively later is refused), and every
// change is made under the locks those drivers take: the record lock of
// both the DBFNTX (Clipper) and the DBFCDX (FoxPro) schemes, the memo
// file's lock while blocks are given out, and the header lock while the
// record count and the last-update date are written. A record another
// program holds locked is waited for a bounded time, then refused.
//
// Each record goes to the file in one write, after its memo blocks and its
// indexes' new pages (written where nothing points at them yet, and made
// durable first), and the indexes are switched to those pages right after
// it: a reader sees the record old or new, never half-written, and every
// index tree whole; a memo block or index page given out and not used (the
// process killed between two writes) is only space lost.
//
// A table whose header does not agree with the file (a count the file does
// not hold, fields past the record) is never written.

#include "table/dbf.h"

#include <QFile>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

namespace vorn {

// A value given as text for the field of that name, in the form the reader
// shows it: dates DD/MM/YYYY (or YYYYMMDD), logicals .T./.F., numbers with
// a point, date and time "DD/MM/YYYY HH:MM:SS", ".NULL." for a nullable
// Visual FoxPro field.
struct TDbfAssignment
{
    QString Field;
    QString Value;
};

// What an index beside the table needs to know of a change: the record, its
// bytes before and after. The writer calls this inside the locked write;
// returning false (with the reason) leaves the table as it was.
class IDbfIndexKeeper
{
public:
    virtual ~IDbfIndexKeeper() = default;
    // Before anything is written: can the change be kept (the keys worked
    // out)? `before` is empty for an appended record.
    virtual bool Prepare(const TDbfTable &table, qint64 recno, const QByteArray &before, const QByteArray &after,
                         QString *error) = 0;
    // Before the record is written: the index's new pages written where
    // nothing points at them yet (a reader sees no change), worked out from
    // the table with `record` as record `recno` (one past the end: an
    // append). The index stays locked until Commit or Abandon.
    virtual bool Stage(const TDbfTable &table, qint64 recno, const QByteArray &record, QString *error) = 0;
    // After the record: the staged pages switched in, a small write each,
    // so a process killed between the record and its indexes leaves them
    // out of step for as short a time as can be; `table` reads the table as
    // it now is.
    virtual bool Commit(TDbfTable &table, QString *error) = 0;
    // After every index's Commit: the index tidied (pages the old tree used
    // given back) and its lock let go; called after a Commit that failed too.
    virtual bool Settle(QString *error) = 0;
    // The change given up after Stage (the record could not be written):
    // the lock let go, the staged pages left unused.
    virtual void Abandon() = 0;
};

// The production index (a CDX of the table's name, or the header's flag
// saying there is one) beside a table; empty when there is none.
QString ProductionIndexOf(const QString &fileName, const TDbfTable &table);

class TDbfWriter
{
public:
    TDbfWriter();
    ~TDbfWriter();
    TDbfWriter(const TDbfWriter &) = delete;
    TDbfWriter &operator=(const TDbfWriter &) = delete;

    // How long a record or file lock another program holds is waited for.
    void SetLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }
    void SetAnsi(bool ansi) { m_ansi = ansi; }
    // Indexes kept with each change (not owned).
    void AddIndexKeeper(IDbfIndexKeeper *keeper) { m_keepers.append(keeper); }
    // The caller keeps the production index (a CDX keeper is added after
    // the opening); without this a table with one is refused.
    void KeepProductionIndex(bool keep) { m_productionKept = keep; }

    // `exclusive`: as Harbour's exclusive opening (refused while any
    // program has the table open), for the changes that rewrite it.
    bool Open(const QString &fileName, QString *error, bool exclusive = false);
    void Close();
    bool IsOpen() const { return m_file.isOpen(); }
    // The table as it was read at the last change (or the opening).
    TDbfTable &Table() { return m_table; }

    // Record `recno` (from 1) with the values given; nothing written when a
    // value does not fit its field.
    bool SetValues(qint64 recno, const QVector<TDbfAssignment> &values, QString *error);
    // A new record, blank but for the values given; its number in `recno`.
    bool Append(const QVector<TDbfAssignment> &values, qint64 *recno, QString *error);
    bool SetDeleted(qint64 recno, bool deleted, QString *error);
    // The records marked deleted taken out: the table copied whole to
    // `backup` first (QSaveFile), then written over in place, so the
    // exclusive opening holds while the caller rebuilds the indexes (the
    // record numbers moved); Table() reads the packed table. The memo file
    // stays as it is. Needs the exclusive opening. `kept`: the count left.
    bool Pack(const QString &backup, qint64 *kept, QString *error);
    // Every record taken out (zap), the same way.
    bool Zap(const QString &backup, QString *error);
    // The whole table replaced by `bytes` (a changed structure), the same
    // way: the table copied to `backup` first, then written over in place.
    bool Replace(const QByteArray &bytes, const QString &backup, QString *error);
    // The table's bytes, read through the locked handle.
    bool ReadWhole(QByteArray &bytes, QString *error);

    // The bytes `values` make of `record` (memo values are not allowed
    // here: they need the memo file). For checks and tests.
    static bool ApplyValue(const TDbfTable &table, const TDbfField &field, const QString &value, QByteArray &record,
                           QString *error);

private:
    struct TPendingMemo
    {
        int Field;
        QByteArray Bytes;
    };
    // Re-reads the header through the locked handle and checks it against the file.
    bool Reread(QString *error);
    bool CheckConsistent(QString *error);
    bool Build(const QVector<TDbfAssignment> &values, QByteArray &record, QVector<TPendingMemo> &memos, QString *error);
    bool WriteMemos(QVector<TPendingMemo> &memos, QByteArray &record, QString *error);
    bool WriteHeader(qint64 count, QString *error);
    bool HasTags() const;
    qint64 HeldRecords() const;
    bool LockRecord(qint64 recno, QString *error);
    void UnlockRecord(qint64 recno);
    // A record's change: its lock taken and the record read under it (the
    // lock given back on a failure); after the write, the indexes and the
    // header's count and date. The lock goes with the RecordUnlock.
    bool LockAndRead(qint64 recno, QByteArray &record, QString *error);
    bool FinishRecord(QString *error);
    struct RecordUnlock
    {
        TDbfWriter *writer;
        qint64 recno;
        ~RecordUnlock() { writer->UnlockRecord(recno); }
    };
    bool LockHeader(QString *error);
    void UnlockHeader();
    bool WriteAt(QFile &file, qint64 pos, const QByteArray &bytes, QString *error);
    // The record on the disk before the indexes are changed after it.
    bool SyncTable(QString *error);
    bool CommitKeepers(QString *error);
    bool StageKeepers(qint64 recno, const QByteArray &record, QString *error);
    void AbandonKeepers();
    bool Rewrite(const QString &backup, bool all, qint64 *kept, QString *error);
    bool WriteOver(const QByteArray &whole, const QByteArray &bytes, const QString &backup, QString *error);
    bool RunKeepers(qint64 recno, const QByteArray &before, const QByteArray &after, QString *error);

    QFile m_file;
    QFile m_memo;
    TDbfTable m_table;
    QString m_fileName;
    QString m_memoFileName;
    TDbfMemoFormat m_memoFormat = TDbfMemoFormat::None;
    QString m_memoError;
    bool m_ansi = false;
    int m_lockWaitMs = 5000;
    bool m_productionKept = false;
    bool m_exclusive = false;
    QVector<IDbfIndexKeeper *> m_keepers;
};

} // namespace vorn
