// The line comparison: keys and hashes of lines, ids per distinct key, and
// the shortest edit script between two arrays of ids.
//
// The search is Myers' O(ND) algorithm in its linear-space form: in every
// box (a range of file 1 against a range of file 2, with no equal lines at
// its corners) a forward and a backward search run towards each other until
// they overlap on a diagonal; the overlap (the middle snake) splits the box
// in two, which are solved the same way, the lower one first. The search
// does not build records itself: it marks the lines of both files that are
// not part of the common subsequence, and the records come from those marks
// afterwards (see BuildRecords).
//
// Before the search:
// - the common prefix and suffix are taken off;
// - lines that occur on one side only are set aside: they can never match,
//   so they are changed whatever the search finds, and leaving them out
//   makes the search much cheaper (two files with nothing in common need no
//   search at all). The search runs on what is left and its marks are
//   mapped back to the lines' real positions.
//
// Cost bound: once a box has taken `tooExpensive` steps D without an
// overlap, it is split at the point that got furthest so far (of either
// search). The script stays valid, only perhaps not the shortest, and the
// time stays near linear on large, very different files. Small inputs
// (edit distance under the bound) always get the shortest script.
#include "diff/diff.h"

#include <QElapsedTimer>
#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <unordered_map>

namespace vorn {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crcTable = MakeCrcTable();

// More lines than this on both sides together are refused: the vectors of
// the search hold one int per diagonal and the diagonals must stay in int.
constexpr int64_t maxTotalLines = int64_t(1) << 28;

// The search of one comparison: the ids after setting aside, the marks, the
// two vectors of the furthest x per diagonal, the progress state.
class Search
{
public:
    Search(const int32_t *xv, const int32_t *yv, int n, int m, uint8_t *changedX, uint8_t *changedY,
           std::atomic<bool> &cancel, const std::function<void(int)> &onProgress, int intervalMs)
        : m_xv(xv), m_yv(yv), m_n(n), m_changedX(changedX), m_changedY(changedY), m_cancel(cancel),
          m_onProgress(onProgress), m_intervalMs(intervalMs)
    {
        // Diagonals k = x - y run from -m to n; one more entry on each side
        // holds the sentinels set when a front grows past the last diagonal.
        const size_t diagonals = size_t(n) + size_t(m) + 3;
        m_fd.assign(diagonals, 0);
        m_bd.assign(diagonals, 0);
        m_offset = m + 1;
        // GNU diff's bound: about the square root of the size, at least 4096.
        m_tooExpensive = 1;
        for (int64_t d = int64_t(n) + m + 3; d != 0; d >>= 2)
            m_tooExpensive <<= 1;
        m_tooExpensive = std::max(4096, m_tooExpensive);
        m_forwardFront = 0;
        m_backwardFront = n;
        m_nextTick = intervalMs;
        m_timer.start();
    }

    // Solves the box (xoff, yoff)-(xlim, ylim). False: cancelled.
    bool Solve(int xoff, int xlim, int yoff, int ylim, bool findMinimal)
    {
        for (;;) {
            while (xoff < xlim && yoff < ylim && m_xv[xoff] == m_yv[yoff]) {
                ++xoff;
                ++yoff;
            }
            while (xlim > xoff && ylim > yoff && m_xv[xlim - 1] == m_yv[ylim - 1]) {
                --xlim;
                --ylim;
            }
            if (xoff == xlim) {
                std::fill(m_changedY + yoff, m_changedY + ylim, uint8_t(1));
                return true;
            }
            if (yoff == ylim) {
                std::fill(m_changedX + xoff, m_changedX + xlim, uint8_t(1));
                return true;
            }
            Split part;
            if (!Diag(xoff, xlim, yoff, ylim, findMinimal, part))
                return false;
            // Lower box first (by recursion), then the upper box in this
            // loop, so the depth grows only with the lower boxes.
            if (!Solve(xoff, part.x, yoff, part.y, part.loMinimal))
                return false;
            xoff = part.x;
            yoff = part.y;
            findMinimal = part.hiMinimal;
        }
    }

private:
    struct Split
    {
        int x = 0, y = 0;
        bool loMinimal = false, hiMinimal = false;
    };

    int &F(int k) { return m_fd[size_t(k + m_offset)]; }
    int &B(int k) { return m_bd[size_t(k + m_offset)]; }

    // Once per step D: the cancel flag and, about once per interval, progress.
    bool Step()
    {
        if (m_cancel.load(std::memory_order_relaxed))
            return false;
        if (m_onProgress && m_timer.elapsed() >= m_nextTick) {
            m_nextTick = m_timer.elapsed() + m_intervalMs;
            m_onProgress(Percent());
        }
        return true;
    }

    // The share of file 1 that the two fronts have covered, scaled to 46;
    // after they have met, 46 times the elapsed time over the time they took
    // to meet. Never more than 99 while the comparison runs.
    int Percent()
    {
        int64_t percent;
        if (m_n > 0 && m_forwardFront < m_backwardFront) {
            percent = (int64_t(m_forwardFront) + m_n - m_backwardFront) * 46 / m_n;
        } else {
            const int64_t now = std::max<int64_t>(1, m_timer.nsecsElapsed());
            if (m_metAt == 0)
                m_metAt = now;
            percent = now * 46 / m_metAt;
        }
        return int(std::clamp<int64_t>(percent, 0, 99));
    }

    // Finds the split of the box: the middle snake, or, past the cost bound,
    // the furthest point reached. False: cancelled.
    bool Diag(int xoff, int xlim, int yoff, int ylim, bool findMinimal, Split &part)
    {
        const int dmin = xoff - ylim; // diagonal of the lower left corner
        const int dmax = xlim - yoff; // diagonal of the upper right corner
        const int fmid = xoff - yoff; // forward search starts here
        const int bmid = xlim - ylim; // backward search starts here
        int fmin = fmid, fmax = fmid;
        int bmin = bmid, bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        F(fmid) = xoff;
        B(bmid) = xlim;

        for (int c = 1;; ++c) {
            if (!Step())
                return false;

            // Forward: widen the range of diagonals by one, with a sentinel
            // beyond each end, then extend every diagonal by one step.
            if (fmin > dmin)
                F(--fmin - 1) = -1;
            else
                ++fmin;
            if (fmax < dmax)
                F(++fmax + 1) = -1;
            else
                --fmax;
            for (int d = fmax; d >= fmin; d -= 2) {
                const int tlo = F(d - 1), thi = F(d + 1);
                int x = tlo >= thi ? tlo + 1 : thi;
                int y = x - d;
                while (x < xlim && y < ylim && m_xv[x] == m_yv[y]) {
                    ++x;
                    ++y;
                }
                F(d) = x;
                if (x > m_forwardFront)
                    m_forwardFront = x;
                if (odd && bmin <= d && d <= bmax && B(d) <= x) {
                    part = {x, y, true, true};
                    return true;
                }
            }

            // Backward, the same from the upper right corner.
            if (bmin > dmin)
                B(--bmin - 1) = INT_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                B(++bmax + 1) = INT_MAX;
            else
                --bmax;
            for (int d = bmax; d >= bmin; d -= 2) {
                const int tlo = B(d - 1), thi = B(d + 1);
                int x = tlo < thi ? tlo : thi - 1;
                int y = x - d;
                while (x > xoff && y > yoff && m_xv[x - 1] == m_yv[y - 1]) {
                    --x;
                    --y;
                }
                B(d) = x;
                if (x < m_backwardFront)
                    m_backwardFront = x;
                if (!odd && fmin <= d && d <= fmax && x <= F(d)) {
                    part = {x, y, true, true};
                    return true;
                }
            }

            if (findMinimal || c < m_tooExpensive)
                continue;

            // Too expensive: split at the point that has come furthest,
            // forward (x + y largest) or backward (x + y smallest), clipped
            // to the box.
            int fxybest = -1, fxbest = xoff;
            for (int d = fmax; d >= fmin; d -= 2) {
                int x = std::min(F(d), xlim);
                int y = x - d;
                if (y > ylim) {
                    x = ylim + d;
                    y = ylim;
                }
                if (fxybest < x + y) {
                    fxybest = x + y;
                    fxbest = x;
                }
            }
            int bxybest = INT_MAX, bxbest = xlim;
            for (int d = bmax; d >= bmin; d -= 2) {
                int x = std::max(xoff, B(d));
                int y = x - d;
                if (y < yoff) {
                    x = yoff + d;
                    y = yoff;
                }
                if (x + y < bxybest) {
                    bxybest = x + y;
                    bxbest = x;
                }
            }
            const int lo = xoff + yoff, hi = xlim + ylim;
            Split s;
            if (hi - bxybest < fxybest - lo)
                s = {fxbest, fxybest - fxbest, true, false};
            else
                s = {bxbest, bxybest - bxbest, false, true};
            // A split must leave two smaller boxes; otherwise search on.
            if (s.x >= xoff && s.x <= xlim && s.y >= yoff && s.y <= ylim && s.x + s.y > lo && s.x + s.y < hi) {
                part = s;
                return true;
            }
        }
    }

    const int32_t *m_xv;
    const int32_t *m_yv;
    int m_n;
    uint8_t *m_changedX;
    uint8_t *m_changedY;
    std::atomic<bool> &m_cancel;
    const std::function<void(int)> &m_onProgress;
    int m_intervalMs;
    std::vector<int> m_fd, m_bd;
    int m_offset = 0;
    int m_tooExpensive = 4096;
    int m_forwardFront = 0, m_backwardFront = 0;
    QElapsedTimer m_timer;
    qint64 m_nextTick = 0;
    qint64 m_metAt = 0;
};

// The records from the marks. Unmarked lines pair up one to one in order;
// between two such pairs lies a changed run of d marked lines of file 1
// and a marked lines of file 2. A run gives a modification of min(d, a)
// lines at its start, then the surplus as an addition or a deletion.
//
// This is what the pending-record machine (pending addition, deletion and
// modification, joined as the single-line events arrive) builds when the
// additions of a run arrive before its deletions: each deletion at the
// place of the pending addition turns its first line into a modified line,
// surplus additions stay pending after the modification, surplus deletions
// start a deletion; a run is never merged with the next, since an unchanged
// line stands between them. Emitting per run makes the result independent
// of the order in which the search happens to find the changes.
bool BuildRecords(const std::vector<uint8_t> &changedA, const std::vector<uint8_t> &changedB,
                  std::vector<TDiffChange> &out)
{
    const int nA = int(changedA.size()), nB = int(changedB.size());
    int i = 0, j = 0;
    while (i < nA || j < nB) {
        if (i < nA && j < nB && !changedA[size_t(i)] && !changedB[size_t(j)]) {
            ++i;
            ++j;
            continue;
        }
        int ei = i, ej = j;
        while (ei < nA && changedA[size_t(ei)])
            ++ei;
        while (ej < nB && changedB[size_t(ej)])
            ++ej;
        const int deleted = ei - i, added = ej - j;
        if (deleted == 0 && added == 0)
            return false; // unmatched unchanged lines: cannot happen
        const int modified = std::min(deleted, added);
        if (modified > 0)
            out.push_back({dcModified, i, j, modified});
        if (added > modified)
            out.push_back({dcAdded, i + modified, j + modified, added - modified});
        else if (deleted > modified)
            out.push_back({dcDeleted, i + modified, 0, deleted - modified});
        i = ei;
        j = ej;
    }
    return true;
}

// A quick hash of a line's bytes, 8 at a time: only the table below uses
// it, and equal hashes are always checked against the texts. The seed
// (Qt's, random per process) keeps lines made to collide from being easy.
inline uint64_t QuickHash(const void *data, size_t size, uint64_t seed)
{
    const auto *p = static_cast<const unsigned char *>(data);
    uint64_t h = seed ^ 0x9E3779B97F4A7C15ull ^ (size * 0xC2B2AE3D27D4EB4Full);
    while (size >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        size -= 8;
    }
    uint64_t w = 0;
    if (size > 0)
        std::memcpy(&w, p, size);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

// One id per distinct line, in order of first appearance: open addressing,
// a bucket holds part of the hash and the id (-1: free); an id keeps its
// line, so lines are equal only when their texts are.
template <typename View>
TLineIds IdsOf(const std::vector<View> &a, const std::vector<View> &b)
{
    struct Bucket
    {
        uint32_t tag = 0;
        int32_t id = -1;
    };
    TLineIds ids;
    const size_t total = a.size() + b.size();
    ids.a.reserve(a.size());
    ids.b.reserve(b.size());
    size_t capacity = 1024;
    while (capacity < 2 * total)
        capacity *= 2;
    const size_t mask = capacity - 1;
    const uint64_t seed = uint64_t(size_t(QHashSeed::globalSeed()));
    std::vector<Bucket> buckets(capacity);
    std::vector<View> lines;
    // Hashes are taken some lines ahead, so that the bucket of a line can
    // be fetched from memory while earlier ones are looked up: the table is
    // far larger than the caches, and the wait for its buckets is most of
    // the time otherwise.
    constexpr size_t ahead = 16;
    uint64_t hashes[ahead];
    const auto lineAt = [&](size_t k) -> const View & { return k < a.size() ? a[k] : b[k - a.size()]; };
    const auto hashAt = [&](size_t k) {
        const View &line = lineAt(k);
        return QuickHash(line.data(), size_t(line.size()) * sizeof(*line.data()), seed);
    };
    for (size_t k = 0; k < ahead && k < total; ++k) {
        hashes[k] = hashAt(k);
        __builtin_prefetch(&buckets[size_t(hashes[k]) & mask]);
    }
    for (size_t k = 0; k < total; ++k) {
        const uint64_t hash = hashes[k % ahead];
        if (k + ahead < total) {
            hashes[k % ahead] = hashAt(k + ahead);
            __builtin_prefetch(&buckets[size_t(hashes[k % ahead]) & mask]);
        }
        const View &line = lineAt(k);
        const size_t bytes = size_t(line.size()) * sizeof(*line.data());
        const uint32_t tag = uint32_t(hash >> 32);
        int32_t id = -1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Bucket &bucket = buckets[i];
            if (bucket.id < 0) {
                bucket = {tag, int32_t(lines.size())};
                lines.push_back(line);
                id = bucket.id;
                break;
            }
            if (bucket.tag == tag) {
                const View &known = lines[size_t(bucket.id)];
                if (known.size() == line.size() && (bytes == 0 || std::memcmp(known.data(), line.data(), bytes) == 0)) {
                    id = bucket.id;
                    break;
                }
            }
        }
        (k < a.size() ? ids.a : ids.b).push_back(id);
    }
    return ids;
}

} // namespace

QString LineKey(const QString &line, bool ignoreCase, bool ignoreBlanks)
{
    QString key = line;
    if (ignoreBlanks)
        key.removeIf([](QChar ch) { return ch == u' ' || ch == u'\t'; });
    if (ignoreCase)
        key = key.toCaseFolded();
    return key;
}

uint32_t LineHash(const QString &line, bool ignoreCase, bool ignoreBlanks)
{
    const QByteArray bytes = LineKey(line, ignoreCase, ignoreBlanks).toUtf8();
    if (bytes.isEmpty())
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes)
        crc = crcTable[(crc ^ uint8_t(ch)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

TLineIds MakeLineIds(const std::vector<QStringView> &a, const std::vector<QStringView> &b, bool ignoreCase,
                     bool ignoreBlanks)
{
    if (!ignoreCase && !ignoreBlanks)
        return IdsOf(a, b);
    // With an option a line is looked up by its key.
    std::vector<QString> keys;
    keys.reserve(a.size() + b.size());
    for (const auto *side : {&a, &b})
        for (QStringView line : *side)
            keys.push_back(LineKey(line.toString(), ignoreCase, ignoreBlanks));
    const std::vector<QStringView> ka(keys.cbegin(), keys.cbegin() + qsizetype(a.size()));
    const std::vector<QStringView> kb(keys.cbegin() + qsizetype(a.size()), keys.cend());
    return IdsOf(ka, kb);
}

TLineIds MakeLineIds(const std::vector<QByteArrayView> &a, const std::vector<QByteArrayView> &b)
{
    return IdsOf(a, b);
}

TLineIds MakeLineIds(const QStringList &a, const QStringList &b, bool ignoreCase, bool ignoreBlanks)
{
    const std::vector<QStringView> va(a.cbegin(), a.cend()), vb(b.cbegin(), b.cend());
    return MakeLineIds(va, vb, ignoreCase, ignoreBlanks);
}

bool TDiff::CompareHashes(const int32_t *a, const int32_t *b, int countA, int countB)
{
    m_changes.clear();
    m_cancel.store(false);
    if (countA < 0 || countB < 0 || (!a && countA > 0) || (!b && countB > 0))
        return false;
    if (int64_t(countA) + countB > maxTotalLines)
        return false;

    try {
        // Common prefix and suffix.
        int p = 0;
        while (p < countA && p < countB && a[p] == b[p])
            ++p;
        int eA = countA, eB = countB;
        while (eA > p && eB > p && a[eA - 1] == b[eB - 1]) {
            --eA;
            --eB;
        }

        std::vector<uint8_t> changedA(size_t(countA), 0), changedB(size_t(countB), 0);
        if (eA > p && eB > p) {
            // Set aside the lines that have no equal on the other side. Ids
            // as MakeLineIds gives them (small numbers) are marked in a
            // table, any others in a hash map.
            int64_t lowest = INT64_MAX, highest = INT64_MIN;
            for (int i = p; i < eA; ++i) {
                lowest = std::min<int64_t>(lowest, a[i]);
                highest = std::max<int64_t>(highest, a[i]);
            }
            for (int j = p; j < eB; ++j) {
                lowest = std::min<int64_t>(lowest, b[j]);
                highest = std::max<int64_t>(highest, b[j]);
            }
            const int64_t middle = int64_t(eA - p) + (eB - p);
            std::vector<uint8_t> table;
            std::unordered_map<int32_t, uint8_t> map;
            const bool useTable = highest - lowest < 4 * middle + 1024;
            if (useTable)
                table.assign(size_t(highest - lowest + 1), 0);
            else
                map.reserve(size_t(middle));
            const auto mark = [&](int32_t id) -> uint8_t & {
                return useTable ? table[size_t(int64_t(id) - lowest)] : map[id];
            };
            for (int i = p; i < eA; ++i)
                mark(a[i]) |= 1; // in A
            for (int j = p; j < eB; ++j)
                mark(b[j]) |= 2; // in B
            std::vector<int32_t> xv, yv;
            std::vector<int> xIndex, yIndex;
            for (int i = p; i < eA; ++i) {
                if (mark(a[i]) == 3) {
                    xv.push_back(a[i]);
                    xIndex.push_back(i);
                } else {
                    changedA[size_t(i)] = 1;
                }
            }
            for (int j = p; j < eB; ++j) {
                if (mark(b[j]) == 3) {
                    yv.push_back(b[j]);
                    yIndex.push_back(j);
                } else {
                    changedB[size_t(j)] = 1;
                }
            }
            table = {};
            map = {};

            if (!xv.empty() || !yv.empty()) {
                const int n = int(xv.size()), m = int(yv.size());
                std::vector<uint8_t> cx(size_t(n), 0), cy(size_t(m), 0);
                Search search(xv.data(), yv.data(), n, m, cx.data(), cy.data(), m_cancel, onProgress,
                              std::max(0, progressIntervalMs));
                if (!search.Solve(0, n, 0, m, false))
                    return false;
                for (int x = 0; x < n; ++x)
                    if (cx[size_t(x)])
                        changedA[size_t(xIndex[size_t(x)])] = 1;
                for (int y = 0; y < m; ++y)
                    if (cy[size_t(y)])
                        changedB[size_t(yIndex[size_t(y)])] = 1;
            }
        } else {
            std::fill(changedA.begin() + p, changedA.begin() + eA, uint8_t(1));
            std::fill(changedB.begin() + p, changedB.begin() + eB, uint8_t(1));
        }
        if (m_cancel.load() || !BuildRecords(changedA, changedB, m_changes)) {
            m_changes.clear();
            return false;
        }
    } catch (const std::bad_alloc &) {
        m_changes.clear();
        return false;
    }
    return true;
}

bool TDiff::Compare(const QStringList &a, const QStringList &b, bool ignoreCase, bool ignoreBlanks)
{
    const TLineIds ids = MakeLineIds(a, b, ignoreCase, ignoreBlanks);
    return CompareHashes(ids.a.data(), ids.b.data(), int(ids.a.size()), int(ids.b.size()));
}

} // namespace vorn
