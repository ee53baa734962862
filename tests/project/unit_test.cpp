/*
 * Exercises TUnit, TCompilerParamsList, TProject and TProjectList. It checks how unit file names
 * resolve against the root and serialize back relative, and how named entries are set, read,
 * copied and offered to the property inspector. It also covers how units are added, moved, sorted
 * and found by id and path, and how output settings are read. ChainDefinition, passed through the
 * project's catalog option, shows a definition adding unit properties and chaining output names
 * that ListFilesByMask follows.
 */
#include "core/error.h"
#include "core/truth.h"
#include "project/definitions.h"
#include "project/project.h"
#include "project/projectlist.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Unit, FileNamesResolveAgainstTheRootAndAreWrittenRelative)
{
    TProject project;
    project.SetRoot(QStringLiteral("/home/u/proj"));
    TUnit &unit = *project.UnitAt(project.AddUnit());
    // The backslash is turned into a slash and the name joined to the root. GetValue matches
    // FILENAME regardless of case, Serialize writes the name back relative, and UniqueID hashes
    // the resolved absolute name.
    unit.SetValue(QStringLiteral("filename"), QStringLiteral("src\\main.prg"));
    EXPECT_EQ(unit.GetValue(QStringLiteral("FILENAME")), QStringLiteral("/home/u/proj/src/main.prg"));
    EXPECT_EQ(unit.Filename(), QStringLiteral("/home/u/proj/src/main.prg"));
    EXPECT_EQ(unit.UniqueID(), FileIdOf(unit.Filename()));
    EXPECT_TRUE(unit.Serialize().contains(QStringLiteral("filename=\"src/main.prg\"")));

    // One- and two-character names are names below the root like any other.
    unit.SetValue(QStringLiteral("filename"), QStringLiteral("ab"));
    EXPECT_EQ(unit.Filename(), QStringLiteral("/home/u/proj/ab"));
}

TEST(Unit, PublishedPropertiesAndEntries)
{
    TUnit unit;
    EXPECT_EQ(unit.UniqueID(), 0); // the hash of the empty file name
    EXPECT_GE(unit.IndexOfProperty(QStringLiteral("filename")), 0);

    // Names are trimmed and matched regardless of case, and Main keeps Sim as sim. As the test
    // expects, no clears Main to an empty string.
    unit.SetValue(QStringLiteral(" Main "), QStringLiteral("Sim"));
    EXPECT_EQ(unit.Main(), QStringLiteral("sim"));
    unit.SetValue(QStringLiteral("main"), QStringLiteral("no"));
    EXPECT_EQ(unit.Main(), QString());
    unit.SetValue(QStringLiteral("name"), QStringLiteral("x"));
    unit.SetValue(QStringLiteral("presetsname"), QStringLiteral("1,2"));
    // These three live only in the published properties.
    EXPECT_LT(unit.IndexOfProperty(QStringLiteral("main")), 0);
    EXPECT_LT(unit.IndexOfProperty(QStringLiteral("name")), 0);
    EXPECT_LT(unit.IndexOfProperty(QStringLiteral("presetsname")), 0);

    unit.SetValue(QStringLiteral("Group"), QStringLiteral("Lib"));
    EXPECT_EQ(unit.Group(), QStringLiteral("Lib"));
    EXPECT_EQ(unit.GetValue(QStringLiteral("group")), QStringLiteral("Lib"));
    // GetBool trims and ignores case when reading " Yes ", and returns the caller's default for a
    // name with no entry.
    unit.SetValue(QStringLiteral("warnings"), QStringLiteral(" Yes "));
    EXPECT_TRUE(unit.GetBool(QStringLiteral("WARNINGS"), false));
    EXPECT_TRUE(unit.GetBool(QStringLiteral("missing"), true));

    // DeleteProperty ignores indexes outside 0 to PropertyCount minus one, and PropertyAt returns
    // null for them.
    const int before = unit.PropertyCount();
    unit.DeleteProperty(-1);
    unit.DeleteProperty(before);
    EXPECT_EQ(unit.PropertyCount(), before);
    EXPECT_EQ(unit.PropertyAt(before), nullptr);
}

TEST(Unit, AssignCopiesEveryEntryAlsoDefaults)
{
    TUnit source;
    source.SetValue(QStringLiteral("level"), QStringLiteral("2"));
    source.FindProperty(QStringLiteral("level"))->Default = QStringLiteral("2");
    source.SetValue(QStringLiteral("main"), QStringLiteral("true"));
    source.SetTick(true);
    TUnit copy;
    copy.SetValue(QStringLiteral("stale"), QStringLiteral("x"));
    // Assign replaces the target's entries rather than merging, so stale disappears. The Default
    // field, the main value and the tick state all come across.
    copy.Assign(source);
    ASSERT_NE(copy.FindProperty(QStringLiteral("level")), nullptr);
    EXPECT_EQ(copy.FindProperty(QStringLiteral("level"))->Value, QStringLiteral("2"));
    EXPECT_EQ(copy.FindProperty(QStringLiteral("stale")), nullptr);
    EXPECT_EQ(copy.Main(), QStringLiteral("true"));
    EXPECT_TRUE(copy.Tick());
}

TEST(Unit, PropertySourceForTheInspector)
{
    TProject project;
    project.SetRoot(QStringLiteral("/p"));
    TUnit &unit = *project.UnitAt(project.AddFile(QStringLiteral("/p/a.prg")));
    const int compile = unit.IndexOf(QStringLiteral("compile"));
    ASSERT_GE(compile, 0);
    EXPECT_EQ(unit.EditorKind(compile), IPropertySource::ekChoice);
    // SetValueCompleted expands a prefix to the choice that starts with it, so n becomes Não,
    // which GetBool reads as false even with a default of true.
    unit.SetValueCompleted(QStringLiteral("compile"), QStringLiteral("n"));
    EXPECT_EQ(unit.GetValue(QStringLiteral("compile")), QStringLiteral("Não"));
    EXPECT_FALSE(unit.GetBool(QStringLiteral("compile"), true));
    unit.SetValueCompleted(QStringLiteral("compile"), QStringLiteral("zzz")); // no choice starts so: kept
    EXPECT_EQ(unit.GetValue(QStringLiteral("compile")), QStringLiteral("zzz"));

    // An entry whose Select is #calendar gets the calendar editor; an index past the entries falls
    // back to text.
    unit.SetValue(QStringLiteral("when"), QString());
    unit.FindProperty(QStringLiteral("when"))->Select = QStringLiteral("#calendar");
    EXPECT_EQ(unit.EditorKind(unit.IndexOf(QStringLiteral("when"))), IPropertySource::ekCalendar);
    EXPECT_EQ(unit.EditorKind(999), IPropertySource::ekText);
    // filename is read-only, while compile and the out-of-range -1 are reported editable.
    // GetObjectValue(0) throws VornError.
    EXPECT_TRUE(unit.IsReadOnly(unit.IndexOf(QStringLiteral("filename"))));
    EXPECT_FALSE(unit.IsReadOnly(compile));
    EXPECT_FALSE(unit.IsReadOnly(-1));
    EXPECT_THROW(unit.GetObjectValue(0), VornError);

    // All-caps names come back in title case with da, e and a kept lower, while lowercase warnings
    // keeps its case. Every case ends in exactly one space, even the empty name.
    struct Case { const char *name; const char *display; };
    const Case cases[] = {{"OUTPUT DA PASTA", "Output da Pasta "}, {"NOME E A PASTA  ", "Nome e a Pasta "},
                          {"warnings", "warnings "}, {"OPÇÃO", "Opção "}, {"", " "}};
    for (const Case &c : cases)
        EXPECT_EQ(PropertyDisplayName(QString::fromUtf8(c.name)), QString::fromUtf8(c.display)) << c.name;
}

TEST(CompilerParams, LookupByNameAndPreset)
{
    TCompilerParamsList list;
    // Add returns the new index. A name given as a path is matched by its file name alone.
    list.Items(list.Add())->SetValue(QStringLiteral("name"), QStringLiteral("/x/GCC.xCompiler"));
    list.Items(0)->SetValue(QStringLiteral("presetsname"), QStringLiteral("11,12"));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("GCC.xCompiler")), 0);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("gcc.xcompiler")), -1); // case-sensitive
    // presetsname is a comma list matched item by item, so 1 does not hit 11. Items past the end
    // is null and Delete(7) is ignored.
    EXPECT_EQ(list.IndexOfPreset(QStringLiteral("1")), -1);
    EXPECT_EQ(list.IndexOfPreset(QStringLiteral("12")), 0);
    EXPECT_EQ(list.Items(5), nullptr);
    list.Delete(7);
    EXPECT_EQ(list.Count(), 1);
}

TEST(Project, UnitListOperations)
{
    TProject project;
    project.SetRoot(QStringLiteral("/p"));
    EXPECT_EQ(project.AddFile(QString()), -1); // an empty name adds no file
    project.AddFile(QStringLiteral("c.prg"));
    project.AddFile(QStringLiteral("A.prg"));
    project.AddFile(QStringLiteral("b.prg"));
    project.DeleteUnit(-1);
    project.DeleteUnit(3);
    EXPECT_EQ(project.UnitCount(), 3);
    // Read with true as an offset, 2+1 is 3, past the end, while 2-2 is 0, moving b.prg to the
    // front. Without the flag, 3 is simply out of range.
    EXPECT_FALSE(project.MoveUnit(0, 3, false));
    EXPECT_FALSE(project.MoveUnit(2, 1, true));
    EXPECT_TRUE(project.MoveUnit(2, -2, true));
    EXPECT_EQ(project.ListFiles(true), QStringList({"b.prg", "c.prg", "A.prg"}));
    // SortUnits ignores case, so A.prg precedes b.prg; IndexOfFile takes the absolute path.
    project.SortUnits();
    EXPECT_EQ(project.ListFiles(true), QStringList({"A.prg", "b.prg", "c.prg"}));
    EXPECT_EQ(project.IndexOfFile(QStringLiteral("/p/b.prg")), 1);
    EXPECT_EQ(project.UnitAt(3), nullptr);
}

TEST(Project, IdentityLookupsConfirmThePath)
{
    TProjectList list;
    auto owned = std::make_unique<TProject>();
    TProject &project = *owned;
    project.SetRoot(QStringLiteral("/p"));
    project.AddFile(QStringLiteral("REL1001.PRG"));
    project.AddFile(QStringLiteral("REL0110.PRG"));
    list.SetItemIndex(list.Add(std::move(owned)));
    const int32_t id = FileIdOf(QStringLiteral("/p/REL0110.PRG"));
    ASSERT_EQ(id, project.UnitAt(0)->UniqueID()); // the two names collide
    // Both names give one FileIdOf value, so an id alone would find unit 0. The path makes
    // IndexOfUnitID and FindByUnitID pick unit 1, and a path no unit has gives -1.
    EXPECT_EQ(project.IndexOfUnitID(id, QStringLiteral("/p/REL0110.PRG")), 1);
    const auto found = list.FindByUnitID(id, QStringLiteral("/p/REL0110.PRG"));
    EXPECT_EQ(found.project, &project);
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(list.FindByUnitID(id, QStringLiteral("/p/OTHER.PRG")).index, -1);
}

TEST(Project, OutputFolderAndSettingsByName)
{
    TProject project;
    project.SetRoot(QStringLiteral("/p/"));
    project.SetValue(QStringLiteral("outputname"), QStringLiteral("app"));
    project.SetValue(QStringLiteral("TARGETTYPE"), QStringLiteral("EXE"));
    // With no OutPutPath the output folder is the root with its slash, and OutPutNameFormated adds
    // outputname with the target type as extension.
    EXPECT_EQ(project.OutputFolder(), QStringLiteral("/p/"));
    EXPECT_EQ(project.GetValue(QStringLiteral("OutPutNameFormated")), QStringLiteral("/p/app.EXE"));
    // A relative OutPutPath is joined to the root with slashes normalized and one appended; an
    // absolute one replaces the root.
    project.SetValue(QStringLiteral("OutPutPath"), QStringLiteral("bin\\"));
    EXPECT_EQ(project.OutputFolder(), QStringLiteral("/p/bin/"));
    project.SetValue(QStringLiteral("OutPutPath"), QStringLiteral("/out"));
    EXPECT_EQ(project.OutputFolder(), QStringLiteral("/out/"));
    EXPECT_FALSE(project.SetValue(QStringLiteral("FileName"), QStringLiteral("x"))); // read-only
    EXPECT_FALSE(project.SetValue(QStringLiteral("nonsense"), QStringLiteral("x")));
    project.SetValue(QStringLiteral("makeincfile"), QStringLiteral(".S."));
    EXPECT_TRUE(project.MakesIncFile());
}

namespace {

// A definition that turns .prg into .c and .c into .o; .loop files name themselves.
class ChainDefinition : public IProjectDefinition, public IDefinitionCatalog
{
public:
    // Only .prg units get warnings set to 1 when the project adds them.
    void AddUnitProperties(TUnit &unit) const override
    {
        if (ExtractExt(unit.Filename()) == QLatin1String(".prg"))
            unit.SetValue(QStringLiteral("warnings"), QStringLiteral("1"));
    }
    // Each call gives the next name in a chain: a.prg gives a.c, and a.c gives a.o. A .loop file
    // gives itself, and any other name gives empty, which ends the chain.
    QString OutputNameOf(const QString &file) const override
    {
        const QString ext = ExtractExt(file);
        if (ext == QLatin1String(".prg"))
            return file.chopped(4) + QStringLiteral(".c");
        if (ext == QLatin1String(".c"))
            return file.chopped(2) + QStringLiteral(".o");
        if (ext == QLatin1String(".loop"))
            return file;
        return QString();
    }
    IProjectDefinition *CurrentDefinition() override { return this; }
    bool IsCompilerKnown(const QString &c) override { return c == QLatin1String("GCC"); }

private:
    static QString ExtractExt(const QString &f) { return f.mid(f.lastIndexOf(u'.')); }
};

} // namespace

TEST(Project, DefinitionAddsPropertiesAndOutputChains)
{
    ChainDefinition definition;
    TProject project({.catalog = &definition});
    project.SetRoot(QStringLiteral("/p"));
    project.AddFile(QStringLiteral("util.prg"));
    project.AddFile(QStringLiteral("main.prg"));
    project.UnitAt(1)->SetMain(QStringLiteral("true"));
    project.AddFile(QStringLiteral("skip.c"));
    project.UnitAt(2)->SetValue(QStringLiteral("compile"), QStringLiteral("Não"));
    project.AddFile(QStringLiteral("self.loop"));
    EXPECT_EQ(project.UnitAt(0)->GetValue(QStringLiteral("warnings")), QStringLiteral("1"));

    // Expected order: main.prg comes first, with its outputs ahead of it (main.o, main.c), and
    // util.prg is followed by its outputs. skip.c is left out because its compile is Não, and
    // self.loop appears once although its output names itself.
    EXPECT_EQ(project.ListFilesByMask(QString(), false),
              QStringList({"/p/main.o", "/p/main.c", "/p/main.prg", "/p/util.prg", "/p/util.c", "/p/util.o",
                           "/p/self.loop"}));
    // The mask is trimmed and matched without case, and true brings back skip.c's output skip.o.
    EXPECT_EQ(project.ListFilesByMask(QStringLiteral(" *.O "), true),
              QStringList({"/p/main.o", "/p/util.o", "/p/skip.o"}));

    // A project given no catalog: no definition adds properties or outputs.
    TProject plain;
    plain.AddFile(QStringLiteral("/p/util.prg"));
    EXPECT_EQ(plain.UnitAt(0)->GetValue(QStringLiteral("warnings")), QString());
    EXPECT_EQ(plain.ListFilesByMask(QString(), false), QStringList({"/p/util.prg"}));
}
