// Script values and argument lists: kinds, conversions, text forms, arrays
// as shared references and the list operations.
#include "script/harbouritem.h"
#include "script/harbouritemlist.h"

#include <QDate>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <set>

using namespace vorn;

namespace {

// Builds an integer value; Text and Real below do the same for the other kinds the tests use.
THB_ITEM Int(int n)
{
    THB_ITEM v;
    v.SetInteger(n);
    return v;
}

THB_ITEM Text(const QByteArray &s)
{
    THB_ITEM v;
    v.SetText(s);
    return v;
}

THB_ITEM Real(double x)
{
    THB_ITEM v;
    v.SetReal(x);
    return v;
}

} // namespace

// A value that was never set has kind "U" and reads as empty text, zero, false and length 0.
TEST(HarbourItem, FreshValueIsNil)
{
    THB_ITEM v;
    EXPECT_EQ(v.ValType(), "U");
    EXPECT_EQ(v.AsText(), "");
    EXPECT_EQ(v.AsNumber(), 0);
    EXPECT_FALSE(v.AsLogical());
    EXPECT_EQ(v.ItemLen(), 0);
}

// Only the listed spellings count as true, in any case; "T" alone is false and a trailing space
// makes "Sim " false.
TEST(HarbourItem, TextsReadAsLogical)
{
    const struct
    {
        const char *text;
        bool expected;
    } cases[] = {{"sim", true},  {"SIM", true},  {"y", true},    {"1", true},   {".t.", true}, {"TRUE", true},
                 {".Y.", true},  {"s", true},    {"no", false},  {"0", false},  {"T", false},  {"", false},
                 {"Sim ", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Text(c.text).AsLogical(), c.expected) << c.text;
    // The byte after the NUL is part of the text, so this three-byte text is not read as "S".
    EXPECT_FALSE(Text(QByteArray("S\0x", 3)).AsLogical());
}

// Text is not parsed as a number ("42" gives 0); reals round to the nearest integer (2.75 gives 3,
// -2.25 gives -2), and a real outside int32, or NaN, gives 0.
TEST(HarbourItem, ConversionsByKind)
{
    THB_ITEM date;
    date.SetDate(45000.75);
    THB_ITEM yes;
    yes.SetLogical(true);
    THB_ITEM array;
    array.MakeArray(2);
    const struct
    {
        const char *label;
        THB_ITEM value;
        double number;
        int32_t integer;
        bool logical;
        // Length is the text's bytes, the array's element count, 10 for a date's text form and 1
        // for a logical, and 0 for numbers.
        int32_t len;
    } cases[] = {
        {"text 42", Text("42"), 0, 0, false, 2},
        {"integer", Int(-7), -7, -7, true, 0},
        {"real 2.75", Real(2.75), 2.75, 3, true, 0},
        {"real 1E12", Real(1e12), 1e12, 0, true, 0},
        {"real -2.25", Real(-2.25), -2.25, -2, true, 0},
        {"date", date, 45000.75, 0, true, 10},
        {"logical", yes, 1, 1, true, 1},
        {"array", array, 0, 0, false, 2},
        {"nan", Real(std::nan("")), std::nan(""), 0, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(c.value.AsNumber()));
        else
            EXPECT_EQ(c.value.AsNumber(), c.number);
        EXPECT_EQ(c.value.AsInteger(), c.integer);
        EXPECT_EQ(c.value.AsLogical(), c.logical);
        EXPECT_EQ(c.value.ItemLen(), c.len);
    }
}

TEST(HarbourItem, RealsAsTextIgnoreTheLocale)
{
    const QLocale before;
    // Moves both Qt's default locale and the C library's numeric locale to ones that write a
    // decimal comma; the first of these the system has is used.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *cLocale = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = cLocale ? cLocale : "C";
    for (const char *name : {"de_DE.UTF-8", "pt_BR.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    // Up to 15 significant digits (1/3 gives 0.333333333333333); from 1E15 up and below 0.00001
    // the form switches to an exponent with no plus sign or leading zeros.
    const struct
    {
        double x;
        const char *text;
    } cases[] = {
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-1.5e20, "-1.5E20"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {2.5e-7, "2.5E-7"},
        {9.5, "9.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Real(c.x).AsText(), c.text) << c.text;
    // Puts both locales back so the tests that follow see the ones they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(before);
}

TEST(HarbourItem, TextForms)
{
    THB_ITEM yes;
    yes.SetLogical(true);
    EXPECT_EQ(yes.AsText(), ".T.");
    EXPECT_EQ(Int(-12).AsText(), "-12");

    THB_ITEM date;
    date.SetDate(2.5); // 1 January 1900, noon
    EXPECT_EQ(date.AsText(), "01/01/1900"); // whatever the system's locale

    // The array text shows texts quoted, numbers bare and an empty array as {}.
    THB_ITEMLIST list;
    list.AddInteger(1);
    list.AddText("ab");
    THB_ITEM empty;
    empty.MakeArray(0);
    list.Add(empty);
    THB_ITEM array;
    array.ArrayFromList(list);
    EXPECT_EQ(array.AsText(), "{1,\"ab\",{}}");
    EXPECT_EQ(list.Count(), 3); // the list is left as it was
}

TEST(HarbourItem, GetAndSetElement)
{
    THB_ITEMLIST list;
    list.AddInteger(1);
    list.AddInteger(2);
    list.AddInteger(3);
    THB_ITEM array;
    array.ArrayFromList(list);

    // Indexes start at 1 and -1 reads the last element; 0, 4 and -4 fail and leave the target
    // unchanged.
    THB_ITEM target = Text("kept");
    EXPECT_TRUE(array.GetElement(-1, target));
    EXPECT_EQ(target.AsText(), "3");
    target = Text("kept");
    EXPECT_FALSE(array.GetElement(4, target));
    EXPECT_FALSE(array.GetElement(0, target));
    EXPECT_FALSE(array.GetElement(-4, target));
    EXPECT_EQ(target.AsText(), "kept");

    // On a text, an element is a one-character text.
    EXPECT_TRUE(Text("abc").GetElement(-1, target));
    EXPECT_EQ(target.ValType(), "C");
    EXPECT_EQ(target.AsText(), "c");

    // Unlike GetElement, SetElement takes no negative index, and a text's characters cannot be
    // set.
    EXPECT_FALSE(array.SetElement(-1, Int(9)));
    EXPECT_FALSE(array.SetElement(4, Int(9)));
    EXPECT_TRUE(array.SetElementText(2, "x"));
    EXPECT_EQ(array.AsText(), "{1,\"x\",3}");
    EXPECT_FALSE(Text("abc").SetElement(1, Int(9)));

    // An element read into the array's own holder.
    EXPECT_TRUE(array.GetElement(2, array));
    EXPECT_EQ(array.AsText(), "x");
}

TEST(HarbourItem, ArraysAreSharedReferences)
{
    THB_ITEM a;
    a.MakeArray(2);
    // Copying an array value shares its storage, so a change through b shows in a; the nil second
    // element prints as nothing.
    THB_ITEM b(a);
    EXPECT_TRUE(b.SetElement(1, Int(9)));
    EXPECT_EQ(a.AsText(), "{9,}");
    EXPECT_EQ(a.Identity(), b.Identity());
    EXPECT_TRUE(a.SameArray(b));

    // Nested: the element read out names the same inner array.
    THB_ITEM inner;
    inner.MakeArray(2);
    a.SetElement(2, inner);
    THB_ITEM got;
    // The inner array read out is shared too, so the change through `got` shows inside a.
    a.GetElement(2, got);
    got.SetElement(2, Text("x"));
    EXPECT_EQ(a.AsText(), "{9,{,\"x\"}}");

    // Plain values are copies.
    THB_ITEM t = Text("ab");
    THB_ITEM u(t);
    u.SetText("cd");
    EXPECT_EQ(t.AsText(), "ab");
    EXPECT_NE(t.Identity(), u.Identity());
}

TEST(HarbourItem, IdentitiesNeverRepeat)
{
    std::set<int64_t> seen;
    // 4000 values, plain and array, each get an identity not seen before.
    for (int i = 0; i < 2000; ++i) {
        THB_ITEM v;
        EXPECT_TRUE(seen.insert(v.Identity()).second);
        THB_ITEM array;
        array.MakeArray(1);
        EXPECT_TRUE(seen.insert(array.Identity()).second);
    }
    // Storing an element draws a new identity for it.
    THB_ITEM array;
    array.MakeArray(1);
    const int64_t before = array.Element(1)->Identity();
    array.SetElement(1, Int(1));
    EXPECT_NE(array.Element(1)->Identity(), before);
}

// A store that would let an array reach itself fails; holding the same array twice is allowed.
TEST(HarbourItem, ArrayCannotContainItself)
{
    THB_ITEM a;
    a.MakeArray(1);
    THB_ITEM b;
    b.MakeArray(1);
    EXPECT_FALSE(a.SetElement(1, a));
    EXPECT_FALSE(a.AddElement(a));
    EXPECT_TRUE(a.SetElement(1, b));
    EXPECT_FALSE(b.SetElement(1, a)); // a holds b
    EXPECT_FALSE(b.CanHold(a));
    EXPECT_TRUE(a.CanHold(b));         // already there once: no loop
    EXPECT_TRUE(a.AddElement(b));
    // b's single nil element prints as nothing, so each copy of b shows as {}.
    EXPECT_EQ(a.AsText(), "{{},{}}");
}

TEST(HarbourItem, DeepNestingIsWrittenAndFreedWithoutRecursion)
{
    THB_ITEM a;
    a.MakeArray(0);
    // Each round wraps the previous array in a new outer one, so a ends 200000 levels deep; a
    // recursive walk that deep could exhaust the stack.
    for (int i = 0; i < 200000; ++i) {
        THB_ITEM outer;
        outer.MakeArray(0);
        outer.AddElement(a);
        a = outer;
    }
    const QByteArray text = a.AsText();
    EXPECT_TRUE(text.startsWith("{{{{"));
    // Past some depth the text writes "{...}" instead of going further in.
    EXPECT_TRUE(text.contains("{...}"));
    a.Clear(); // frees 200000 levels
    EXPECT_EQ(a.ValType(), "U");
}

TEST(HarbourItem, AsTextLimitedStopsAtTheLimit)
{
    THB_ITEM a;
    a.MakeArray(0);
    a.AddElement(Text(QByteArray(100, 'x')));
    // Each level holds the level below twice, so the full text would be over 100 GB; AsTextLimited
    // returns false and fills out to exactly the limit.
    for (int i = 0; i < 30; ++i) { // 2^30 copies of the text, sharing one array per level
        THB_ITEM outer;
        outer.MakeArray(0);
        outer.AddElement(a);
        outer.AddElement(a);
        a = outer;
    }
    QByteArray out;
    EXPECT_FALSE(a.AsTextLimited(out, 10000));
    EXPECT_EQ(out.size(), 10000);
}

TEST(HarbourItemList, ListOperations)
{
    THB_ITEMLIST list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    THB_ITEM mine = Text("a");
    list.Add(mine);
    mine.SetText("changed");
    list.AddInteger(2);
    // List indexes start at 0, unlike array elements; an index past the end reads as nil and not
    // as text, and Items gives null for it.
    EXPECT_EQ(list.First()->AsText(), "a"); // a copy was stored
    EXPECT_TRUE(list.IsNil(5));
    EXPECT_FALSE(list.IsChar(5));
    EXPECT_TRUE(list.IsChar(0));
    EXPECT_TRUE(list.IsNumeric(1));
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);

    list.InsertFirst(Int(0));
    list.AddReal(1.5);
    list.AddLogical(true);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.First()->AsText(), "0");
    EXPECT_TRUE(list.IsLogical(4));
    EXPECT_TRUE(list.IsNumeric(3));
    // After InsertFirst the list is 0, "a", 2, 1.5, true; removing the last two and the first
    // leaves "a", 2, and Delete(7) is ignored.
    list.RemoveLast(2);
    list.Delete(0);
    list.Delete(7);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Last()->AsText(), "2");

    THB_ITEMLIST target;
    target.AddText("z");
    // The last two entries move ahead of target's own, which gives "a", 2, "z" and empties the
    // source list.
    list.MoveLastToFront(2, target);
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(0)->AsText(), "a");
    EXPECT_EQ(target.Items(2)->AsText(), "z");
    target.Clear();
    EXPECT_TRUE(target.IsEmpty());
}
