#include "core/text.h"
#include "core/truth.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(TextFiles, ReadRuleTakesUtf8WhenValidElseWindows1252)
{
    const DecodedText utf8 = DecodeTextBytes(QByteArray("a\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    EXPECT_EQ(utf8.text, QStringLiteral("ação"));

    // 0x80 is the euro sign in Windows-1252; 0xE7 a c with cedilla.
    const DecodedText ansi = DecodeTextBytes(QByteArray("\x80 a\xE7\xE3o"));
    EXPECT_EQ(ansi.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(ansi.text, QStringLiteral("€ ação"));

    const DecodedText bom = DecodeTextBytes(QByteArray("\xEF\xBB\xBFx"));
    EXPECT_TRUE(bom.utf8Bom);
    EXPECT_EQ(bom.text, QStringLiteral("x"));
}

TEST(TextFiles, OemCodePageRoundTrips)
{
    // In IBM850 0x87 is ç and 0xC6 is ã.
    EXPECT_EQ(OemToText(QByteArray("\x87\xC6")), QStringLiteral("çã"));
    EXPECT_EQ(TextToOem(QStringLiteral("çã")), QByteArray("\x87\xC6"));
}

TEST(TextFiles, WritingRefusesCharactersTheEncodingCannotHold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteTextFile(file, QStringLiteral("old"), TextEncoding::Utf8));
    QString error;
    EXPECT_FALSE(WriteTextFile(file, QStringLiteral("日本"), TextEncoding::Windows1252, &error));
    EXPECT_FALSE(error.isEmpty());
    DecodedText back;
    ASSERT_TRUE(ReadTextFile(file, back));
    EXPECT_EQ(back.text, QStringLiteral("old")); // nothing was written

    EXPECT_EQ(EncodingForWriting(QStringLiteral("ação"), TextEncoding::Windows1252), TextEncoding::Windows1252);
    EXPECT_EQ(EncodingForWriting(QStringLiteral("日本"), TextEncoding::Windows1252), TextEncoding::Utf8);
}

TEST(TextFiles, LineEndsAreDetectedAndNormalised)
{
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\r\nb")), LineEnd::CrLf);
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\nb")), LineEnd::Lf);
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\rb")), LineEnd::Cr);
    EXPECT_EQ(NormalizeLineEnds(QStringLiteral("a\r\nb\rc\nd"), LineEnd::Lf), QStringLiteral("a\nb\nc\nd"));
}

TEST(TruthTexts, SettingRuleAndMakeIncRule)
{
    struct Case { const char *text; bool setting; bool makeInc; };
    const Case cases[] = {
        {"Sim", true, true},     {" YES ", true, false}, {".T.", false, true}, {".t", true, false},
        {"verdadeiro", true, false}, {"1", true, true}, {"s", true, true},    {"TRUE", true, true},
        {"não", false, false},   {"0", false, false},    {"false", false, false}, {".S.", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextToBool(QString::fromUtf8(c.text), false), c.setting) << c.text;
        EXPECT_EQ(IsMakeIncTrue(QString::fromUtf8(c.text)), c.makeInc) << c.text;
    }
    EXPECT_TRUE(TextToBool(QStringLiteral("  "), true));
    EXPECT_FALSE(TextToBool(QString(), false));
}

TEST(FileIdentity, HashIgnoresCaseAndCollides)
{
    // 'A' * 1 + 'B' * 3
    EXPECT_EQ(FileIdOf(QStringLiteral("AB")), 65 + 66 * 3);
    EXPECT_EQ(FileIdOf(QStringLiteral("c:\\src\\Main.prg")), FileIdOf(QStringLiteral("C:\\SRC\\MAIN.PRG")));
    EXPECT_EQ(FileIdOf(QString()), 0);
    // Different names, same identity: why every lookup confirms the path.
    EXPECT_EQ(FileIdOf(QStringLiteral("REL1001.PRG")), FileIdOf(QStringLiteral("REL0110.PRG")));
    // Non-ASCII letters count with their Windows-1252 codes (ç upper-cases to Ç, 0xC7).
    EXPECT_EQ(FileIdOf(QStringLiteral("ç")), 0xC7);
    // Long names wrap around instead of overflowing.
    (void)FileIdOf(QString(100000, u'Z'));
}
