#include "textutils/ui/vornlexer.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Editor
{
    QsciScintilla sci;
    TVornLexer *lexer = new TVornLexer(&sci);

    explicit Editor(const QString &text)
    {
        lexer->Highlighter().SetKeyWords({"FUNCTION", "RETURN"});
        lexer->Highlighter().SetObjects({"QOUT"});
        sci.setUtf8(true);
        sci.setLexer(lexer);
        sci.setText(text);
        colourise();
    }
    void colourise() { sci.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1); }
    // The style at a column of a line (both 0-based, in characters of ASCII lines).
    int styleAt(int line, int column)
    {
        const long pos = sci.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line) + column;
        return static_cast<int>(sci.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos));
    }
};

} // namespace

TEST(Lexer, StylesTokensByKind)
{
    Editor e(QStringLiteral("FUNCTION Main()\n   QOut( \"olá\" ) // done\n   * note\nRETURN .T.\n"));
    struct Case { int line; int column; int kind; };
    const Case cases[] = {
        {0, 0, tkKey}, {0, 9, tkVariable}, {0, 13, tkSymbol},
        {1, 3, tkObject}, {1, 9, tkString}, {1, 18, tkComment}, // columns count bytes: "á" is two
        {2, 3, tkComment}, {3, 0, tkKey}, {3, 7, tkDot},
    };
    for (const Case &c : cases)
        EXPECT_EQ(e.styleAt(c.line, c.column), c.kind) << c.line << ":" << c.column;
}

TEST(Lexer, OpeningABlockCommentFarAboveRestylesTheRest)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("x := %1\n").arg(i);
    Editor e(text);
    EXPECT_EQ(e.styleAt(1999, 0), tkIdentifier);
    e.sci.insertAt(QStringLiteral("/* "), 0, 0);
    e.colourise();
    EXPECT_EQ(e.styleAt(1999, 0), tkComment);
    EXPECT_EQ(e.styleAt(1000, 5), tkComment);
    // Closing it again in the middle brings the rest back.
    e.sci.insertAt(QStringLiteral("*/"), 1000, 0);
    e.colourise();
    EXPECT_EQ(e.styleAt(999, 0), tkComment);
    EXPECT_EQ(e.styleAt(1000, 0), tkComment);
    EXPECT_EQ(e.styleAt(1001, 0), tkIdentifier);
    EXPECT_EQ(e.styleAt(1999, 5), tkNumber);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
