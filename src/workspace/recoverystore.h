#pragma once
// Unsaved text kept for after a crash. Every running instance of the IDE owns
// one folder under "<cache>/recovery", locked while it runs: one file per
// document with its text (UTF-8, its line ends as the tab keeps them), and an
// index ("index.json") naming, per document, the file it belongs to (empty
// for a new document), its encoding, byte-order mark and line ends, and when
// it was written. A folder whose instance is gone (its lock is free) holds
// what the next start offers back.
//
// Every write is all or nothing (the text first, then the index), so a crash
// in the middle leaves the text of the last write or of the one before.

#include "core/text.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

namespace vorn {

struct TRecoveryEntry
{
    QString id;        // the document's key in its folder; its text is "<id>.txt"
    QString fileName;  // the file the text belongs to; empty: a new document
    int untitled = 0;  // the number of a new document ("Sem título N")
    TextEncoding encoding = TextEncoding::Utf8;
    bool utf8Bom = false;
    LineEnd lineEnd = LineEnd::CrLf;
    bool oem = false;
    QDateTime time;    // when the text was written
    // Read back only: the text file's path.
    QString textFile;
};

class TRecoveryFolder
{
public:
    ~TRecoveryFolder();
    TRecoveryFolder(const TRecoveryFolder &) = delete;
    TRecoveryFolder &operator=(const TRecoveryFolder &) = delete;

    // "<cache>/recovery" of the program's cache folder (empty: none known).
    static QString RootIn(const QString &cacheFolder);

    // A new folder of this instance under `root`, locked; none (and why in
    // `error`) when it cannot be made.
    static std::unique_ptr<TRecoveryFolder> Create(const QString &root, QString *error = nullptr);
    // The folders under `root` whose instance has ended (a lock no running
    // process holds), each locked by this process from now on. `except`: a
    // folder to leave out (this instance's own). Folders left with nothing
    // to offer are removed.
    static std::vector<std::unique_ptr<TRecoveryFolder>> TakeOrphans(const QString &root, const QString &except = {});

    const QString &Path() const { return m_path; }

    // Keeps `text` for the document `entry` (its id must be a plain name of
    // letters, digits and "-"); the index is written after the text.
    bool Write(const TRecoveryEntry &entry, const QString &text, QString *error = nullptr);
    // Forgets a document (its text and its line of the index).
    bool Remove(const QString &id, QString *error = nullptr);
    // The documents kept here. A damaged index gives an error in `error` and
    // every text of the folder as a new document, so nothing is lost.
    std::vector<TRecoveryEntry> Entries(QString *error = nullptr) const;
    // A document's text; false with the reason when it cannot be read.
    static bool ReadText(const TRecoveryEntry &entry, QString &text, QString *error = nullptr);
    // Removes the folder with everything in it and gives up its lock.
    void RemoveAll();
    // Gives up the lock and leaves the folder as it is (for the next start).
    void Release();

    static bool IsPlainId(const QString &id);
    // The index's text for `entries`, and `entries` read back from such a
    // text (false with the reason when it is damaged).
    static QByteArray IndexText(const std::vector<TRecoveryEntry> &entries);
    static bool ParseIndex(const QByteArray &text, std::vector<TRecoveryEntry> &entries, QString *error);

private:
    TRecoveryFolder(QString path, std::unique_ptr<QLockFile> lock);
    bool writeIndex(QString *error);
    bool loadIndex(QString *error);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<TRecoveryEntry> m_entries; // as last written (an orphan's: as read)
    QString m_loadError;                   // why the index could not be read
};

} // namespace vorn
