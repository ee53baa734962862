#pragma once
// The byte loops of find in files. A byte string is found by two of its
// bytes that are rare in source text: both are compared at once at 32 (or
// 16) places in a row, and only where both sit at their distance is the
// whole string compared, so a file is passed over once at memory speed
// whatever its text. ASCII letters can count without case (either case of a
// letter of the pair, then the rest compared folded). Line feeds are counted
// the same way, 32 bytes at a time. The wide loops are chosen once, by what
// the processor has; every other machine gets plain loops with the same
// results.

#include <QByteArray>

namespace vorn {

class ByteFinder
{
public:
    // `foldAscii`: A-Z and a-z match either case; other bytes only themselves.
    ByteFinder(const QByteArray &needle, bool foldAscii);

    qsizetype Size() const { return m_needle.size(); }
    // Where the needle first lies whole in [from, to), nullptr when nowhere
    // (or when the needle is empty).
    const char *Find(const char *from, const char *to) const;

private:
    bool matchesAt(const char *at) const;
    const char *findPlain(const char *from, const char *to) const;

    QByteArray m_needle; // folded to lower case when m_fold
    bool m_fold;
    // The pair: where in the needle, the byte each is compared with after
    // or-ing its mask (0x20 folds an ASCII letter to lower case).
    qsizetype m_first = 0, m_second = 0;
    unsigned char m_firstByte = 0, m_secondByte = 0, m_firstMask = 0, m_secondMask = 0;
    using Wide = const char *(*)(const ByteFinder &, const char *, const char *);
    Wide m_wide = nullptr;
    friend struct ByteFinderLoops;
};

// The line feeds in [from, to).
qsizetype CountLineFeeds(const char *from, const char *to);

} // namespace vorn
