// The line comparison: keys and hashes, ids, the records of the search
// (against a brute-force shortest script), cancel and progress, the report.
#include "diff/diff.h"
#include "diff/diffreport.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Builds a QStringList from UTF-8 literals, so cases can hold non-ASCII lines.
QStringList L(std::initializer_list<const char *> lines)
{
    QStringList list;
    for (const char *l : lines)
        list.append(QString::fromUtf8(l));
    return list;
}

// Prints records as {kind,pos1,pos2,count}, the kind as its enum number, for failure messages.
std::string Show(const std::vector<TDiffChange> &changes)
{
    std::string s;
    for (const TDiffChange &c : changes)
        s += "{" + std::to_string(c.Kind) + "," + std::to_string(c.Pos1) + "," + std::to_string(c.Pos2) + "," +
             std::to_string(c.Count) + "}";
    return s;
}

// Applies the records to file 1. Fails the test (and returns false) when
// they are out of order, overlap, are empty, or when the unchanged lines
// between them do not face each other as the records say.
bool Apply(const QStringList &a, const QStringList &b, const std::vector<TDiffChange> &changes, QStringList &out)
{
    out.clear();
    // p1 walks file 1 and p2 the line of file 2 facing it; unchanged lines advance both together.
    int p1 = 0, p2 = 0;
    for (const TDiffChange &c : changes) {
        // A record may not be empty, may not start before the previous one ended (so overlap and
        // disorder fail), and may not start past the end of file 1.
        if (c.Count < 1 || c.Pos1 < p1 || c.Pos1 > a.size())
            return false;
        // Added and modified records must name the line of file 2 that the unchanged run before
        // them reaches: with p1 = p2 = 0 and five unchanged lines, A 5 5 2 needs Pos2 = 5. Deleted
        // records are not checked, since in the expected small-pair records their Pos2 is 0.
        if (c.Kind != dcDeleted && c.Pos2 != p2 + (c.Pos1 - p1))
            return false;
        while (p1 < c.Pos1) {
            out.append(a.at(p1++));
            ++p2;
        }
        // A modified record copies its lines of file 2 here and skips its lines of file 1 below,
        // so it acts as both an insertion and a deletion.
        if (c.Kind == dcAdded || c.Kind == dcModified) {
            if (c.Pos2 + c.Count > b.size())
                return false;
            for (int k = 0; k < c.Count; ++k)
                out.append(b.at(c.Pos2 + k));
            p2 += c.Count;
        }
        if (c.Kind == dcDeleted || c.Kind == dcModified) {
            if (c.Pos1 + c.Count > a.size())
                return false;
            p1 += c.Count;
        }
    }
    // Lines of file 1 after the last record are unchanged and copied as they are.
    while (p1 < a.size())
        out.append(a.at(p1++));
    return true;
}

// The lines an edit script must at least add and delete: |A| + |B| - 2 LCS.
int MinimalEdits(const std::vector<int32_t> &a, const std::vector<int32_t> &b)
{
    // Longest common subsequence by dynamic programming kept to two rows: prev is row i - 1 and
    // row the one being filled. For a = 1 2 3 and b = 1 3 the LCS is 2, giving 3 + 2 - 2 * 2 = 1
    // edit.
    const size_t n = a.size(), m = b.size();
    std::vector<int> row(m + 1, 0), prev(m + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j)
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        // After the swap prev holds the newest row, so prev[m] is read at the end; row keeps stale
        // values, but each row[j] from 1 is rewritten before it is read and row[0] stays 0.
        std::swap(row, prev);
    }
    return int(n + m) - 2 * prev[m];
}

int Edits(const std::vector<TDiffChange> &changes)
{
    int edits = 0;
    for (const TDiffChange &c : changes)
        edits += c.Kind == dcModified ? 2 * c.Count : c.Count;
    return edits;
}

} // namespace

TEST(Diff, RecordsOfSmallPairs)
{
    // In the last case only k is common: p and q are deleted before it, r against s becomes M 3 1
    // 1, and t is added at A 4 2 1.
    const struct
    {
        QStringList a, b;
        std::vector<TDiffChange> expected;
    } cases[] = {
        {{}, {}, {}},
        {L({"a", "b"}), L({"a", "b"}), {}},
        {{}, L({"a", "b", "c"}), {{dcAdded, 0, 0, 3}}},
        {L({"a", "b", "c"}), {}, {{dcDeleted, 0, 0, 3}}},
        {L({"a"}), L({"b"}), {{dcModified, 0, 0, 1}}},
        {L({"a", "b", "c"}), L({"a", "x", "c"}), {{dcModified, 1, 1, 1}}},
        {L({"a", "b", "c"}), L({"x", "b", "y"}), {{dcModified, 0, 0, 1}, {dcModified, 2, 2, 1}}},
        // Two lines added after line 5.
        {L({"1", "2", "3", "4", "5", "6"}), L({"1", "2", "3", "4", "5", "n", "m", "6"}), {{dcAdded, 5, 5, 2}}},
        {L({"a", "b", "c", "d"}), L({"a", "d"}), {{dcDeleted, 1, 0, 2}}},
        // A replaced block longer on one side: modified lines first, then the surplus.
        {L({"a", "b", "c", "d"}), L({"a", "x", "d"}), {{dcModified, 1, 1, 1}, {dcDeleted, 2, 0, 1}}},
        {L({"a", "b"}), L({"x", "y", "z"}), {{dcModified, 0, 0, 2}, {dcAdded, 2, 2, 1}}},
        // One line against eight others.
        {L({"a"}), L({"b", "c", "d", "e", "f", "g", "h", "i"}), {{dcModified, 0, 0, 1}, {dcAdded, 1, 1, 7}}},
        {L({"b", "c", "d", "e", "f", "g", "h", "i"}), L({"a"}), {{dcModified, 0, 0, 1}, {dcDeleted, 1, 0, 7}}},
        // A common line in the middle of two changed runs.
        {L({"p", "q", "k", "r"}), L({"k", "s", "t"}), {{dcDeleted, 0, 0, 2}, {dcModified, 3, 1, 1}, {dcAdded, 4, 2, 1}}},
    };
    for (const auto &c : cases) {
        TDiff diff;
        // Each result is checked both as the whole vector and one record at a time through
        // ChangeCount and GetChange.
        ASSERT_TRUE(diff.Compare(c.a, c.b)) << c.a.join(u',').toStdString();
        EXPECT_EQ(diff.Changes(), c.expected)
            << c.a.join(u',').toStdString() << " / " << c.b.join(u',').toStdString() << ": " << Show(diff.Changes());
        ASSERT_EQ(diff.ChangeCount(), int(c.expected.size()));
        for (int i = 0; i < diff.ChangeCount(); ++i)
            EXPECT_EQ(diff.GetChange(i), c.expected[size_t(i)]);
    }
}

TEST(Diff, HashesAndKeys)
{
    // The expected values pin the hash exactly; an empty line and, with blanks ignored, a line of
    // only blanks both hash to 0, and "ç" is hashed from its UTF-8 bytes.
    EXPECT_EQ(LineHash(QStringLiteral("123456789"), false, false), 0xCBF43926u);
    EXPECT_EQ(LineHash(QString(), false, false), 0u);
    EXPECT_EQ(LineHash(QStringLiteral(" \t "), false, true), 0u);
    // Of the UTF-8 bytes: "ç" is C3 A7.
    EXPECT_EQ(LineHash(QStringLiteral("ç"), false, false), 0xE9BCA039u);

    // Each pair is checked three ways: the keys, the hashes and a one-line comparison must all
    // agree on whether the lines are equal.
    const struct
    {
        const char *a, *b;
        bool ignoreCase, ignoreBlanks, equal;
    } cases[] = {
        {"a  b", "ab", false, true, true},
        {"a\tb ", "ab", false, true, true},
        {"a\fb", "ab", false, true, false}, // a form feed is no blank
        {"a\u00A0b", "ab", false, true, false},
        {"a  b", "ab", false, false, false},
        {"ABC", "abc", true, false, true},
        {"ABC", "abc", false, false, false},
        {"AÇÃO", "ação", true, false, true},
        {"AÇÃO", "ação", false, false, false},
        {"ΣΟΦΌΣ", "σοφός", true, false, true}, // final sigma folds like sigma
        {" A\tÇ ", "aç", true, true, true},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(LineKey(a, c.ignoreCase, c.ignoreBlanks) == LineKey(b, c.ignoreCase, c.ignoreBlanks), c.equal) << c.a;
        EXPECT_EQ(LineHash(a, c.ignoreCase, c.ignoreBlanks) == LineHash(b, c.ignoreCase, c.ignoreBlanks), c.equal)
            << c.a;
        TDiff diff;
        ASSERT_TRUE(diff.Compare({a}, {b}, c.ignoreCase, c.ignoreBlanks));
        EXPECT_EQ(diff.ChangeCount() == 0, c.equal) << c.a;
    }
}

TEST(Diff, LinesWithTheSameCrcStayDifferent)
{
    const QString a = QStringLiteral("plumless"), b = QStringLiteral("buckeroo");
    // The two strings share a hash; if that ever stops holding, the test would prove nothing, so
    // it stops here instead.
    ASSERT_EQ(LineHash(a, false, false), LineHash(b, false, false));
    // Ids follow the full line, not the hash alone: equal lines share an id across both files, and
    // lines that merely share a hash get different ids.
    const TLineIds ids = MakeLineIds(QStringList{a, a, b}, QStringList{b, a}, false, false);
    EXPECT_NE(ids.a[0], ids.a[2]);
    EXPECT_EQ(ids.a[0], ids.a[1]);
    EXPECT_EQ(ids.a[0], ids.b[1]);
    EXPECT_EQ(ids.a[2], ids.b[0]);
    TDiff diff;
    ASSERT_TRUE(diff.Compare({a}, {b}));
    EXPECT_EQ(diff.Changes(), (std::vector<TDiffChange>{{dcModified, 0, 0, 1}}));
}

TEST(Diff, MissingArraysAndEmptyFiles)
{
    const int32_t ids[] = {1, 2};
    TDiff diff;
    ASSERT_TRUE(diff.Compare({QStringLiteral("x")}, {QStringLiteral("y")}));
    ASSERT_EQ(diff.ChangeCount(), 1);
    // A missing array with lines: false, and the previous result is gone.
    EXPECT_FALSE(diff.CompareHashes(nullptr, ids, 1, 2));
    EXPECT_EQ(diff.ChangeCount(), 0);
    EXPECT_FALSE(diff.CompareHashes(ids, nullptr, 2, 1));
    // A negative line count is refused even with both arrays present.
    EXPECT_FALSE(diff.CompareHashes(ids, ids, -1, 2));
    // No array and no lines is an empty file.
    EXPECT_TRUE(diff.CompareHashes(nullptr, nullptr, 0, 0));
    EXPECT_EQ(diff.ChangeCount(), 0);
    EXPECT_TRUE(diff.CompareHashes(nullptr, ids, 0, 2));
    EXPECT_EQ(diff.Changes(), (std::vector<TDiffChange>{{dcAdded, 0, 0, 2}}));
    EXPECT_TRUE(diff.CompareHashes(ids, nullptr, 2, 0));
    EXPECT_EQ(diff.Changes(), (std::vector<TDiffChange>{{dcDeleted, 0, 0, 2}}));
    // Ids need not be small or positive.
    const int32_t wide1[] = {INT32_MIN, 7, INT32_MAX}, wide2[] = {-5, 7, INT32_MIN + 1};
    EXPECT_TRUE(diff.CompareHashes(wide1, wide2, 3, 3));
    EXPECT_EQ(diff.Changes(), (std::vector<TDiffChange>{{dcModified, 0, 0, 1}, {dcModified, 2, 2, 1}}));
}

// Every small pair: the records turn file 1 into file 2 with as few added
// and deleted lines as possible (a modified line counts as both).
TEST(Diff, RecordsAreAShortestScript)
{
    // A fixed seed makes the random pairs the same on every run, so a failure can be repeated.
    QRandomGenerator random(20261213);
    const auto randomLines = [&](int maxLines, int alphabet) {
        QStringList lines;
        const int n = int(random.bounded(maxLines + 1));
        for (int i = 0; i < n; ++i)
            lines.append(QString(QChar(u'a' + int(random.bounded(alphabet)))));
        return lines;
    };
    const struct
    {
        int pairs, maxLines, alphabet;
    } sizes[] = {{2000, 8, 3}, {300, 60, 4}, {40, 400, 30}};
    for (const auto &s : sizes) {
        for (int round = 0; round < s.pairs; ++round) {
            const QStringList a = randomLines(s.maxLines, s.alphabet);
            const QStringList b = randomLines(s.maxLines, s.alphabet);
            const TLineIds ids = MakeLineIds(a, b, false, false);
            TDiff diff;
            // The same ids feed the comparison and the LCS reference, so both judge line equality
            // the same way.
            ASSERT_TRUE(diff.CompareHashes(ids.a.data(), ids.b.data(), int(a.size()), int(b.size())));
            QStringList applied;
            const std::string where = a.join(QString()).toStdString() + " / " + b.join(QString()).toStdString() +
                                      ": " + Show(diff.Changes());
            ASSERT_TRUE(Apply(a, b, diff.Changes(), applied)) << where;
            ASSERT_EQ(applied, b) << where;
            // A valid script is not enough: its added plus deleted lines must equal the minimum
            // the LCS gives.
            ASSERT_EQ(Edits(diff.Changes()), MinimalEdits(ids.a, ids.b)) << where;
        }
    }
}

// Large and very different: past the cost bound the script may be longer
// than the shortest, but it still turns file 1 into file 2.
TEST(Diff, LargeDifferentFilesGiveAValidScript)
{
    QRandomGenerator random(7);
    QStringList a, b;
    // Ten thousand lines each, drawn from 40 values, so the two files are long and differ almost
    // everywhere.
    for (int i = 0; i < 10000; ++i) {
        a.append(QString::number(random.bounded(40)));
        b.append(QString::number(random.bounded(40)));
    }
    TDiff diff;
    ASSERT_TRUE(diff.Compare(a, b));
    QStringList applied;
    ASSERT_TRUE(Apply(a, b, diff.Changes(), applied));
    EXPECT_EQ(applied, b);
}

TEST(Diff, CancelLeavesNoRecords)
{
    QStringList a, b;
    // The two files repeat every 50 lines in different orders, so the comparison has many
    // differences; the cancel below needs at least three progress calls from it.
    for (int i = 0; i < 3000; ++i) {
        a.append(QString::number(i % 50));
        b.append(QString::number((i * 7) % 50));
    }
    TDiff diff;
    ASSERT_TRUE(diff.Compare(a, b));
    ASSERT_GT(diff.ChangeCount(), 0);

    std::vector<int> percents;
    // With no interval between reports the callback runs whenever the comparison reports progress;
    // its third call cancels.
    diff.progressIntervalMs = 0;
    diff.onProgress = [&](int percent) {
        percents.push_back(percent);
        if (percents.size() == 3)
            diff.CancelCompare();
    };
    // A cancelled comparison returns false and keeps no records, and no progress arrives after the
    // cancel: exactly three calls.
    EXPECT_FALSE(diff.Compare(a, b));
    EXPECT_EQ(diff.ChangeCount(), 0);
    EXPECT_EQ(percents.size(), 3u);

    // The flag is cleared by the next comparison; progress stays within 0..99.
    percents.clear();
    diff.onProgress = [&](int percent) { percents.push_back(percent); };
    EXPECT_TRUE(diff.Compare(a, b));
    EXPECT_GT(diff.ChangeCount(), 0);
    ASSERT_FALSE(percents.empty());
    for (int p : percents)
        EXPECT_TRUE(p >= 0 && p <= 99) << p;
}

TEST(Diff, TextLines)
{
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", L({"a"})},
        {"a\n", L({"a"})},
        {"\n", L({""})},
        {"a\r\nb\rc\n\nd", L({"a", "b", "c", "", "d"})},
        {"a\r", L({"a"})},
        {"\r\n\r\n", L({"", ""})},
        {"a\n\r\n", L({"a", ""})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiffTextLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(Diff, Report)
{
    // The default locale is process-wide, so it is saved here and put back at the end for later
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale::c()); // dates read the same under any locale
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6), QTimeZone::utc());
    const TDiffReportSide side1{QStringLiteral("/p/um.prg"), QDateTime(QDate(2025, 1, 2), QTime(3, 4), QTimeZone::utc()),
                                L({"1", "2", "3", "4", "5", "6", "7", "8", "9"})};
    const TDiffReportSide side2{QStringLiteral("/p/dois.prg"), QDateTime(),
                                L({"1", "2", "3", "4", "5", "n", "m", "6", "x", "y", "z", "9"})};
    TDiff diff;
    ASSERT_TRUE(diff.Compare(side1.lines, side2.lines));
    ASSERT_EQ(diff.Changes(), (std::vector<TDiffChange>{{dcAdded, 5, 5, 2}, {dcModified, 6, 8, 2}, {dcAdded, 8, 10, 1}}));
    const QString rule = QString(80, u'=');
    // Modified blocks pair lines: each line of file 1 with "- " is followed by its replacement
    // with "+ ". A side with an invalid time prints nothing after "Modificado em ", and the text
    // ends with a CRLF.
    const QString expected = QStringList{
        "Relatório de diferenças - 04/03/2026, 05:06",
        rule,
        "",
        "Arquivo 1: \"/p/um.prg\"",
        "        Modificado em 02/01/2025, 03:04",
        "Arquivo 2: \"/p/dois.prg\"",
        "        Modificado em ",
        "",
        rule,
        "Linhas adicionadas na linha 6",
        rule,
        "+ n",
        "+ m",
        rule,
        "Linhas modificadas na linha 7",
        rule,
        "- 7",
        "+ x",
        "- 8",
        "+ y",
        rule,
        "Linhas adicionadas na linha 9",
        rule,
        "+ z",
        "",
    }.join(QStringLiteral("\r\n"));
    EXPECT_EQ(DiffReport(side1, side2, diff.Changes(), when), expected);

    // Deleted lines, and records that point past the lines (no crash).
    const std::vector<TDiffChange> odd{{dcDeleted, 1, 0, 1}, {dcModified, 8, 40, 2}};
    const QString report = DiffReport(side1, side2, odd, when);
    EXPECT_TRUE(report.contains(QStringLiteral("Linhas excluídas na linha 2\r\n") + rule + QStringLiteral("\r\n- 2\r\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("Linhas modificadas na linha 9\r\n") + rule +
                                QStringLiteral("\r\n- 9\r\n+ \r\n- \r\n+ \r\n")));
    QLocale::setDefault(saved);
}
