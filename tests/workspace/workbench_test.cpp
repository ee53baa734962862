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
