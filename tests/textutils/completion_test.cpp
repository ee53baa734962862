// Completion rows, parameter hints and declarations for a caret in a line,
// over the symbols of two files and an API list; and formatted text.
#include "core/truth.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
#include "textutils/formattedtext.h"
#include "textutils/sourceparser.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Symbols
{
    TTagList list, api;
    TSymbolSource source;
    Symbols()
    {
        list.ParseFile(QStringList{"FUNCTION StrFoo( cA, nB )", "FUNCTION Fn4( a, b, c, d )",
                                   "STATIC FUNCTION Local( x )", "#define StrMax 10", "FUNCTION Say( a, b )"},
                       QStringLiteral("/p/a.prg"), FileIdOf(QStringLiteral("/p/a.prg")));
        list.ParseFile(QStringList{"STATIC FUNCTION StrBar()", "STATIC FUNCTION Local( y, z )"},
                       QStringLiteral("/p/b.prg"), FileIdOf(QStringLiteral("/p/b.prg")));
        LoadApiListText(QStringLiteral("StrTran( cString, cSearch ) -> c\nStrZero( n, nLen ) -> c\nLen( xValue ) -> n\n"
                                       "At( cSearch, cString ) -> n\n"),
                        api);
        source = {&list, &api, QStringLiteral("/p/a.prg")};
    }
};

} // namespace

TEST(Completion, EntriesForTheWordBeforeTheCaret)
{
    Symbols s;
    QStringList names;
    for (const TTagItem *item : CompletionEntries(s.source, WordBefore(QStringLiteral("   x := str"), 11)))
        names << item->SymbolName;
    // This file's and public symbols, then the API's, sorted; b.prg's static StrBar is not offered.
    EXPECT_EQ(names, (QStringList{"StrFoo", "StrMax", "StrTran", "StrZero"}));
    s.source.fileName = QStringLiteral("/p/b.prg");
    names.clear();
    for (const TTagItem *item : CompletionEntries(s.source, QStringLiteral("strb")))
        names << item->SymbolName;
    EXPECT_EQ(names, QStringList{"StrBar"});
}

TEST(Completion, WhatFollowsTheName)
{
    Symbols s;
    const TTagItem &fn = *CompletionEntries(s.source, QStringLiteral("StrFoo")).front();
    const TTagItem &constant = *CompletionEntries(s.source, QStringLiteral("StrMax")).front();
    struct Case
    {
        const TTagItem *symbol;
        const char *rest;
        const char *tail;
    };
    const Case cases[] = {
        {&fn, "", "()"},
        {&fn, " + Val( y )", "()"}, // a "(" further on the line is another call's
        {&fn, "( x )", ""},
        {&fn, "  (", ""},
        {&constant, "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompletionTail(*c.symbol, QString::fromLatin1(c.rest)).text, QString::fromLatin1(c.tail)) << c.rest;
}

// Text before the caret -> the hint's symbol and parameter.
TEST(Completion, ParameterHints)
{
    Symbols s;
    struct Case
    {
        const char *line;
        const char *name; // empty: no hint
        int index;
    };
    const Case cases[] = {
        {"x := StrFoo( ", "StrFoo", 0},
        {"x := StrFoo( a, ", "StrFoo", 1},
        {"Fn4( \"a,b\", {1,2}, Len( x ), ", "Fn4", 3}, // strings, braces and nested calls keep their commas
        {"Fn4( a, Len( b ), ", "Fn4", 2},
        {"Fn4( a, Len( b", "Len", 0},
        {"Say( \")\", ", "Say", 1},          // a ")" in a string does not close the call
        {"n := nTotal-Len( x", "Len", 0},   // "-" ends the name
        {"Fn4( a, Unknown( b, ", "Fn4", 1}, // an inner call without a symbol: the outer call's hint
        {"Local( ", "Local", 0},
        {"x := 1", "", 0},
        {"Unknown( a", "", 0},
    };
    for (const Case &c : cases) {
        const std::optional<TParamHint> hint = ParamHint(s.source, QString::fromUtf8(c.line));
        if (!*c.name) {
            EXPECT_FALSE(hint.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(hint.has_value()) << c.line;
        EXPECT_EQ(hint->symbol->SymbolName, QString::fromLatin1(c.name)) << c.line;
        EXPECT_EQ(hint->index, c.index) << c.line;
    }
    // A static function of this file wins over another file's of the same name.
    const std::optional<TParamHint> local = ParamHint(s.source, QStringLiteral("Local( "));
    EXPECT_EQ(local->symbol->FileName, QStringLiteral("/p/a.prg"));
    EXPECT_EQ(local->hits, 1);
    EXPECT_EQ(FormattedPlainText(local->symbol->FormatParamList(0)), QStringLiteral("<x>"));
}

TEST(Completion, Declarations)
{
    Symbols s;
    const auto found = DeclarationsOf(s.source, WordAt(QStringLiteral("? StrFoo( 1 )"), 4));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(DeclarationsOf(s.source, QStringLiteral("StrBar")).empty()) << "another file's static";
    EXPECT_TRUE(DeclarationsOf(s.source, QStringLiteral("StrTran")).empty()) << "no API entries";
}

// The caret goes to the declaration's own line (1-based, as the editor
// counts), whatever the kind: the symbols keep 0-based lines.
TEST(Completion, DeclarationLineIsTheDeclarationsOwn)
{
    TTagList list;
    list.ParseFile(QStringList{"// a file of every kind", "#define LIMIT 10", "", "FUNCTION Fn( a )", "   RETURN a",
                               "", "STATIC PROCEDURE Proc()", "   RETURN", "CLASS Thing", "   METHOD Go()",
                               "   METHOD Quick() INLINE 1", "ENDCLASS", "", "METHOD Go() CLASS Thing", "   RETURN Self"},
                   QStringLiteral("/p/k.prg"), FileIdOf(QStringLiteral("/p/k.prg")));
    const TSymbolSource source{&list, nullptr, QStringLiteral("/p/k.prg")};
    const struct
    {
        const char *name;
        int line; // 1-based
    } cases[] = {{"LIMIT", 2}, {"Fn", 4}, {"Proc", 7}, {"Thing", 9}, {"Quick", 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = DeclarationsOf(source, QLatin1String(c.name));
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(DeclarationLine(*found.front()), c.line);
    }
    // A method: its implementation's line (or the class's declaration of it).
    std::vector<int> lines;
    for (const TTagItem *item : DeclarationsOf(source, QStringLiteral("Go")))
        lines.push_back(DeclarationLine(*item));
    ASSERT_FALSE(lines.empty());
    for (int line : lines)
        EXPECT_TRUE(line == 10 || line == 14) << line;
}

TEST(FormattedText, Runs)
{
    const auto runs = ParseFormattedText(
        QStringLiteral(" \\color{clBlue}function \\COLOR{clwindowtext}\\column{}\\style{+B}Name\\style{-B}(a\\\\b) "
                       "\\color{$00B08000}x\\hspace{4}\\image{2}\\bogus{1}\\style{?Q}\\color{noSuch}"));
    QStringList texts;
    for (const TFormattedRun &r : runs)
        texts << (r.kind == TFormattedRun::Kind::Column ? QStringLiteral("|col|")
                  : r.kind == TFormattedRun::Kind::Space ? QStringLiteral("|sp%1|").arg(r.amount)
                  : r.kind == TFormattedRun::Kind::Image ? QStringLiteral("|img%1|").arg(r.amount)
                                                         : r.text);
    EXPECT_EQ(texts, (QStringList{" ", "function ", "|col|", "Name", "(a\\b) ", "x", "|sp4|", "|img2|",
                                  "\\bogus{1}\\style{?Q}\\color{noSuch}"}));
    EXPECT_EQ(runs[1].color.rgb, 0x0000FFu);
    EXPECT_TRUE(runs[3].style & fmBold);
    EXPECT_FALSE(runs[4].style & fmBold);
    EXPECT_TRUE(runs[2].color.system || runs[3].color.system) << "clWindowText in any case";
    EXPECT_EQ(runs[5].color.rgb, 0x0080B0u);
    EXPECT_EQ(FormattedPlainText(QStringLiteral("\\color{clRed}\\style{~B}x\\style{~B}")), QStringLiteral("x"));
    // Cut commands draw as text.
    EXPECT_EQ(FormattedPlainText(QStringLiteral("a\\color{clRed")), QStringLiteral("a\\color{clRed"));
}

// What the hint adds of a parameter: the reference's note of the name the
// parameter's item holds first, with the lines that go on with it.
TEST(ParamHint, ArgumentNotes)
{
    TTagItem item;
    item.Params = QStringLiteral("<cString>, [<cDelim>|<lEOL>], [<lSkipStrings>], nPlain");
    item.Arguments = QStringLiteral("<cString> Input string.\n<cDelim> Character(s) used as\n   delimiter.\n\n"
                                    "<lEOL> Split at line ends.\n");
    const QStringList want{QStringLiteral("<cString> Input string."), QStringLiteral("<cDelim> Character(s) used as delimiter."),
                           QString(), QString(), QString()};
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(item.ArgumentNote(i), want[i]) << i;
    item.Arguments.clear();
    EXPECT_EQ(item.ArgumentNote(0), QString());
}
