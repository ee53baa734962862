// "Localizar referências" and "Renomear símbolo" in the window, on a copy of
// the example project: the uses listed in their page (a row opens its
// place), a rename previewed and applied to an open tab with unsaved text
// (one undo) and to a file on disk, a refusal and a cancelled preview
// changing nothing.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "codemodel/codemodel.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/ui/actionregistry.h"
#include "textutils/completion.h"
#include "textutils/formattedtext.h"
#include "workspace/ui/completionpopup.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/symbolrefstool.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QTreeWidget>
#include <QListView>
#include <tuple>
#include <gtest/gtest.h>
#include "core/text.h"

using namespace vorn;

namespace {

// Fixture for each test here: a copy of the example project in a temporary folder, a program home
// whose folders the window, the language server and the command line all share, and a build
// environment loaded before any test builds its TDesktop.
struct Example
{
    test::ProgramHome home;
    // Removed with everything in it when the fixture goes out of scope, so edits and renames never
    // reach the source tree; root is this folder's path.
    QTemporaryDir dir;
    QString root;
    Example()
    {
        root = dir.path();
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        // Runs in the constructor, so the compiler list and build setup are loaded for the home's
        // folders before the test body creates the window.
        LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    }
};

// The window answers a question once the project's model has analysed
// what it needs (without holding the window meanwhile).
bool Answered(TDesktop &desktop)
{
    // Polls for up to 20000 ms until the symbols tool has no pending answer; it returns false on
    // timeout, so the callers' ASSERT stops the test instead of reading a half-filled page.
    return test::WaitFor([&] { return !desktop.Tool<TSymbolsTool>()->AnswerPending(); }, 20000);
}

} // namespace

// References found from a caret on the call, a row opened, a refused name, a cancelled preview,
// then an applied rename and its single undo.
TEST(SymbolRefsUi, FindReferencesThenRename)
{
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TSymbolRefsTool *tool = desktop.Tool<TSymbolRefsTool>();
    ASSERT_NE(tool, nullptr);
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    QsciScintilla *sci = hello->Editor()->Texto();
    // An unsaved line before the call: the tab's text is what is searched.
    sci->insertAt(QStringLiteral("// Greeting() here is a comment\n"), 0, 0);
    // The tab's text with the unsaved comment line; the cancelled preview and the final undo are
    // both checked against it.
    const QString edited = hello->Editor()->Text();
    const int callLine = 11; // "   ? Greeting( cName )", 0-based after the inserted line
    ASSERT_TRUE(sci->text(callLine).contains(QStringLiteral("Greeting(")));
    // The caret goes 3 characters into "Greeting", inside the name, so the word at the caret is
    // the function's name.
    sci->setCursorPosition(callLine, int(sci->text(callLine).indexOf(QStringLiteral("Greeting"))) + 3);

    // Refreshes the actions for the current tab and caret before one of them is read and
    // triggered.
    desktop.UpdateActions();
    QAction *find = desktop.Actions().Action(QStringLiteral("actSearchFindReferences"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
    find->trigger();
    // The references come from the project's model in the background, so the page is read only
    // after the answer arrives.
    ASSERT_TRUE(Answered(desktop));
    QTreeWidget *page = tool->ReferencesPage();
    EXPECT_TRUE(page->isVisibleTo(&desktop)) << "the page comes to the front";
    // One top-level row per file; the prompt texts are printed on failure to show any message the
    // search gave instead.
    ASSERT_EQ(page->topLevelItemCount(), 2) << prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(page->topLevelItem(0)->text(0), QStringLiteral("hello.prg"));
    // The inserted comment also says "Greeting()", yet hello.prg has a single child row: only the
    // real call counts.
    ASSERT_EQ(page->topLevelItem(0)->childCount(), 1) << "the comment is no use";
    EXPECT_EQ(page->topLevelItem(0)->child(0)->text(0), QStringLiteral("linha 12"));
    EXPECT_EQ(page->topLevelItem(1)->text(0), QStringLiteral("greeting.prg"));
    ASSERT_EQ(page->topLevelItem(1)->childCount(), 1);
    // Column 2 of a use's row holds the text of its line; here the declaration in greeting.prg.
    EXPECT_EQ(page->topLevelItem(1)->child(0)->text(2), QStringLiteral("FUNCTION Greeting( cName )"));
    EXPECT_TRUE(tool->ReferencesHeader()->text().contains(QStringLiteral("2 uso(s) em 2 arquivo(s)")))
        << tool->ReferencesHeader()->text().toStdString();
    // A row opens its place.
    tool->OpenRow(1, 0);
    // The tab OpenRow showed is read back through GetTab(-1) and checked by its file name.
    TVornTabSheet *greeting = desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(greeting->FileName().endsWith(QStringLiteral("/src/greeting.prg")));
    EXPECT_EQ(greeting->Editor()->CaretLine(), 5);
    // Closing greeting.prg leaves it only on disk, so the rename below must write the file rather
    // than a tab.
    ASSERT_TRUE(desktop.Editors()->CloseTab(desktop.Editors()->FindTabByFileName(greeting->FileName())));
    // Opening a file that is already open brings back its tab, and the caret is put on the call
    // again.
    desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    sci->setCursorPosition(callLine, int(sci->text(callLine).indexOf(QStringLiteral("Greeting"))) + 3);

    // The bytes on disk before any rename, to prove that the refusal and the cancelled preview
    // write nothing.
    const QByteArray greetingBefore = test::ReadFile(p.root + "/src/greeting.prg");
    // Refused: a reserved word; nothing changes.
    EXPECT_FALSE(tool->RenameSymbol(QStringLiteral("if")));
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.contains(QStringLiteral("reservada"))) << prompt.shown.back().text.toStdString();
    // A cancelled preview changes nothing either.
    int previews = 0;
    // The hook sees the preview dialog and its list of changes: two top-level rows, one per file;
    // rejecting it cancels the rename.
    tool->onPreviewShown = [&](QDialog &dialog, QTreeWidget &changes) {
        ++previews;
        EXPECT_EQ(changes.topLevelItemCount(), 2);
        dialog.reject();
    };
    // With the preview rejected RenameSymbol returns false, and the hook ran exactly once.
    EXPECT_FALSE(tool->RenameSymbol(QStringLiteral("Saudacao")));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(hello->Editor()->Text(), edited);
    EXPECT_EQ(test::ReadFile(p.root + "/src/greeting.prg"), greetingBefore);

    // Applied: the tab in its editor (one undo), the closed file on disk.
    QStringList afterColumn;
    // Collects column 2 of every change row, the line as it will read after the rename, then
    // accepts.
    tool->onPreviewShown = [&](QDialog &dialog, QTreeWidget &changes) {
        for (int i = 0; i < changes.topLevelItemCount(); ++i)
            for (int k = 0; k < changes.topLevelItem(i)->childCount(); ++k)
                afterColumn << changes.topLevelItem(i)->child(k)->text(2);
        dialog.accept();
    };
    desktop.UpdateActions();
    EXPECT_EQ(desktop.Actions().Action(QStringLiteral("actSearchRenameSymbol"))->shortcut(), QKeySequence(Qt::Key_F2));
    // The action, unlike RenameSymbol with a name, asks for the new name; the scripted prompt
    // answers with this queued text.
    prompt.texts.push_back(QStringLiteral("Saudacao"));
    desktop.Actions().Action(QStringLiteral("actSearchRenameSymbol"))->trigger();
    // The preview shows the changed lines without their leading spaces: the call in hello.prg,
    // then the declaration in greeting.prg.
    EXPECT_EQ(afterColumn, (QStringList{QStringLiteral("? Saudacao( cName )"), QStringLiteral("FUNCTION Saudacao( cName )")}));
    // In the open tab only the call changes; the comment line that mentions Greeting keeps its
    // text.
    EXPECT_EQ(hello->Editor()->Text(), QString(edited).replace(QStringLiteral("? Greeting("), QStringLiteral("? Saudacao(")));
    EXPECT_TRUE(hello->Editor()->Text().startsWith(QStringLiteral("// Greeting() here is a comment")));
    // The closed file is rewritten on disk, with only its declaration renamed.
    EXPECT_EQ(test::ReadFile(p.root + "/src/greeting.prg"),
              QByteArray(greetingBefore).replace("FUNCTION Greeting(", "FUNCTION Saudacao("));
    // A single undo in the editor takes the whole rename back from the tab.
    sci->undo();
    EXPECT_EQ(hello->Editor()->Text(), edited);
}

// A rename is one step to take back, across every file it changed: an open
// tab and a file on disk go back together ("Desfazer renomeação", and
// Ctrl+Z where the references are listed); a file changed since refuses it
// and nothing changes. A write that fails puts back what was written; when
// putting back fails too, the message says which file holds which version
// and where the copies of the originals are.
TEST(SymbolRefsUi, ARenameIsOneStepBackAndAllOrNothing)
{
    // A rename undone as one step across a tab and a file on disk, a refused undo after an outside
    // edit, and failing writes that put back what they can.
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    // The window is shown because the Ctrl+Z below goes to the references page through keyboard
    // focus, which a hidden widget cannot take.
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TSymbolRefsTool *tool = desktop.Tool<TSymbolRefsTool>();
    // Every preview in this test is accepted at once.
    tool->onPreviewShown = [](QDialog &dialog, QTreeWidget &) { dialog.accept(); };
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    QsciScintilla *sci = hello->Editor()->Texto();
    const QString greetingFile = p.root + "/src/greeting.prg";
    const QString helloBefore = hello->Editor()->Text();
    const QByteArray greetingBefore = test::ReadFile(greetingFile);
    // Puts the caret after "? Gr", inside the called name, on the first line holding the call; it
    // returns false when no line holds it, as after a rename.
    auto caretOnCall = [&] {
        for (int line = 0; line < sci->lines(); ++line)
            if (const qsizetype at = sci->text(line).indexOf(QStringLiteral("? Greeting(")); at >= 0) {
                sci->setCursorPosition(line, int(at) + 4);
                return true;
            }
        return false;
    };
    QAction *undoRename = desktop.Actions().Action(QStringLiteral("actSearchUndoRename"));
    ASSERT_NE(undoRename, nullptr);
    desktop.UpdateActions();
    // Nothing to take back until a rename has been applied.
    EXPECT_FALSE(undoRename->isEnabled());

    // Renamed, then taken back with Ctrl+Z in the references page.
    ASSERT_TRUE(caretOnCall());
    ASSERT_TRUE(tool->RenameSymbol(QStringLiteral("Saudacao"))) << prompt.Texts().join(u'\n').toStdString();
    // The rename reached greeting.prg on disk.
    EXPECT_NE(test::ReadFile(greetingFile), greetingBefore);
    desktop.UpdateActions();
    EXPECT_TRUE(undoRename->isEnabled());
    // The uses of the new name listed; the keyboard in that list.
    for (int line = 0; line < sci->lines(); ++line)
        if (const qsizetype at = sci->text(line).indexOf(QStringLiteral("? Saudacao(")); at >= 0)
            sci->setCursorPosition(line, int(at) + 4);
    // The caret is on the renamed call, so this lists the uses of the new name and fills the
    // references page that takes the Ctrl+Z.
    ASSERT_TRUE(tool->FindReferences());
    ASSERT_TRUE(Answered(desktop));
    // Key events reach only the focus widget of the active window, so the window is activated and
    // the page focused before the key press.
    QApplication::setActiveWindow(&desktop);
    tool->ReferencesPage()->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return tool->ReferencesPage()->hasFocus(); }));
    // Ctrl+Z in the references page takes the rename back from both the tab and the file on disk.
    QTest::keyClick(tool->ReferencesPage(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hello->Editor()->Text(), helloBefore);
    EXPECT_EQ(test::ReadFile(greetingFile), greetingBefore);
    // Only one step is kept: after it is taken back there is nothing left to undo.
    EXPECT_FALSE(tool->CanUndoRename());

    // A file changed since the rename: refused, nothing changes.
    ASSERT_TRUE(caretOnCall());
    ASSERT_TRUE(tool->RenameSymbol(QStringLiteral("Saudacao")));
    const QByteArray renamed = test::ReadFile(greetingFile);
    // greeting.prg changes on disk after the rename, so its bytes no longer match what the rename
    // wrote.
    test::WriteFile(greetingFile, renamed + "// edited since\n");
    const QString helloRenamed = hello->Editor()->Text();
    prompt.shown.clear();
    // The undo is refused as a whole; the message names the changed file, and neither the tab nor
    // the disk changes.
    EXPECT_FALSE(tool->UndoRename());
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.contains(greetingFile)) << prompt.shown.back().text.toStdString();
    EXPECT_EQ(hello->Editor()->Text(), helloRenamed);
    EXPECT_EQ(test::ReadFile(greetingFile), renamed + "// edited since\n");
    // Restores the starting state by hand, the tab through its own undo and the file by rewriting
    // its first bytes, for the part below.
    sci->undo();
    test::WriteFile(greetingFile, greetingBefore);

    // Two files on disk, the second cannot be written: the first is put back.
    ASSERT_TRUE(desktop.Editors()->CloseTab(desktop.Editors()->FindTabByFileName(hello->FileName()), true));
    const QString helloFile = p.root + "/src/hello.prg";
    // hello.prg's bytes after its tab closed; the writer hook below recognises putting them back
    // by comparing with these.
    const QByteArray helloBytes = test::ReadFile(helloFile);
    hello = desktop.Editors()->OpenFile(greetingFile);
    sci = hello->Editor()->Texto();
    ASSERT_TRUE(desktop.Editors()->CloseTab(desktop.Editors()->FindTabByFileName(greetingFile), true));
    // The caret in a tab of neither file: a scratch tab naming the function.
    const QString scratch = p.root + "/src/scratch.prg";
    // A third file calls Greeting, so a rename from it must write both hello.prg and greeting.prg
    // on disk.
    test::WriteFile(scratch, "PROCEDURE X()\n   ? Greeting( 1 )\n   RETURN\n");
    hello = desktop.Editors()->OpenFile(scratch);
    sci = hello->Editor()->Texto();
    int writes = 0;
    bool failPuttingBack = false;
    // Fails every write to greeting.prg other than its original bytes, so the rename's write fails
    // while restoring it succeeds; with failPuttingBack set, writing hello.prg's original bytes
    // fails as well, so putting it back fails. Other writes go to WriteFileAtomically.
    tool->writeFile = [&](const QString &file, const QByteArray &bytes, QString *error) {
        ++writes;
        if (file == greetingFile && bytes != greetingBefore) {
            *error = QStringLiteral("disco cheio");
            return false;
        }
        if (failPuttingBack && bytes == helloBytes) {
            *error = QStringLiteral("disco cheio");
            return false;
        }
        return WriteFileAtomically(file, bytes, error);
    };
    const QByteArray scratchBefore = test::ReadFile(scratch);
    // The first pass lets putting back succeed; the second makes it fail too.
    for (const bool failing : {false, true}) {
        failPuttingBack = failing;
        prompt.shown.clear();
        ASSERT_TRUE(caretOnCall());
        EXPECT_FALSE(tool->RenameSymbol(QStringLiteral("Saudacao")));
        ASSERT_FALSE(prompt.shown.empty());
        const QString said = prompt.shown.back().text;
        EXPECT_TRUE(said.contains(QStringLiteral("disco cheio"))) << said.toStdString();
        // greeting.prg keeps its first bytes in both passes, since its only failing write is the
        // rename's.
        EXPECT_EQ(test::ReadFile(greetingFile), greetingBefore);
        if (!failing) {
            // hello.prg was written and put back, and with nothing left over the message mentions
            // no copies.
            EXPECT_EQ(test::ReadFile(helloFile), helloBytes) << "put back";
            EXPECT_FALSE(said.contains(QStringLiteral("cópias"))) << said.toStdString();
        } else {
            // hello.prg keeps the new name; the message names both and the copies.
            EXPECT_NE(test::ReadFile(helloFile), helloBytes);
            EXPECT_TRUE(said.contains(helloFile) && said.contains(greetingFile)) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("rename-backups"))) << said.toStdString();
        }
        EXPECT_EQ(hello->Editor()->Text(), QString::fromUtf8(scratchBefore)) << "the tab is not changed either";
    }
    // Proves the writes went through the hook rather than straight to disk.
    EXPECT_GT(writes, 0);
}

// What only the compiler's reading finds: a function that a user's command
// declares. Its references list the command's line, and going to the
// declaration from a call in another (unsaved) tab lands on that line.
TEST(SymbolRefsUi, AFunctionACommandDeclaresIsFoundAsTheCompilerReadsIt)
{
    // greeting.prg now declares Greeting through a user command: GREETER Greeting becomes FUNCTION
    // Greeting( cName ) only after the command is applied.
    Example p;
    test::WriteFile(p.root + "/src/greeting.prg",
                    "#xcommand GREETER <n> => FUNCTION <n>( cName )\n"
                    "\n"
                    "GREETER Greeting\n"
                    "   RETURN \"Hello, \" + cName\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    QsciScintilla *sci = hello->Editor()->Texto();
    sci->insertAt(QStringLiteral("// a line typed, not saved\n"), 0, 0);
    const int callLine = 11;
    ASSERT_TRUE(sci->text(callLine).contains(QStringLiteral("Greeting(")));
    sci->setCursorPosition(callLine, int(sci->text(callLine).indexOf(QStringLiteral("Greeting"))) + 3);

    ASSERT_TRUE(desktop.Tool<TSymbolRefsTool>()->FindReferences()) << prompt.Texts().join(u'\n').toStdString();
    ASSERT_TRUE(Answered(desktop));
    QTreeWidget *page = desktop.Tool<TSymbolRefsTool>()->ReferencesPage();
    ASSERT_EQ(page->topLevelItemCount(), 2);
    ASSERT_EQ(page->topLevelItem(1)->childCount(), 1);
    // The declaration's row shows the command's line, the only line that names the function.
    EXPECT_EQ(page->topLevelItem(1)->child(0)->text(2), QStringLiteral("GREETER Greeting"));
    EXPECT_EQ(page->topLevelItem(0)->child(0)->text(0), QStringLiteral("linha 12"));

    desktop.UpdateActions();
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    ASSERT_TRUE(Answered(desktop));
    TVornTabSheet *shown = desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(shown->FileName().endsWith(QStringLiteral("/src/greeting.prg"))) << shown->FileName().toStdString();
    EXPECT_EQ(shown->Editor()->CaretLine(), 3);
    // No message was shown along the way.
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
}

namespace {

// `vorn lsp` as a process, spoken to in its frames.
class LspProcess
{
public:
    // Runs `vorn lsp` with its config and cache homes pointed at the test's home folder, as the
    // command line below also does, so the server reads the same settings as the window.
    explicit LspProcess(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(VORN_BIN), {QStringLiteral("lsp")});
        m_process.waitForStarted();
    }
    // Closing stdin ends the server's input; if it has not exited within 5 s it is killed.
    ~LspProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // Sends a request with a new id and reads messages until the one with that id; others, such as
    // notifications, are skipped. A message without a numeric id reads as -1 and never matches. An
    // empty read, on timeout, returns Undefined.
    QJsonValue Call(const QString &method, const QJsonObject &params)
    {
        const int id = ++m_id;
        write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id},
               {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        for (;;) {
            const QJsonObject message = read();
            if (message.isEmpty())
                return QJsonValue(QJsonValue::Undefined);
            if (message.value(QLatin1String("id")).toInt(-1) == id)
                return message.value(QLatin1String("result"));
        }
    }
    // A notification carries no id, so no reply is read.
    void Notify(const QString &method, const QJsonObject &params)
    {
        write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }

private:
    // Frames a message as a Content-Length header, a blank line and the compact JSON body;
    // body.size() is its byte count.
    void write(const QJsonObject &message)
    {
        const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
        m_process.write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    // Takes one frame from the buffer, reading more output until a whole frame is there. For
    // "Content-Length: 42\r\n\r\n{...}", end is 18, the 15 characters of the label are skipped, "
    // 42" gives 42, and the frame needs 18 + 4 + 42 = 64 bytes.
    QJsonObject read()
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const qsizetype at = m_buffer.indexOf("Content-Length:");
                const int length = m_buffer.mid(at + 15, end - at - 15).trimmed().toInt();
                if (m_buffer.size() >= end + 4 + length) {
                    const QByteArray body = m_buffer.mid(end + 4, length);
                    // The frame is removed so the next read starts at the following header.
                    m_buffer.remove(0, end + 4 + length);
                    return QJsonDocument::fromJson(body).object();
                }
            }
            // Waits up to 10 s for more output; an empty object tells Call that nothing came.
            if (!m_process.waitForReadyRead(10000))
                return {};
            m_buffer += m_process.readAllStandardOutput();
        }
    }
    QProcess m_process;
    // Output read but not yet taken as whole frames.
    QByteArray m_buffer;
    // The last request id; Call increments it before each request.
    int m_id = 0;
};

// Parameters naming a file and a position; the test's 0-based lines and columns are passed as they
// are.
QJsonObject At(const QString &file, int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}}},
            {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}};
}

} // namespace

// One answer whoever asks: the window, `vorn lsp` and `vorn complete` give
// the same declaration, uses, hover and completion for a function whose
// file is Windows-1252 with accented words in its comments and strings
// before the name.
TEST(SymbolRefsUi, TheWindowTheLanguageServerAndTheCommandLineAgree)
{
    // The same declaration, uses, hover, completion and parameter hint from the window, `vorn lsp`
    // and `vorn complete`, with greeting.prg holding single bytes above 0x7F ahead of the function
    // name.
    Example p;
    const QString greeting = p.root + "/src/greeting.prg";
    test::WriteFile(greeting, "/* Sauda\xe7\xe3o: o texto que o exemplo mostra */\n"
                              "STATIC s_cOla := \"Ol\xe1\"\n"
                              "\n"
                              "FUNCTION Greeting( cName ) // \xe9 a fun\xe7\xe3o\n"
                              "   LOCAL cGreetingText := s_cOla + \" \" + AllTrim( cName )\n"
                              "   RETURN cGreetingText + Left( cName, 10 )\n");
    // 0-based line of the RETURN, the sixth line written above.
    const int returnLine = 5;
    const QString returnText = QStringLiteral("   RETURN cGreetingText + Left( cName, 10 )");
    // The caret after "cGr" of the LOCAL and after "cNa" of the parameter.
    const int localColumn = int(returnText.indexOf(QStringLiteral("cGreetingText"))) + 3;
    const int paramColumn = int(returnText.indexOf(QStringLiteral("cName"))) + 3;
    const QString hello = p.root + "/src/hello.prg";
    const int callLine = 10; // "   ? Greeting( cName )"
    const QString callText = QString::fromUtf8(test::ReadFile(hello)).split(u'\n').value(callLine);
    ASSERT_TRUE(callText.contains(QStringLiteral("Greeting("))) << callText.toStdString();
    const int callColumn = int(callText.indexOf(QStringLiteral("Greeting"))) + 3;

    // The window.
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(hello);
    ASSERT_NE(tab, nullptr);
    // The project's symbols are read in the background when it opens.
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TSymbolsTool>()->RefreshingProjectSymbols(); }, 20000));
    ASSERT_NE(desktop.Tool<TSymbolsTool>()->CodeModel(), nullptr);
    ASSERT_TRUE(desktop.Tool<TSymbolsTool>()->CodeModel()->WaitIdle(20000));
    tab->Editor()->Texto()->setCursorPosition(callLine, callColumn);
    ASSERT_TRUE(desktop.Tool<TSymbolRefsTool>()->FindReferences());
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TSymbolsTool>()->AnswerPending(); }, 20000));
    QStringList windowUses;
    QTreeWidget *page = desktop.Tool<TSymbolRefsTool>()->ReferencesPage();
    // Each use as "file:linha n", sorted so the order of the lists does not matter when compared
    // with the server's.
    for (int f = 0; f < page->topLevelItemCount(); ++f)
        for (int r = 0; r < page->topLevelItem(f)->childCount(); ++r)
            windowUses << QStringLiteral("%1:%2").arg(page->topLevelItem(f)->text(0), page->topLevelItem(f)->child(r)->text(0));
    windowUses.sort();
    const QString windowHover = tab->Editor()->HoverTextAt(callLine, callColumn);
    // What the editor's list offers with the caret at a place.
    const auto offered = [](TFormEditor *editor, int line, int column) {
        editor->Texto()->setCursorPosition(line, column);
        QStringList names;
        if (editor->ShowCompletion())
            for (int r = 0; r < editor->Completion()->View()->model()->rowCount(); ++r)
                names << editor->Completion()->View()->model()->index(r, 0).data().toString();
        if (editor->Completion())
            editor->Completion()->Close();
        return names;
    };
    // The caret after "Gree", so only names starting that way are offered.
    const QStringList windowCompletion = offered(tab->Editor(), callLine, int(callText.indexOf(QStringLiteral("Greeting"))) + 4);
    // The hint of the call, with the caret at its first parameter.
    const int hintColumn = int(callText.indexOf(QStringLiteral("( "))) + 2;
    tab->Editor()->Texto()->setCursorPosition(callLine, hintColumn);
    ASSERT_TRUE(tab->Editor()->ShowParameterHint());
    // The hint with its formatting removed, to compare with the command line's plain text.
    const QString windowHint = FormattedPlainText(tab->Editor()->ParameterHint()->Formatted());
    TVornTabSheet *greetingTab = desktop.Editors()->OpenFile(greeting);
    ASSERT_NE(greetingTab, nullptr);
    ASSERT_EQ(greetingTab->Editor()->Texto()->text(returnLine).trimmed(), returnText.trimmed());
    const QStringList windowLocal = offered(greetingTab->Editor(), returnLine, localColumn);
    const QStringList windowParam = offered(greetingTab->Editor(), returnLine, paramColumn);
    const QString windowLocalHover = greetingTab->Editor()->HoverTextAt(returnLine, localColumn);
    // Opening hello.prg again returns its existing tab.
    ASSERT_EQ(desktop.Editors()->OpenFile(hello), tab);
    tab->Editor()->Texto()->setCursorPosition(callLine, callColumn);
    desktop.UpdateActions();
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    ASSERT_TRUE(Answered(desktop));
    TVornTabSheet *declared = desktop.Editors()->GetTab(-1);
    // The declaration as file name and 1-based caret line, "greeting.prg:4".
    const QString windowDeclaration =
        QStringLiteral("%1:%2").arg(QFileInfo(declared->FileName()).fileName()).arg(declared->Editor()->CaretLine());

    // The language server.
    LspProcess lsp(p.home.path());
    // The protocol needs initialize answered and the initialized notification sent before any
    // other request.
    lsp.Call(QStringLiteral("initialize"), {{QStringLiteral("processId"), QJsonValue::Null},
                                            {QStringLiteral("rootUri"), QUrl::fromLocalFile(p.root).toString()},
                                            {QStringLiteral("capabilities"), QJsonObject{}}});
    lsp.Notify(QStringLiteral("initialized"), {});
    const QJsonArray definition = lsp.Call(QStringLiteral("textDocument/definition"), At(hello, callLine, callColumn)).toArray();
    ASSERT_EQ(definition.size(), 1);
    // The server's lines count from 0, so 1 is added to compare with the window's.
    const QString lspDeclaration = QStringLiteral("%1:%2")
                                       .arg(QUrl(definition.at(0).toObject().value(QLatin1String("uri")).toString()).fileName())
                                       .arg(definition.at(0).toObject().value(QLatin1String("range")).toObject()
                                                .value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt() + 1);
    QStringList lspUses;
    QJsonObject references = At(hello, callLine, callColumn);
    // The declaration is included, as the window's list includes it.
    references.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}});
    for (const QJsonValue &r : lsp.Call(QStringLiteral("textDocument/references"), references).toArray())
        lspUses << QStringLiteral("%1:linha %2").arg(QUrl(r.toObject().value(QLatin1String("uri")).toString()).fileName())
                       .arg(r.toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject()
                                .value(QLatin1String("line")).toInt() + 1);
    lspUses.sort();
    const QString lspHover = lsp.Call(QStringLiteral("textDocument/hover"), At(hello, callLine, callColumn))
                                 .toObject().value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();
    const auto lspOffered = [&lsp](const QString &file, int line, int column) {
        QStringList names;
        for (const QJsonValue &item : lsp.Call(QStringLiteral("textDocument/completion"), At(file, line, column))
                                          .toObject().value(QLatin1String("items")).toArray())
            names << item.toObject().value(QLatin1String("label")).toString();
        return names;
    };
    const QStringList lspCompletion = lspOffered(hello, callLine, int(callText.indexOf(QStringLiteral("Greeting"))) + 4);
    const QStringList lspLocal = lspOffered(greeting, returnLine, localColumn);
    const QStringList lspParam = lspOffered(greeting, returnLine, paramColumn);
    const QJsonObject signature = lsp.Call(QStringLiteral("textDocument/signatureHelp"), At(hello, callLine, hintColumn)).toObject();
    const QString lspHint = signature.value(QLatin1String("signatures")).toArray().at(0).toObject().value(QLatin1String("label")).toString();
    const QString lspLocalHover = lsp.Call(QStringLiteral("textDocument/hover"), At(greeting, returnLine, localColumn))
                                      .toObject().value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();

    // The command line.
    QProcess complete;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), p.home.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), p.home.path() + QStringLiteral("/cache"));
    complete.setProcessEnvironment(env);
    // The command line takes lines and columns counting from 1, hence the +1 on each.
    const QStringList place{QStringLiteral("complete"), QStringLiteral("--project"), p.root + "/hello.Vorn", hello, QString::number(callLine + 1),
                            QString::number(callColumn + 1)};
    complete.start(QStringLiteral(VORN_BIN), place + QStringList{QStringLiteral("--declaration")});
    ASSERT_TRUE(complete.waitForFinished(20000));
    // Prints the declaration as "path:line"; only the file name is compared below.
    const QString cliDeclaration = QString::fromUtf8(complete.readAllStandardOutput()).trimmed();
    EXPECT_EQ(complete.exitCode(), 0) << complete.readAllStandardError().toStdString();
    // Reuses the same process for each run; on timeout it returns no rows, otherwise one row per
    // non-empty output line.
    const auto cliOffered = [&](const QString &file, int line, int column, const QStringList &more = {}) {
        complete.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("complete"), QStringLiteral("--project"), p.root + "/hello.Vorn",
                                                             file, QString::number(line + 1), QString::number(column + 1)} + more);
        QStringList rows;
        if (!complete.waitForFinished(20000))
            return rows;
        for (const QString &row : QString::fromUtf8(complete.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            rows << row;
        return rows;
    };
    QStringList cliCompletion, cliLocal, cliParam;
    // Each run fills its own list with the first tab-separated field of each row, the offered
    // name.
    for (const auto &[rows, line, column, file] : {std::tuple{&cliCompletion, callLine, int(callText.indexOf(QStringLiteral("Greeting"))) + 4, hello},
                                                   std::tuple{&cliLocal, returnLine, localColumn, greeting},
                                                   std::tuple{&cliParam, returnLine, paramColumn, greeting}})
        for (const QString &row : cliOffered(file, line, column))
            *rows << row.section(u'\t', 0, 0);
    // With --hint the text is taken from tab field 3 (counting from 0) to the end of the first
    // row.
    const QString cliHint = cliOffered(hello, callLine, hintColumn, {QStringLiteral("--hint")}).value(0).section(u'\t', 3);

    EXPECT_EQ(windowDeclaration, QStringLiteral("greeting.prg:4"));
    EXPECT_EQ(lspDeclaration, windowDeclaration);
    EXPECT_EQ(QString(QFileInfo(cliDeclaration.section(u':', 0, 0)).fileName() + u':' + cliDeclaration.section(u':', 1)),
              windowDeclaration);
    EXPECT_EQ(windowUses, (QStringList{QStringLiteral("greeting.prg:linha 4"), QStringLiteral("hello.prg:linha 11")}));
    EXPECT_EQ(lspUses, windowUses);
    // The window's hover escapes the angle brackets as HTML; the server's value keeps them.
    EXPECT_TRUE(windowHover.contains(QStringLiteral("Greeting(&lt;cName&gt;)"))) << windowHover.toStdString();
    EXPECT_TRUE(lspHover.contains(QStringLiteral("Greeting(<cName>)"))) << lspHover.toStdString();
    EXPECT_EQ(windowCompletion, QStringList{QStringLiteral("Greeting")});
    EXPECT_EQ(lspCompletion, windowCompletion);
    EXPECT_EQ(cliCompletion, windowCompletion);
    // A LOCAL and a parameter of the routine at the caret.
    EXPECT_EQ(windowLocal, QStringList{QStringLiteral("cGreetingText")});
    EXPECT_EQ(lspLocal, windowLocal);
    EXPECT_EQ(cliLocal, windowLocal);
    EXPECT_EQ(windowParam, QStringList{QStringLiteral("cName")});
    EXPECT_EQ(lspParam, windowParam);
    EXPECT_EQ(cliParam, windowParam);
    // The hint of a project function's call, from its declaration.
    EXPECT_EQ(windowHint, QStringLiteral("<cName>"));
    EXPECT_EQ(cliHint, windowHint);
    // The server's label adds the function's name and parentheses around the same parameters.
    EXPECT_EQ(lspHint, QStringLiteral("Greeting(%1)").arg(windowHint));
    // A LOCAL's hover: its declaring line.
    EXPECT_TRUE(windowLocalHover.contains(QStringLiteral("LOCAL cGreetingText := s_cOla"))) << windowLocalHover.toStdString();
    EXPECT_TRUE(lspLocalHover.contains(QStringLiteral("LOCAL cGreetingText := s_cOla"))) << lspLocalHover.toStdString();
}
