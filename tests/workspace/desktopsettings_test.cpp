/*
 * Tests the recent-files list (newest first, no repeats, at most 15, menu captions), the text form
 * of an editor's view state, the session written to a PrivateProfile and read back after a round
 * trip through its text, and window bounds with their clamping to the screens. Each test builds
 * its own profile, so nothing is shared between them.
 */
#include "workspace/desktopsettings.h"
#include "workspace/recentlist.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(RecentList, MostRecentFirstWithoutDuplicates)
{
    TRecentList list;
    // Sixteen names, /f0.prg to /f15.prg, go into a list that keeps 15, so /f15.prg is first and
    // /f0.prg, the oldest, is the one dropped.
    for (int i = 0; i < 16; ++i)
        list.Add(QStringLiteral("/f%1.prg").arg(i));
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Items().front(), QStringLiteral("/f15.prg"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("/f0.prg")), -1); // the oldest dropped
    // A name already present moves to the front instead of being added again, so the count stays
    // at 15.
    list.Add(QStringLiteral("/f5.prg"));
    EXPECT_EQ(list.Items().front(), QStringLiteral("/f5.prg"));
    EXPECT_EQ(list.Count(), 15);
    // A name of blanks only is ignored and does not push out an entry.
    list.Add(QStringLiteral("  "));
    EXPECT_EQ(list.Count(), 15);

    // Index 0 gives the accelerator &1, and the & in the path is doubled so the menu shows it
    // instead of taking it as a second accelerator.
    EXPECT_EQ(TRecentList::MenuCaption(0, QStringLiteral("/a&b.prg")), QStringLiteral("&1 /a&&b.prg"));
    EXPECT_EQ(TRecentList::MenuCaption(8, QStringLiteral("/x")), QStringLiteral("&9 /x"));
    // The tenth entry, index 9, is expected as "&A0" rather than "&10", while index 8 still gives
    // "&9".
    EXPECT_EQ(TRecentList::MenuCaption(9, QStringLiteral("/x")), QStringLiteral("&A0 /x"));
}

TEST(DesktopSettings, ViewStateText)
{
    // Fields are split by |: leftColumn 1, topLine 120, caretColumn 5, caretLine 131, oem 0. Each
    // bookmark follows a ? as three comma-separated numbers, and the third is its line (212 in
    // "3,9,212").
    const QString text = QStringLiteral("1|120|5|131|0?1,1,40?3,9,212");
    const TEditorViewState s = TEditorViewState::FromText(text);
    EXPECT_EQ(s.topLine, 120);
    EXPECT_EQ(s.caretColumn, 5);
    EXPECT_EQ(s.caretLine, 131);
    EXPECT_FALSE(s.oem);
    ASSERT_EQ(s.bookmarks.size(), 2u);
    EXPECT_EQ(s.bookmarks[1].line, 212);
    // ToText gives back the exact text it was read from, so the format survives a save and load
    // unchanged.
    EXPECT_EQ(s.ToText(), text);
    // With only two fields, the missing ones keep their defaults: caretLine comes back as 1.
    const TEditorViewState shortOne = TEditorViewState::FromText(QStringLiteral("3|4"));
    EXPECT_EQ(shortOne.leftColumn, 3);
    EXPECT_EQ(shortOne.caretLine, 1);
}

TEST(DesktopSettings, SessionRoundTrip)
{
    PrivateProfile profile;
    // Entries of an earlier, longer session must not survive.
    for (int i = 0; i < 10; ++i)
        profile.WriteString(QStringLiteral("MRU Recent Files"), QString::number(i), QStringLiteral("/old%1").arg(i));
    TSessionState state;
    // An untitled document and a name with a line break are not written; the
    // active index counts the written files.
    state.openFiles = {QStringLiteral("/a.prg"), QString(), QStringLiteral("/evil\r\n[X]"), QStringLiteral("/b.prg")};
    // Index 3 points at /b.prg. Once the empty name and the name with CR LF are dropped, /b.prg is
    // the second file written, so it reads back as index 1.
    state.activeIndex = 3;
    state.recentFiles = {QStringLiteral("/b.prg"), QStringLiteral("/a.prg")};
    state.recentProjects = {QStringLiteral("/p.Vorn")};
    state.workDir = QStringLiteral("/work");
    state.project = QStringLiteral("/p.Vorn");
    state.projectArrange = 2;
    state.panelsVisible = 3;
    state.messagesOpen = false;
    state.messagesHeight = 240;
    WriteSession(profile, state);

    PrivateProfile back;
    // The reader gets a new profile parsed from the writer's text. A [X] section could only appear
    // here if the line break in a file name had reached that text.
    back.LoadFromText(profile.ToText());
    EXPECT_FALSE(back.SectionExists(QStringLiteral("X")));
    const TSessionState read = ReadSession(back);
    EXPECT_EQ(read.openFiles, QStringList({QStringLiteral("/a.prg"), QStringLiteral("/b.prg")}));
    EXPECT_EQ(read.activeIndex, 1);
    // The reader returns exactly the two recent files, so the ten old entries under the same
    // section must have been removed by WriteSession.
    EXPECT_EQ(read.recentFiles, state.recentFiles);
    EXPECT_EQ(read.recentProjects, state.recentProjects);
    EXPECT_EQ(read.workDir, state.workDir);
    EXPECT_EQ(read.project, state.project);
    EXPECT_EQ(read.projectArrange, 2);
    // projectTreeSort and filter were never set on the state, and these are the values the reader
    // returns for them.
    EXPECT_EQ(read.projectTreeSort, 1);
    EXPECT_EQ(read.panelsVisible, 3);
    EXPECT_EQ(read.filter, -2);
    EXPECT_FALSE(read.messagesOpen);
    EXPECT_EQ(read.messagesHeight, 240);

    // A fresh profile opens the messages panel at a usable height; a strip
    // stored by an earlier version is no height to keep.
    EXPECT_TRUE(ReadSession(PrivateProfile()).messagesOpen);
    EXPECT_EQ(ReadSession(PrivateProfile()).messagesHeight, TSessionState().messagesHeight);
    PrivateProfile strip;
    strip.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("MessagesHeight"), 10);
    EXPECT_EQ(ReadSession(strip).messagesHeight, TSessionState().messagesHeight);
}

TEST(DesktopSettings, WindowBoundsStayOnTheScreens)
{
    PrivateProfile settings;
    WriteWindowBounds(settings, QStringLiteral("Desktop"), {QRect(10, 20, 800, 600), true});
    // The key is written as "Desktop" and read as "desktop", and the bounds still come back, so
    // the window name is matched without regard to case.
    const TWindowBounds b = ReadWindowBounds(settings, QStringLiteral("desktop"));
    EXPECT_EQ(b.rect, QRect(10, 20, 800, 600));
    EXPECT_TRUE(b.maximized);
    // A window with no stored bounds reads back as a null rectangle.
    EXPECT_TRUE(ReadWindowBounds(settings, QStringLiteral("GotoLine")).rect.isNull());

    const QList<QRect> screens = {QRect(0, 0, 1024, 768)};
    // A rectangle already inside a screen is returned unchanged.
    EXPECT_EQ(ClampToScreens(QRect(10, 20, 800, 600), screens), QRect(10, 20, 800, 600));
    // A 2000-wide rectangle placed far outside a 1024 × 768 screen is moved inside it and cut to
    // the screen's full width of 1024.
    const QRect moved = ClampToScreens(QRect(3000, 2000, 2000, 600), screens);
    EXPECT_TRUE(screens[0].contains(moved));
    EXPECT_EQ(moved.width(), 1024);
}
