// Find and replace in an editor, with a scripted prompt.
#include "core/privateprofile.h"
#include "search/ui/editorsearch.h"
#include "support/files.h"
#include "support/scriptedprompt.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Editor
{
    QsciScintilla sci;
    explicit Editor(const QString &text)
    {
        sci.setUtf8(true);
        sci.setText(text);
        sci.setCursorPosition(0, 0);
        SearchState() = TSearchState();
    }
    QString Selected() const { return sci.selectedText(); }
};

} // namespace

TEST(EditorSearch, FindNextPreviousAndNotFound)
{
    test::ScriptedPrompt prompt;
    Editor e(QStringLiteral("foo bar\nFoo baz foo\n"));
    SearchState().SearchText = QStringLiteral("foo");
    ASSERT_TRUE(SearchAgain(&e.sci, false, false, true));
    int l1, i1, l2, i2;
    e.sci.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(std::make_pair(l1, i1), std::make_pair(0, 0));
    SearchState().ContinueFromCaret = true;
    // F3 on the selection: its text, from right after it.
    ASSERT_TRUE(SearchAgain(&e.sci, false, false, false));
    e.sci.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(std::make_pair(l1, i1), std::make_pair(1, 0)) << "case is off after F3 on a selection";
    SearchState().SearchText = QStringLiteral("nothing");
    EXPECT_FALSE(SearchAgain(&e.sci, false, false, true));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Texto não encontrado:\"nothing\""));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Não localizado!"));
}

TEST(EditorSearch, F3OnSeveralLinesStartsAfterTheSelection)
{
    Editor e(QStringLiteral("ab\ncd ab\ncd\nab\ncd\n"));
    e.sci.setSelection(0, 0, 1, 2); // "ab\ncd"
    SearchState().ContinueFromCaret = true;
    ASSERT_TRUE(SearchAgain(&e.sci, false, false, false));
    int l1, i1, l2, i2;
    e.sci.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(std::make_pair(l1, i1), std::make_pair(1, 3)) << "the next occurrence, not one inside the first";
}

TEST(EditorSearch, ReplaceRuns)
{
    test::ScriptedPrompt prompt;
    struct Case
    {
        const char *what;
        const char *text;
        const char *search;
        const char *replacement;
        bool regex;
        bool caseSensitive;
        const char *result;
    };
    const Case cases[] = {
        {"grows", "aaa", "a", "aa", false, true, "aaaaaa"},
        {"line starts", "x\ny\n\nz", "^", "// ", true, true, "// x\n// y\n// \n// z"},
        {"case fixed", "FOO foo Foo", "foo", "foo", false, false, "foo foo foo"},
        {"shrinks", "a--b--c", "--", "-", false, true, "a-b-c"},
    };
    for (const Case &c : cases) {
        Editor e(QString::fromUtf8(c.text));
        TSearchState &s = SearchState();
        s.SearchText = QString::fromUtf8(c.search);
        s.ReplaceText = QString::fromUtf8(c.replacement);
        s.SearchRegex = c.regex;
        s.SearchCaseSensitive = c.caseSensitive;
        QStringList asked;
        SearchAgain(&e.sci, true, false, true, [&](const QString &matched, int, int) {
            asked << matched;
            return TReplaceAnswer::Replace;
        });
        EXPECT_EQ(e.sci.text(), QString::fromUtf8(c.result)) << c.what;
        if (QByteArray(c.what) == "case fixed") { // only what differs from the replacement is asked about
            EXPECT_EQ(asked, (QStringList{"FOO", "Foo"}));
        }
        e.sci.undo();
        EXPECT_EQ(e.sci.text(), QString::fromUtf8(c.text)) << c.what << ": one undo step";
    }
    // Cancel stops the run; what was replaced stays.
    Editor e(QStringLiteral("a a a"));
    SearchState().SearchText = QStringLiteral("a");
    SearchState().ReplaceText = QStringLiteral("b");
    int n = 0;
    int asked = -1;
    SearchAgain(&e.sci, true, false, true, [&](const QString &, int, int) {
        // The occurrence asked about is the one selected on screen.
        int l1, i1, l2, i2;
        e.sci.getSelection(&l1, &i1, &l2, &i2);
        asked = i1;
        EXPECT_EQ(e.sci.selectedText(), QStringLiteral("a"));
        return ++n == 1 ? TReplaceAnswer::Replace : TReplaceAnswer::Cancel;
    });
    EXPECT_EQ(e.sci.text(), QStringLiteral("b a a"));
    EXPECT_EQ(asked, 2);
}

TEST(EditorSearch, HistoriesKeepTheStoredListAndAreRewrittenWhole)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("vornstudio.ini"));
    test::WriteFile(settingsFile, "[ReplaceTextMRUitems]\r\n0=baz\r\n1=bar\r\n");
    Editor e(QStringLiteral("one two"));
    QStringList offered;
    ShowSearchDialog(&e.sci, true, false, settingsFile, [](const QString &, int, int) { return TReplaceAnswer::ReplaceAll; },
                     [&](TFindReplaceDialog &d) {
                         for (int i = 0; i < d.ReplacementHistory()->count(); ++i)
                             offered << d.ReplacementHistory()->itemText(i);
                         d.TextHistory()->setCurrentText(QStringLiteral("two"));
                         d.ReplacementHistory()->setCurrentText(QStringLiteral("qux"));
                         d.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                     });
    EXPECT_EQ(offered, (QStringList{"baz", "bar"}));
    EXPECT_EQ(e.sci.text(), QStringLiteral("one qux"));
    const PrivateProfile settings(settingsFile);
    EXPECT_EQ(settings.Keys(QStringLiteral("ReplaceTextMRUitems")), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(settings.ReadString(QStringLiteral("ReplaceTextMRUitems"), QStringLiteral("0")), QStringLiteral("qux"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("ReplaceTextMRUitems"), QStringLiteral("2")), QStringLiteral("bar"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("FindTextMRUitems"), QStringLiteral("0")), QStringLiteral("two"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
