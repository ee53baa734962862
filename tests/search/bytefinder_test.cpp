// The byte loops of find in files against plain loops: every place of the
// needle relative to the 32- and 64-byte rounds and to the end of the range,
// either case of ASCII letters among bytes beyond ASCII, needles of one byte
// and longer than a round, and line feeds counted across the counters' flush.
#include "search/bytefinder.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The first place of `needle` whole in [from, to), compared byte by byte.
const char *plainFind(const char *from, const char *to, const QByteArray &needle, bool fold)
{
    for (const char *p = from; to - p >= needle.size(); ++p) {
        qsizetype k = 0;
        while (k < needle.size() && (fold ? lowerAscii(p[k]) == lowerAscii(needle[k]) : p[k] == needle[k]))
            ++k;
        if (k == needle.size())
            return p;
    }
    return nullptr;
}

// Filler where the needles' bytes are common, but not the needles: letters
// of both cases, bytes beyond ASCII whose low bits are those of letters
// (0xC1 | 0x20 is no 'a'), line feeds.
QByteArray filler(qsizetype size, quint32 seed)
{
    static const char pool[] = "abcdeABCDE xyzXYZ_\n\xC1\xE1\xC7\xE7\x80\xFF";
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out) {
        seed = seed * 1103515245u + 12345u;
        c = pool[(seed >> 16) % (sizeof pool - 1)];
    }
    return out;
}

} // namespace

TEST(ByteFinder, EveryPlaceAgreesWithAPlainSearch)
{
    const struct
    {
        const char *what;
        QByteArray needle;
        bool fold;
    } cases[] = {
        {"one byte", "x", false},
        {"one letter, either case", "X", true},
        {"one byte beyond ASCII", "\xE7", true},
        {"two bytes", "ab", false},
        {"a word, either case", "AbCdE", true},
        {"letters beside bytes beyond ASCII", "\xC1" "bc", true},
        {"UTF-8 letters", "a\xC3\xA7\xC3\xA3o", true},
        {"a repeated byte", "aaaa", false},
        {"longer than a round", QByteArray("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!"), true},
        {"a line feed inside", "e\nA", true},
    };
    for (const auto &c : cases) {
        const ByteFinder finder(c.needle, c.fold);
        // The needle (in another case when folded) at each place of a range
        // that is itself every size around the rounds.
        for (qsizetype size : {qsizetype(0), c.needle.size(), qsizetype(31), qsizetype(32), qsizetype(33), qsizetype(63),
                               qsizetype(64), qsizetype(65), qsizetype(97), qsizetype(200)}) {
            for (qsizetype place = -1; place + c.needle.size() <= size; ++place) {
                QByteArray text = filler(size + 8, quint32(size * 131 + place));
                if (place >= 0) {
                    QByteArray put = c.needle;
                    if (c.fold)
                        for (char &b : put)
                            b = b >= 'a' && b <= 'z' ? char(b - 32) : b >= 'A' && b <= 'Z' ? char(b + 32) : b;
                    text.replace(place + 4, put.size(), put);
                }
                // Four bytes either side of the range, so that a look past it would show.
                const char *from = text.constData() + 4, *to = from + size;
                const char *expected = plainFind(from, to, c.needle, c.fold);
                ASSERT_EQ(finder.Find(from, to), expected) << c.what << ", range " << size << ", placed at " << place;
                if (expected) { // and from just past it
                    ASSERT_EQ(finder.Find(expected + 1, to), plainFind(expected + 1, to, c.needle, c.fold))
                        << c.what << ", range " << size << ", after " << (expected - from);
                }
            }
        }
    }
    EXPECT_EQ(ByteFinder(QByteArray(), false).Find("abc", "abc" + 3), nullptr) << "an empty needle";
}

TEST(ByteFinder, CountsLineFeeds)
{
    // Sizes around the wide loops' rounds, and over 255 rounds (where the
    // byte counters are summed before they overflow).
    for (qsizetype size : {0, 1, 15, 16, 17, 31, 32, 33, 255 * 32, 255 * 32 + 1, 20000}) {
        for (int every : {1, 3, 64}) {
            QByteArray text(size, 'x');
            qsizetype expected = 0;
            for (qsizetype i = 0; i < size; i += every, ++expected)
                text[i] = '\n';
            EXPECT_EQ(CountLineFeeds(text.constData(), text.constData() + size), expected) << size << " every " << every;
            if (size > 2) { // a range that starts and ends off the rounds
                EXPECT_EQ(CountLineFeeds(text.constData() + 1, text.constData() + size - 1),
                          std::count(text.begin() + 1, text.end() - 1, '\n'))
                    << size << " every " << every;
            }
        }
    }
}
