// The screen model behind the "Saída" page: real output of a Harbour program
// (its terminal driver writes a screen even into a pipe) and the sequences
// one at a time.
#include "process/terminalscreen.h"
#include "support/files.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

QString screenOf(const QByteArray &bytes, int rows = 24, int columns = 80)
{
    TTerminalScreen screen(rows, columns);
    screen.Feed(bytes);
    return screen.Text();
}

} // namespace

// "? 'Line', i" forty times: positioned writes, then a scroll at the bottom
// row for every line; what a terminal shows, line after line.
TEST(TerminalScreen, AHarbourProgramsScreenBecomesItsLines)
{
    const QByteArray bytes = test::ReadFile(QStringLiteral(VORN_FIXTURES_DIR "/process/gttrm-40-lines.out"));
    ASSERT_TRUE(bytes.contains("\x1b[24;1H"));
    QStringList expected{QString()};
    for (int i = 1; i <= 40; ++i)
        expected << QStringLiteral("Line ") + QString::number(i).rightJustified(10);
    EXPECT_EQ(screenOf(bytes), expected.join(u'\n'));

    // Fed a byte at a time (sequences and characters cut anywhere), the same.
    TTerminalScreen pieces;
    for (const char c : bytes)
        pieces.Feed(QByteArray(1, c));
    EXPECT_EQ(pieces.Text(), expected.join(u'\n'));

    // @ ... SAY at a row and column, "??" after it. (The program's own code
    // page turns the two bytes of "ç" into two characters of its own.)
    const QString say = screenOf(test::ReadFile(QStringLiteral(VORN_FIXTURES_DIR "/process/gttrm-say.out")));
    const QStringList lines = say.split(u'\n');
    ASSERT_GE(lines.size(), 6) << say.toStdString();
    EXPECT_EQ(lines[1], QString::fromUtf8("Pre\u251c\u00bao:         12.50"));
    EXPECT_EQ(lines[5], QStringLiteral("          at 5,10!"));
}

TEST(TerminalScreen, Sequences)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *text;
    };
    const Case cases[] = {
        {"plain lines stay plain", "one\ntwo\r\n\nfour\n", "one\ntwo\n\nfour"},
        {"colours dropped", "\x1b[1;31mred\x1b[0m text", "red text"},
        {"absolute position", "\x1b[3;5Hx", "\n\n    x"},
        {"overwrite after CR", "abcdef\rXY", "XYcdef"},
        {"erase to the end of the line", "abcdef\x1b[1;3H\x1b[K", "ab"},
        {"clear screen", "gone\x1b[2J\x1b[1;1Hkept", "kept"},
        {"moves", "\x1b[2Bx\x1b[A\x1b[3Cy", "\n    y\nx"},
        {"tab stops", "a\tb", "a       b"},
        {"character set and modes", "\x1b(B\x1b[?25l\x1b[?1001sok", "ok"},
        {"a title", "\x1b]0;title\aok", "ok"},
        {"backspace", "ab\bc", "ac"},
        {"scrolled off a small screen", "1\n2\n3\n4", "1\n2\n3\n4"},
        {"wrapped at the last column", "abcdefghijkl", "abcdefghij\nkl"},
        {"a huge position is clamped", "\x1b[99999;99999Hz", "\n\n\n         z"},
        {"a byte that is no UTF-8", "caf\xe9!", "caf\u00e9!"},
        {"read as outside text is (Windows-1252)", "\x80 5", "\u20ac 5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(screenOf(c.bytes, 4, 10), QString::fromUtf8(c.text)) << c.what;
}
