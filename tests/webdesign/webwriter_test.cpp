// The writer: each class's element with its start values and with changed
// values, the skip rules, escaping, the font group and the registry.
#include "webdesign/webcomponents.h"
#include "webdesign/webregistry.h"
#include "webdesign/webrender.h"
#include "core/error.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Start font handed to CreateWebObject; labels, text boxes and grids write it as FontFace="Arial"
// FontSize="12px", while the radio button, check box and banner start with Tahoma 13px instead.
TWebFont Arial12()
{
    TWebFont font;
    font.name = QStringLiteral("Arial");
    font.height = 12;
    return font;
}

// Creates the class through the factory and names it after the class without its first four
// characters plus "1": "TWebLabel" gives "Label1", the ids in the expected markup.
std::unique_ptr<TWebObject> Make(const char *className)
{
    auto o = CreateWebObject(QString::fromLatin1(className), Arial12());
    o->SetID(QString::fromLatin1(className).mid(4) + QLatin1Char('1'));
    return o;
}

// Sets a property from text, looked up by property name; an ASSERT failing here ends only this
// helper, so the test goes on and reports the fallout in the rendered markup.
void Set(TWebObject &o, const char *name, const QString &text)
{
    const TWebPropInfo *p = o.FindProperty(QString::fromLatin1(name));
    ASSERT_NE(p, nullptr) << name;
    QString error;
    ASSERT_TRUE(o.SetPropertyText(*p, text, &error)) << name << ": " << error.toStdString();
}

} // namespace

// Start markup and changed markup are compared whole. Attributes follow a fixed order per class,
// not the order of the Set calls: the button is given Caption, CommandName, CommandArgs, BackColor
// but writes backcolor, commandname, commandargs, text.
TEST(WebWriter, EveryClassWithStartAndChangedValues)
{
    const struct
    {
        const char *className;
        std::function<void(TWebObject &)> change;
        const char *start;
        const char *changed;
    } cases[] = {
        {"TWebLabel",
         [](TWebObject &o) {
             Set(o, "Left", "10");
             Set(o, "Caption", "Nome:");
             Set(o, "BackColor", "#102030");
             // "Red" is written as "#ff0000", after accesskey and backcolor.
             Set(o, "ForeColor", "Red");
             Set(o, "AccessKey", "N");
             Set(o, "Visibled", "False");
             Set(o, "Enabled", "False"); // not on the page for a label
         },
         R"(<WEB:Label id="Label1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">Label</WEB:Label>)",
         R"(<WEB:Label id="Label1" left="10" top="0" width="0" height="0" FontFace="Arial" FontSize="12px" accesskey="N" backcolor="#102030" forecolor="#ff0000" visible="False">Nome:</WEB:Label>)"},
        {"TWebHyperLink",
         [](TWebObject &o) {
             // Enabled is written for a hyperlink, right after the size; "_blank" comes out in the
             // spelling "_Blank" and the url's '&' as &amp;.
             Set(o, "Enabled", "False");
             Set(o, "NavigateUrl", "a.prg?x=1&y=2");
             Set(o, "Target", "_blank");
             Set(o, "ForeColor", ""); // blank colour text is black, not none
         },
         R"(<WEB:HyperLink id="HyperLink1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px" FontStyle="U" forecolor="#0000ff">HyperLink</WEB:HyperLink>)",
         R"(<WEB:HyperLink id="HyperLink1" left="0" top="0" width="0" height="0" enabled="False" FontFace="Arial" FontSize="12px" FontStyle="U" forecolor="#000000" navigateurl="a.prg?x=1&amp;y=2" target="_Blank">HyperLink</WEB:HyperLink>)"},
        {"TWebTextBox",
         [](TWebObject &o) {
             Set(o, "MaxLength", "20");
             Set(o, "ReadOnly", "True");
             Set(o, "Style", "PassWord");
             // Empty Text leaves the element empty rather than falling back to the start text
             // "Text".
             Set(o, "Text", "");
         },
         R"(<WEB:TextBox id="TextBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">Text</WEB:TextBox>)",
         R"(<WEB:TextBox id="TextBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px" maxlength="20" readonly="True" style="PassWord"></WEB:TextBox>)"},
        {"TWebTextArea",
         [](TWebObject &o) {
             // The content keeps its line breaks, blank line included, with no escaping of them.
             Set(o, "Text", "a\n\nb");
             Set(o, "Width", "300");
         },
         R"(<WEB:TextArea id="TextArea1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">TextArea</WEB:TextArea>)",
         R"(<WEB:TextArea id="TextArea1" left="0" top="0" width="300" height="0" FontFace="Arial" FontSize="12px">a

b</WEB:TextArea>)"},
        {"TWebButton",
         [](TWebObject &o) {
             // A button's Caption goes to a text attribute and its content stays empty; Frame3D
             // appears nowhere in the output.
             Set(o, "Caption", "OK");
             Set(o, "CommandName", "Save");
             Set(o, "CommandArgs", "1");
             Set(o, "BackColor", "#00ff00");
             Set(o, "Frame3D", "True");
         },
         R"(<WEB:Button id="Button1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px"></WEB:Button>)",
         R"(<WEB:Button id="Button1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px" backcolor="#00ff00" commandname="Save" commandargs="1" text="OK"></WEB:Button>)"},
        {"TWebRadioButton",
         [](TWebObject &o) {
             // Checked is written right after the size; Color is not written for a radio button.
             Set(o, "Checked", "True");
             Set(o, "AutoPostBack", "True");
             Set(o, "TextAlign", "Left_Align");
             Set(o, "Color", "#ffffff");
         },
         R"(<WEB:RadioButton id="RadioButton1" left="0" top="0" width="0" height="0" FontFace="Tahoma" FontSize="13px" text="RadioButton"></WEB:RadioButton>)",
         R"(<WEB:RadioButton id="RadioButton1" left="0" top="0" width="0" height="0" checked="True" FontFace="Tahoma" FontSize="13px" autopostback="True" textalign="Left_Align" text="RadioButton"></WEB:RadioButton>)"},
        {"TWebCheckBox", [](TWebObject &o) { Set(o, "Caption", "Aceito"); },
         R"(<WEB:CheckBox id="CheckBox1" left="0" top="0" width="0" height="0" FontFace="Tahoma" FontSize="13px" text="CheckButton"></WEB:CheckBox>)",
         R"(<WEB:CheckBox id="CheckBox1" left="0" top="0" width="0" height="0" FontFace="Tahoma" FontSize="13px" text="Aceito"></WEB:CheckBox>)"},
        {"TWebBannerRotator",
         [](TWebObject &o) {
             // The Micro_Bar preset resizes the banner from 468 by 60 to 88 by 31.
             Set(o, "DefaultSize", "Micro_Bar");
             Set(o, "AdvertisementFile", "ads.xml");
             Set(o, "BackColor", "#000000");
         },
         R"(<WEB:BannerRotator id="BannerRotator1" left="0" top="0" width="468" height="60" FontFace="Tahoma" FontSize="13px" defaultsize="Full_Banner"></WEB:BannerRotator>)",
         R"(<WEB:BannerRotator id="BannerRotator1" left="0" top="0" width="88" height="31" FontFace="Tahoma" FontSize="13px" backcolor="#000000" advertisementfile="ads.xml" defaultsize="Micro_Bar"></WEB:BannerRotator>)"},
        {"TWebListBox",
         [](TWebObject &o) {
             // Items are added straight to the collection; each renders on its own line between LF
             // breaks, Selected as "true" and its Value and text escaped.
             auto &items = static_cast<TWebListBox &>(o).Items;
             auto *item = static_cast<TWebListItem *>(items.NewItem());
             item->Text = QStringLiteral("R&D");
             item->Value = QStringLiteral("a\"b");
             item->Selected = true;
             static_cast<TWebListItem *>(items.NewItem())->Text = QStringLiteral("two");
         },
         R"(<WEB:ListBox id="ListBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">
</WEB:ListBox>)",
         R"(<WEB:ListBox id="ListBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">
<Web:ListBoxItem Selected="true" Value="a&quot;b">R&amp;D</Web:ListBoxItem>
<Web:ListBoxItem>two</Web:ListBoxItem>
</WEB:ListBox>)"},
        {"TWebComboBox",
         [](TWebObject &o) {
             // The combo box writes maxlength but not Text, and its items take the ComboBoxItem
             // tag.
             Set(o, "MaxLength", "5");
             Set(o, "Text", "held back, dropped");
             static_cast<TWebListItem *>(static_cast<TWebListBox &>(o).Items.NewItem())->Text = QStringLiteral("x");
         },
         R"(<WEB:ComboBox id="ComboBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px">
</WEB:ComboBox>)",
         R"(<WEB:ComboBox id="ComboBox1" left="0" top="0" width="0" height="0" FontFace="Arial" FontSize="12px" maxlength="5">
<Web:ComboBoxItem>x</Web:ComboBoxItem>
</WEB:ComboBox>)"},
        {"TWebDataGrid",
         [](TWebObject &o) {
             // Styles are written only when they differ from the grid font, then with a full font
             // group: Styles[0] renders as HeaderStyle, Styles[2] as FooterStyle, and the
             // unchanged Styles[1] not at all.
             auto &grid = static_cast<TWebDataGrid &>(o);
             Set(o, "BorderWidth", "0");
             Set(o, "AllowPaging", "True");
             Set(o, "AutoGenerateColumns", "False");
             Set(o, "BorderColor", "#808080");
             Set(o, "CellPadding", "2");
             Set(o, "PageSize", "20");
             Set(o, "ShowHeader", "True");
             grid.PageCount = 5; // published, not registered: never written
             grid.Styles[0]->BackColor = RgbColor(255, 0, 0);
             grid.Styles[2]->HorizontalAlign = TWebBasicStyle::Center_HorzAlign;
             auto *column = static_cast<TWebDataGridColumn *>(grid.Columns.NewItem());
             column->HeaderText = QStringLiteral("Nome");
             column->DataField = QStringLiteral("NOME");
             column->ColumnType = TWebDataGridColumn::HyperLinkColumn;
             // A bold item style makes the column write its ItemStyle inside the column element;
             // the second, untouched column writes only its size.
             column->ItemStyle->FontValue.style = fsBold;
             grid.Columns.NewItem();
         },
         R"(<WEB:DataGrid id="DataGrid1" left="0" top="0" width="255" height="185" FontFace="Arial" FontSize="12px">
</WEB:DataGrid>)",
         R"(<WEB:DataGrid id="DataGrid1" left="0" top="0" width="255" height="185" borderwidth="0" FontFace="Arial" FontSize="12px" allowpaging="True" autogeneratecolumns="False" bordercolor="#808080" cellpadding="2" pagesize="20" showheader="True">
<Web:HeaderStyle backcolor="#ff0000" FontFace="Arial" FontSize="12px"></Web:HeaderStyle>
<Web:FooterStyle FontFace="Arial" FontSize="12px" horizontalalign="Center_HorzAlign"></Web:FooterStyle>
<Web:Column left="0" top="0" width="0" height="0" headertext="Nome" datafield="NOME" columntype="HyperLinkColumn">
<Web:ItemStyle FontFace="Arial" FontSize="12px" FontStyle="B"></Web:ItemStyle></Web:Column>
<Web:Column left="0" top="0" width="0" height="0"></Web:Column>
</WEB:DataGrid>)"},
    };
    // Both states come from the same object, the start checked before the change.
    for (const auto &c : cases) {
        auto o = Make(c.className);
        EXPECT_EQ(o->Renderize(), QString::fromUtf8(c.start)) << c.className;
        c.change(*o);
        EXPECT_EQ(o->Renderize(), QString::fromUtf8(c.changed)) << c.className;
    }
}

// Each case gives text the markup must contain, text it must not contain, or both; a null pointer
// skips that check.
TEST(WebWriter, EdgeCasesOfSingleElements)
{
    const struct
    {
        const char *className;
        std::function<void(TWebObject &)> change;
        const char *contains;
        const char *absent;
    } cases[] = {
        {"TWebLabel", [](TWebObject &o) { Set(o, "Caption", "a<b & \"c\""); },
         ">a&lt;b &amp; &quot;c&quot;</WEB:Label>", nullptr},
        // The apostrophe as an entity: a reader may take it for a quote.
        {"TWebLabel", [](TWebObject &o) { Set(o, "Caption", "it's a=b's"); }, ">it&#039;s a=b&#039;s</WEB:Label>",
         nullptr},
        // Beyond 8 bits as numbers, the Latin-1 range by name.
        {"TWebLabel", [](TWebObject &o) { Set(o, "Caption", QString::fromUtf8("€ é\xF0\x9F\x98\x80")); },
         ">&#8364; &eacute;&#128512;</WEB:Label>", nullptr},
        {"TWebButton", [](TWebObject &o) { Set(o, "Caption", "OK"); }, " text=\"OK\"></WEB:Button>", nullptr},
        {"TWebRadioButton", [](TWebObject &o) { Set(o, "Caption", "Sim"); }, " text=\"Sim\"></WEB:RadioButton>",
         nullptr},
        {"TWebTextBox", [](TWebObject &o) { Set(o, "Visibled", "False"); }, " visible=\"False\"", nullptr},
        {"TWebTextBox", [](TWebObject &) {}, nullptr, "visible="},
        {"TWebCheckBox", [](TWebObject &o) { Set(o, "TextAlign", "Left_Align"); }, " textalign=\"Left_Align\"",
         nullptr},
        {"TWebCheckBox", [](TWebObject &) {}, nullptr, "textalign="},
        {"TWebBannerRotator", [](TWebObject &) {}, " defaultsize=\"Full_Banner\"", nullptr},
        // Line breaks in a value stay inside the attribute's line.
        {"TWebHyperLink", [](TWebObject &o) { Set(o, "NavigateUrl", "a\r\nb"); }, " navigateurl=\"a&#13;&#10;b\"",
         nullptr},
        {"TWebBannerRotator", [](TWebObject &o) { Set(o, "Caption", "hidden"); }, nullptr, "hidden"},
    };
    // A text box writes visible only when hidden and a check box textalign only when changed, the
    // banner writes defaultsize even at its start value and never its caption, and the emoji, one
    // code point beyond 16 bits, becomes the single reference &#128512;.
    for (const auto &c : cases) {
        auto o = Make(c.className);
        c.change(*o);
        const QString html = o->Renderize();
        if (c.contains) {
            EXPECT_TRUE(html.contains(QString::fromUtf8(c.contains))) << html.toStdString();
        }
        if (c.absent) {
            EXPECT_FALSE(html.contains(QString::fromUtf8(c.absent))) << html.toStdString();
        }
    }
}

// A Value already holding "&amp;" is escaped again to "&amp;amp;", so Value must hold decoded
// text; the item renders alone, its tag matching the class name it was built with.
TEST(WebWriter, ListItemValueIsEscaped)
{
    TWebListItem item(QStringLiteral("TWebListBoxItem"));
    item.Value = QStringLiteral("a\"b & R&amp;D");
    item.Text = QStringLiteral("<x>");
    EXPECT_EQ(item.Renderize(),
              QStringLiteral("<Web:ListBoxItem Value=\"a&quot;b &amp; R&amp;amp;D\">&lt;x&gt;</Web:ListBoxItem>"));
}

// Bag entries set through WebProps()->Set are written by each class listed. runat is dropped when
// its value is server in any case, its name matched trimmed and without case, and kept for other
// values; names merely starting with "font" are written, and a FontFace in the bag is not written
// twice.
TEST(WebWriter, CustomAttributes)
{
    const struct
    {
        const char *name, *value;
        const char *written; // nullptr: not written
    } cases[] = {
        {"runat", "Server", nullptr},
        {" RUNAT ", "server", nullptr},
        {"runat", "client", " runat=\"client\""},
        {"fontweight", "bold", " fontweight=\"bold\""},
        {"fontfoo", "1", " fontfoo=\"1\""},
        {"data-Note", "R&D \"x\"", " data-Note=\"R&amp;D &quot;x&quot;\""},
        // The font group's own names never repeat it.
        {"FontFace", "Courier", nullptr},
    };
    // Every class with a bag writes it, the containers too.
    for (const char *cls : {"TWebTextBox", "TWebListBox", "TWebComboBox", "TWebDataGrid", "TWebCheckBox"})
        for (const auto &c : cases) {
            auto o = Make(cls);
            o->WebProps()->Set(QString::fromLatin1(c.name), QString::fromUtf8(c.value));
            const QString html = o->Renderize();
            // Only the first line is searched because containers write their items, styles and
            // columns on the lines after the start tag.
            const QString firstLine = html.section(QLatin1Char('\n'), 0, 0);
            if (c.written) {
                // The attribute must be followed by '>' or a blank, so a longer value that merely
                // starts with it does not pass.
                EXPECT_TRUE(firstLine.contains(QString::fromUtf8(c.written) + QLatin1Char('>')) ||
                            firstLine.contains(QString::fromUtf8(c.written) + QLatin1Char(' ')))
                    << cls << ' ' << html.toStdString();
            } else {
                // Counting without case on the trimmed name: a dropped entry must not appear at
                // all, and FontFace appears once, from the font group.
                EXPECT_EQ(html.count(QString::fromLatin1(c.name).trimmed(), Qt::CaseInsensitive),
                          QString::fromLatin1(c.name).trimmed() == QLatin1String("FontFace") ? 1 : 0)
                    << cls << ' ' << html.toStdString();
            }
        }
}

// Positive heights are written as pixels unchanged; negative ones are converted and rounded half
// to even. Style letters come in the order B, I, U, L whatever the flags' order, so strike-out
// with bold gives "BL".
TEST(WebWriter, FontGroup)
{
    const struct
    {
        int height, style;
        const char *group;
    } cases[] = {
        {-12, 0, R"(FontFace="Arial" FontSize="18px")"},
        {16, 0, R"(FontFace="Arial" FontSize="16px")"},
        // 7.5 rounds to the even 8, 10.5 to 10.
        {-9, 0, R"(FontFace="Arial" FontSize="14px")"},
        {-8, fsBold | fsItalic | fsUnderline | fsStrikeOut, R"(FontFace="Arial" FontSize="13px" FontStyle="BIUL")"},
        {10, fsStrikeOut | fsBold, R"(FontFace="Arial" FontSize="10px" FontStyle="BL")"},
    };
    for (const auto &c : cases) {
        TWebFont font = Arial12();
        font.height = c.height;
        font.style = c.style;
        EXPECT_EQ(FontGroupText(font), QString::fromLatin1(c.group));
    }
}

// InUse tells whether a style differs from the grid font passed in: font names match without case,
// a change to colour, height or style, or setting BackColor or VerticalAlign, makes it in use, and
// with no grid font it counts as in use.
TEST(WebWriter, StyleInUse)
{
    TWebFont grid = Arial12();
    TWebBasicStyle style;
    style.FontValue = grid;
    EXPECT_FALSE(style.InUse(&grid));
    style.FontValue.name = QStringLiteral("ARIAL");
    EXPECT_FALSE(style.InUse(&grid)); // names compare without case
    EXPECT_TRUE(style.InUse(nullptr));
    const std::function<void(TWebBasicStyle &)> changes[] = {
        [](TWebBasicStyle &s) { s.FontValue.color = RgbColor(1, 2, 3); },
        [](TWebBasicStyle &s) { s.FontValue.height = 13; },
        [](TWebBasicStyle &s) { s.FontValue.style = fsItalic; },
        [](TWebBasicStyle &s) { s.BackColor = clBlack; },
        [](TWebBasicStyle &s) { s.VerticalAlign = TWebBasicStyle::Top_VertAlign; },
    };
    for (const auto &change : changes) {
        // Each change starts from a fresh style equal to the grid font, so only that change can
        // make it in use; BackColor set to black counts, so black is not its start value.
        TWebBasicStyle s;
        s.FontValue = grid;
        change(s);
        EXPECT_TRUE(s.InUse(&grid));
    }
}

// IsVisible returns below zero for a property the class does not show and zero or more otherwise,
// with class and property names matched without case and trimmed.
TEST(WebRegistry, VisibilityAliasesAndCategories)
{
    const TWebPropertyRegistry &r = WebPropertyRegistry();
    EXPECT_LT(r.IsVisible(QStringLiteral("TWebLabel"), QStringLiteral("Enabled")), 0);
    EXPECT_GE(r.IsVisible(QStringLiteral("TWebHyperLink"), QStringLiteral("Enabled")), 0);
    EXPECT_LT(r.IsVisible(QStringLiteral("TWebBannerRotator"), QStringLiteral("Caption")), 0);
    EXPECT_GE(r.IsVisible(QStringLiteral("TWebBannerRotator"), QStringLiteral("DefaultSize")), 0);
    EXPECT_LT(r.IsVisible(QStringLiteral("TWebDataGrid"), QStringLiteral("PageCount")), 0);
    EXPECT_LT(r.IsVisible(QStringLiteral("TWebDataGridHeaderStyle"), QStringLiteral("Left")), 0);
    EXPECT_GE(r.IsVisible(QStringLiteral("twebdatagridheaderstyle"), QStringLiteral(" backcolor ")), 0);
    // AliasOf maps a property to its stored name, and PropertyOfAlias maps an attribute back to
    // its property, returned in upper case.
    EXPECT_EQ(r.AliasOf(QStringLiteral("Collection"), QString()), QStringLiteral("Items"));
    EXPECT_EQ(r.PropertyOfAlias(QStringLiteral("visible")), QStringLiteral("VISIBLED"));
    EXPECT_EQ(r.PropertyOfAlias(QStringLiteral("TEXT")), QStringLiteral("CAPTION"));
    EXPECT_EQ(r.CategoryOf(QStringLiteral("Style")), QStringLiteral("Comportamento"));
    EXPECT_EQ(r.CategoryOf(QStringLiteral("BackgroundColor")), QStringLiteral("Fundo"));

    const struct
    {
        const char *property, *attribute;
    } names[] = {{"Caption", "text"}, {"Visibled", "visible"}, {"ID", "id"}, {"Collection", "items"},
                 {"NavigateUrl", "navigateurl"}, {"Some.Name_x", "some-name-x"}};
    // WebAttributeName lowers the name, uses the alias where there is one, and turns '.' and '_'
    // into '-'.
    for (const auto &n : names)
        EXPECT_EQ(WebAttributeName(QString::fromLatin1(n.property)), QString::fromLatin1(n.attribute));
}

// A collection with no list reports csUnknow and throws VornError on Append; a list box's items
// answer out-of-range indexes, negative ones too, with nullptr or empty text.
TEST(WebCollection, UnlinkedRefusesAndIndexesOutOfRangeGiveNothing)
{
    TWebCollectionItems items;
    EXPECT_EQ(items.Style(), TWebCollectionItems::csUnknow);
    try {
        items.Append(QStringLiteral("x"), nullptr);
        // Reached only if Append did not throw.
        FAIL() << "no error";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nenhuma lista vinculada atualmente!"));
    }
    TWebListBox list(Arial12());
    EXPECT_EQ(list.Items.Item(5), nullptr);
    EXPECT_EQ(list.Items.Text(-1), QString());
    // NewItem on a list box's collection creates an item of class TWebListBoxItem.
    EXPECT_NE(list.Items.NewItem(), nullptr);
    EXPECT_EQ(list.Items.Item(0)->ClassName(), QStringLiteral("TWebListBoxItem"));
}

// PictureName names the picture of the preset whose size matches exactly and is empty when none
// matches, as 121 by 90 shows.
TEST(WebComponents, BannerPresetSizes)
{
    TWebBannerRotator banner;
    EXPECT_EQ(banner.PictureName(), QStringLiteral("AdRotator---Full-banner.jpg"));
    banner.Width = 120;
    banner.Height = 90;
    EXPECT_EQ(banner.PictureName(), QStringLiteral("AdRotator---Button-1.jpg"));
    banner.Width = 121;
    EXPECT_EQ(banner.PictureName(), QString());
    // Setting the current preset again leaves a hand-made size alone.
    banner.SetDefaultSize(TWebBannerRotator::Full_Banner);
    EXPECT_EQ(banner.Width, 121);
    // A different preset sets both sides: Square_Button is 125 by 125.
    banner.SetDefaultSize(TWebBannerRotator::Square_Button);
    EXPECT_EQ(banner.Width, 125);
    EXPECT_EQ(banner.Height, 125);
}

// Start captions and texts per class; the hyperlink's caption is read through TWebLabel and the
// text area's text through TWebTextBox. IsWebClass ignores case and does not know TWebImage, in
// line with the reader keeping WEB:Image as raw markup.
TEST(WebComponents, StartValues)
{
    EXPECT_EQ(static_cast<TWebLabel &>(*Make("TWebLabel")).Caption, QStringLiteral("Label"));
    EXPECT_EQ(static_cast<TWebLabel &>(*Make("TWebHyperLink")).Caption, QStringLiteral("HyperLink"));
    EXPECT_EQ(static_cast<TWebCheckBox &>(*Make("TWebCheckBox")).Caption, QStringLiteral("CheckButton"));
    EXPECT_EQ(static_cast<TWebTextBox &>(*Make("TWebTextArea")).Text, QStringLiteral("TextArea"));
    EXPECT_EQ(Make("TWebLabel")->ImageIndex(), 8);
    EXPECT_EQ(Make("TWebButton")->ImageIndex(), 13);
    EXPECT_TRUE(IsWebClass(QStringLiteral("twebdatagrid")));
    EXPECT_FALSE(IsWebClass(QStringLiteral("TWebImage")));
}
