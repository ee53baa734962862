#pragma once
// Replace in files, without widgets. A file is planned first: every match
// of the text, read in the code page the editor reads the file in, with its
// line before and after the change. The user then keeps or drops each hit,
// and only the kept ones are applied, byte for byte in place: the rest of
// the file (other lines, line ends, bytes of any kind) is written back
// exactly as it was read. The plan remembers a digest of the bytes it was
// made on, so a file changed since is never written from a stale plan.

#include "search/findfiles.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vorn {

struct TReplaceHit
{
    qsizetype line = 0;   // 1-based
    qsizetype column = 0; // 1-based character of the line
    qsizetype offset = 0; // byte of the file where the match starts
    qsizetype length = 0; // bytes of the match
    QString before;       // the whole line as it is (without its line break)
    QString after;        // the line with this hit alone replaced
};

struct TReplacePlan
{
    TextEncoding encoding = TextEncoding::Utf8;
    QByteArray digest;     // of the bytes planned on
    QByteArray replacement; // the new text in the file's code page
    std::vector<TReplaceHit> hits;
    bool binary = false;   // skipped as binary (NUL bytes near the start)
    QString error;         // why nothing can be replaced in this file
    // What the user should know before keeping the hits (the file looks like
    // DOS text but is not marked so: the new text would go in Windows-1252).
    QString warning;
};

// Plans the replacement of `text` by `replacement` in a file's bytes. Matches
// do not overlap and never span a line break; `options` are those of find in
// files (case, whole words, the DOS code page, binary files).
TReplacePlan PlanReplace(const QByteArray &bytes, const QString &text, const QString &replacement,
                         const TFindOptions &options, bool oem = false);

// The digest a plan keeps of its bytes.
QByteArray ReplaceDigest(const QByteArray &bytes);

// The bytes with the hits whose `keep` entry is true replaced; empty with
// `error` set when the bytes are not those the plan was made on.
QByteArray ApplyReplace(const QByteArray &bytes, const TReplacePlan &plan, const std::vector<bool> &keep,
                        QString *error = nullptr);

// One change of an applied plan, as an editor applies it to its document:
// `length` bytes at `offset` become `text`.
struct TReplaceEdit
{
    qsizetype offset = 0;
    qsizetype length = 0;
    QByteArray text;
};
std::vector<TReplaceEdit> ReplaceEdits(const TReplacePlan &plan, const std::vector<bool> &keep);

// The bytes of a file to plan on (at most a little more than a plan takes,
// so PlanReplace refuses a larger file without it being read whole), or
// why it cannot be: only regular files are opened (a FIFO would wait for a
// writer).
std::optional<QByteArray> ReadForReplace(const QString &file, QString *why);

// A file on disk: read, checked against its plan and written back whole
// (all or nothing). `original` receives the bytes it held, for an undo.
// Returns false with `error` set (the file is then untouched).
bool ReplaceInFile(const QString &file, const TReplacePlan &plan, const std::vector<bool> &keep,
                   QByteArray *original = nullptr, QString *error = nullptr);

} // namespace vorn
