// A tool plugged into the window from outside: its tab kind, its side page
// and its command, with nothing of the window changed for it.
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/ui/workbench.h"
#include "workspace/ui/mainwindow.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <Qsci/qsciscintilla.h>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Notes: a ".note" file shows in a label; the tool counts what the tab asks of it.
struct TNoteContent : ITabContent
{
    QLabel *label = nullptr;
    bool dirty = false;
    bool refuseClose = false;
    int saves = 0;
    int copies = 0;
    QWidget *Widget() const override { return label; }
    QString DisplayName() const override { return QStringLiteral("Nota"); }
    int StatePicture() const override { return 5; }
    bool Modified() const override { return dirty; }
    bool Save() override
    {
        ++saves;
        dirty = false;
        return true;
    }
    bool ConfirmClose() override { return !refuseClose; }
    std::optional<bool> Command(const QString &id, bool run) override
    {
        if (id != QLatin1String("actEditCopy"))
            return std::nullopt;
        if (run)
            ++copies;
        return true;
    }
};

struct TNoteTool : IWorkbenchTool
{
    TNoteContent *last = nullptr;
    QLabel *page = nullptr;
    int ran = 0;
    void Initialise(IWorkbench &bench) override
    {
        struct Tabs : ITabFactory
        {
            TNoteTool *tool;
            explicit Tabs(TNoteTool *t) : tool(t) {}
            QString Kind() const override { return QStringLiteral("note"); }
            bool Opens(const QString &file) const override { return file.endsWith(QLatin1String(".note")); }
            std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *) override
            {
                auto content = std::make_unique<TNoteContent>();
                content->label = new QLabel(QStringLiteral("nota"), request.parent);
                tool->last = content.get();
                return content;
            }
        };
        bench.AddTabFactory(std::make_unique<Tabs>(this));
        page = new QLabel(QStringLiteral("notas"));
        bench.AddSidePage(TSide::Right, page, QStringLiteral("Notas"), false);
        bench.Actions().Add(QStringLiteral("actNotesCount"), QStringLiteral("Contar notas"), QKeySequence(),
                            [this] { ++ran; });
    }
};

} // namespace

TEST(Workbench, AToolBringsItsTabKindSidePageAndCommand)
{
    QTemporaryDir dir;
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TNoteTool tool;
    TDesktop desktop(home.folders);
    tool.Initialise(desktop.Bench());

    // The tab kind: chosen by the name, its caption, picture and commands.
    TVornTabSheet *tab = desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QStringLiteral("a.note")), "x"));
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tool.last, nullptr);
    EXPECT_EQ(tab->Kind(), QStringLiteral("note"));
    EXPECT_EQ(tab->DisplayName(), QStringLiteral("Nota"));
    EXPECT_EQ(tab->StateIcon(), 5);
    EXPECT_EQ(tab->ContentWidget<QLabel>(), tool.last->label);
    EXPECT_EQ(desktop.Bench().ActiveContent(), tool.last);
    // Copy has nothing to copy in a text editor here; the content does it its way.
    desktop.UpdateActions();
    QAction *copy = desktop.Actions().Action(QStringLiteral("actEditCopy"));
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(tool.last->copies, 1);

    // Unsaved work: the tab follows the content, saves through it, and a
    // content that refuses to close keeps its tab.
    tool.last->dirty = true;
    tool.last->changed();
    EXPECT_TRUE(tab->Changed());
    EXPECT_TRUE(tab->Save());
    EXPECT_EQ(tool.last->saves, 1);
    tool.last->refuseClose = true;
    EXPECT_FALSE(desktop.Editors()->CloseTab(0));
    EXPECT_EQ(desktop.Editors()->Count(), 1);
    tool.last->refuseClose = false;
    EXPECT_TRUE(desktop.Editors()->CloseTab(0));
    EXPECT_EQ(desktop.Editors()->Count(), 0);

    // The side page: hidden until shown; shown in front (the panel opened);
    // hidden again, the page before it comes to the front.
    QTabWidget *right = desktop.RightPages();
    const int index = right->indexOf(tool.page);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(right->isTabVisible(index));
    desktop.RightPanel()->hide();
    desktop.Bench().ShowSidePage(tool.page, true);
    EXPECT_TRUE(right->isTabVisible(index));
    EXPECT_EQ(right->currentWidget(), tool.page);
    EXPECT_FALSE(desktop.RightPanel()->isHidden());
    desktop.Bench().HideSidePage(tool.page);
    EXPECT_FALSE(right->isTabVisible(index));
    EXPECT_EQ(right->currentWidget(), static_cast<QWidget *>(&desktop.Bench().Structure()));
    // Hiding a page leaves a closed panel closed (it used to open it).
    desktop.Bench().ShowSidePage(tool.page, true);
    desktop.RightPanel()->hide();
    desktop.Bench().HideSidePage(tool.page);
    EXPECT_TRUE(desktop.RightPanel()->isHidden());

    // The command is one of the window's.
    desktop.Actions().Action(QStringLiteral("actNotesCount"))->trigger();
    EXPECT_EQ(tool.ran, 1);
}

namespace {

// A tool that knows nothing of the window: it asks the workbench for the
// open documents and their views, and works through them.
struct TDocumentsTool : IWorkbenchTool
{
    IWorkbench *bench = nullptr;
    void Initialise(IWorkbench &b) override { bench = &b; }
    QStringList Files() const
    {
        QStringList files;
        for (const IDocument *document : bench->Documents())
            files << QFileInfo(document->FileName()).fileName();
        return files;
    }
};

} // namespace

// Documents exist apart from their tabs: a tool lists them, opens a second
// view of one beside the first, types in it, and the first view (and the
// document) follow; the second view closes again and the tab is as before.
TEST(Workbench, AToolFindsDocumentsAndWorksInASecondView)
{
    QTemporaryDir dir;
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDocumentsTool tool;
    TDesktop desktop(home.folders);
    tool.Initialise(desktop.Bench());

    const QString a = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
    const QString b = test::WriteFile(dir.filePath(QStringLiteral("b.prg")), "? 2\n");
    ASSERT_NE(desktop.Editors()->OpenFile(a), nullptr);
    ASSERT_NE(desktop.Editors()->OpenFile(b), nullptr);
    ASSERT_NE(desktop.Editors()->OpenFile(QString(), QStringLiteral("diff")), nullptr); // no text document: not listed
    EXPECT_EQ(tool.Files(), QStringList({QStringLiteral("a.prg"), QStringLiteral("b.prg")}));

    IDocument *document = tool.bench->FindDocument(a);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(tool.bench->FindDocument(dir.filePath(QStringLiteral("c.prg"))), nullptr);
    ASSERT_EQ(tool.bench->Views(*document).size(), 1u);
    QsciScintilla *first = tool.bench->Views(*document).front();

    QsciScintilla *second = tool.bench->SplitView(*document, true);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(tool.bench->Views(*document).size(), 2u);
    EXPECT_NE(second, first);
    second->setCursorPosition(0, 3);
    second->insert(QStringLiteral(" + 41"));
    EXPECT_EQ(first->text(), QStringLiteral("? 1 + 41\n"));
    EXPECT_EQ(document->Text(), QStringLiteral("? 1 + 41\n"));
    EXPECT_TRUE(document->Modified());
    // An edit through the document reaches both views; undo in one undoes it.
    document->ReplaceText(QStringLiteral("? 42\n"));
    EXPECT_EQ(second->text(), QStringLiteral("? 42\n"));
    first->undo();
    EXPECT_EQ(second->text(), QStringLiteral("? 1 + 41\n"));

    EXPECT_EQ(tool.bench->SplitView(*document, false), nullptr);
    ASSERT_EQ(tool.bench->Views(*document).size(), 1u);
    EXPECT_EQ(tool.bench->Views(*document).front(), first);
    EXPECT_EQ(first->text(), QStringLiteral("? 1 + 41\n"));

    // The window's command does the same for the active tab, and says so.
    const int index = desktop.Editors()->FindTabByFileName(a);
    desktop.Editors()->PageControl()->setCurrentIndex(index);
    desktop.UpdateActions();
    QAction *split = desktop.Actions().Action(QStringLiteral("actViewSplitEditor"));
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->isEnabled());
    split->trigger();
    desktop.UpdateActions();
    EXPECT_TRUE(split->isChecked());
    EXPECT_EQ(tool.bench->Views(*document).size(), 2u);
    split->trigger();
    EXPECT_EQ(tool.bench->Views(*document).size(), 1u);
}
