/*
 * Tests the configurable highlighter by turning byte lines into tokens and checking each token's
 * kind and text. A highlighter is set up for program sources with keyword, constant and object
 * lists. Each line is tokenized from a given starting range, and GetRange reports the range left
 * open at the line's end, so a block comment carries on into the next call. Further tests cover
 * switches set before the string delimiter, and a keyword file that fills the lists.
 */
#include "textutils/synanysyn.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The enum's numeric value indexes this array, so the names must keep TSynTokenKind's declaration
// order.
const char *kindName(TSynTokenKind k)
{
    static const char *names[] = {"comment", "ident", "key", "eol", "number", "pre", "space", "string",
                                  "symbol", "other", "const", "object", "entity", "var", "dot"};
    return names[k];
}

// "kind:text" for every token of a line.
QStringList tokens(TSynAnySyn &syn, const QByteArray &line, TSynRange range = TSynRange::Normal)
{
    QStringList out;
    // Token start and length are byte offsets, so a token that splits a UTF-8 sequence comes out
    // as a lone raw byte, as in the last source-line case.
    for (const auto &t : syn.Tokenize(line, range))
        out << QString::fromLatin1(kindName(t.kind)) + u':' + QString::fromUtf8(line.mid(t.start, t.length));
    return out;
}

// The keywords are given in lower case yet "IF" is read as a keyword, and "QOut" is read as the
// object "QOUT", so list matching ignores case.
TSynAnySyn programHighlighter()
{
    TSynAnySyn syn;
    syn.ConfigureForProgram();
    syn.SetKeyWords({"if", "function", "return", "local"});
    syn.SetConstants({"IF", "INCLUDE", "DEFINE"});
    syn.SetObjects({"QOUT", "ALLTRIM"});
    return syn;
}

} // namespace

TEST(Highlighter, TokensOfSourceLines)
{
    TSynAnySyn syn = programHighlighter();
    struct Case { const char *line; QStringList expected; };
    // Notes on the cases: a single blank before "(" makes the name a call, and the blank is part
    // of that token. ".T." is one dot token, but ".Tx" is not. A doubled quote inside quotes does
    // not escape it, so it yields two strings.
    const Case cases[] = {
        {"nTotal-1", {"ident:nTotal-1"}},
        {"Foo (x)", {"var:Foo ", "symbol:(", "ident:x", "other:)"}},
        {"Foo   (x)", {"ident:Foo", "space:   ", "symbol:(", "ident:x", "other:)"}}, // three blanks: no call
        {"IF x", {"key:IF", "space: ", "ident:x"}},                                 // keyword wins over constant
        {"INCLUDE", {"const:INCLUDE"}},
        {"#include \"a.ch\"", {"const:#include", "space: ", "string:\"a.ch\""}},
        {"lOk := .T.", {"ident:lOk", "space: ", "other::", "other:=", "space: ", "dot:.T."}},
        {".Tx", {"symbol:.", "ident:Tx"}},
        {"   * note", {"space:   ", "comment:* note"}},
        {"a * b", {"ident:a", "space: ", "other:*", "space: ", "ident:b"}},
        {"x && y", {"ident:x", "space: ", "comment:&& y"}},
        {"a & b", {"ident:a", "space: ", "other:&", "space: ", "ident:b"}},
        {"$1F", {"number:$1F"}},
        {"$zap", {"number:$", "ident:zap"}},
        {"QOut( 'it''s' )", {"object:QOut", "symbol:(", "space: ", "string:'it'", "string:'s'", "space: ", "other:)"}},
        {"1.5..2 0x1Fz", {"number:1.5", "symbol:.", "symbol:.", "number:2", "space: ", "number:0x1F", "ident:z"}},
        {"x // rest", {"ident:x", "space: ", "comment:// rest"}},
        {"/*/ y", {"comment:/*/", "space: ", "ident:y"}},
        {"\"\"\"abc\" d", {"string:\"\"\"abc\"", "space: ", "ident:d"}},
        {"\"open", {"string:\"open"}},
        {"a\tb", {"ident:a", "space:\t", "ident:b"}},
        {"ação", {"ident:a", "other:\xC3", "other:\xA7", "other:\xC3", "other:\xA3", "ident:o"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokens(syn, QByteArray(c.line)), c.expected) << c.line;
}

TEST(Highlighter, BlockCommentsCarryOverLines)
{
    TSynAnySyn syn = programHighlighter();
    EXPECT_EQ(tokens(syn, "x /* start"), QStringList({"ident:x", "space: ", "comment:/* start"}));
    // The line ends inside the comment, so the caller passes this range as the start of the next
    // line.
    EXPECT_EQ(syn.GetRange(), TSynRange::BlockComment);
    EXPECT_EQ(tokens(syn, "still */ y", TSynRange::BlockComment), QStringList({"comment:still */", "space: ", "ident:y"}));
    EXPECT_EQ(syn.GetRange(), TSynRange::Normal);
    EXPECT_EQ(tokens(syn, "no end", TSynRange::BlockComment), QStringList({"comment:no end"}));
    EXPECT_EQ(syn.GetRange(), TSynRange::BlockComment);
    EXPECT_TRUE(tokens(syn, "", TSynRange::BlockComment).isEmpty());
}

TEST(Highlighter, NulBytesAreOrdinaryCharacters)
{
    TSynAnySyn syn = programHighlighter();
    const QByteArray line("a\0b", 3);
    // The embedded NUL does not end the line; "a", NUL and "b" give three tokens.
    EXPECT_EQ(syn.Tokenize(line, TSynRange::Normal).size(), 3u);
}

TEST(Highlighter, TableSwitchesAreTakenWhenTheDelimitersChange)
{
    // Entity and DollarVariables set before the delimiters: the table sees them.
    TSynAnySyn syn;
    syn.SetComments(TSynAnySyn::csCStyle);
    syn.SetEntity(true);
    syn.SetDollarVariables(true);
    syn.SetStringDelim(TSynAnySyn::sdDoubleQuote);
    // With C-style comments, "&&" is two plain symbols rather than a comment, and "$name" is a
    // variable.
    EXPECT_EQ(tokens(syn, "$name && x"), QStringList({"var:$name", "space: ", "other:&", "other:&", "space: ", "ident:x"}));
    // Only double quotes delimit strings here, so single quotes are plain characters.
    EXPECT_EQ(tokens(syn, "'a'"), QStringList({"other:'", "ident:a", "other:'"}));
}

TEST(Highlighter, KeywordFileFillsTheLists)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KeyWords.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines before the first section are ignored, names are trimmed and upper-cased, blank lines
    // are skipped, section names ignore case, and an unknown section adds nothing.
    f.write("ignored\r\n[Commands]\r\n function \r\n\r\n[Functions]\r\nalltrim\r\n[constants]\r\ninclude\r\n"
            "[other]\r\nnothing\r\n");
    f.close();
    TSynAnySyn master;
    // A successful load replaces this earlier objects list.
    master.SetObjects({"old"});
    ASSERT_TRUE(master.LoadKeywordFile(file));
    EXPECT_EQ(master.KeyWords(), QStringList{"FUNCTION"});
    EXPECT_EQ(master.Objects(), QStringList{"ALLTRIM"});
    EXPECT_EQ(master.Constants(), QStringList{"INCLUDE"});
    // A file that cannot be opened returns false and leaves the lists as they were.
    EXPECT_FALSE(master.LoadKeywordFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(master.Objects(), QStringList{"ALLTRIM"}); // kept
    TSynAnySyn copy;
    copy.CopyListsFrom(master);
    EXPECT_EQ(copy.Objects(), master.Objects());
}
