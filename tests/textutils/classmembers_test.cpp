// What the code model knows of classes, variables and names' roles: the
// members a message completes with (to the object itself and to an object
// of unknown class), the declaration of a local or parameter under the
// caret, and a function and a method of one name kept apart in uses,
// renames and declarations.
#include "core/truth.h"
#include "textutils/completion.h"
#include "textutils/sourceparser.h"
#include "textutils/symbolrefs.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

const QString kShapes = QStringLiteral(
    "#include \"hbclass.ch\"\n"                           // 0
    "CREATE CLASS TShape\n"                               // 1
    "   VAR nX, nY INIT 0\n"                              // 2
    "   METHOD Area()\n"                                  // 3
    "   METHOD Move( nDx, nDy )\n"                        // 4
    "ENDCLASS\n"                                          // 5
    "\n"                                                  // 6
    "CLASS TCircle INHERIT TShape\n"                      // 7
    "   DATA nRadius\n"                                   // 8
    "   METHOD Run()\n"                                   // 9
    "   METHOD Grow( n ) INLINE ::nRadius += n\n"         // 10
    "ENDCLASS\n"                                          // 11
    "\n"                                                  // 12
    "CLASS TOther\n"                                      // 13
    "   DATA cLabel\n"                                    // 14
    "   METHOD Run()\n"                                   // 15
    "ENDCLASS\n"                                          // 16
    "\n"                                                  // 17
    "METHOD Run() CLASS TCircle\n"                        // 18
    "   LOCAL nStep := 1\n"                               // 19
    "   ::nRadius += nStep\n"                             // 20
    "   RETURN Run()\n"                                   // 21
    "\n"                                                  // 22
    "METHOD Run()\n"                                      // 23
    "   RETURN ::cLabel\n"                                // 24
    "\n"                                                  // 25
    "FUNCTION Run( nTimes )\n"                            // 26
    "   LOCAL o := TCircle():New(), nTimes2\n"            // 27
    "   PARAMETERS cMode\n"                               // 28
    "   o:Run()\n"                                        // 29
    "   ? nTimes, cMode, nTimes2\n"                       // 30
    "   RETURN Run( nTimes - 1 )\n");                     // 31

QStringList names(const std::vector<TTagItem> &items)
{
    QStringList out;
    for (const TTagItem &i : items)
        out << (i.ClassName + u':' + i.SymbolName + (i.Kind == ptMethod ? QStringLiteral("()") : QString()));
    return out;
}

QString textOf(const QString &) { return kShapes; }

} // namespace

TEST(ClassModel, ClassesTheirParentsAndMembers)
{
    const QList<TClassInfo> classes = ReadClasses(QStringLiteral("/p/shapes.prg"), kShapes);
    ASSERT_EQ(classes.size(), 3);
    EXPECT_EQ(classes[1].name, QStringLiteral("TCircle"));
    EXPECT_EQ(classes[1].parents, QStringList{QStringLiteral("TShape")});
    QStringList shape;
    for (const TClassMember &m : classes[0].members)
        shape << QStringLiteral("%1%2@%3").arg(m.name, m.method ? QStringLiteral("()") : QString()).arg(m.line);
    EXPECT_EQ(shape.join(u' '), QStringLiteral("nX@2 nY@2 Area()@3 Move()@4"));
    EXPECT_EQ(classes[0].members[3].params, QStringLiteral("nDx, nDy"));

    // The class a line's code belongs to: the CLASS clause, the class
    // declared last, an INLINE method's class, none in a function.
    for (const auto &[line, owner] : {std::pair{20, "TCircle"}, std::pair{24, "TOther"}, std::pair{10, "TCircle"},
                                      std::pair{30, ""}, std::pair{0, ""}})
        EXPECT_EQ(ClassAtLine(kShapes, line), QLatin1String(owner)) << line;
}

// After "::" in a method: the class's members and its parents'; after
// "o:", every class's methods and data; never functions.
TEST(ClassModel, MessagesCompleteWithMembers)
{
    const QList<TClassInfo> classes = ReadClasses(QStringLiteral("/p/shapes.prg"), kShapes);
    struct Case
    {
        const char *lineToCaret;
        const char *ownClass;
        const char *expected;
    };
    const Case cases[] = {
        {"   ::", "TCircle", "TCircle:Grow() TShape:Move() TShape:nX TShape:nY TCircle:nRadius TCircle:Run() TShape:Area()"},
        {"   ::n", "TCircle", "TShape:nX TShape:nY TCircle:nRadius"},
        {"   Self:R", "TCircle", "TCircle:Run()"},
        {"   ::", "TOther", "TOther:cLabel TOther:Run()"},
        {"   o:R", "TCircle", "TCircle:Run() TOther:Run()"},
        {"   x := o:", "", "TShape:Area() TOther:cLabel TCircle:Grow() TShape:Move() TShape:nX TShape:nY TCircle:nRadius TCircle:Run() TOther:Run()"},
        {"   ::R", "", "TCircle:Run() TOther:Run()"}, // outside a method: any class's
        {"   x := 1", "TCircle", ""},
        {"   x := y", "TCircle", ""},
    };
    for (const Case &c : cases) {
        const QStringList got = names(MemberEntries(classes, SendBefore(QString::fromLatin1(c.lineToCaret)),
                                                    QString::fromLatin1(c.ownClass)));
        // Sorted by name (class order for equal names is the walk's).
        QStringList expected = QString::fromLatin1(c.expected).split(u' ', Qt::SkipEmptyParts);
        auto byName = [](const QString &a, const QString &b) {
            return a.section(u':', 1).compare(b.section(u':', 1), Qt::CaseInsensitive) < 0;
        };
        std::stable_sort(expected.begin(), expected.end(), byName);
        EXPECT_EQ(got, expected) << c.lineToCaret;
    }
    // A data member completes without "()".
    const std::vector<TTagItem> data = MemberEntries(classes, SendBefore(QStringLiteral("::nR")), QStringLiteral("TCircle"));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_TRUE(CompletionTail(data[0], QString()).text.isEmpty());
}

// A LOCAL, a PARAMETERS name or a parameter under the caret: its
// declaration in the routine it stands in; nothing for functions and messages.
TEST(ClassModel, VariableDeclarations)
{
    const QString file = QStringLiteral("/p/shapes.prg");
    struct Case
    {
        int line;
        const char *word;
        int declLine; // -1: none
        const char *routine;
    };
    const Case cases[] = {
        {20, "nStep", 19, "Run"},  {30, "nTimes", 26, "Run"}, {30, "cMode", 28, "Run"},
        {30, "nTimes2", 27, "Run"}, {31, "nTimes", 26, "Run"}, {29, "o", 27, "Run"},
        {29, "Run", -1, ""},       {31, "Run", -1, ""},       {20, "nRadius", -1, ""},
    };
    for (const Case &c : cases) {
        const QString line = kShapes.split(u'\n').value(c.line);
        const int column = int(line.indexOf(QLatin1String(c.word))) + 1;
        ASSERT_GT(column, 0) << c.word;
        const auto found = FindVariableDeclaration(file, kShapes, c.line, column);
        if (c.declLine < 0) {
            EXPECT_FALSE(found) << c.line << ' ' << c.word;
            continue;
        }
        ASSERT_TRUE(found) << c.line << ' ' << c.word;
        EXPECT_EQ(found->declaration.line, c.declLine) << c.word;
        EXPECT_EQ(found->routine, QLatin1String(c.routine));
        EXPECT_EQ(kShapes.split(u'\n').value(c.declLine).mid(found->declaration.column, found->declaration.length),
                  QLatin1String(c.word));
    }
}

// FUNCTION Run, the methods Run and the sends :Run() are different symbols.
TEST(ClassModel, FunctionsAndMethodsOfOneNameApart)
{
    const QStringList files{QStringLiteral("/p/shapes.prg")};
    const QString file = files[0];
    auto places = [&](int line, int column) {
        QStringList out;
        for (const TSymbolUse &u : FindSymbolUses(files, textOf, file, line, column).uses)
            out << QStringLiteral("%1:%2").arg(u.line).arg(u.column);
        return out.join(u' ');
    };
    // The function: its header and its calls.
    const QString function = QStringLiteral("21:10 26:9 31:10");
    EXPECT_EQ(places(26, 10), function);
    EXPECT_EQ(places(21, 11), function);
    // The method: its declarations in the classes, its METHOD headers, its sends.
    const QString method = QStringLiteral("9:10 15:10 18:7 23:7 29:5");
    EXPECT_EQ(places(18, 8), method);
    EXPECT_EQ(places(29, 6), method);

    const TRenamePlan plan = PlanRename(files, textOf, file, 26, 10, QStringLiteral("Walk"));
    ASSERT_TRUE(plan.Ok()) << plan.refusal.toStdString();
    const QString renamed = ApplyTextEdits(kShapes, plan.files.value(0).edits);
    EXPECT_TRUE(renamed.contains(QStringLiteral("FUNCTION Walk( nTimes )")));
    EXPECT_TRUE(renamed.contains(QStringLiteral("METHOD Run() CLASS TCircle")));
    EXPECT_TRUE(renamed.contains(QStringLiteral("   o:Run()")));
    EXPECT_TRUE(renamed.contains(QStringLiteral("   METHOD Run()\n")));

    // The roles that choose between a function's and a method's declarations.
    for (const auto &[line, column, role] : {std::tuple{26, 10, TNameRole::Function}, std::tuple{31, 11, TNameRole::Function},
                                            std::tuple{29, 6, TNameRole::Member}, std::tuple{18, 8, TNameRole::Member},
                                            std::tuple{9, 11, TNameRole::Member}, std::tuple{30, 6, TNameRole::Variable}})
        EXPECT_EQ(NameRoleAt(file, kShapes, line, column), role) << line << ':' << column;
    TTagList list;
    list.ParseFile(SplitSourceLines(kShapes.toUtf8()), file, FileIdOf(file), true);
    const TSymbolSource source{&list, nullptr, file};
    for (const TTagItem *item : DeclarationsOf(source, QStringLiteral("Run"), TNameRole::Function))
        EXPECT_EQ(item->Kind, ptFunction) << item->Line;
    const auto methods = DeclarationsOf(source, QStringLiteral("Run"), TNameRole::Member);
    ASSERT_FALSE(methods.empty());
    for (const TTagItem *item : methods)
        EXPECT_TRUE(item->Kind == ptMethod || item->Kind == ptMethodInline) << item->Line;
    EXPECT_EQ(DeclarationsOf(source, QStringLiteral("Run"), TNameRole::Function).size(), 1u);
}
