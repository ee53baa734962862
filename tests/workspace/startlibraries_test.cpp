// What the IDE loads at start: Qt WebEngine (with Qt Quick, QML and the GL
// libraries) comes with the web module when the first page is shown, never
// with the window. A program linked like the IDE makes the main window,
// restores a project and a file, and reads its own memory map; then opens
// the start page.
#include "support/programhome.h"
#include "support/waitfor.h"
#include "textutils/ui/masterkeywords.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The files mapped into this process.
QString mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

} // namespace

TEST(StartLibraries, WebEngineComesWithTheFirstPageOnly)
{
    test::ProgramHome home;
    LoadMasterKeywords(home.folders);
    TDesktop desktop(home.folders);
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg");
    desktop.RestoreDesktop({example + QStringLiteral("/hello.Vorn"), example + QStringLiteral("/src/hello.prg")});
    desktop.show();
    QApplication::processEvents();
    ASSERT_GE(desktop.Pages()->count(), 1);

    struct Library
    {
        const char *name;
        bool withThePage; // loaded once a page is shown
    };
    const Library libraries[] = {
        {"libQt6Widgets.so", false}, // the map is read at all
        {"libqscintilla2_qt6.so", false},
        {"libQt6WebEngineCore.so", true},
        {"libQt6WebEngineWidgets.so", true},
        {"libQt6Quick.so", true},
        {"libQt6Qml.so", true},
        {"vorn-web.so", true},
    };
    const QString atStart = mappedFiles();
    for (const Library &l : libraries)
        EXPECT_EQ(atStart.contains(QString::fromLatin1(l.name)), !l.withThePage) << "at start: " << l.name;

    // "Exibir página inicial": the module comes, and the page is shown.
    const int tabs = desktop.Pages()->count();
    desktop.UpdateActions();
    desktop.Actions().Action(cmd::HelpShowHomePage)->trigger();
    ASSERT_EQ(desktop.Pages()->count(), tabs + 1);
    TVornTabSheet *page = desktop.Editors()->GetTab(desktop.Pages()->currentIndex());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(test::WaitFor([&] { return page->DisplayName() == QStringLiteral("Vorn Studio"); }, 20000))
        << page->DisplayName().toStdString();
    const QString withPage = mappedFiles();
    for (const Library &l : libraries)
        EXPECT_TRUE(withPage.contains(QString::fromLatin1(l.name))) << "with the page: " << l.name;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
