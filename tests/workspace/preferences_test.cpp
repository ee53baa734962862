// The preferences on the settings file, and the date and time formats.
#include "core/privateprofile.h"
#include "core/preferences.h"
#include "core/colornames.h"
#include "textutils/formattedtext.h"
#include "workspace/textcommands.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorn;

// The settings file stores 0x123456 as "$00563412", with the blue byte first and the red byte
// last. The font style bold plus underline is written as the letters "BU".
TEST(Preferences, SettingsRoundTrip)
{
    TVornPreferences p;
    p.ProjectPath = QStringLiteral("/src");
    p.TextSize = 14;
    p.Colors[ciComment].FontStyle = fsBold | fsUnderline;
    p.Colors[ciComment].ForeColor = TVornColor::Rgb(0x123456);
    p.Colors[ciSymbol].ForeColor = TVornColor::Default();
    p.Colors[ciStrings].BackColor = TVornColor::System("clInfoBk");
    p.ProblemUnusedVariables = false;
    PrivateProfile settings;
    SavePreferences(settings, p);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Preferences.Comment"), QStringLiteral("FontStyle")), QStringLiteral("BU"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Preferences.Comment"), QStringLiteral("ForeColor")),
              QStringLiteral("$00563412"));

    // A fresh object is used for loading, so each field compared below must come from the settings
    // file and not from the object that was saved.
    TVornPreferences back;
    LoadPreferences(settings, back);
    EXPECT_EQ(back.ProjectPath, QStringLiteral("/src"));
    EXPECT_EQ(back.TextSize, 14);
    EXPECT_EQ(back.Colors[ciComment].FontStyle, unsigned(fsBold | fsUnderline));
    EXPECT_TRUE(back.Colors[ciComment].ForeColor == TVornColor::Rgb(0x123456));
    // Default and None are separate colour kinds, and an explicit Default must not load back as
    // None.
    EXPECT_TRUE(back.Colors[ciSymbol].ForeColor == TVornColor::Default()) << "default and none stay apart";
    // Symbol's BackColor was never set, so it keeps its None default through the save and load.
    EXPECT_TRUE(back.Colors[ciSymbol].BackColor == TVornColor::None());
    EXPECT_TRUE(back.Colors[ciStrings].BackColor == TVornColor::System("clInfoBk"));
    EXPECT_FALSE(back.ProblemUnusedVariables);
    // ProblemWarnings was never touched, so it stays true. Turning off one problem flag does not
    // change the others.
    EXPECT_TRUE(back.ProblemWarnings);

    // A cleared value sticks: it is written, empty, over the old one.
    back.ProjectPath.clear();
    // Saving again into the same PrivateProfile overwrites the keys in place. An empty string must
    // overwrite "/src" and not be skipped.
    SavePreferences(settings, back);
    TVornPreferences cleared;
    LoadPreferences(settings, cleared);
    EXPECT_EQ(cleared.ProjectPath, QString());
}

TEST(Preferences, UnreadableValuesKeepTheDefaults)
{
    PrivateProfile settings;
    // Every value here is malformed or out of range for its field: text where a number belongs, a
    // negative tab size, a zero margin, an unknown answer for a flag, an empty font name, an
    // unknown colour name, and a colour with a nonzero top byte.
    settings.LoadFromText(QStringLiteral("[Preferences]\r\nTextSize=abc\r\nTabSize=-2\r\nRightMarginSize=0\r\n"
                                         "CreateMaxBackup=-1\r\nSmartHome=maybe\r\nTextFont=\r\nShowProgress=True\r\n"
                                         "[Preferences.Numbers]\r\nForeColor=clNoSuchColour\r\nBackColor=$FF000000\r\n"));
    TVornPreferences p;
    LoadPreferences(settings, p);
    // A value that does not parse, or parses but is out of range, leaves the field at its default:
    // 9, 3, 80, 0 and "Courier New" below.
    EXPECT_EQ(p.TextSize, 9);
    EXPECT_EQ(p.TabSize, 3);
    EXPECT_EQ(p.RightMarginSize, 80);
    EXPECT_EQ(p.CreateMaxBackup, 0);
    EXPECT_TRUE(p.SmartHome);
    EXPECT_EQ(p.TextFont, QStringLiteral("Courier New"));
    EXPECT_FALSE(p.ShowProgress) << "always reads false";
    // The unknown colour name is refused, so Numbers keeps its default foreground.
    EXPECT_TRUE(p.Colors[ciNumbers].ForeColor == TVornColor::Rgb(0xFF0000));
    EXPECT_TRUE(p.Colors[ciNumbers].BackColor == TVornColor::None());
}

TEST(DateFormat, Specifiers)
{
    // The hour 15, minute 5, second 9 and millisecond 7 are all different, so each case below
    // shows which field a letter picked.
    const QDateTime at(QDate(2026, 3, 4), QTime(15, 5, 9, 7));
    struct Case
    {
        const char *format;
        const char *text;
    };
    // "zzz" pads the milliseconds to 007, while "z" gives a bare 7. Double-quoted and
    // single-quoted text is copied as it stands.
    const Case cases[] = {
        {"dd/mm/yyyy", "04/03/2026"},
        {"d/m/yy", "4/3/26"},
        {"hh:nn:ss", "15:05:09"},
        {"h:mm", "15:05"},         // "m" after "h" is minutes
        {"hh:mm am/pm", "03:05 pm"},
        {"h a/p", "3 p"},
        {"s.zzz z", "9.007 7"},
        {"\"dia\" d 'de' m", "dia 4 de 3"},
        {"yyyymmdd", "20260304"},
    };
    // Each failing case reports its format string.
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), at), QString::fromUtf8(c.text)) << c.format;
    // Names in the interface's language, dates in numbers, whatever the system's locale.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd mmmm"), at), QStringLiteral("quarta-feira março"));
    // "ddddd" is the short date and gives day, month and year in numbers.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), at), QStringLiteral("04/03/2026"));
}

// One colour-name table: the preferences and the formatted texts read every
// named and system colour alike, and a colour written back reads the same.
TEST(Preferences, EveryColourNameReadsAlikeEverywhere)
{
    for (const std::span<const TColorName> table : {StandardColors(), SystemColors()})
        for (const TColorName &c : table) {
            SCOPED_TRACE(c.name);
            // Names are lowercased before lookup, so both readers must match colour names without
            // regard to case.
            const QString name = QString::fromLatin1(c.name).toLower();
            TVornColor preference;
            TFormatColor formatted;
            ASSERT_TRUE(TVornColor::FromText(name, preference));
            ASSERT_TRUE(FormatColorFromText(name, formatted));
            // Both readers must agree on which names are system colours.
            EXPECT_EQ(preference.kind == TVornColor::Kind::System, formatted.system);
            // Only named colours carry a fixed RGB to compare. A system colour has no fixed RGB.
            if (!formatted.system) {
                EXPECT_EQ(preference.rgb, c.rgb);
                EXPECT_EQ(formatted.rgb, c.rgb);
            }
            TVornColor again;
            // Writing a colour as text and reading it back must give the same text again.
            ASSERT_TRUE(TVornColor::FromText(preference.ToText(), again));
            EXPECT_EQ(again.ToText(), preference.ToText());
        }
    TFormatColor bgr;
    // Formatted texts read "$00BBGGRR" the same way as the preferences do, so $00B08000 becomes
    // RGB 0x0080B0.
    ASSERT_TRUE(FormatColorFromText(QStringLiteral("$00B08000"), bgr));
    EXPECT_EQ(bgr.rgb, 0x0080B0u);
    // A nonzero top byte is refused.
    EXPECT_FALSE(FormatColorFromText(QStringLiteral("$01000000"), bgr));
}
