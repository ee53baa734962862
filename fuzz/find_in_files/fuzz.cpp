// Any bytes searched with tiny blocks against a search of the whole bytes
// (with or without case and the word rule, a text with a letter beyond
// ASCII too), and against a plain search: the same lines, columns and
// occurrences; searched again with a small line limit, the same with the
// long lines clipped to a piece that is where it says; and the mask splitter.
#include "search/findfiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int needleLength = 1 + data[0] % 4;
    const qsizetype block = 1 + data[1] % 9;
    if (size < size_t(2 + needleLength))
        return 0;
    QByteArray needle(reinterpret_cast<const char *>(data + 2), needleLength);
    for (char &c : needle)
        c = char('a' + (static_cast<unsigned char>(c) % 3)); // ASCII letters, to meet them often
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2 + needleLength),
                           static_cast<qsizetype>(size - 2 - size_t(needleLength)));
    for (const QString &mask : vorn::SplitFileMasks(QString::fromLatin1(bytes.left(64))))
        if (mask.trimmed() != mask || mask.isEmpty())
            std::abort();
    vorn::TFindOptions small, whole;
    small.blockSize = block;
    whole.blockSize = bytes.size() + 1;
    // Without case, whole words, a letter beyond ASCII (searched as text without case).
    small.caseSensitive = whole.caseSensitive = !(data[0] & 0x10);
    small.wholeWord = whole.wholeWord = data[0] & 0x20;
    const QString text = QString::fromLatin1(needle) + (data[0] & 0x40 ? QStringLiteral("é") : QString());
    const vorn::TFileResult a = vorn::SearchBytes(bytes, text, small);
    const vorn::TFileResult b = vorn::SearchBytes(bytes, text, whole);
    if (a.binary != b.binary)
        std::abort();
    if (b.binary) // NUL bytes near the start: skipped, nothing searched
        return 0;
    if (a.occurrences != b.occurrences || a.lines.size() != b.lines.size())
        std::abort();
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].line != b.lines[i].line || a.lines[i].column != b.lines[i].column || a.lines[i].text != b.lines[i].text)
            std::abort();
    // Lines over the limit are searched in pieces and come as a piece of the line.
    vorn::TFindOptions clipped = small;
    clipped.lineLimit = 600 + data[1] % 64;
    const vorn::TFileResult c = vorn::SearchBytes(bytes, text, clipped);
    if (c.occurrences != b.occurrences || c.lines.size() != b.lines.size())
        std::abort();
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const vorn::TFoundLine &piece = c.lines[i], &line = b.lines[i];
        if (piece.line != line.line || piece.column != line.column || piece.Clipped() != (line.text.size() > clipped.lineLimit))
            std::abort();
        if (!piece.Clipped()) {
            if (piece.text != line.text || piece.textColumn != piece.column)
                std::abort();
            continue;
        }
        // Columns count code points.
        const QList<uint> part = vorn::FoundLineText(c, piece).toUcs4();
        const QList<uint> match = part.mid(piece.textColumn - 1, text.size());
        if (!line.text.contains(piece.text) ||
            QString::fromUcs4(reinterpret_cast<const char32_t *>(match.constData()), match.size()).compare(text, Qt::CaseInsensitive) != 0)
            std::abort();
        // A piece of a UTF-8 line is where it says, in characters (columns count code points).
        if (b.encoding == vorn::TextEncoding::Utf8 && vorn::IsValidUtf8(line.text.toByteArray())) {
            const QList<uint> whole = vorn::FoundLineText(b, line).toUcs4();
            const qsizetype at = piece.column - piece.textColumn;
            if (at < 0 || at + part.size() > whole.size() || !std::equal(part.begin(), part.end(), whole.begin() + at))
                std::abort();
        }
    }
    // Plain reference: non-overlapping occurrences per line.
    if (!small.caseSensitive || small.wholeWord || text.size() != needle.size())
        return 0;
    int expected = 0;
    for (const QByteArray &line : bytes.split('\n'))
        for (qsizetype at = line.indexOf(needle); at >= 0; at = line.indexOf(needle, at + needle.size()))
            ++expected;
    if (expected != b.occurrences)
        std::abort();
    return 0;
}
