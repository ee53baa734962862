#pragma once
// The document a code editor shows: the text and everything about it that
// does not depend on how it is shown — the file it came from, its encoding,
// byte-order mark and line ends, the OEM and binary modes, loading and the
// all-or-nothing save, the modified and read-only states, and the file on
// disk the text matches, watched for changes made by other programs.
//
// Views (TFormEditor) show a document; any number of them may show the same
// one, each with its own caret, selection, marks and popups. The document
// asks nothing of the user about the disk: it tells what it found, and the
// tab decides what to ask.

#include "core/text.h"
#include "workbench/ui/workbench.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QTimer;
class QsciScintilla;

namespace vorn {

struct TReplaceEdit;

class TCodeDocument : public QObject, public IDocument
{
    Q_OBJECT
public:
    // A line longer than this (in characters) takes Scintilla too long to lay
    // out at every key: a file holding one opens with such lines cut into
    // lines of this length, read-only.
    static constexpr qsizetype kLineLengthLimit = 100000;
    // A file larger than this (in bytes) is shown without syntax colours (a
    // jump to its end would tokenize all of it) and gets no symbols, as code
    // models do.
    static constexpr qsizetype kLargeFileLimit = 16 * 1024 * 1024;

    explicit TCodeDocument(QObject *parent = nullptr);
    ~TCodeDocument() override;

    // Makes `view` show this document (what it showed before is dropped).
    void AttachView(QsciScintilla *view) const;

    // Loads a file by the text rule (UTF-8, else Windows-1252; IBM850 in OEM
    // mode), keeping its line-end style. A binary file or one with lines cut
    // for showing becomes read-only. The document matches the file on disk
    // from now on, and watches it. On failure nothing changes.
    bool Load(const QString &fileName, QString *error = nullptr);
    // Writes the text to `path`, or to the document's file when empty (then
    // the modified flag is cleared and the document matches the file written).
    // All or nothing; text the file's encoding cannot hold is reported before
    // anything is written. False with `error` (the whole message for the
    // user) when nothing was written.
    bool Save(const QString &path = QString(), QString *error = nullptr);
    // The bytes a save would write now (encoding, byte-order mark, OEM mode);
    // `ok` is false when the text does not fit the file's encoding.
    QByteArray SaveBytes(bool *ok = nullptr) const;
    // Replaces the text, with no undo history (a new document's text).
    void SetText(const QString &text);
    // Replaces the whole text as one edit that can be undone.
    void ReplaceAll(const QString &text);
    // Replaces ranges of the UTF-8 bytes (in their order, not overlapping) as
    // one edit that can be undone; marks and carets elsewhere stay.
    void ReplaceRanges(const std::vector<TReplaceEdit> &edits);
    // The whole text, NUL characters included.
    QString Text() const override;
    void ReplaceText(const QString &text) override { ReplaceAll(text); }
    // The text's length in UTF-8 bytes.
    qsizetype Length() const;

    QString FileName() const override { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }
    TextEncoding Encoding() const { return m_encoding; }
    bool HasByteOrderMark() const { return m_utf8Bom; }
    LineEnd LineEndStyle() const { return m_lineEnd; }
    // Gives back the encoding, byte-order mark and line ends a text was kept
    // with (unsaved text recovered after a crash): the next save writes them.
    void SetFormat(TextEncoding encoding, bool utf8Bom, LineEnd lineEnd);
    // OEM mode shows and writes the text in the DOS code page (IBM850).
    bool OemMode() const { return m_oemMode; }
    void SetOemMode(bool on);
    // The file looked binary when it was loaded: it is loaded and saved byte for byte.
    bool IsBinary() const { return m_binary; }
    // Lines longer than kLineLengthLimit were cut for showing: the text is not
    // the file's, and is never saved nor made writable.
    bool LinesBroken() const { return m_linesBroken; }
    // The loaded text is past kLargeFileLimit.
    bool IsLarge() const { return m_large; }
    // The longest line of the loaded file, in bytes.
    qsizetype LongestLine() const { return m_longestLine; }
    // How the indented lines are indented: -1 none is, 0 blanks, 1 tabs.
    int IndentStyle() const { return m_indentStyle; }

    bool Modified() const override;
    void SetModified(bool modified);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Counts the changes made to the text, by any view, as they are made.
    quint64 EditCount() const { return m_editCount; }

    // The file on disk as the document last matched it.
    struct DiskState
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QByteArray hash;
    };
    const DiskState &DiskIdentity() const { return m_disk; }
    // The document matches `state` from now on (an empty one: no file yet, so
    // nothing on disk counts as a change).
    void SetDiskIdentity(const DiskState &state) { m_disk = state; }
    // The file's state now becomes the one the document matches, and the file is watched.
    void RecordDiskState();
    // Whether the file's bytes are no longer those the document matches (a
    // file touched with the same bytes only moves the recorded stamps on).
    bool ChangedOnDisk();
    // Watches the file (or, while it is gone, its folder for its return).
    void WatchFile();
    // What a look at the file found: it went (told once), it came back,
    // its bytes changed.
    struct DiskCheck
    {
        bool removed = false;
        bool returned = false;
        bool changed = false;
    };
    DiskCheck CheckDisk();
    // The file was gone at the last look.
    bool FileRemoved() const { return m_removed; }

Q_SIGNALS:
    // The text is about to change (by any view, at every edit).
    void edited();
    // A file was loaded into the document.
    void loaded();
    // The text was replaced as a whole, not by editing (SetText, the other code page).
    void textReset();
    // The read-only state was set (also to what it was).
    void readOnlyChanged(bool readOnly);
    // Something happened to the file or its folder on disk: CheckDisk tells what.
    void diskTouched();

private:
    QByteArray encodedBytes(const QString &text, bool *ok) const;
    void setBytes(const QByteArray &utf8);
    void detectIndentStyle();
    static DiskState diskStateOf(const QString &file, bool withHash);
    void matchDisk(const DiskState &state);

    // QScintilla reaches a document's text only through an editor that shows
    // it: this one is never shown.
    std::unique_ptr<QsciScintilla> m_text;
    QString m_fileName;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_utf8Bom = false;
    LineEnd m_lineEnd = LineEnd::CrLf;
    bool m_oemMode = false;
    bool m_binary = false;
    bool m_linesBroken = false;
    bool m_large = false;
    qsizetype m_longestLine = 0;
    int m_indentStyle = -1;
    quint64 m_editCount = 0;
    DiskState m_disk;
    bool m_removed = false;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_diskCheckTimer = nullptr;
};

} // namespace vorn
