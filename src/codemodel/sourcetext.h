#pragma once
// How the code model reads a source file: the bytes as the editor and find
// in files read them (the OEM code page when the user's rule says so for the
// file, else UTF-8 when valid, else Windows-1252), given to the
// preprocessor and the parser as UTF-8. Columns of the code model count
// the bytes of that UTF-8 text.

#include "core/text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vorn {

// Larger files are not read: a diagnostic says so.
constexpr qint64 kMaxSourceBytes = 16 * 1024 * 1024;

// Whether a file is read in the OEM code page (the editor's per-file flag or
// the preference); empty: never.
using TOemFileRule = std::function<bool(const QString &path)>;

struct TSourceText
{
    QByteArray Utf8;
    TextEncoding Encoding = TextEncoding::Utf8;
    // Why the file was not read (missing, unreadable, too large); empty when it was.
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

TSourceText SourceTextFromBytes(const QByteArray &bytes, bool oem);
TSourceText ReadSourceText(const QString &path, const TOemFileRule &oemFile = {});

// The 1-based column in UTF-16 units (what an editor or LSP counts) of a
// 1-based byte column of a UTF-8 line, and back.
int Utf16Column(QByteArrayView utf8Line, int byteColumn);
int ByteColumn(QByteArrayView utf8Line, int utf16Column);

// The lines of one text (an editor's), each turned to UTF-8 when first
// asked; a line's '\r' is not part of it.
class TTextLines
{
public:
    explicit TTextLines(const QString &text);
    int Count() const { return int(m_lines.size()); }
    // Empty outside 0 .. Count()-1.
    QString Text(int line) const { return line >= 0 && line < Count() ? m_lines.at(line) : QString(); }
    QByteArray Utf8(int line);

private:
    QStringList m_lines;
    std::vector<QByteArray> m_utf8;
    std::vector<bool> m_done;
};

} // namespace vorn
