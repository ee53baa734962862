// The page inspector's engine: which rows a component shows and how they are
// named, grouped and ordered; the value rules of an edit (value lists, the
// web colour editor, the ID rule, font style flags); several objects at
// once; the item editor's working copy; `vorn page inspect|set`.
#include "webdesign/componentproperties.h"

#include "support/clirun.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The page every test reads: a form holding two labels (only L1 has a FontStyle, "L"), a
// hyperlink, a banner, a list box with three items (Alfa, Beta, Gama with values a, b, c), and an
// empty data grid. The tests rely on these IDs and values, and on the non-ASCII "Olá", which is
// written back as &aacute;.
const char *const kPage = "<html><body>\n"
                          "<form>\n"
                          "<WEB:Label id=\"L1\" FontFace=\"Arial\" FontSize=\"12px\" FontStyle=\"L\">Olá</WEB:Label>\n"
                          "<WEB:Label id=\"L2\" FontFace=\"Arial\" FontSize=\"12px\">Outro</WEB:Label>\n"
                          "<WEB:HyperLink id=\"H1\">Link</WEB:HyperLink>\n"
                          "<WEB:BannerRotator id=\"B1\"></WEB:BannerRotator>\n"
                          "<WEB:ListBox id=\"LB1\">\n"
                          "<Web:ListBoxItem Value=\"a\">Alfa</Web:ListBoxItem>\n"
                          "<Web:ListBoxItem Value=\"b\">Beta</Web:ListBoxItem>\n"
                          "<Web:ListBoxItem Value=\"c\">Gama</Web:ListBoxItem>\n"
                          "</WEB:ListBox>\n"
                          "<WEB:DataGrid id=\"G1\"></WEB:DataGrid>\n"
                          "</form>\n"
                          "</body></html>\n";

// Each test, and each case inside a table, builds its own Fixture, so edits never carry over from
// one check to the next.
struct Fixture
{
    TWebPage page;
    Fixture()
    {
        // A read failure is recorded without stopping the test, and the message carries the
        // reader's text.
        const TWebReadResult read = page.Read(QString::fromUtf8(kPage));
        EXPECT_TRUE(read.ok) << read.Text().toStdString();
    }
    // Returns the object with the given ID; every ID passed in appears in kPage.
    TWebObject &Get(const char *id)
    {
        TWebObject *o = page.FindById(QString::fromLatin1(id));
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
};

// Returns the first row with this display name at this nesting level, or null. Level 0 holds a
// component's own rows, level 1 the parts of a nested object such as the font, and level 2 the
// style flags under Style.
const TInspectorRow *Row(const std::vector<TInspectorRow> &rows, const QString &display, int level = 0)
{
    for (const TInspectorRow &r : rows)
        if (r.displayName == display && r.level == level)
            return &r;
    return nullptr;
}

QString Value(const std::vector<TInspectorRow> &rows, const char *display, int level = 0)
{
    const TInspectorRow *r = Row(rows, QString::fromLatin1(display), level);
    // A missing row gives the text "<no row>", so the failure message shows what happened instead
    // of an empty value.
    return r ? r->value : QStringLiteral("<no row>");
}

TColor ColorOf(TWebObject &o, const char *name)
{
    // Reads the property's stored ordinal as a colour; the property must exist on the object.
    return TColor(o.FindProperty(QString::fromLatin1(name))->getOrdinal(o));
}

} // namespace

TEST(PageInspector, RowsOfAComponentByRegistryAliasAndCategory)
{
    Fixture f;
    const auto label = InspectorRows(f.Get("L1"));
    // Each case pairs a row's display name with its underlying property name, which can differ
    // ("Text" shows Caption, "Visible" shows Visibled), along with its category, shown value and
    // editor kind.
    struct Case
    {
        const char *display, *property, *category, *value;
        TInspectorEditor editor;
    } cases[] = {
        {"(ID)", "ID", "Diversos", "L1", TInspectorEditor::Text},
        {"Text", "Caption", "Aparência", "Olá", TInspectorEditor::Text},
        {"Visible", "Visibled", "Comportamento", "True", TInspectorEditor::ValueList},
        {"BackColor", "BackColor", "Aparência", "None", TInspectorEditor::Color},
        {"Left", "Left", "Tamanho e posição", "0", TInspectorEditor::Text},
        {"Font", "Font", "Aparência", "(TFont)", TInspectorEditor::Font},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.display);
        const TInspectorRow *r = Row(label, QString::fromLatin1(c.display));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->propertyName, QString::fromLatin1(c.property));
        EXPECT_EQ(r->category, QString::fromUtf8(c.category));
        EXPECT_EQ(r->value, QString::fromUtf8(c.value));
        EXPECT_EQ(r->editor, c.editor);
    }
    // The value list holds exactly these two choices, in this order.
    EXPECT_EQ(Row(label, QStringLiteral("Visible"))->choices, (QStringList{"False", "True"}));
    // Hidden for the class although registered for every class; never registered.
    for (const char *absent : {"Enabled", "Caption", "Visibled", "WebProps"})
        EXPECT_EQ(Row(label, QString::fromLatin1(absent)), nullptr) << absent;

    // The banner has no Text or ForeColor rows. Its DefaultSize row is a list of six presets,
    // showing Full_Banner when the page sets none.
    const auto banner = InspectorRows(f.Get("B1"));
    for (const char *absent : {"Text", "ForeColor"})
        EXPECT_EQ(Row(banner, QString::fromLatin1(absent)), nullptr) << absent;
    EXPECT_EQ(Value(banner, "DefaultSize"), QStringLiteral("Full_Banner"));
    EXPECT_EQ(Row(banner, QStringLiteral("DefaultSize"))->choices.size(), 6);

    const auto list = InspectorRows(f.Get("LB1"));
    const TInspectorRow *items = Row(list, QStringLiteral("Items"));
    ASSERT_NE(items, nullptr);
    // A collection is shown as "(Collection)" and is read-only in the inspector; its members are
    // edited through TCollectionEditModel, tested below.
    EXPECT_EQ(items->value, QStringLiteral("(Collection)"));
    EXPECT_TRUE(items->readOnly);
}

TEST(PageInspector, RowsAreGroupedByCategoryAndOrderedByDisplayName)
{
    Fixture f;
    // The grid gives a long list of rows across several categories.
    const auto rows = InspectorRows(f.Get("G1"));
    // Each category is one run of rows, the object's own rows ordered by
    // display name inside it.
    QStringList seen;
    QString previous;
    for (const TInspectorRow &r : rows) {
        // Only the object's own rows are checked; nested rows follow their parent and are not
        // sorted with it.
        if (r.level != 0)
            continue;
        // When a new category starts, it must not have appeared before, so each category forms one
        // unbroken run. previous is cleared so that the first name in the run compares greater
        // than the empty string.
        if (seen.isEmpty() || seen.back() != r.category) {
            EXPECT_FALSE(seen.contains(r.category)) << r.category.toStdString() << " split";
            seen.append(r.category);
            previous.clear();
        }
        // The names must rise strictly, ignoring case; for example "HEIGHT" < "LEFT" < "TOP" <
        // "WIDTH".
        EXPECT_LT(previous.toUpper(), r.displayName.toUpper());
        previous = r.displayName;
    }
    QStringList sizeAndPosition;
    // This loop does not filter by level, so the category must hold no nested rows, only these
    // four.
    for (const TInspectorRow &r : rows)
        if (r.category == QStringLiteral("Tamanho e posição"))
            sizeAndPosition.append(r.displayName);
    EXPECT_EQ(sizeAndPosition, (QStringList{"Height", "Left", "Top", "Width"}));
    // The grid's styles are shown by their class, read-only.
    const TInspectorRow *header = Row(rows, QStringLiteral("HeaderStyle"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->category, QStringLiteral("Estilo"));
    EXPECT_EQ(header->value, QStringLiteral("(TWebDataGridHeaderStyle)"));
    EXPECT_TRUE(header->readOnly);
}

TEST(PageInspector, NestedFontShowsItsRegisteredPartsAndStyleFlags)
{
    Fixture f;
    const auto rows = InspectorRows(f.Get("L1"));
    // Right below the font row: its parts, then under Style the flags.
    auto at = std::find_if(rows.begin(), rows.end(), [](const TInspectorRow &r) { return r.path == "Font"; });
    ASSERT_NE(at, rows.end());
    QStringList nested;
    // Collects rows until the first level-0 row, indenting each by two spaces per level so the
    // list shows the tree. Height 12 comes from FontSize "12px", and the single flag comes from
    // FontStyle "L".
    for (++at; at != rows.end() && at->level > 0; ++at)
        nested.append(QString(at->level * 2, QLatin1Char(' ')) + at->displayName + QLatin1Char('=') + at->value);
    EXPECT_EQ(nested, (QStringList{"  Color=None", "  Height=12", "  Name=Arial", "  Style=[fsStrikeOut]",
                                   "    Bold=False", "    Italic=False", "    StrikeOut=True", "    UnderLine=False"}));
    // A nested row takes the category of the row it hangs from.
    EXPECT_EQ(Row(rows, QStringLiteral("Color"), 1)->category, QStringLiteral("Aparência"));
    EXPECT_EQ(Row(rows, QStringLiteral("Bold"), 2)->path, QStringLiteral("Font.Style.fsBold"));
}

TEST(PageInspector, DefaultAndCurrentRow)
{
    Fixture f;
    // TDesignPanel stands for the page document, which has its own rows.
    TDesignPanel document;
    struct Case
    {
        const TWebObject *object;
        const char *current; // display name
    } cases[] = {
        {&f.Get("L1"), "Text"},           // Caption
        {&f.Get("LB1"), "(ID)"},          // no Caption, Text, Lines, DocTitle, Items (it is Collection), Name
        {&document, "Document Title"},    // DocTitle
    };
    // The current row is the one the inspector selects first. For these cases: the label lands on
    // its Caption (shown as Text); the list box has none of the candidate rows listed in the case
    // comment, or only Items as a collection, and falls back to (ID); the document lands on
    // DocTitle.
    for (const Case &c : cases) {
        const auto rows = InspectorRows(*c.object);
        SCOPED_TRACE(c.current);
        // The assertion comes before indexing, so a -1 result stops the case instead of indexing
        // out of range.
        ASSERT_GE(CurrentInspectorRow(rows), 0);
        EXPECT_EQ(rows[size_t(CurrentInspectorRow(rows))].displayName, QString::fromLatin1(c.current));
    }
    const auto label = InspectorRows(f.Get("L1"));
    // For a component the default row is (ID), even when the current row is another one.
    EXPECT_EQ(label[size_t(DefaultInspectorRow(label))].displayName, QStringLiteral("(ID)"));
    // The document: no ID; its first row is the default.
    const auto doc = InspectorRows(document);
    // The document has no ID row, so its default is simply its first row.
    EXPECT_EQ(DefaultInspectorRow(doc), 0);
    EXPECT_EQ(Value(doc, "Encoding"), QStringLiteral("XHTML_4_01_TRANSITIONAL"));
    EXPECT_EQ(Row(doc, QStringLiteral("Encoding"))->category, QStringLiteral("Título / Codificação"));
    EXPECT_EQ(Row(doc, QStringLiteral("WindowWidth")), nullptr);
    // Empty rows give -1.
    EXPECT_EQ(CurrentInspectorRow({}), -1);
}

TEST(PageInspector, ColourDisplayAndInput)
{
    // Named web colours are shown by name, other colours as decimal "r,g,b", and clNone as "None".
    EXPECT_EQ(WebColorDisplayText(RgbColor(255, 0, 0)), QStringLiteral("Red"));
    EXPECT_EQ(WebColorDisplayText(RgbColor(255, 128, 0)), QStringLiteral("255,128,0"));
    EXPECT_EQ(WebColorDisplayText(clNone), QStringLiteral("None"));

    // Each case starts from this colour, so a refused input must leave it in place.
    const TColor before = RgbColor(10, 20, 30);
    // Accepted inputs in the table: short hex fills the missing bytes with FF ("#12" gives
    // 12,FF,FF); blanks between hex pairs are allowed; hex beyond six digits is ignored; colour
    // names are accepted with or without "cl" and in any case; decimal parts may be split by
    // commas or semicolons, with blanks around them, and missing parts become 0 ("7" gives 7,0,0).
    // Refused inputs: any part above 255 or below 0, four parts, bad hex digits, letters, and the
    // empty string.
    struct Case
    {
        const char *input;
        bool taken;
        TColor expected;
    } cases[] = {
        {"#12", true, RgbColor(0x12, 0xFF, 0xFF)},
        {"# 12 34 56", true, RgbColor(0x12, 0x34, 0x56)},
        {"#ABCDEF99", true, RgbColor(0xAB, 0xCD, 0xEF)},
        {"clRed", true, RgbColor(255, 0, 0)},
        {"Red", true, RgbColor(255, 0, 0)},
        {"black", true, clBlack},
        {"None", true, clNone},
        {"1;2;3", true, RgbColor(1, 2, 3)},
        {" 255 , 128 ", true, RgbColor(255, 128, 0)},
        {"7", true, RgbColor(7, 0, 0)},
        {"256,0,0", false, before},  // used to give black (only the low 8 bits counted)
        {"300", false, before},      // used to give 44
        {"0,0,99999999999", false, before},
        {"abc", false, before},
        {"1,2,3,4", false, before},
        {"-1,0,0", false, before},
        {"#GG0000", false, before},
        {"", false, before},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        Fixture f;
        TWebObject &label = f.Get("L1");
        label.FindProperty(QStringLiteral("BackColor"))->setOrdinal(label, before);
        QString error;
        // The return value, the resulting colour and the error text must agree: an error message
        // is written only on refusal.
        EXPECT_EQ(ApplyInspectorEdit(f.page, {&label}, QStringLiteral("BackColor"), QString::fromLatin1(c.input),
                                     &error),
                  c.taken);
        EXPECT_EQ(ColorOf(label, "BackColor"), c.expected);
        EXPECT_EQ(error.isEmpty(), c.taken) << error.toStdString();
    }
}

TEST(PageInspector, ValueListsAndIntegersTakeOnlyTheirValues)
{
    // In the table, property names match in any case and by their underlying name ("visibled").
    // Value lists take any case and show the canonical spelling ("_blank" gives "_Blank"); a
    // refused value leaves the old one ("_Self", "True"). Integers refuse "4x". Text is kept
    // verbatim, brackets included. Collections and the font itself refuse text. "Font.Height" is a
    // dotted path. "Name" reaches the font's Name, since a label has none of its own. Style takes
    // a bracketed flag list and shows it without blanks; an unknown flag is refused.
    struct Case
    {
        const char *id, *name, *input;
        bool taken;
        const char *shown; // the row's value afterwards
    } cases[] = {
        {"L1", "Visible", "false", true, "False"},
        {"L1", "visibled", "TRUE", true, "True"},
        {"L1", "Visible", "sim", false, "True"},
        {"H1", "Target", "_blank", true, "_Blank"},
        {"H1", "Target", "_Nowhere", false, "_Self"},
        {"B1", "DefaultSize", "Micro_Bar", true, "Micro_Bar"},
        {"L1", "Left", "42", true, "42"},
        {"L1", "Left", "4x", false, "0"},
        {"L1", "Text", "Novo <texto>", true, "Novo <texto>"},
        {"LB1", "Items", "x", false, "(Collection)"},
        {"L1", "Font", "Arial", false, "(TFont)"},
        {"L1", "Font.Height", "20", true, "20"},
        {"L1", "Name", "Verdana", true, "Verdana"}, // the font's: a label has no Name
        {"L1", "Style", "[fsBold, fsItalic]", true, "[fsBold,fsItalic]"},
        {"L1", "Style", "[fsHeavy]", false, "[fsStrikeOut]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.input);
        Fixture f;
        TWebObject &o = f.Get(c.id);
        QString error;
        EXPECT_EQ(ApplyInspectorEdit(f.page, {&o}, QString::fromLatin1(c.name), QString::fromLatin1(c.input), &error),
                  c.taken)
            << error.toStdString();
        const auto rows = InspectorRows(o);
        // The row is looked up by the same name the edit used, so FindInspectorRow must resolve
        // property names, paths and flag names as the edit does, or the assertion below stops the
        // case.
        const int at = FindInspectorRow(rows, QString::fromLatin1(c.name));
        ASSERT_GE(at, 0);
        EXPECT_EQ(rows[size_t(at)].value, QString::fromUtf8(c.shown));
    }
    // The banner's preset size went through its setter.
    Fixture f;
    TWebObject &banner = f.Get("B1");
    // The preset is applied through the banner's setter, which also sets its width; Button_1 gives
    // 120.
    ASSERT_TRUE(ApplyInspectorEdit(f.page, {&banner}, QStringLiteral("DefaultSize"), QStringLiteral("Button_1")));
    EXPECT_EQ(Value(InspectorRows(banner), "Width"), QStringLiteral("120"));
    QString error;
    // An unknown property is refused, and the error names it.
    EXPECT_FALSE(ApplyInspectorEdit(f.page, {&banner}, QStringLiteral("Nada"), QStringLiteral("1"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("Nada")));
}

TEST(PageInspector, IdMustBeAUniqueIdentifier)
{
    // An ID must be a non-empty identifier that does not start with a digit and has no blanks, and
    // it must not match another object's ID in any case ("l2" and "lb1" collide with L2 and LB1).
    // "l1" is taken because the only match is the label itself, so changing the case of its own ID
    // is allowed.
    struct Case
    {
        const char *input;
        bool taken;
    } cases[] = {
        {"L2", false}, {"l2", false}, {"lb1", false}, {"1abc", false}, {"a b", false}, {"", false},
        {"Titulo", true}, {"l1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        Fixture f;
        TWebObject &label = f.Get("L1");
        QString error;
        EXPECT_EQ(ApplyInspectorEdit(f.page, {&label}, QStringLiteral("(ID)"), QString::fromLatin1(c.input), &error),
                  c.taken);
        // On refusal the ID stays "L1".
        EXPECT_EQ(label.ID(), c.taken ? QString::fromLatin1(c.input) : QStringLiteral("L1"));
        EXPECT_EQ(error.isEmpty(), c.taken);
    }
}

TEST(PageInspector, BoldItalicUnderlineKeepStrikeOut)
{
    Fixture f;
    TWebObject &l1 = f.Get("L1"), &l2 = f.Get("L2");
    // FontStyle "L" is read as strike-out alone.
    ASSERT_EQ(l1.Font()->style, int(fsStrikeOut));
    // The Bold flag row adds fsBold and keeps strike-out, giving the letters "BL".
    ASSERT_TRUE(ApplyInspectorEdit(f.page, {&l1}, QStringLiteral("Bold"), QStringLiteral("True")));
    EXPECT_EQ(FontStyleLetters(l1.Font()->style), QStringLiteral("BL"));
    // The flag's own name also works, in any case, and clears the flag.
    ASSERT_TRUE(ApplyInspectorEdit(f.page, {&l1}, QStringLiteral("fsbold"), QStringLiteral("False")));
    EXPECT_EQ(FontStyleLetters(l1.Font()->style), QStringLiteral("L"));

    // The tool bar: the three toggles as given, strike-out as it was.
    l2.Font()->style = fsBold | fsItalic;
    // The arguments act as bold, italic and underline. Bold and underline are set, italic is
    // cleared, and strike-out stays as each object had it. The call returns 2 for the two objects
    // here.
    EXPECT_EQ(SetFontStyleFlags({&l1, &l2}, true, false, true), 2);
    // Letters come in the order B, then U, then L, whatever order the flags were set in.
    EXPECT_EQ(FontStyleLetters(l1.Font()->style), QStringLiteral("BUL"));
    EXPECT_EQ(FontStyleLetters(l2.Font()->style), QStringLiteral("BU"));
    // The generated page writes the new flags into FontStyle, and "Olá" comes out as an entity.
    const QString text = *f.page.Generate();
    EXPECT_TRUE(text.contains(QLatin1String("FontStyle=\"BUL\">Ol&aacute;</WEB:Label>"))) << text.toStdString();
}

TEST(PageInspector, SeveralObjectsShareCommonRowsAndEditsAllOrNone)
{
    Fixture f;
    TWebObject &l1 = f.Get("L1"), &l2 = f.Get("L2"), &h1 = f.Get("H1");
    const std::vector<TWebObject *> labels{&l1, &l2};
    // For several objects, a row shows a value only where all of them agree, and an empty value
    // where they differ.
    const auto rows = InspectorRows(labels);
    EXPECT_EQ(Value(rows, "Text"), QString());         // differ
    EXPECT_EQ(Value(rows, "Visible"), QStringLiteral("True"));
    EXPECT_EQ(Value(rows, "Name", 1), QStringLiteral("Arial"));
    // StrikeOut is set on L1 only, so the shared flag row is empty.
    EXPECT_EQ(Value(rows, "StrikeOut", 2), QString()); // L1 only
    // There is no (ID) row when several objects are selected, because an ID cannot be shared.
    EXPECT_EQ(Row(rows, QStringLiteral("(ID)")), nullptr);
    // A hyperlink has NavigateUrl and Target; a label does not.
    const auto mixed = InspectorRows(std::vector<TWebObject *>{&l1, &h1});
    // Only properties that every selected object has get a row.
    EXPECT_EQ(Row(mixed, QStringLiteral("Target")), nullptr);
    EXPECT_NE(Row(mixed, QStringLiteral("Text")), nullptr);

    ASSERT_TRUE(ApplyInspectorEdit(f.page, labels, QStringLiteral("Text"), QStringLiteral("Igual")));
    EXPECT_EQ(Value(InspectorRows(labels), "Text"), QStringLiteral("Igual"));
    // ForeColor writes into each label's font colour.
    ASSERT_TRUE(ApplyInspectorEdit(f.page, labels, QStringLiteral("ForeColor"), QStringLiteral("Blue")));
    EXPECT_EQ(l1.Font()->color, clBlue);
    EXPECT_EQ(l2.Font()->color, clBlue);

    // Refused for one is refused for all: nothing changes anywhere.
    QString error;
    // The value is out of range, so it is refused for both labels and neither colour changes.
    EXPECT_FALSE(ApplyInspectorEdit(f.page, labels, QStringLiteral("ForeColor"), QStringLiteral("256,0,0"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(l1.Font()->color, clBlue);
    EXPECT_EQ(l2.Font()->color, clBlue);
    // An ID edit over several objects is refused with its own message, and both IDs stay.
    EXPECT_FALSE(ApplyInspectorEdit(f.page, labels, QStringLiteral("ID"), QStringLiteral("Dois"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("vários"))) << error.toStdString();
    EXPECT_EQ(l1.ID(), QStringLiteral("L1"));
    EXPECT_EQ(l2.ID(), QStringLiteral("L2"));
    // An empty selection refuses any edit.
    EXPECT_FALSE(ApplyInspectorEdit(f.page, {}, QStringLiteral("Text"), QStringLiteral("x"), &error));
}

namespace {

// A list item that counts its instances, to see which ones are freed.
int g_liveItems = 0;
// Each instance adds one to g_liveItems and its destructor takes one away, so a non-zero count
// after the model is gone means a member was not freed.
struct CountedItem : TWebListItem
{
    CountedItem() : TWebListItem(QStringLiteral("TWebListBoxItem")) { ++g_liveItems; }
    ~CountedItem() override { --g_liveItems; }
};

// A snapshot of a collection: its member pointers, the texts the collection reports, and each
// item's own Text field.
struct ListState
{
    std::vector<TWebObject *> items;
    QStringList texts, itemTexts;
};

ListState StateOf(const TWebCollectionItems &items)
{
    ListState s;
    for (int i = 0; i < items.Count(); ++i) {
        s.items.push_back(items.Item(i));
        s.texts.append(items.Text(i));
        // Assumes every member is a TWebListItem, which holds for the list box's items.
        s.itemTexts.append(static_cast<TWebListItem *>(items.Item(i))->Text);
    }
    return s;
}

} // namespace

TEST(CollectionEditModel, CancelLeavesTheCollectionAsItWas)
{
    Fixture f;
    auto &list = static_cast<TWebListBox &>(f.Get("LB1"));
    // The snapshot and the generated text are taken before the model exists, so they show the
    // collection as the page holds it.
    const ListState before = StateOf(list.Items);
    const QString pageBefore = *f.page.Generate();
    g_liveItems = 0;
    // New members come from this factory, so those created by the model's Add are counted.
    list.Items.OnNewNode = [] { return std::unique_ptr<TWebObject>(new CountedItem); };
    {
        // The model edits a working copy; leaving this block without calling Commit is the Cancel
        // path.
        TCollectionEditModel model(list.Items, &f.page);
        EXPECT_EQ(model.Caption(), QStringLiteral("ListBox"));
        EXPECT_EQ(model.MemberTexts(), (QStringList{"Alfa", "Beta", "Gama"}));
        // Edits go to the selected member, at first index 0 (Alfa). Add appends a member and
        // selects it, so "Novo" goes to the new member. Removing index 1 takes Beta out, leaving
        // Alterado, Gama and Novo.
        ASSERT_TRUE(model.EditMember(QStringLiteral("Text"), QStringLiteral("Alterado")));
        ASSERT_TRUE(model.Add());
        ASSERT_TRUE(model.EditMember(QStringLiteral("Text"), QStringLiteral("Novo")));
        model.Select(1);
        ASSERT_TRUE(model.Remove());
        EXPECT_EQ(model.MemberTexts(), (QStringList{"Alterado", "Gama", "Novo"}));
    } // Cancel
    // The added member existed only in the copy and must die with the model.
    EXPECT_EQ(g_liveItems, 0) << "an added member was not freed";
    const ListState after = StateOf(list.Items);
    // The same pointers in the same order mean the original members were neither replaced nor
    // moved.
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.itemTexts, before.itemTexts);
    EXPECT_EQ(*f.page.Generate(), pageBefore);
}

TEST(CollectionEditModel, OkRebuildsTheCollectionInTheCopysOrder)
{
    Fixture f;
    auto &list = static_cast<TWebListBox &>(f.Get("LB1"));
    TCollectionEditModel model(list.Items, &f.page);
    // The first member starts selected, and Add selects the new last member, index 3.
    ASSERT_EQ(model.Selected(), 0);
    ASSERT_TRUE(model.Add());
    EXPECT_EQ(model.Selected(), 3);
    const auto rows = model.MemberRows();
    // For a list item the current member row is Text.
    ASSERT_GE(model.CurrentMemberRow(), 0);
    EXPECT_EQ(rows[size_t(model.CurrentMemberRow())].propertyName, QStringLiteral("Text"));
    ASSERT_TRUE(model.EditMember(QStringLiteral("Text"), QStringLiteral("Delta & cia")));
    ASSERT_TRUE(model.EditMember(QStringLiteral("Value"), QStringLiteral("d")));
    ASSERT_TRUE(model.EditMember(QStringLiteral("Selected"), QStringLiteral("True")));
    // MoveUp takes the selection with the moved member, from 3 to 2, giving Alfa, Beta, Delta,
    // Gama. Removing Alfa at index 0 leaves the selection at 0, now Beta.
    ASSERT_TRUE(model.MoveUp());
    EXPECT_EQ(model.Selected(), 2);
    model.Select(0);
    ASSERT_TRUE(model.Remove()); // Alfa
    EXPECT_EQ(model.Selected(), 0);
    // Commit rebuilds the real collection in the copy's order.
    ASSERT_TRUE(model.Commit());
    EXPECT_EQ(StateOf(list.Items).texts, (QStringList{"Beta", "Delta & cia", "Gama"}));
    const QString text = *f.page.Generate();
    // The new item is written with its Selected and Value attributes, and its "&" is escaped as
    // "&amp;".
    const qsizetype beta = text.indexOf(QLatin1String(">Beta<")),
                    delta = text.indexOf(QLatin1String(
                        "<Web:ListBoxItem Selected=\"true\" Value=\"d\">Delta &amp; cia</Web:ListBoxItem>")),
                    gama = text.indexOf(QLatin1String(">Gama<"));
    EXPECT_GE(beta, 0);
    EXPECT_LT(beta, delta);
    EXPECT_LT(delta, gama);
    EXPECT_FALSE(text.contains(QLatin1String("Alfa"))) << text.toStdString();
}

TEST(CollectionEditModel, MovesSelectionAndRefusals)
{
    Fixture f;
    auto &list = static_cast<TWebListBox &>(f.Get("LB1"));
    TCollectionEditModel model(list.Items, &f.page);
    const QStringList start = model.MemberTexts();
    model.Select(0);
    // Moves past either end are refused and leave both the order and the selection unchanged.
    EXPECT_FALSE(model.MoveUp());
    model.Select(2);
    EXPECT_FALSE(model.MoveDown());
    EXPECT_EQ(model.MemberTexts(), start);
    EXPECT_EQ(model.Selected(), 2);
    // Removing the last member selects the new last one; removing all, none.
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ(model.Selected(), 1);
    ASSERT_TRUE(model.Remove());
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ(model.Selected(), -1);
    // With nothing selected, Remove, MoveDown and EditMember are all refused, and the edit reports
    // an error.
    EXPECT_FALSE(model.Remove());
    EXPECT_FALSE(model.MoveDown());
    QString error;
    EXPECT_FALSE(model.EditMember(QStringLiteral("Text"), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A member's ID follows the page's rule; a member may take back its own.
    ASSERT_TRUE(model.Add());
    // Member IDs are checked against the page given to the model: "L1" belongs to a label, and
    // "9x" is not an identifier.
    EXPECT_FALSE(model.EditMember(QStringLiteral("ID"), QStringLiteral("L1"), &error));
    EXPECT_FALSE(model.EditMember(QStringLiteral("ID"), QStringLiteral("9x"), &error));
    EXPECT_TRUE(model.EditMember(QStringLiteral("ID"), QStringLiteral("Item1"), &error)) << error.toStdString();

    // A collection without a list: nothing to edit, OK refused with the list's message.
    TWebCollectionItems unlinked;
    TCollectionEditModel none(unlinked);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Caption(), QStringLiteral("Lista de Valores"));
    EXPECT_FALSE(none.Add());
    // The error string is reused from above; the refused Commit overwrites it with this message.
    EXPECT_FALSE(none.Commit(&error));
    EXPECT_EQ(error, QStringLiteral("Nenhuma lista vinculada atualmente!"));
}

TEST(CollectionEditModel, GridColumnsAreCopiedWithTheirStyle)
{
    Fixture f;
    auto &grid = static_cast<TWebDataGrid &>(f.Get("G1"));
    TCollectionEditModel add(grid.Columns, &f.page);
    ASSERT_TRUE(add.Add());
    // For a grid column the current member row is DataField.
    EXPECT_EQ(add.MemberRows()[size_t(add.CurrentMemberRow())].propertyName, QStringLiteral("DataField"));
    ASSERT_TRUE(add.EditMember(QStringLiteral("HeaderText"), QStringLiteral("Nome")));
    ASSERT_TRUE(add.EditMember(QStringLiteral("DataField"), QStringLiteral("NOME")));
    // A column is listed by its HeaderText.
    EXPECT_EQ(add.MemberTexts(), QStringList{QStringLiteral("Nome")});
    ASSERT_TRUE(add.Commit());
    ASSERT_EQ(grid.Columns.Count(), 1);
    auto *column = static_cast<TWebDataGridColumn *>(grid.Columns.Item(0));
    // Commit links the new column back to its grid.
    EXPECT_EQ(column->Grid, &grid);
    // The style is changed on the real column, bypassing any model, so that the next model's copy
    // can be checked against it.
    column->ItemStyle->BackColor = RgbColor(1, 2, 3);

    // A copy of the column keeps its style's values; Cancel keeps the column.
    {
        // A new model copies each member: the copy is a different object that carries the column's
        // fields and its style's values.
        TCollectionEditModel edit(grid.Columns, &f.page);
        auto *copy = static_cast<TWebDataGridColumn *>(edit.Member(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, column);
        EXPECT_EQ(copy->ItemStyle->BackColor, RgbColor(1, 2, 3));
        EXPECT_EQ(copy->DataField, QStringLiteral("NOME"));
        ASSERT_TRUE(edit.EditMember(QStringLiteral("HeaderText"), QStringLiteral("Outro")));
    }
    // After the model is dropped without a commit, the grid still holds the same column with its
    // old header text.
    EXPECT_EQ(grid.Columns.Item(0), column);
    EXPECT_EQ(column->HeaderText, QStringLiteral("Nome"));
    EXPECT_TRUE(f.page.Generate()->contains(QLatin1String("headertext=\"Nome\""), Qt::CaseInsensitive));
}

// ---- the command line ----

namespace {

QString WritePage(const QTemporaryDir &dir)
{
    // Writes kPage as p.Sarp in dir and returns its path.
    return test::WriteFile(dir.filePath(QStringLiteral("p.Sarp")), QByteArray(kPage));
}

} // namespace

TEST(CliPageInspect, RowsOfAComponentAndOfTheDocument)
{
    QTemporaryDir dir;
    const QString file = WritePage(dir);
    // The ID is given as "l1", so the command finds L1 ignoring case.
    const test::CliResult label = test::RunCli({"page", "inspect", file, "l1"});
    ASSERT_EQ(label.code, 0) << label.err.toStdString();
    // Each line is "category, display name, value" separated by tabs, with two spaces per nesting
    // level before nested display names.
    const QStringList lines = label.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char *expected : {"Aparência\tText\tOlá", "Comportamento\tVisible\tTrue", "Diversos\t(ID)\tL1",
                                 "Aparência\t  Height\t12", "Aparência\t    StrikeOut\tTrue", "Aparência\tBackColor\tNone"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << label.out.toStdString();
    // The font's rows right after it.
    const qsizetype font = lines.indexOf(QStringLiteral("Aparência\tFont\t(TFont)"));
    ASSERT_GE(font, 0);
    // The font's first part, Color, comes right after the font row.
    EXPECT_EQ(lines.value(font + 1), QStringLiteral("Aparência\t  Color\tNone"));

    // Without an ID, the command lists the document's rows.
    const test::CliResult doc = test::RunCli({"page", "inspect", file});
    ASSERT_EQ(doc.code, 0);
    EXPECT_TRUE(doc.out.contains(QLatin1String("Links\tUnderLine Style\tAlways\n")));

    // An unknown ID gives exit code 1 and nothing on standard output, and the error names the ID.
    const test::CliResult unknown = test::RunCli({"page", "inspect", file, "Nada"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains(QLatin1String("Nada")));
}

TEST(CliPageSet, EditsAndWritesThePageOrRefuses)
{
    QTemporaryDir dir;
    const QString file = WritePage(dir), out = dir.filePath(QStringLiteral("out.Sarp"));

    // The flag name matches in lower case. With -o the page goes to the file and nothing is
    // printed.
    const test::CliResult bold = test::RunCli({"page", "set", file, "L1", "bold", "True", "-o", out});
    ASSERT_EQ(bold.code, 0) << bold.err.toStdString();
    EXPECT_TRUE(bold.out.isEmpty());
    const QString written = QString::fromUtf8(test::ReadFile(out));
    EXPECT_TRUE(written.contains(QLatin1String("FontStyle=\"BL\">Ol&aacute;</WEB:Label>"))) << written.toStdString();

    // Without -o the edited page is printed. "#12" is stored with its missing bytes filled in,
    // compared here ignoring case.
    const test::CliResult colour = test::RunCli({"page", "set", file, "L2", "BackColor", "#12"});
    ASSERT_EQ(colour.code, 0) << colour.err.toStdString();
    EXPECT_TRUE(colour.out.contains(QLatin1String("BackColor=\"#12ffff\""), Qt::CaseInsensitive))
        << colour.out.toStdString();

    // Each refusal names its cause on standard error: the colour limit 255, the ID already taken,
    // the accepted value True, or the unknown ID or property.
    struct Refused
    {
        QStringList args;
        const char *message;
    } refused[] = {
        {{"L1", "BackColor", "256,0,0"}, "255"},
        {{"L1", "ID", "L2"}, "L2"},
        {{"L1", "Visible", "talvez"}, "True"},
        {{"Nada", "Text", "x"}, "Nada"},
        {{"L1", "Nada", "x"}, "Nada"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.args.join(QLatin1Char(' ')).toStdString());
        // Every refused case uses the same target, so its absence after each run shows that no
        // refusal writes a file.
        const QString target = dir.filePath(QStringLiteral("refused.Sarp"));
        const test::CliResult run = test::RunCli(QStringList{"page", "set", file} + r.args + QStringList{"-o", target});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(r.message))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // A missing value gives exit code 2.
    EXPECT_EQ(test::RunCli({"page", "set", file, "L1", "Text"}).code, 2);
    // No run changes the source page.
    EXPECT_EQ(test::ReadFile(file), QByteArray(kPage));
}
