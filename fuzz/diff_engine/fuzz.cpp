// Any bytes as two texts (split at the first NUL byte, else in the middle),
// compared line by line with every option: the records must be in order,
// inside both files, and turn file 1 into file 2 (compared by the lines'
// keys); the report of them must be built without a fault.
#include "diff/diff.h"
#include "diff/diffreport.h"

#include <cstdint>
#include <cstdlib>

namespace {

QStringList Lines(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringList() : QString::fromUtf8(bytes).split(u'\n');
}

// File 1's keys with the records applied; aborts on a record out of place.
QStringList Apply(const QStringList &a, const QStringList &b, const std::vector<vorn::TDiffChange> &changes)
{
    QStringList out;
    int p1 = 0, p2 = 0;
    for (const vorn::TDiffChange &c : changes) {
        if (c.Count < 1 || c.Pos1 < p1 || c.Pos1 > a.size())
            std::abort();
        if (c.Kind != vorn::dcDeleted && c.Pos2 != p2 + (c.Pos1 - p1))
            std::abort();
        while (p1 < c.Pos1) {
            out.append(a.at(p1++));
            ++p2;
        }
        if (c.Kind != vorn::dcDeleted) {
            if (c.Pos2 + qsizetype(c.Count) > b.size())
                std::abort();
            for (int k = 0; k < c.Count; ++k)
                out.append(b.at(c.Pos2 + k));
            p2 += c.Count;
        }
        if (c.Kind != vorn::dcAdded) {
            if (c.Pos1 + qsizetype(c.Count) > a.size())
                std::abort();
            p1 += c.Count;
        }
    }
    while (p1 < a.size())
        out.append(a.at(p1++));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    qsizetype cut = bytes.indexOf('\0');
    const qsizetype skip = cut < 0 ? 0 : 1;
    if (cut < 0)
        cut = bytes.size() / 2;
    const QStringList a = Lines(bytes.left(cut)), b = Lines(bytes.mid(cut + skip));
    for (int options = 0; options < 4; ++options) {
        const bool ignoreCase = options & 1, ignoreBlanks = options & 2;
        QStringList keysA, keysB;
        for (const QString &line : a)
            keysA.append(vorn::LineKey(line, ignoreCase, ignoreBlanks));
        for (const QString &line : b)
            keysB.append(vorn::LineKey(line, ignoreCase, ignoreBlanks));
        vorn::TDiff diff;
        if (!diff.Compare(a, b, ignoreCase, ignoreBlanks))
            std::abort();
        if (Apply(keysA, keysB, diff.Changes()) != keysB)
            std::abort();
        vorn::DiffReport({QStringLiteral("a"), {}, a}, {QStringLiteral("b"), {}, b}, diff.Changes(), {});
    }
    return 0;
}
