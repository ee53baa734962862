// Any bytes planned for a replacement (with or without case, the word rule,
// the DOS code page, a text with a letter beyond ASCII): the hits are in
// order, apart, within one line each and hold the text; they are as many as
// find in files counts on the same bytes; dropping every hit gives the bytes
// back; keeping some changes only those places.
#include "search/replacefiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const uint8_t flags = data[0];
    const int needleLength = 1 + data[1] % 4;
    if (size < size_t(3 + needleLength))
        return 0;
    QByteArray needle(reinterpret_cast<const char *>(data + 3), needleLength);
    for (char &c : needle)
        c = char('a' + (static_cast<unsigned char>(c) % 3));
    const QString text = QString::fromLatin1(needle) + (flags & 0x40 ? QStringLiteral("é") : QString());
    static const QString replacements[] = {QString(), QStringLiteral("x"), QStringLiteral("ção"), QStringLiteral("\u2192"),
                                           QStringLiteral("a\nb")};
    const QString replacement = replacements[data[2] % 5];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 3 + needleLength),
                           static_cast<qsizetype>(size - 3 - size_t(needleLength)));
    vorn::TFindOptions options;
    options.caseSensitive = !(flags & 0x10);
    options.wholeWord = flags & 0x20;
    const bool oem = flags & 0x80;
    const vorn::TReplacePlan plan = vorn::PlanReplace(bytes, text, replacement, options, oem);
    if (plan.binary || !plan.error.isEmpty())
        return 0;
    // The hits: in order, apart, inside one line, holding the text.
    qsizetype end = 0;
    for (const vorn::TReplaceHit &hit : plan.hits) {
        if (hit.offset < end || hit.length <= 0 || hit.offset + hit.length > bytes.size())
            std::abort();
        const QByteArray held = bytes.mid(hit.offset, hit.length);
        if (held.contains('\n'))
            std::abort();
        if (vorn::DecodeBytes(held, plan.encoding).compare(text, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            std::abort();
        end = hit.offset + hit.length;
    }
    // As many as find in files counts (it decides the code page on the first
    // MiB, the whole of these inputs).
    vorn::TFindOptions find = options;
    find.oem = oem;
    const vorn::TFileResult found = vorn::SearchBytes(bytes, text, find);
    if (!found.binary && found.occurrences != int(plan.hits.size()))
        std::abort();
    // Nothing kept: the bytes as they were; some kept: only their places change.
    if (vorn::ApplyReplace(bytes, plan, std::vector<bool>(plan.hits.size(), false)) != bytes)
        std::abort();
    std::vector<bool> keep(plan.hits.size());
    for (size_t i = 0; i < keep.size(); ++i)
        keep[i] = (data[2] >> (i % 8)) & 1;
    const QByteArray changed = vorn::ApplyReplace(bytes, plan, keep);
    qsizetype from = 0, at = 0;
    for (size_t i = 0; i < plan.hits.size(); ++i) {
        const vorn::TReplaceHit &hit = plan.hits[i];
        const QByteArray between = bytes.mid(from, hit.offset - from);
        if (changed.mid(at, between.size()) != between)
            std::abort();
        at += between.size();
        const QByteArray now = keep[i] ? plan.replacement : bytes.mid(hit.offset, hit.length);
        if (changed.mid(at, now.size()) != now)
            std::abort();
        at += now.size();
        from = hit.offset + hit.length;
    }
    if (changed.mid(at) != bytes.mid(from))
        std::abort();
    return 0;
}
