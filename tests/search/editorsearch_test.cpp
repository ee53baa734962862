// Find and replace in an editor, with a scripted prompt.
#include "core/privateprofile.h"
#include "search/ui/editorsearch.h"
#include "support/files.h"
#include "support/scriptedprompt.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Holds a QsciScintilla loaded with the given text and the caret at (0, 0), and resets the shared
// search state so that no test sees the search text or options left by an earlier one.
struct Editor
{
    QsciScintilla sci;
    explicit Editor(const QString &text)
    {
        sci.setUtf8(true);
        sci.setText(text);
        sci.setCursorPosition(0, 0);
        // SearchState() hands back the same object on every call; the tests set its fields and
        // then call SearchAgain, so without this assignment one test's settings would leak into
        // the next.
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
    // The caret is at (0, 0), so the first "foo" is found at the very start and becomes the
    // selection.
    ASSERT_TRUE(SearchAgain(&e.sci, prompt, false, false, true));
    int l1, i1, l2, i2;
    e.sci.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(std::make_pair(l1, i1), std::make_pair(0, 0));
    // With the selection "foo" at (0,0)-(0,3), the next call searches from column 3 and reaches
    // "Foo" at (1,0) before "foo" at (1,8), which holds only if that search ignores case.
    SearchState().ContinueFromCaret = true;
    // F3 on the selection: its text, from right after it.
    ASSERT_TRUE(SearchAgain(&e.sci, prompt, false, false, false));
    e.sci.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(std::make_pair(l1, i1), std::make_pair(1, 0)) << "case is off after F3 on a selection";
    SearchState().SearchText = QStringLiteral("nothing");
    // The first two searches found a match and showed nothing, so the single message recorded by
    // the prompt belongs to this failed search.
    EXPECT_FALSE(SearchAgain(&e.sci, prompt, false, false, true));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Texto não encontrado:\"nothing\""));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Não localizado!"));
}

// Searching for a selection that spans two lines must begin after the whole selection, not after
// its first line.
TEST(EditorSearch, F3OnSeveralLinesStartsAfterTheSelection)
{
    test::ScriptedPrompt prompt;
    Editor e(QStringLiteral("ab\ncd ab\ncd\nab\ncd\n"));
    // In "ab\ncd ab\ncd\nab\ncd\n" the next "ab\ncd" after this selection starts at (1,3), ahead
    // of the one at (3,0).
    e.sci.setSelection(0, 0, 1, 2); // "ab\ncd"
    SearchState().ContinueFromCaret = true;
    ASSERT_TRUE(SearchAgain(&e.sci, prompt, false, false, false));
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
    // Each case is one whole replace run in which every occurrence is answered Replace; "grows"
    // only ends with six a's if the search resumes after each inserted "aa" instead of matching
    // inside it, and "line starts" prefixes all four lines, the empty third one included.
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
        // The callback receives the matched text and two ints; it records each match it is asked
        // about and always answers Replace.
        SearchAgain(&e.sci, prompt, true, false, true, [&](const QString &matched, int, int) {
            asked << matched;
            return TReplaceAnswer::Replace;
        });
        EXPECT_EQ(e.sci.text(), QString::fromUtf8(c.result)) << c.what;
        // Case is ignored in this case, so "foo" itself matches but already equals the replacement
        // and is never offered; only "FOO" and "Foo" reach the callback.
        if (QByteArray(c.what) == "case fixed") { // only what differs from the replacement is asked about
            EXPECT_EQ(asked, (QStringList{"FOO", "Foo"}));
        }
        // One undo brings back the original text, which holds only if the whole run is recorded as
        // a single undo step.
        e.sci.undo();
        EXPECT_EQ(e.sci.text(), QString::fromUtf8(c.text)) << c.what << ": one undo step";
    }
    // Cancel stops the run; what was replaced stays.
    Editor e(QStringLiteral("a a a"));
    SearchState().SearchText = QStringLiteral("a");
    SearchState().ReplaceText = QStringLiteral("b");
    int n = 0;
    int asked = -1;
    // The first answer replaces the "a" at column 0 and the second cancels at column 2, so only
    // the first "a" changes and `asked` is left at 2.
    SearchAgain(&e.sci, prompt, true, false, true, [&](const QString &, int, int) {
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
    // The history section is stored with CR LF line ends and holds two earlier replacements, baz
    // then bar, under keys 0 and 1.
    test::WriteFile(settingsFile, "[ReplaceTextMRUitems]\r\n0=baz\r\n1=bar\r\n");
    Editor e(QStringLiteral("one two"));
    QStringList offered;
    // The answer callback replies ReplaceAll; the last callback receives the open dialog, reads
    // the history it offers, types the new texts and presses OK.
    ShowSearchDialog(&e.sci, prompt, true, false, settingsFile, [](const QString &, int, int) { return TReplaceAnswer::ReplaceAll; },
                     [&](TFindReplaceDialog &d) {
                         for (int i = 0; i < d.ReplacementHistory()->count(); ++i)
                             offered << d.ReplacementHistory()->itemText(i);
                         d.TextHistory()->setCurrentText(QStringLiteral("two"));
                         d.ReplacementHistory()->setCurrentText(QStringLiteral("qux"));
                         // Clicking OK starts the replace of "two" with "qux" and closes the
                         // dialog, which is why ShowSearchDialog returns and the text can be
                         // checked right after.
                         d.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                     });
    EXPECT_EQ(offered, (QStringList{"baz", "bar"}));
    EXPECT_EQ(e.sci.text(), QStringLiteral("one qux"));
    const PrivateProfile settings(settingsFile);
    // The new replacement "qux" goes first and the stored ones move down, giving the keys 0, 1 and
    // 2 with qux, baz and bar.
    EXPECT_EQ(settings.Keys(QStringLiteral("ReplaceTextMRUitems")), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(settings.ReadString(QStringLiteral("ReplaceTextMRUitems"), QStringLiteral("0")), QStringLiteral("qux"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("ReplaceTextMRUitems"), QStringLiteral("2")), QStringLiteral("bar"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("FindTextMRUitems"), QStringLiteral("0")), QStringLiteral("two"));
}

// The editors' dialog in each mode: its names and words, the word at the
// caret, the options it offers (every replacement is asked about: no prompt
// box, no "all" button) and the lists of earlier texts.
TEST(EditorSearch, TheEditorsDialogInEachMode)
{
    test::ScriptedPrompt prompt;
    struct Case
    {
        bool replace;
        const char *objectName, *caption, *ok;
    };
    const Case cases[] = {{false, "TextSearchDialog", "Localizar", "&Localize!"},
                          {true, "TextReplaceDialog", "Substituir Texto", "S&ubstituir!"}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        Editor e(QStringLiteral("palavra outra"));
        bool shown = false;
        // No answer callback is passed, since the dialog is rejected before any search runs.
        ShowSearchDialog(&e.sci, prompt, c.replace, true, dir.filePath(QStringLiteral("vornstudio.ini")), {}, [&](TFindReplaceDialog &d) {
            shown = true;
            EXPECT_EQ(d.objectName(), QString::fromLatin1(c.objectName));
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(d.findChild<QPushButton *>(QStringLiteral("btnOK")), d.OkButton());
            EXPECT_EQ(d.OkButton()->text(), QString::fromUtf8(c.ok));
            EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("cbSearchText")), d.TextHistory());
            // The search field holds "palavra", the word under the caret at (0, 0).
            EXPECT_EQ(d.Text()->text(), QStringLiteral("palavra"));
            EXPECT_EQ(d.Replacement()->isVisible(), c.replace) << c.caption;
            QStringList offered;
            for (QCheckBox *box : d.findChildren<QCheckBox *>())
                if (box->isVisible())
                    offered << box->text();
            EXPECT_EQ(offered, (QStringList{QStringLiteral("&Diferenciar Maiusc/Minusc."),
                                            QStringLiteral("Apenas palavras &inteiras"),
                                            QStringLiteral("Procurar a partir da posição atual do &cursor"),
                                            QStringLiteral("Texto &selecionado apenas"),
                                            QStringLiteral("Usar expressão &Regular")}))
                << c.caption;
            EXPECT_TRUE(d.Option(TFindOption::FromCaret)->isChecked()) << "the preference to start at the caret";
            EXPECT_EQ(d.AllButton(), nullptr);
            // Rejecting the dialog closes it, so ShowSearchDialog returns and the loop can go on
            // to the next mode.
            d.reject();
        });
        EXPECT_TRUE(shown) << c.caption;
    }
}

// A replace run from the dialog asks at each occurrence in the editors' own
// question box, until "Sim para Todos" answers for the rest.
TEST(EditorSearch, AReplaceRunAsksAtEachOccurrenceInItsQuestionBox)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir;
    Editor e(QStringLiteral("a a a a a"));
    const TReplaceAnswer answers[] = {TReplaceAnswer::Replace, TReplaceAnswer::Skip, TReplaceAnswer::ReplaceAll};
    size_t answered = 0;
    QStringList questions, captions;
    // A zero-interval timer keeps firing inside whatever event loop is running, so it can answer
    // the confirmation box while the replace run waits on it.
    QTimer answerer;
    answerer.setInterval(0);
    // Each tick looks among the top-level widgets for a visible TConfirmReplaceDialog, records its
    // question and caption, and clicks the next scripted answer; ticks with no box open do
    // nothing.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<TConfirmReplaceDialog *>(window);
            if (!box || !box->isVisible())
                continue;
            questions << box->Question()->text();
            captions << box->windowTitle();
            // One question too many stops the run.
            box->Button(answered < std::size(answers) ? answers[answered++] : TReplaceAnswer::Cancel)->click();
            return;
        }
    });
    answerer.start();
    ShowSearchDialog(&e.sci, prompt, true, false, dir.filePath(QStringLiteral("vornstudio.ini")), {}, [&](TFindReplaceDialog &d) {
        d.Replacement()->setText(QStringLiteral("b"));
        d.OkButton()->click();
    });
    // The timer is stopped once ShowSearchDialog returns, so it never fires during a later test.
    answerer.stop();
    EXPECT_EQ(e.sci.text(), QStringLiteral("b a b b b"));
    EXPECT_EQ(questions, QStringList(3, QStringLiteral("Deseja substibuir esta ocorrência de \"a\"?")));
    EXPECT_EQ(captions, QStringList(3, QStringLiteral("Confirmar Substituição")));
}

int main(int argc, char **argv)
{
    // The QApplication is built before any test runs, because every test creates widgets and some
    // rely on its event loop.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
