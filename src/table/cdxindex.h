#pragma once
// A compound CDX index (FoxPro's, as Harbour's DBFCDX writes it): its tags
// with their key and FOR expressions, each tag's keys in order (interior
// pages and the compressed leaf pages), and a seek. Opened for the writer,
// it keeps its tags right: a tag whose key a change moves is written anew
// (sorted keys packed into pages no tree uses: the file's free pages, then
// past its end; the tag's header pointed at them in one small write; the old
// tree's pages given back to the free list; the file's update counter moved
// on) under the DBFCDX index lock, so that a process killed at any point
// leaves each tag's old tree or its new one. A tag whose expressions are not worked out here refuses the
// change.
//
// Nothing in the file is trusted: page places are checked against the file
// and the page length, every page is met at most once, the depth is
// bounded, and a leaf's packed keys must stay inside their page.

#include "table/dbfkeyprogram.h"
#include "table/dbforder.h"
#include "table/dbfwriter.h"

#include <QFile>
#include <QPair>
#include <QSet>

#include <functional>

#include <memory>
#include <vector>

namespace vorn {

class TCdxIndex;

class TCdxTag : public IDbfOrder
{
public:
    QString TagName() const override { return m_name; }
    QString FileName() const override;
    QString KeyExpression() const override { return m_keyText; }
    QString ForExpression() const override { return m_forText; }
    bool Descending() const override { return m_descending; }
    bool Unique() const override { return m_unique; }
    int KeySize() const { return m_keySize; }
    bool ReadKeys(std::vector<TNtxKey> &keys, QString *error) override;
    bool SeekKey(const TDbfTable &table, const QString &text, QByteArray &key, QString *error) const override;
    bool Seek(const QByteArray &key, quint32 &recno, QString *error) override;

private:
    friend class TCdxIndex;
    TCdxIndex *m_index = nullptr;
    QString m_name;
    quint32 m_header = 0;
    quint32 m_root = 0;
    QString m_keyText;
    QString m_forText;
    int m_keySize = 0;
    int m_treeKeySize = 0; // the size the tree on the disk has
    bool m_descending = false;
    bool m_unique = false;
    char m_keyType = 0; // from the key worked out on the table; 0: unknown
    TDbfKeyProgram m_key;
    TDbfKeyProgram m_for;
    QString m_why;       // why the key is not worked out here
    bool m_changed = false;
};

class TCdxIndex : public IDbfIndexKeeper
{
public:
    // `adoptKeys`: a tag's key size is the one its expression gives on
    // `table` (a table whose structure changed), written to the tag's
    // header with its next tree.
    bool Open(const QString &fileName, const TDbfTable &table, QString *error, bool writable = false,
              bool adoptKeys = false);
    QString FileName() const { return m_fileName; }
    std::vector<std::unique_ptr<TCdxTag>> &Tags() { return m_tags; }

    // The key a record gives in a tag (false `included`: left out by its FOR).
    bool RecordKey(TCdxTag &tag, TDbfTable &table, const QByteArray &record, qint64 recno, QByteArray &key,
                   bool &included, QString *error) const;
    // IDbfIndexKeeper
    bool Prepare(const TDbfTable &table, qint64 recno, const QByteArray &before, const QByteArray &after,
                 QString *error) override;
    bool Stage(const TDbfTable &table, qint64 recno, const QByteArray &record, QString *error) override;
    bool Commit(TDbfTable &table, QString *error) override;
    bool Settle(QString *error) override;
    void Abandon() override;
    // Whether every tag's expressions are worked out here (false: the reason).
    bool Keepable(QString *error) const;
    // Every tag written anew (after a pack), under the lock.
    bool RebuildAll(TDbfTable &table, QString *error);

private:
    friend class TCdxTag;
    bool LockIndex(QString *error);
    void UnlockIndex();
    bool ReadHeader(quint32 offset, QByteArray &header, QString *error);
    bool Walk(quint32 page, int keySize, int depth, std::vector<TNtxKey> &keys, QSet<quint32> &seen, QString *error);
    bool ReadPage(quint32 page, QByteArray &bytes, QString *error);
    bool ReadFreePages(quint32 head, std::vector<quint32> &pages, QString *error);
    // The tag's tree made anew from every record of the table, its pages
    // at the places `allocate` gives (root in `root`).
    // `pending` stands for record `recno`.
    bool BuildTag(TCdxTag &tag, TDbfTable &table, qint64 recno, const QByteArray &pending,
                  const std::function<quint32()> &allocate, std::vector<QPair<quint32, QByteArray>> &pages,
                  quint32 &root, QString *error);
    // The changed tags' new trees written where nothing points at them yet,
    // then switched in (after the record), under the lock.
    bool StageTags(TDbfTable &table, qint64 recno, const QByteArray &record, QString *error);
    bool SwitchTags(QString *error);
    bool FreeOldPages(QString *error);

    struct TNewTree
    {
        TCdxTag *Tag;
        std::vector<QPair<quint32, QByteArray>> Pages;
        quint32 Root = 0;
        QSet<quint32> Old;
    };
    std::vector<TNewTree> m_trees; // staged
    bool m_staged = false;
    bool m_settling = false; // switched, the lock still held
    quint32 m_freeRest = 0;        // the free list's head once the staged pages are taken
    quint32 m_counter = 0;

    QFile m_file;
    QString m_fileName;
    int m_pageLength = 512;
    char m_trail = ' '; // what a leaf's trailing bytes are
    std::vector<std::unique_ptr<TCdxTag>> m_tags;
};

} // namespace vorn
