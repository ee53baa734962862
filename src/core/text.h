#pragma once
// Text helpers: code pages, the read/write rule for text files, and
// case-insensitive comparisons of setting names.
//
// Reading: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
// Writing: in the encoding the file was read in; new files, and files whose
// text no longer fits Windows-1252, are UTF-8. IBM850 is the OEM code page of
// DOS tools and OEM-encoded files.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

namespace vorn {

enum class TextEncoding { Utf8, Windows1252, Ibm850 };
enum class LineEnd { CrLf, Lf, Cr };

QString DecodeBytes(const QByteArray &bytes, TextEncoding encoding);
// Encodes text; `ok` (when given) is false when a character cannot be held
// by the encoding (the result then has '?' in its place).
QByteArray EncodeText(const QString &text, TextEncoding encoding, bool *ok = nullptr);
bool CanEncode(const QString &text, TextEncoding encoding);

bool IsValidUtf8(const QByteArray &bytes);
// The reading rule: UTF-8 when valid, else Windows-1252. A UTF-8 byte-order
// mark is removed and reported.
struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool utf8Bom = false;
};
DecodedText DecodeTextBytes(const QByteArray &bytes);
// The code page a file's text is read in, the one rule of the editor and of
// find in files: IBM850 when the DOS (OEM) setting is on for the file (the
// preference, or the flag kept for the file), else UTF-8 when the bytes are
// valid UTF-8 (with or without a byte-order mark), else Windows-1252.
TextEncoding TextEncodingOf(const QByteArray &bytes, bool oem);
// The text read by that rule (the byte-order mark of UTF-8 text removed and reported).
DecodedText DecodeTextBytes(const QByteArray &bytes, bool oem);
// Whether bytes that are no UTF-8 read better as DOS (IBM850) text than as
// Windows-1252: most of their high bytes are the control range of
// Windows-1252 (0x80-0x9F, where IBM850 keeps its accented letters and
// Windows-1252 only rare signs), or runs of line-drawing characters. A
// guess for a warning; the reading rule stays TextEncodingOf.
bool LooksLikeOemText(const QByteArray &bytes);
// The bytes a reader looks at to tell a binary file: the first 8 KiB.
constexpr qsizetype kBinaryProbeSize = 8 * 1024;
// NUL bytes among the first kBinaryProbeSize bytes: no text (grep's rule).
bool HasNulBytes(const QByteArray &head);
// A file that is no text for an editor: NUL bytes in its first 8 KiB, or
// bytes that neither the UTF-8 nor the Windows-1252 reading gives back
// unchanged. Such a file opens read-only; it is still loaded and saved byte
// for byte.
bool LooksBinary(const QByteArray &bytes);
// Output of Linux tools and text that arrives from outside: UTF-8, else Windows-1252.
inline QString DecodeOutsideText(const QByteArray &bytes) { return DecodeTextBytes(bytes).text; }
QString OemToText(const QByteArray &bytes);
QByteArray TextToOem(const QString &text);

// The encoding to write a text in, given the one it was read in.
TextEncoding EncodingForWriting(const QString &text, TextEncoding readEncoding);

LineEnd DetectLineEnd(const QString &text, LineEnd fallback = LineEnd::CrLf);
LineEnd DetectLineEnd(QByteArrayView text, LineEnd fallback = LineEnd::CrLf);
// The longest line of UTF-8 text, in characters.
qsizetype LongestLine(QByteArrayView utf8);
// UTF-8 text with every line longer than `limit` characters cut into lines
// of `limit` characters (never inside a character), `lineEnd` between the
// pieces; the other lines and their ends stay as they are.
QByteArray BreakLongLines(QByteArrayView utf8, qsizetype limit, QByteArrayView lineEnd);
QString LineEndText(LineEnd lineEnd);
// Replaces every line end (CR LF, LF or a lone CR) by `lineEnd`.
QString NormalizeLineEnds(const QString &text, LineEnd lineEnd);

// Opens a file for reading only when it is a regular file: a FIFO, a device
// or a folder is refused (errno EINVAL for what is no regular file) without
// ever waiting, as opening a FIFO for reading waits for a writer. Returns
// the descriptor (close-on-exec, blocking reads), or -1 with errno set.
int OpenRegularFileForReading(const QString &fileName);
// The same into a QFile named with the file's name, which then owns the
// descriptor (Qt forgets the name of a file opened from a descriptor: keep
// it apart). False with the cause, naming the file, in `error` when it is
// refused or cannot be opened.
bool OpenRegularFile(QFile &file, QString *error = nullptr);

// Reads a whole text file by the reading rule. Returns false with an error
// text when the file cannot be read.
bool ReadTextFile(const QString &fileName, DecodedText &out, QString *error = nullptr);
// Writes a whole text file atomically (all or nothing). Refuses, before
// anything is written, text that the encoding cannot hold.
bool WriteTextFile(const QString &fileName, const QString &text, TextEncoding encoding,
                   QString *error = nullptr, bool utf8Bom = false);
// The whole file's bytes, read with the fewest calls (a build reads every
// source it has not seen: open, read to the end, close). False, and nothing
// in `bytes`, when it cannot be opened or read or holds more than
// `maxBytes`; `sizeHint` (its size when last looked at) sizes the buffer.
bool ReadFileBytes(const QString &fileName, QByteArray &bytes, qint64 maxBytes, qint64 sizeHint = 0);
// Writes bytes atomically; an existing file keeps its mode and owner. The
// error names the file and the cause (no space, no permission, read-only
// file system, ...).
bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

// "Não foi possível gravar <file>: <cause>" for an errno (0: the Qt text).
QString WriteErrorText(const QString &fileName, int error, const QString &qtText);

// Setting names compare without regard to case (Qt's case folding).
bool SameText(QStringView a, QStringView b);
bool SameText(QStringView a, QLatin1StringView b);
int IndexOfText(const QStringList &list, const QString &name);
// Whether `text` starts with `prefix`, without regard to case.
bool StartsWithText(QStringView text, QStringView prefix);

} // namespace vorn
