#include "core/fuzzymatch.h"

#include <vector>

namespace vorn {

QString FoldForMatch(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        // The base letter of an accented one ("í" -> "i"); one for one, so
        // positions stay those of the text.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        folded += parts.isEmpty() ? c : parts.at(0).toLower();
    }
    return folded;
}

namespace {

bool isWordStart(const QString &text, int i)
{
    if (i == 0)
        return true;
    const QChar prev = text.at(i - 1), c = text.at(i);
    if (!prev.isLetterOrNumber())
        return true;
    return prev.isLower() && c.isUpper(); // camelCase
}

} // namespace

std::optional<TFuzzyMatch> FuzzyMatch(const QString &pattern, const QString &text)
{
    QString wanted = FoldForMatch(pattern);
    wanted.remove(u' ');
    if (wanted.isEmpty())
        return TFuzzyMatch{};
    const QString hay = FoldForMatch(text);
    const int n = int(hay.size()), m = int(wanted.size());
    if (m > n)
        return std::nullopt;

    // The best alignment by dynamic programming: best[j][i] is the best
    // score with pattern character j on text character i.
    constexpr int kNone = -1000000;
    std::vector<std::vector<int>> best(size_t(m), std::vector<int>(size_t(n), kNone));
    std::vector<std::vector<int>> from(size_t(m), std::vector<int>(size_t(n), -1));
    auto bonus = [&](int i) {
        int b = 1;
        if (isWordStart(text, i))
            b += 6;
        if (i == 0)
            b += 4;
        return b;
    };
    for (int i = 0; i < n; ++i)
        if (hay.at(i) == wanted.at(0))
            best[0][size_t(i)] = bonus(i) - std::min(i, 3);
    for (int j = 1; j < m; ++j) {
        int runBest = kNone, runAt = -1; // best of row j-1 over columns < i-1, less its gap
        for (int i = j; i < n; ++i) {
            // A gap costs two a character, at most eight.
            if (i - 2 >= 0 && best[size_t(j - 1)][size_t(i - 2)] > kNone) {
                const int s = best[size_t(j - 1)][size_t(i - 2)];
                if (runBest == kNone || s > runBest + 0) {
                    runBest = s;
                    runAt = i - 2;
                }
            }
            if (hay.at(i) != wanted.at(j))
                continue;
            int score = kNone, prev = -1;
            if (const int adjacent = best[size_t(j - 1)][size_t(i - 1)]; adjacent > kNone) {
                score = adjacent + bonus(i) + 10; // runs together
                prev = i - 1;
            }
            if (runAt >= 0) {
                const int gapped = runBest + bonus(i) - 2 * std::min(i - runAt - 1, 4);
                if (gapped > score) {
                    score = gapped;
                    prev = runAt;
                }
            }
            best[size_t(j)][size_t(i)] = score;
            from[size_t(j)][size_t(i)] = prev;
        }
    }
    int end = -1;
    for (int i = 0; i < n; ++i)
        if (best[size_t(m - 1)][size_t(i)] > kNone && (end < 0 || best[size_t(m - 1)][size_t(i)] > best[size_t(m - 1)][size_t(end)]))
            end = i;
    if (end < 0)
        return std::nullopt;
    TFuzzyMatch match;
    // Shorter names win a tie: "main.prg" before "main_old.prg".
    match.score = best[size_t(m - 1)][size_t(end)] * 4 - std::min(n - m, 40);
    for (int j = m - 1, i = end; j >= 0; i = from[size_t(j)][size_t(i)], --j)
        match.positions.prepend(i);
    return match;
}

} // namespace vorn
