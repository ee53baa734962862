// The "Estrutura" page on the example project: both orders, going to a
// declaration, a function added and saved, following the caret, the rebuild
// of the project's symbols and the symbol file written when the project closes.
#include "project/project.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "textutils/projecttags.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/symbolstool.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"
#include "workbench/ui/structurefollow.h"

#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Fixture
{
    test::ProgramHome home;
    QTemporaryDir dir;
    QString root;
    Fixture()
    {
        root = dir.path();
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        QFile f(root + "/src/hello.prg");
        f.open(QIODevice::Append);
        f.write("\nSTATIC FUNCTION Zeta( a, b )\n   RETURN a\n\nFUNCTION Alpha()\n   RETURN nil\n"
                "\nCLASS TBox\n   METHOD Draw() INLINE nil\nENDCLASS\n");
    }
};

QStringList treeTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        texts << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
    return texts;
}

QTreeWidgetItem *node(const QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

} // namespace

TEST(Structure, OrdersGoingThereSavingFollowingAndTheProjectsSymbols)
{
    Fixture f;
    test::ScriptedPrompt prompt;
    TDesktop desktop(f.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(f.root + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(f.root + "/src/hello.prg");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->HasStruct()) << "the file's symbols are in the project's list";
    TStructurePanel *structure = &desktop.Bench().Structure();
    QTreeWidget *tree = structure->Tree();

    // Source order, then by name (class members first, under their class).
    desktop.Tool<TSymbolsTool>()->SetProjectTreeSort(1);
    EXPECT_EQ(treeTexts(tree), (QStringList{"Main", "Zeta", "Alpha", "Objeto TBox", "  Draw"}));
    desktop.Actions().Action(QStringLiteral("actViewProjectTreeSourceByName"))->trigger();
    EXPECT_EQ(treeTexts(tree), (QStringList{"Objeto TBox", "  Draw", "Alpha", "Main", "Zeta"}));
    EXPECT_TRUE(desktop.Actions().Action(QStringLiteral("actViewProjectTreeSourceByName"))->isChecked());

    // The label names the editor's line; activating goes to that line, the
    // routine's header (not the line below it).
    tree->setCurrentItem(node(tree, QStringLiteral("Alpha")));
    EXPECT_EQ(structure->Info()->text(),
              QStringLiteral("<b>Alpha</b>\r\n<br><b>Linha: </b>18\r\n<br><b>Tipo: </b>Function</b>\r\n"));
    Q_EMIT tree->itemActivated(node(tree, QStringLiteral("Alpha")), 0);
    EXPECT_EQ(tab->Editor()->CaretLine(), 18);
    EXPECT_TRUE(tab->Editor()->Texto()->text(17).startsWith(QLatin1String("FUNCTION Alpha")));
    Q_EMIT tree->itemActivated(node(tree, QStringLiteral("Zeta")), 0);
    EXPECT_EQ(tab->Editor()->CaretLine(), 15);
    Q_EMIT tree->itemActivated(node(tree, QStringLiteral("Draw")), 0);
    EXPECT_EQ(tab->Editor()->CaretLine(), 22);
    // The class's node is the class: activating it goes to its own line.
    tree->setCurrentItem(node(tree, QStringLiteral("Objeto TBox")));
    EXPECT_EQ(structure->Info()->text(),
              QStringLiteral("<b>TBox</b>\r\n<br><b>Linha: </b>21\r\n<br><b>Tipo: </b>Class</b>\r\n"));
    Q_EMIT tree->itemActivated(node(tree, QStringLiteral("Objeto TBox")), 0);
    EXPECT_EQ(tab->Editor()->CaretLine(), 21);

    // The caret inside Zeta marks Zeta.
    tab->Editor()->GotoPosition(1, 16);
    QCoreApplication::processEvents();
    QTreeWidgetItem *zeta = node(tree, QStringLiteral("Zeta"));
    ASSERT_NE(zeta, nullptr);
    EXPECT_TRUE(zeta->font(0).bold());
    EXPECT_EQ(tree->currentItem(), zeta);

    // A function typed appears after a pause in typing, before any save.
    tab->Editor()->Texto()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    tab->Editor()->Texto()->SendScintilla(QsciScintilla::SCI_REPLACESEL, "\nFUNCTION Typed()\n   RETURN nil\n");
    EXPECT_FALSE(treeTexts(tree).contains(QStringLiteral("Typed")));
    EXPECT_TRUE(test::WaitFor([&] { return treeTexts(tree).contains(QStringLiteral("Typed")); }, 5000));
    EXPECT_TRUE(tab->Editor()->Modified());
    // An undo is an edit too: the function goes again, and comes back with a redo.
    tab->Editor()->Texto()->undo();
    EXPECT_TRUE(test::WaitFor([&] { return !treeTexts(tree).contains(QStringLiteral("Typed")); }, 5000));
    tab->Editor()->Texto()->redo();
    EXPECT_TRUE(test::WaitFor([&] { return treeTexts(tree).contains(QStringLiteral("Typed")); }, 5000));

    // A function added and saved appears (when the project's model has
    // read the file); the tree keeps the collapsed class.
    node(tree, QStringLiteral("Objeto TBox"))->setExpanded(false);
    tab->Editor()->Texto()->append(QStringLiteral("\nFUNCTION Added()\n   RETURN nil\n"));
    ASSERT_TRUE(tab->Save());
    EXPECT_TRUE(test::WaitFor([&] { return treeTexts(tree).contains(QStringLiteral("Added")); }, 5000));
    EXPECT_FALSE(node(tree, QStringLiteral("Objeto TBox"))->isExpanded());

    // Rebuilding the project's symbols shows the statistics and writes the symbol file.
    const QString symbols = f.root + "/hello.xTag";
    QFile::remove(symbols);
    desktop.Actions().Action(QStringLiteral("actProjectRebuildTagFile"))->trigger();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("Estatísticas do sistema atualizadas!\r\n\r\n"
                                                                   "Arquivos: 2 módulo(s)\r\n")))
        << prompt.shown.back().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(symbols));
    EXPECT_TRUE(treeTexts(tree).contains(QStringLiteral("Added")));

    // Closing the project writes the symbol file.
    QFile::remove(symbols);
    desktop.CloseCurrentProject();
    EXPECT_TRUE(QFileInfo::exists(symbols));
    const QByteArray text = test::ReadFile(symbols);
    EXPECT_TRUE(text.contains("name=\"Greeting\" args=\"<cName> \" scope=\"PUBLIC\" type=\"ptFunction\""));
    EXPECT_TRUE(text.contains("name=\"Zeta\" args=\"<a>, <b> \" scope=\"STATIC\""));
}

TEST(Structure, AFileWithoutDeclarationsShowsThatNothingIsThere)
{
    Fixture f;
    test::ScriptedPrompt prompt;
    TDesktop desktop(f.home.folders);
    QFile plain(f.root + "/plain.prg");
    plain.open(QIODevice::WriteOnly);
    plain.write("? 'no functions here'\n");
    plain.close();
    desktop.Editors()->OpenFile(f.root + "/src/greeting.prg");
    EXPECT_GT(desktop.Bench().Structure().Tree()->topLevelItemCount(), 0);
    desktop.Editors()->OpenFile(f.root + "/plain.prg");
    EXPECT_EQ(desktop.Bench().Structure().ShownKey(), -1);
}

// The page shows what the project's model finds in the tab's text (typed,
// not saved) once it has analysed it: a class made by CREATE CLASS with its
// method's body, a function a user's #xcommand declares.
TEST(Structure, ShowsWhatTheCompilersReadingDeclares)
{
    Fixture f;
    test::ScriptedPrompt prompt;
    TDesktop desktop(f.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(f.root + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(f.root + "/src/hello.prg");
    ASSERT_NE(tab, nullptr);
    desktop.Tool<TSymbolsTool>()->SetProjectTreeSort(1);
    QTreeWidget *tree = desktop.Bench().Structure().Tree();
    tab->Editor()->Texto()->append(QStringLiteral("\n#include \"hbclass.ch\"\n"
                                                  "#xcommand HANDLER <n> => FUNCTION <n>( oSender )\n"
                                                  "CREATE CLASS TShape\n"
                                                  "   METHOD Area()\n"
                                                  "ENDCLASS\n"
                                                  "METHOD Area() CLASS TShape\n"
                                                  "   RETURN 0\n"
                                                  "HANDLER OnClick\n"
                                                  "   RETURN NIL\n"));
    tab->ParseSymbols();
    ASSERT_TRUE(test::WaitFor([&] { return treeTexts(tree).contains(QStringLiteral("OnClick")); }, 20000))
        << treeTexts(tree).join(u'|').toStdString();
    const QStringList shown = treeTexts(tree);
    EXPECT_EQ(shown.mid(shown.indexOf(QStringLiteral("Objeto TShape")), 2), (QStringList{"Objeto TShape", "  Area"}))
        << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("OnClick")), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Alpha"))) << shown.join(u'|').toStdString();
}

TEST(StructureFollow, NearestDeclarationUsesOneLineBase)
{
    // Functions declared on editor lines 1, 10 and 20 (0-based 0, 9, 19), later ones first.
    const std::vector<int> lines = {19, 9, 0};
    struct Case { int caret; int expected; };
    const Case cases[] = {{1, 2}, {9, 2}, {10, 1}, {19, 1}, {20, 0}, {500, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(NearestDeclaration(lines, c.caret), c.expected) << c.caret;
    EXPECT_EQ(NearestDeclaration({5}, 3), -1);
}
