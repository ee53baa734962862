// Which language the program speaks: the preference wins; automatic reads
// LC_ALL, LC_MESSAGES and LANG in that order, Portuguese for a Portuguese
// locale or none at all, English for any other.
#include "core/datetext.h"
#include "core/language.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace vorn;

TEST(Language, PreferenceThenLocale)
{
    const auto pt = ProgramLanguage::Portuguese, en = ProgramLanguage::English;
    struct
    {
        const char *preference, *lcAll, *lcMessages, *lang;
        ProgramLanguage expected;
    } cases[] = {
        {"", "", "", "", pt},                           // nothing set: the texts as written
        {"", "", "", "C.UTF-8", pt},                    // no language chosen
        {"", "", "", "POSIX", pt},
        {"", "", "", "pt_BR.UTF-8", pt},
        {"", "", "", "pt_PT", pt},
        {"", "", "", "en_US.UTF-8", en},
        {"", "", "", "de_DE.UTF-8", en},                // no German: English is the nearer
        {"", "", "en_GB.UTF-8", "pt_BR.UTF-8", en},     // LC_MESSAGES before LANG
        {"", "pt_BR.UTF-8", "en_GB.UTF-8", "en_US", pt}, // LC_ALL first
        {"", "", "", "sr_RS.UTF-8@latin", en},
        {"pt_BR", "", "", "en_US.UTF-8", pt},           // the preference wins
        {"en", "", "", "pt_BR.UTF-8", en},
        {" EN ", "", "", "", en},
        {"auto?", "", "", "pt_BR", pt},                 // an unknown preference is automatic
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseLanguage(QString::fromLatin1(c.preference), QString::fromLatin1(c.lcAll),
                                 QString::fromLatin1(c.lcMessages), QString::fromLatin1(c.lang)),
                  c.expected)
            << c.preference << "|" << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

// Dates the user reads follow the interface's language (the whole year,
// the locale's order); the stamps written into files do not.
TEST(Language, DatesShownAndStamped)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const QDateTime when(QDate(2026, 12, 4), QTime(14, 5, 9));
    struct Restore
    {
        ~Restore() { InstallLanguage(*QCoreApplication::instance(), ProgramLanguage::Portuguese, false); }
    } restore;
    InstallLanguage(*QCoreApplication::instance(), ProgramLanguage::Portuguese, false);
    EXPECT_EQ(DateTimeText(when, true), QStringLiteral("04/12/2026 14:05:09"));
    const QString stamp = FileStampText(when);
    EXPECT_EQ(stamp, QStringLiteral("04/12/2026 14:05:09"));

    InstallLanguage(*QCoreApplication::instance(), ProgramLanguage::English, false);
    const QString shown = DateText(when.date());
    EXPECT_NE(shown, QStringLiteral("04/12/2026")) << "the Portuguese order under English";
    EXPECT_TRUE(shown.contains(QStringLiteral("2026"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'4') && shown.contains(QStringLiteral("12"))) << shown.toStdString();
    EXPECT_EQ(FileStampText(when), stamp) << "files are the same in every language";
    EXPECT_EQ(InterfaceLocale().language(), QLocale::English);
}
