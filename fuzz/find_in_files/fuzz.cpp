// Any bytes searched with tiny blocks against a plain search of the whole
// bytes: the same lines, columns and occurrences; and the mask splitter.
#include "search/findfiles.h"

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
    vorn::TFindOptions small, whole;
    small.blockSize = block;
    whole.blockSize = bytes.size() + 1;
    const QString text = QString::fromLatin1(needle);
    const vorn::TFileResult a = vorn::SearchBytes(bytes, text, small);
    const vorn::TFileResult b = vorn::SearchBytes(bytes, text, whole);
    if (a.occurrences != b.occurrences || a.lines.size() != b.lines.size())
        std::abort();
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].line != b.lines[i].line || a.lines[i].column != b.lines[i].column || a.lines[i].text != b.lines[i].text)
            std::abort();
    // Plain reference: non-overlapping occurrences per line.
    int expected = 0;
    for (const QByteArray &line : bytes.split('\n'))
        for (qsizetype at = line.indexOf(needle); at >= 0; at = line.indexOf(needle, at + needle.size()))
            ++expected;
    if (expected != b.occurrences)
        std::abort();
    for (const QString &mask : vorn::SplitFileMasks(QString::fromLatin1(bytes.left(64))))
        if (mask.trimmed() != mask || mask.isEmpty())
            std::abort();
    return 0;
}
