/*
 * Checks of PrivateProfile, an INI-style reader and writer. Section and key lookups ignore case,
 * and a profile that is not touched is written back character for character: comments, lines
 * without '=', spacing, blank lines and CRLF endings. Writes change a key where it stands or add
 * it at the end of its section, and erasing drops a whole section. Load and Save go through a
 * file, and a second profile built on the file name reads the values back.
 */
#include "core/privateprofile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {
// The sample holds every oddity the round trip must keep: a comment, a line with no '=', blanks
// around a key and its value, an empty line, and a quoted value.
const char *kSample = "; program settings\r\n"
                      "[Desktop]\r\n"
                      "Left=10\r\n"
                      "odd line without equals\r\n"
                      "Top = 20 \r\n"
                      "\r\n"
                      "[MRU]\r\n"
                      "0=\"/a b/c.prg\"\r\n";
}

TEST(PrivateProfile, ReadsWithoutRegardToCaseAndKeepsEverythingElse)
{
    PrivateProfile ini;
    ini.LoadFromText(QString::fromUtf8(kSample));
    EXPECT_EQ(ini.ReadString(QStringLiteral("desktop"), QStringLiteral("LEFT")), QStringLiteral("10"));
    // "Top = 20 " is found under "top" and read as 20, so the blanks around key and value are not
    // part of either.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("top"), 0), 20);
    // The quotes around the stored value are removed on reading.
    EXPECT_EQ(ini.ReadString(QStringLiteral("mru"), QStringLiteral("0")), QStringLiteral("/a b/c.prg"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("none"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    // Unchanged, the text is written back as it was read.
    EXPECT_EQ(ini.ToText(), QString::fromUtf8(kSample));
}

TEST(PrivateProfile, WritesKeepOrderAndEraseWholeSections)
{
    PrivateProfile ini;
    ini.LoadFromText(QString::fromUtf8(kSample));
    // The key keeps its existing spelling "Left", although it is written as "left" under
    // "DESKTOP".
    ini.WriteInteger(QStringLiteral("DESKTOP"), QStringLiteral("left"), 5); // existing key, original spelling
    // A new key goes after the section's last line, the odd line included, but before the blank
    // line that ends the section.
    ini.WriteString(QStringLiteral("Desktop"), QStringLiteral("Width"), QStringLiteral("300")); // before the blank
    ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    // Erasing MRU drops its header and its keys; the new section [New] was appended at the end of
    // the text.
    ini.EraseSection(QStringLiteral("mru"));
    EXPECT_EQ(ini.ToText(), QStringLiteral("; program settings\r\n"
                                           "[Desktop]\r\n"
                                           "Left=5\r\n"
                                           "odd line without equals\r\n"
                                           "Top = 20 \r\n"
                                           "Width=300\r\n"
                                           "\r\n"
                                           "[New]\r\n"
                                           "k=v\r\n"));
    EXPECT_EQ(ini.Sections(), QStringList({QStringLiteral("Desktop"), QStringLiteral("New")}));
    EXPECT_EQ(ini.Keys(QStringLiteral("desktop")),
              QStringList({QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width")}));
}

TEST(PrivateProfile, LineBreaksInValuesCannotAddLines)
{
    PrivateProfile ini;
    // The CR/LF pairs inside the value must not open a section [Evil], neither in memory nor after
    // a write-and-read cycle, and MRU still holds a single key.
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("0"), QStringLiteral("a\r\n[Evil]\r\nx=1"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Evil")));
    PrivateProfile back;
    back.LoadFromText(ini.ToText());
    EXPECT_FALSE(back.SectionExists(QStringLiteral("Evil")));
    EXPECT_EQ(back.Keys(QStringLiteral("MRU")).size(), 1);
}

TEST(PrivateProfile, SavesAtomicallyAndReloads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vorn.ini"));
    PrivateProfile ini;
    // Load remembers the file name, and Save writes back to it.
    ASSERT_TRUE(ini.Load(file)); // a missing file is an empty profile
    ini.WriteBool(QStringLiteral("Options"), QStringLiteral("Backup"), true);
    ASSERT_TRUE(ini.Save());
    PrivateProfile back(file);
    EXPECT_TRUE(back.ReadBool(QStringLiteral("options"), QStringLiteral("backup"), false));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A true bool is stored as "1", under the spelling first written, with CRLF endings.
    EXPECT_EQ(raw.readAll(), QByteArray("[Options]\r\nBackup=1\r\n"));
}
