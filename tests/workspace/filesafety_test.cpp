// What the editor does with the user's files: every byte kept, binary files
// opened read-only, changes made by other programs noticed before they are
// overwritten, and new lines indented in the document's own style.
#include "editorpages.h"
#include "support/files.h"
#include "project/projectlist.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/noticebar.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Pages = test::EditorPages;

// Appends to the end of the file as another program would; the tests then call test::TouchLater
// before the tab checks the disk.
void appendToFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::Append);
    f.write(bytes);
}

// A fixed seed gives the same bytes on every run, so a failure repeats. bounded(256) draws from 0
// to 255, so NULs and bytes that are invalid in UTF-8 appear among the 64 KiB.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Goes straight to the Scintilla widget's append, so the text lands after the last byte wherever
// the caret is; the tests then expect the tab to count as changed.
void typeAtEnd(TVornTabSheet *tab, const QString &text) { tab->Editor()->Texto()->append(text); }

// Stops at the first character that is neither a space nor a tab, so "\t\ty()" gives "\t\t" and an
// empty line gives an empty string.
QString leadingBlanks(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
        ++n;
    return line.left(n);
}

} // namespace

// Each case opens a file, checks whether it is detected as binary, adds one 'Z' at the end, and
// requires the saved file to be exactly the original bytes plus that 'Z'.
TEST(FileSafety, EveryByteSurvivesAnEditAtTheEnd)
{
    QByteArray elf;
    {
        // The start of a real program, shorter than the editor's line limit
        // (TCodeDocument::kLineLengthLimit): a longer run without a line feed
        // would open as cut long lines, read-only for good, which another
        // test covers.
        QFile self(QCoreApplication::applicationFilePath());
        ASSERT_TRUE(self.open(QIODevice::ReadOnly));
        // read returns fewer bytes if the executable is smaller, and the case still holds.
        elf = self.read(96 * 1024);
    }
    struct Case { const char *name; QByteArray bytes; bool binary; };
    // The cases cover LF, CRLF, bytes from 0x80 to 0x9F, a real UTF-8 mark, the same three bytes
    // before non-UTF-8 text, embedded NULs, program code and random bytes.
    const Case cases[] = {
        {"plain.prg", "FUNCTION Main()\n   ? 'x'\nRETURN NIL\n", false},
        {"crlf.prg", "FUNCTION Main()\r\n   ? 'x'\r\nRETURN NIL\r\n", false},
        {"latin.prg", "? 'a\xE7\xE3o \x80 \x81 \x9D'\r\n", false},
        {"bom.prg", "\xEF\xBB\xBF? 'ok'\n", false},
        // Three bytes that look like a mark in a file that is not UTF-8.
        {"notbom.prg", "\xEF\xBB\xBF? '\xE7'\n", false},
        {"nul.prg", QByteArray("? 'a'\n\0\0? 'b'\n", 14), true},
        {"program.bin", elf, true},
        {"random.bin", randomBytes(64 * 1024, 1234), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory, page set and prompt for each case, so no tab or queued answer carries
        // over to the next one.
        QTemporaryDir dir;
        const QString file = test::WriteFile(dir.filePath(QString::fromLatin1(c.name)), c.bytes);
        Pages p;
        // The prompt records every dialog it is asked to show; the last check needs it to be
        // empty, so no case may question the user.
        test::ScriptedPrompt prompt;
        TVornTabSheet *tab = p.pages.OpenFile(file);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->Document()->IsBinary(), c.binary);
        EXPECT_EQ(tab->ReadOnly(), c.binary);
        // Binary files start read-only with a notice, and the edit below runs only after the user
        // lifts that.
        if (c.binary) {
            EXPECT_EQ(tab->Editor()->Notice()->Text(), QStringLiteral("arquivo binário: aberto somente para leitura"));
            // The user makes it writable on purpose.
            QPushButton *allow = tab->Editor()->Notice()->Button(QStringLiteral("Permitir edição"));
            ASSERT_NE(allow, nullptr);
            allow->click();
            EXPECT_FALSE(tab->ReadOnly());
            EXPECT_TRUE(tab->Editor()->Notice()->Text().isEmpty());
        }
        typeAtEnd(tab, QStringLiteral("Z"));
        EXPECT_TRUE(tab->Changed());
        // The build's temporary copy holds the same bytes the save writes.
        ASSERT_EQ(p.pages.ModifiedDocuments().size(), 1u);
        // The 'Z' goes after the final line end, with no line-end conversion, so the CRLF case
        // expects "...\r\nZ".
        EXPECT_EQ(p.pages.ModifiedDocuments()[0].bytes, c.bytes + 'Z');
        ASSERT_TRUE(tab->Save());
        EXPECT_EQ(test::ReadFile(file), c.bytes + 'Z');
        // On failure this prints the texts of any prompts that were shown.
        EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
    }
}

// An unchanged tab reloads silently, keeps the caret line and shows no notice; the program's own
// save must not count as an outside change.
TEST(FileSafety, AnUnchangedTabFollowsTheFileOnDisk)
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 1; i <= 200; ++i)
        text += "? " + QByteArray::number(i) + "\n";
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), text);
    Pages p;
    test::ScriptedPrompt prompt;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    tab->Editor()->GotoPosition(2, 120);
    appendToFile(file, "? 'outside'\n");
    test::TouchLater(file);
    // An explicit check, so this part does not depend on the file watcher's timing.
    tab->CheckDiskChange();
    EXPECT_TRUE(tab->Editor()->Text().endsWith(QStringLiteral("? 'outside'\n")));
    EXPECT_EQ(tab->Editor()->CaretLine(), 120);
    EXPECT_FALSE(tab->Changed());
    EXPECT_TRUE(tab->DiskNotice()->Text().isEmpty());

    // The watcher notices without being asked.
    appendToFile(file, "? 'again'\n");
    test::TouchLater(file);
    // No CheckDiskChange here: the tab must pick up the second append by itself.
    EXPECT_TRUE(test::WaitFor([&] { return tab->Editor()->Text().endsWith(QStringLiteral("? 'again'\n")); }));

    // The program's own save is no change from outside.
    typeAtEnd(tab, QStringLiteral("* mine\n"));
    ASSERT_TRUE(tab->Save());
    // The predicate never holds, so this only lets events run for the given time; a late watcher
    // signal caused by the save would arrive before the checks below.
    test::WaitFor([] { return false; }, 400);
    EXPECT_TRUE(tab->DiskNotice()->Text().isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(test::ReadFile(file).endsWith("* mine\n"));
}

// When the tab has unsaved edits, an outside change is offered as a choice and never applied, and
// a save over it needs confirmation.
TEST(FileSafety, UnsavedEditsAreNeverOverwrittenSilently)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
    Pages p;
    test::ScriptedPrompt prompt;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    // The user's edit comes first, so the disk change arrives while the tab is changed.
    typeAtEnd(tab, QStringLiteral("? 'mine'\n"));
    appendToFile(file, "? 'theirs'\n");
    test::TouchLater(file);
    tab->CheckDiskChange();
    // Offered, not done: the text stays as the user left it.
    EXPECT_FALSE(tab->DiskNotice()->Text().isEmpty());
    EXPECT_NE(tab->DiskNotice()->Button(QStringLiteral("Recarregar")), nullptr);
    EXPECT_NE(tab->DiskNotice()->Button(QStringLiteral("Manter minha versão")), nullptr);
    // The text is the original plus the user's line, without the other program's line.
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("? 1\n? 'mine'\n"));

    // A save over the other program's change asks; No keeps the file.
    prompt.answers = {PromptResult::No};
    EXPECT_FALSE(tab->Save());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("alterado no disco")));
    EXPECT_EQ(test::ReadFile(file), QByteArray("? 1\n? 'theirs'\n"));
    EXPECT_TRUE(tab->Changed());

    // Reload takes the disk's version.
    tab->DiskNotice()->Button(QStringLiteral("Recarregar"))->click();
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("? 1\n? 'theirs'\n"));
    EXPECT_FALSE(tab->Changed());

    // Keeping one's version after seeing the choice saves without asking again.
    typeAtEnd(tab, QStringLiteral("? 'mine'\n"));
    appendToFile(file, "? 'more'\n");
    test::TouchLater(file);
    tab->CheckDiskChange();
    tab->DiskNotice()->Button(QStringLiteral("Manter minha versão"))->click();
    // Cleared so the check below sees only prompts from this save.
    prompt.shown.clear();
    ASSERT_TRUE(tab->Save());
    EXPECT_TRUE(prompt.shown.empty());
    // The result is the user's version: "? 'more'" from the other program is gone, overwritten on
    // purpose.
    EXPECT_EQ(test::ReadFile(file), QByteArray("? 1\n? 'theirs'\n? 'mine'\n"));
}

// When the file is deleted under an open tab, the tab is marked but its text stays.
TEST(FileSafety, ARemovedFileMarksItsTabAndKeepsTheText)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
    Pages p;
    test::ScriptedPrompt prompt;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(QFile::remove(file));
    tab->CheckDiskChange();
    EXPECT_TRUE(tab->FileRemoved());
    EXPECT_EQ(tab->StateIcon(), 8);
    EXPECT_FALSE(tab->DiskNotice()->Text().isEmpty());
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("? 1\n"));
    // Saving writes it again, without a question.
    typeAtEnd(tab, QStringLiteral("? 2\n"));
    // The save creates the file again and clears the removed state.
    ASSERT_TRUE(tab->Save());
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(test::ReadFile(file), QByteArray("? 1\n? 2\n"));
    EXPECT_FALSE(tab->FileRemoved());
}

// Each case sets the tab preference opposite to the file's own indentation, so the indent of the
// new line shows that the document's style wins.
TEST(FileSafety, NewLinesAreIndentedInTheDocumentsOwnStyle)
{
    struct Case { const char *name; QByteArray text; bool tabsPreferred; QString expectedIndent; };
    const Case cases[] = {
        {"blanks, tabs preferred", "FUNCTION x()\n   IF .T.\n      y()\n", true, QStringLiteral("      ")},
        {"tabs, blanks preferred", "FUNCTION x()\n\tIF .T.\n\t\ty()\n", false, QStringLiteral("\t\t")},
        {"no indentation yet, tabs preferred", "FUNCTION x()\n", true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences() is shared state, so the flag is set on every case and reset after the
        // loop.
        Preferences().TabToSpaces = !c.tabsPreferred;
        Preferences().TabSize = 3;
        QTemporaryDir dir;
        const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), c.text);
        Pages p;
        TVornTabSheet *tab = p.pages.OpenFile(file);
        ASSERT_NE(tab, nullptr);
        QsciScintilla *sci = tab->Editor()->Texto();
        // lines() also counts the empty line after the final "\n"; "FUNCTION x()\n" gives 2 lines,
        // so last is 0.
        const int last = sci->lines() - 2; // the last line with text
        // text(last) includes its "\n", so size() - 1 is the end of the visible text: "
        // y()\n" has size 10, which puts the caret at column 9, after ')'. A blank line takes
        // column 0.
        sci->setCursorPosition(last, sci->text(last).trimmed().isEmpty() ? 0 : sci->text(last).size() - 1);
        // A real key event, so the editor's own Return handling does the indenting.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(sci, &enter);
        const QString newLine = sci->text(last + 1);
        EXPECT_EQ(leadingBlanks(newLine), c.expectedIndent);
        // Marks the tab unchanged again before p goes away at the end of the iteration.
        tab->SetChanged(false);
    }
    // Puts TabToSpaces back to false for the tests that follow; TabSize stays 3.
    Preferences().TabToSpaces = false;
}

TEST(FileSafety, CSourcesAreColouredAsC)
{
    QTemporaryDir dir;
    const QString c = test::WriteFile(dir.filePath(QStringLiteral("m.c")), "static const char *count = 0;\n");
    const QString prg = test::WriteFile(dir.filePath(QStringLiteral("m.prg")), "? count\n");
    Pages p;
    TVornTabSheet *cTab = p.pages.OpenFile(c);
    TVornTabSheet *prgTab = p.pages.OpenFile(prg);
    ASSERT_NE(cTab, nullptr);
    ASSERT_NE(prgTab, nullptr);
    EXPECT_TRUE(cTab->Editor()->UsesCLexer());
    EXPECT_FALSE(prgTab->Editor()->UsesCLexer());
    QsciScintilla *sci = cTab->Editor()->Texto();
    // Styles the whole document now (from 0 to -1, the end) instead of waiting for painting.
    sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    auto styleAt = [sci](long pos) {
        return static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    };
    // In "static const char *count": "static " takes positions 0-6, so const starts at 7, char at
    // 13, '*' is at 18 and count starts at 19.
    EXPECT_EQ(styleAt(7), QsciLexerCPP::Keyword);  // const
    EXPECT_EQ(styleAt(13), QsciLexerCPP::Keyword); // char
    EXPECT_NE(styleAt(19), QsciLexerCPP::Keyword); // count is a name in C
}

TEST(FileSafety, TheLineNumberMarginFitsTheLargestNumber)
{
    QTemporaryDir dir;
    // 150000 line feeds make 150001 lines, the last one empty, so the widest number is "150001".
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("big.txt")), QByteArray(150000, '\n'));
    Pages p;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    // SCI_TEXTWIDTH measures that string in the line-number style; the margin must be strictly
    // wider.
    const long widest = sci->SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                                           static_cast<uintptr_t>(QsciScintilla::STYLE_LINENUMBER), "150001");
    EXPECT_GT(sci->marginWidth(0), widest);
}
