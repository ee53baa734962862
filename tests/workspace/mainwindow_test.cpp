#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/mainwindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace vorn;

TEST(MainWindow, OpensWithTitleMenusAndAnEmptyTabArea)
{
    TDesktop desktop;
    desktop.show();
    EXPECT_EQ(desktop.windowTitle(), QStringLiteral("Vorn Studio v0.70"));
    QStringList menus;
    for (QAction *a : desktop.menuBar()->actions())
        menus << a->text();
    EXPECT_TRUE(menus.contains(QStringLiteral("&Arquivo")));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Projeto")));
    EXPECT_EQ(desktop.Pages()->count(), 0);
}

TEST(DialogPrompt, FiltersBecomeQtFilters)
{
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("Vorn Studio project files (*.Vorn)|*.Vorn|All files (*.*)| *.*")),
              QStringLiteral("Vorn Studio project files (*.Vorn);;All files (*.*)"));
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("PRG Sources  (*.prg, *.ch)|*.prg; *.ch")), QStringLiteral("PRG Sources (*.prg *.ch)"));
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("Programas|*.exe;*.bat")), QStringLiteral("Programas (*.exe *.bat)"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
