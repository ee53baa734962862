#include "search/bytefinder.h"

#include <QtAlgorithms>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORN_WIDE_LOOPS 1
#endif

namespace vorn {

namespace {

// How common each byte is in source text (C and xBase sources, their headers
// and texts), 0 the rarest, 255 the space: the pair is taken from the
// needle's least common bytes.
constexpr unsigned char kByteRank[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   183, 251, 9,   10,  121, 11,  12,  //
    13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  //
    255, 166, 205, 186, 165, 163, 187, 172, 235, 234, 227, 185, 244, 214, 207, 206, //
    249, 221, 209, 203, 200, 201, 202, 193, 196, 199, 192, 223, 173, 215, 195, 157, //
    148, 226, 225, 224, 211, 233, 216, 190, 213, 222, 168, 181, 219, 204, 212, 210, //
    217, 170, 220, 228, 230, 198, 178, 174, 176, 177, 164, 180, 175, 179, 125, 243, //
    143, 247, 229, 242, 240, 254, 237, 218, 232, 252, 169, 191, 241, 231, 246, 248, //
    239, 162, 250, 245, 253, 236, 194, 197, 238, 208, 184, 189, 171, 188, 136, 29,  //
    147, 150, 144, 151, 155, 138, 120, 127, 105, 126, 82,  103, 130, 117, 115, 106, //
    93,  112, 89,  94,  108, 111, 102, 91,  90,  96,  95,  98,  107, 99,  92,  109, //
    116, 140, 97,  135, 101, 86,  84,  129, 100, 132, 104, 80,  128, 141, 134, 137, //
    124, 158, 123, 154, 133, 159, 114, 145, 131, 153, 146, 139, 149, 152, 122, 156, //
    30,  31,  81,  161, 113, 118, 32,  33,  34,  35,  36,  37,  38,  39,  182, 167, //
    160, 142, 73,  40,  41,  42,  43,  119, 44,  45,  46,  47,  48,  49,  50,  51,  //
    52,  53,  110, 54,  83,  85,  88,  74,  78,  76,  75,  79,  87,  77,  55,  56,  //
    57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  //
};

bool asciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Each byte with A-Z made a-z.
struct LowerAscii
{
    unsigned char of[256];
    constexpr LowerAscii()
        : of()
    {
        for (int b = 0; b < 256; ++b)
            of[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    }
};
constexpr LowerAscii kLower;

#ifdef VORN_WIDE_LOOPS
bool hasAvx2()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

// Line feeds in [from, to), sixteen bytes at a time where SSE2 is there
// (every x86-64), else eight.
qsizetype countLineFeedsPlain(const char *from, const char *to)
{
    qsizetype n = 0;
    const char *p = from;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    while (to - p >= 16) {
        // Up to 255 rounds add their -1s into byte counters, then the counters are summed.
        __m128i counts = _mm_setzero_si128();
        for (int round = 0; round < 255 && to - p >= 16; ++round, p += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), lf));
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        n += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#else
    constexpr quint64 ones = 0x0101010101010101ULL, sevens = 0x7F7F7F7F7F7F7F7FULL;
    for (; to - p >= 8; p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        w ^= ones * '\n'; // line feeds become zero bytes
        const quint64 zero = ~(((w & sevens) + sevens) | w | sevens); // high bit of each zero byte
        n += qsizetype(((zero >> 7) * ones) >> 56);                    // their sum, in the top byte
    }
#endif
    for (; p < to; ++p)
        n += *p == '\n' ? 1 : 0;
    return n;
}

} // namespace

struct ByteFinderLoops
{
#ifdef VORN_WIDE_LOOPS
    // Byte k is all ones where the pair's bytes are there for the needle
    // starting at k bytes past where `a` and `b` point (the pair's places).
    template <bool Fold>
    __attribute__((target("avx2"), always_inline)) static inline __m256i pairBytes(const char *a, const char *b, __m256i first,
                                                                                  __m256i firstMask, __m256i second,
                                                                                  __m256i secondMask)
    {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(b));
        if constexpr (Fold) {
            x = _mm256_or_si256(x, firstMask);
            y = _mm256_or_si256(y, secondMask);
        }
        return _mm256_and_si256(_mm256_cmpeq_epi8(x, first), _mm256_cmpeq_epi8(y, second));
    }
    // The same as bits.
    template <bool Fold>
    __attribute__((target("avx2"), always_inline)) static inline quint32 pairs(const char *a, const char *b, __m256i first,
                                                                              __m256i firstMask, __m256i second,
                                                                              __m256i secondMask)
    {
        return quint32(_mm256_movemask_epi8(pairBytes<Fold>(a, b, first, firstMask, second, secondMask)));
    }

    // The first place of `candidates` (bit k: at + k) where the whole needle is.
    static const char *confirm(const ByteFinder &f, const char *at, quint32 candidates)
    {
        for (; candidates; candidates &= candidates - 1)
            if (const char *c = at + __builtin_ctz(candidates); f.matchesAt(c))
                return c;
        return nullptr;
    }

    template <bool Fold>
    __attribute__((target("avx2"))) static const char *avx2(const ByteFinder &f, const char *from, const char *to)
    {
        const __m256i first = _mm256_set1_epi8(char(f.m_firstByte)), firstMask = _mm256_set1_epi8(char(f.m_firstMask));
        const __m256i second = _mm256_set1_epi8(char(f.m_secondByte)), secondMask = _mm256_set1_epi8(char(f.m_secondMask));
        const char *a = from + f.m_first, *b = from + f.m_second;
        // Places the needle may start at: [0, starts) from `from`; 64 a round, then 32.
        const qsizetype starts = (to - from) - f.m_needle.size() + 1;
        qsizetype at = 0;
        for (; starts - at >= 64; at += 64) {
            const __m256i low = pairBytes<Fold>(a + at, b + at, first, firstMask, second, secondMask);
            const __m256i high = pairBytes<Fold>(a + at + 32, b + at + 32, first, firstMask, second, secondMask);
            if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)))
                continue;
            if (const char *c = confirm(f, from + at, quint32(_mm256_movemask_epi8(low))))
                return c;
            if (const char *c = confirm(f, from + at + 32, quint32(_mm256_movemask_epi8(high))))
                return c;
        }
        if (starts - at >= 32) {
            if (const char *c = confirm(f, from + at, pairs<Fold>(a + at, b + at, first, firstMask, second, secondMask)))
                return c;
            at += 32;
        }
        if (at == starts)
            return nullptr;
        if (starts < 32) // too short for one round
            return f.findPlain(from + at, to);
        // The last round again, overlapping what was looked at.
        const qsizetype last = starts - 32;
        return confirm(f, from + last,
                       pairs<Fold>(a + last, b + last, first, firstMask, second, secondMask) & (~quint32(0) << (at - last)));
    }

    __attribute__((target("avx2"))) static qsizetype countLineFeeds(const char *from, const char *to)
    {
        qsizetype n = 0;
        const char *p = from;
        const __m256i lf = _mm256_set1_epi8('\n');
        while (to - p >= 32) {
            // Up to 255 rounds add their -1s into byte counters, then the counters are summed.
            __m256i counts = _mm256_setzero_si256();
            for (int round = 0; round < 255 && to - p >= 32; ++round, p += 32)
                counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), lf));
            const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
            n += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
                 _mm256_extract_epi64(sums, 3);
        }
        if (p == to || to - from < 32)
            return n + countLineFeedsPlain(p, to);
        // The last bytes: the last 32 again, those counted already left out.
        const quint32 last = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(to - 32)), lf)));
        return n + qPopulationCount(last >> (32 - (to - p)));
    }
#endif
};

ByteFinder::ByteFinder(const QByteArray &needle, bool foldAscii)
    : m_needle(needle), m_fold(foldAscii)
{
    if (m_fold)
        for (char &c : m_needle)
            c = char(kLower.of[static_cast<unsigned char>(c)]);
    // The two least common bytes (a letter without case: as common as its commoner case).
    auto rank = [this](qsizetype i) {
        const auto c = static_cast<unsigned char>(m_needle[i]);
        return m_fold && asciiLetter(c) ? std::max(kByteRank[c], kByteRank[c - 32]) : kByteRank[c];
    };
    for (qsizetype i = 1; i < m_needle.size(); ++i)
        if (rank(i) < rank(m_first))
            m_first = i;
    m_second = m_first == 0 && m_needle.size() > 1 ? 1 : 0;
    for (qsizetype i = 0; i < m_needle.size(); ++i)
        if (i != m_first && rank(i) < rank(m_second))
            m_second = i;
    auto pairByte = [this](qsizetype i, unsigned char &byte, unsigned char &mask) {
        byte = m_needle.isEmpty() ? 0 : static_cast<unsigned char>(m_needle[i]);
        mask = m_fold && asciiLetter(byte) ? 0x20 : 0;
    };
    pairByte(m_first, m_firstByte, m_firstMask);
    pairByte(m_second, m_secondByte, m_secondMask);
#ifdef VORN_WIDE_LOOPS
    if (hasAvx2())
        m_wide = (m_firstMask | m_secondMask) != 0 ? &ByteFinderLoops::avx2<true> : &ByteFinderLoops::avx2<false>;
#endif
}

bool ByteFinder::matchesAt(const char *at) const
{
    if (!m_fold)
        return std::memcmp(at, m_needle.constData(), size_t(m_needle.size())) == 0;
    for (qsizetype k = 0; k < m_needle.size(); ++k)
        if (kLower.of[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(m_needle[k]))
            return false;
    return true;
}

const char *ByteFinder::findPlain(const char *from, const char *to) const
{
    const qsizetype n = m_needle.size();
    for (const char *p = from; to - p >= n;) {
        // The next place of the pair's first byte (of either case), then the whole needle.
        const char *c;
        if (m_firstMask == 0) {
            const void *b = std::memchr(p + m_first, m_firstByte, size_t((to - p) - n + 1));
            if (!b)
                return nullptr;
            c = static_cast<const char *>(b) - m_first;
        } else {
            c = p;
            while (to - c >= n && (static_cast<unsigned char>(c[m_first]) | 0x20) != m_firstByte)
                ++c;
            if (to - c < n)
                return nullptr;
        }
        if (matchesAt(c))
            return c;
        p = c + 1;
    }
    return nullptr;
}

const char *ByteFinder::Find(const char *from, const char *to) const
{
    if (m_needle.isEmpty() || to - from < m_needle.size())
        return nullptr;
    return m_wide ? m_wide(*this, from, to) : findPlain(from, to);
}

qsizetype CountLineFeeds(const char *from, const char *to)
{
#ifdef VORN_WIDE_LOOPS
    if (hasAvx2())
        return ByteFinderLoops::countLineFeeds(from, to);
#endif
    return countLineFeedsPlain(from, to);
}

} // namespace vorn
