/*
 * Checks how TProjectTreeModel lays out a TProject's units. The shared fill project is put through
 * FillTree under each TreeArrangement, and Dump renders the result as indented text that is
 * compared with expected strings. Other tests walk the model through QAbstractItemModel indexes
 * and show a file lying above the root. They also check that RenameFileNode edits a node in place
 * only when a fresh FillTree would leave it in the same spot.
 */
#include "project/project.h"
#include "project/projecttree.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

void fill(TProject &p)
{
    p.SetRoot(QStringLiteral("/p"));
    p.SetOutPutName(QStringLiteral("app"));
    p.SetTargetType(QStringLiteral("EXE"));
    p.AddFile(QStringLiteral("main.prg"));
    p.UnitAt(0)->SetMain(QStringLiteral("true"));
    p.AddFile(QStringLiteral("src/util.c"));
    p.AddFile(QStringLiteral("src/deep/x.h"));
    p.UnitAt(2)->SetValue(QStringLiteral("compile"), QStringLiteral("Não"));
    p.UnitAt(2)->SetValue(QStringLiteral("group"), QStringLiteral("Headers"));
    p.AddFile(QStringLiteral("lib/z.a"));
}

} // namespace

TEST(ProjectTree, FourArrangements)
{
    TProject project;
    fill(project);
    // Two spaces of indent mark one level in a dump, and the bracketed number after each name is
    // compared exactly as written.
    struct Case { TreeArrangement arrangement; const char *dump; };
    const Case cases[] = {
        {TreeArrangement::ByKind,
         "app.EXE [10]\n  Bibliotecas [0]\n    z.a [2]\n  Cabeçalhos [0]\n    x.h [7]\n"
         "  Fontes C [0]\n    util.c [2]\n  main.prg [5]\n"},
        {TreeArrangement::ByFolder,
         "app.EXE [10]\n  /p [0]\n    lib [0]\n      z.a [2]\n    src [0]\n      deep [0]\n        x.h [7]\n"
         "      util.c [2]\n    main.prg [5]\n"},
        {TreeArrangement::ByGroup,
         "app.EXE [10]\n  Headers [0]\n    x.h [7]\n  main.prg [5]\n  util.c [2]\n  z.a [2]\n"},
        {TreeArrangement::ByExtension,
         "app.EXE [10]\n  *.a [0]\n    z.a [2]\n  *.c [0]\n    util.c [2]\n  *.h [0]\n    x.h [7]\n"
         "  *.prg [0]\n    main.prg [5]\n"},
    };
    TProjectTreeModel model;
    // One model is refilled for every case, so each FillTree has to replace the previous tree
    // rather than add to it.
    for (const Case &c : cases) {
        model.FillTree(project, c.arrangement, true);
        EXPECT_EQ(model.Dump(), QString::fromUtf8(c.dump)) << static_cast<int>(c.arrangement);
    }
}

TEST(ProjectTree, NodesCarryTheirFileAndCompileFlag)
{
    TProject project;
    fill(project);
    TProjectTreeModel model;
    model.FillTree(project, TreeArrangement::ByGroup, true);
    // Under ByGroup the top node app.EXE has four children: the Headers group first, then the
    // three ungrouped files. index(0,0,index(0,0,root)) therefore reaches x.h inside Headers.
    const QModelIndex root = model.index(0, 0);
    ASSERT_EQ(model.rowCount(root), 4);
    const QModelIndex header = model.index(0, 0, model.index(0, 0, root));
    EXPECT_EQ(model.parent(header), model.index(0, 0, root));
    const TProjectTreeNodeInfo *info = model.NodeInfo(header);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, 1);
    EXPECT_FALSE(info->compile);
    EXPECT_EQ(info->fileName, QStringLiteral("/p/src/deep/x.h"));
    EXPECT_EQ(info->projectId, project.UniqueID());
    EXPECT_EQ(model.data(root, TProjectTreeModel::NodeKindRole).toInt(), 0);
    EXPECT_FALSE(model.index(9, 0, root).isValid());
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// With root /p/q, ../../../../etc/passwd resolves above the root, so ByFolder gives it its own top
// folder node /etc beside /p/q.
TEST(ProjectTree, AFolderOutsideTheRootIsShownWhereItIs)
{
    TProject project;
    project.SetRoot(QStringLiteral("/p/q"));
    project.SetOutPutName(QStringLiteral("app"));
    project.SetTargetType(QStringLiteral("EXE"));
    project.AddFile(QStringLiteral("main.prg"));
    project.AddFile(QStringLiteral("../../../../etc/passwd"));
    TProjectTreeModel model;
    model.FillTree(project, TreeArrangement::ByFolder, true);
    EXPECT_EQ(model.Dump(), QStringLiteral("app.EXE [10]\n  /etc [0]\n    passwd [2]\n  /p/q [0]\n    main.prg [2]\n"));
}

// A renamed file changes its node in place only where a new fill would put
// it in the same place; then the tree is the one a new fill makes.
TEST(ProjectTree, ARenamedFileChangesItsNodeWhereAFillWouldKeepIt)
{
    // Example: util.c renamed to util.h stays in src under ByFolder and stays ungrouped under
    // ByGroup. Under ByKind it would move from Fontes C to Cabeçalhos, so that case expects false.
    struct Case
    {
        TreeArrangement arrangement;
        const char *newName;
        bool inPlace;
    } cases[] = {
        {TreeArrangement::ByFolder, "tool.c", true},  {TreeArrangement::ByFolder, "util.h", true},
        {TreeArrangement::ByGroup, "util.h", true},   {TreeArrangement::ByKind, "tool.c", true},
        {TreeArrangement::ByKind, "util.h", false},   {TreeArrangement::ByExtension, "tool.c", true},
        {TreeArrangement::ByExtension, "util.prg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.newName) + " / " + std::to_string(static_cast<int>(c.arrangement)));
        TProject project;
        fill(project);
        TProjectTreeModel model;
        model.FillTree(project, c.arrangement, true);
        const QString before = model.Dump();
        const QString oldPath = project.UnitAt(1)->Filename();
        project.RenameUnitFile(*project.UnitAt(1), QStringLiteral("/p/src/") + QString::fromUtf8(c.newName));
        int changes = 0;
        // The counter is connected after the first FillTree, so it sees only what RenameFileNode
        // emits.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
        EXPECT_EQ(model.RenameFileNode(oldPath, *project.UnitAt(1)), c.inPlace);
        const QString inPlace = model.Dump();
        model.FillTree(project, c.arrangement, true);
        if (c.inPlace) {
            EXPECT_EQ(inPlace, model.Dump());
            EXPECT_EQ(changes, 1);
            EXPECT_NE(inPlace, before);
        } else {
            EXPECT_EQ(inPlace, before);
            EXPECT_EQ(changes, 0);
        }
    }
    // A file the tree does not show: nothing changes.
    TProject project;
    fill(project);
    TProjectTreeModel model;
    model.FillTree(project, TreeArrangement::ByFolder, true);
    // none.c was never added, so no node shows that old path.
    EXPECT_FALSE(model.RenameFileNode(QStringLiteral("/p/src/none.c"), *project.UnitAt(1)));
}
