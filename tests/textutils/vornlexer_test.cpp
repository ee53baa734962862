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

// The text of the stream pragmas (what TEXT, TEXT INTO and their kin become)
// is text up to "#pragma __endtext", whatever it holds; the pragmas
// themselves and what follows are code.
TEST(Lexer, TextBlocksOfTheStreamPragmasAreText)
{
    struct Case { const char *opener; };
    const Case cases[] = {{"#pragma __cstream|c := %s"}, {"#pragma __stream|QOut(%s)"}, {"#pragma __text|QOut(%s)|QQOut()"},
                          {"  #  PRAGMA __CStream|c+=%s"}, {"#pragma\t__text"}};
    for (const Case &c : cases) {
        Editor e(QString::fromLatin1(c.opener) +
                 QStringLiteral("\nFUNCTION x() // not code\n/* no comment\nRETURN 1\n#pragma __endtext\nRETURN 2\n"));
        const std::string at = c.opener;
        EXPECT_NE(e.styleAt(0, 0), tkString) << at;
        for (int line : {1, 2, 3})
            for (int column : {0, 4, 7})
                EXPECT_EQ(e.styleAt(line, column), tkString) << at << " " << line << ":" << column;
        EXPECT_NE(e.styleAt(4, 0), tkString) << at;
        EXPECT_EQ(e.styleAt(5, 0), tkKey) << at;
        EXPECT_EQ(e.styleAt(5, 7), tkNumber) << at;
    }
    // Other pragmas, and openers inside a comment or a string, open nothing.
    for (const char *other : {"#pragma BEGINDUMP", "#pragma __textx", "/* #pragma __cstream */", "? \"#pragma __text\"",
                              "/*\n#pragma __text\n*/"}) {
        Editor e(QString::fromLatin1(other) + QStringLiteral("\nRETURN 1\n"));
        EXPECT_EQ(e.styleAt(e.sci.lines() - 2, 0), tkKey) << other;
    }
}

// Closing or opening a text block restyles the lines after it.
TEST(Lexer, EditingATextBlocksEndsRestylesTheRest)
{
    QString text = QStringLiteral("#pragma __cstream|c := %s\n");
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("RETURN %1\n").arg(i);
    Editor e(text);
    EXPECT_EQ(e.styleAt(499, 0), tkString);
    e.sci.insertAt(QStringLiteral("#pragma __endtext\n"), 200, 0);
    e.colourise();
    EXPECT_EQ(e.styleAt(199, 0), tkString);
    EXPECT_EQ(e.styleAt(201, 0), tkKey);
    EXPECT_EQ(e.styleAt(500, 0), tkKey);
    // The opener goes: all is code again.
    e.sci.setSelection(0, 0, 1, 0);
    e.sci.removeSelectedText();
    e.colourise();
    EXPECT_EQ(e.styleAt(5, 0), tkKey);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
