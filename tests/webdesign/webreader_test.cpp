// The reader and the page generator: parts in page order, the container
// protocol, errors with their line, the layout, and the fixed point of a
// round trip.
#include "webdesign/webpage.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Turns each bare LF into CRLF, so expected page text can be written with \n and still match the
// CRLF text that NewPageText and Generate produce; a literal that already held "\r\n" would gain a
// second CR, so callers pass LF-only text.
QString Crlf(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Flattens Generate's optional into a string: a refused generation becomes "<refused>", which no
// expected page equals, so the EXPECT reports a mismatch instead of reading an empty optional.
QString Generated(const TWebPage &page)
{
    const std::optional<QString> text = page.Generate();
    return text ? *text : QStringLiteral("<refused>");
}

// Walks Entries() in page order and returns the n-th entry (counting from zero) that dynamic_casts
// to T, or nullptr when fewer match. Entries of a derived class match as well, which is why the
// font case below asks for TWebRadioButton index 1: the check box before it also matches.
template <class T>
T *Nth(const TWebPage &page, int n = 0)
{
    // n is lowered only on a match, and the post-decrement compares before lowering, so n = 0
    // returns the first match and n = 1 the second.
    for (const auto &e : page.Entries())
        if (auto *o = dynamic_cast<T *>(e.get()))
            if (n-- == 0)
                return o;
    // Several checks dereference the result directly, so they rely on the page holding such an
    // entry.
    return nullptr;
}

} // namespace

// The empty page splits into raw head markup, the form's begin, the form's end and raw tail
// markup; new components go between begin and end.
TEST(WebReader, NewPageReadsIntoFourPartsAndGeneratesBack)
{
    TWebPage page;
    // ASSERTs stop the test here because later lines index Entries() up to 3 and cast without
    // checks.
    ASSERT_TRUE(page.Read(TWebPage::NewPageText()).ok);
    ASSERT_EQ(page.Entries().size(), 4u);
    // The raw head ends with the six spaces that indent the form tag, so the text before the tag,
    // its indentation included, belongs to the raw part.
    EXPECT_EQ(static_cast<TWebRawHMTL &>(*page.Entries()[0]).Markup,
              Crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n   <head>\n"
                   "      <title></title>\n   </head>\n   <body>\n      "));
    // Begin and end are adjacent entries: the empty form has no component between them.
    EXPECT_NE(dynamic_cast<TWebPageBegin *>(page.Entries()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<TWebPageEnd *>(page.Entries()[2].get()), nullptr);
    // The tail starts at the line break after the form's end, so "</body>" keeps its own line.
    EXPECT_EQ(static_cast<TWebRawHMTL &>(*page.Entries()[3]).Markup, Crlf("\n   </body>\n</html>\n"));

    // Generated again, the page is its own text.
    EXPECT_EQ(Generated(page), TWebPage::NewPageText());

    // A new component goes before the form's end, one step deeper, on a line
    // of its own; the lines around it stay as they were.
    TWebObject *label = page.AddComponent(QStringLiteral("TWebLabel"));
    ASSERT_NE(label, nullptr);
    // The id is the class name without its TWeb prefix plus a counter: the first label is Label1
    // and the next one Label2.
    EXPECT_EQ(label->ID(), QStringLiteral("Label1"));
    EXPECT_EQ(page.AddComponent(QStringLiteral("TWebLabel"))->ID(), QStringLiteral("Label2"));
    // Splitting on CRLF leaves an empty last piece because the page text ends with a line break;
    // that piece is the trailing "|" in the tail check.
    const QStringList lines = Generated(page).split(QLatin1String("\r\n"));
    // Guards the reads up to lines[9].
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[6], QStringLiteral("      <form>"));
    EXPECT_TRUE(lines[7].startsWith(QLatin1String("         <WEB:Label id=\"Label1\" "))) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].startsWith(QLatin1String("         <WEB:Label id=\"Label2\" "))) << lines[8].toStdString();
    EXPECT_EQ(lines[9], QStringLiteral("      </form>"));
    // mid(10) holds "   </body>", "</html>" and the empty piece after the final CRLF.
    EXPECT_EQ(lines.mid(10).join(u'|'), QStringLiteral("   </body>|</html>|"));
}

// What a round trip through the designer used to lose.
TEST(WebReader, KeepsWhatARoundTripMustNotLose)
{
    // Each case is read into a fresh page and, only if the read succeeds, handed to its check;
    // name labels failures through SCOPED_TRACE.
    const struct
    {
        const char *name;
        const char *page;
        std::function<void(const TWebPage &)> check;
    } cases[] = {
        {"form tag with attributes", "<form action=\"save.prg\" method=\"post\"><p>x</p></form>",
         [](const TWebPage &p) {
             // The form's begin keeps the whole tag with its attributes as TagText, and the markup
             // up to the end tag becomes the first raw entry.
             ASSERT_NE(Nth<TWebPageBegin>(p), nullptr);
             EXPECT_EQ(Nth<TWebPageBegin>(p)->TagText, QStringLiteral("<form action=\"save.prg\" method=\"post\">"));
             EXPECT_EQ(Nth<TWebRawHMTL>(p)->Markup, QStringLiteral("<p>x</p>"));
         }},
        {"FORMAT is no form", "<FORMAT>a</FORMAT><form/>",
         [](const TWebPage &p) {
             // "<FORMAT" begins with the letters of "<form" but is another element, so it stays
             // raw markup; the self-closing "<form/>" is still taken as the begin.
             EXPECT_EQ(Nth<TWebRawHMTL>(p)->Markup, QStringLiteral("<FORMAT>a</FORMAT>"));
             EXPECT_EQ(Nth<TWebPageBegin>(p)->TagText, QStringLiteral("<form/>"));
         }},
        {"markup between the form's components",
         "<form><table><tr><td><WEB:Label id=\"A\">a</WEB:Label></td><td><WEB:Label id=\"B\">b</WEB:Label>"
         "</td></tr></table></form>",
         [](const TWebPage &p) {
             // Raw markup between components inside the form, table cells here, is written back in
             // place around each component.
             EXPECT_EQ(Generated(p), QStringLiteral("<form><table><tr><td><WEB:Label id=\"A\">a</WEB:Label></td><td>"
                                                    "<WEB:Label id=\"B\">b</WEB:Label></td></tr></table></form>"));
         }},
        {"a page without form tags keeps every part",
         "<p>a</p><WEB:Label id=\"L\">x</WEB:Label><p>b</p>\n<p>c</p>",
         [](const TWebPage &p) {
             // Without form tags the page is raw, label, raw: the text after the label, its line
             // break included, stays one raw entry.
             EXPECT_EQ(p.Entries().size(), 3u);
             EXPECT_EQ(Generated(p), QStringLiteral("<p>a</p><WEB:Label id=\"L\">x</WEB:Label><p>b</p>\n<p>c</p>"));
         }},
        {"unknown element keeps its source", "<WEB:Image src=\"a.png\"><b>i</b></WEB:Image>",
         [](const TWebPage &p) {
             // An element under the WEB prefix that no class knows stays one raw entry with its
             // children, so Generate writes it back unchanged.
             ASSERT_EQ(p.Entries().size(), 1u);
             EXPECT_EQ(Nth<TWebRawHMTL>(p)->Markup, QStringLiteral("<WEB:Image src=\"a.png\"><b>i</b></WEB:Image>"));
         }},
        {"a closing tag that closes nothing stays", "a</WEB:Label>b",
         [](const TWebPage &p) { EXPECT_EQ(Nth<TWebRawHMTL>(p)->Markup, QStringLiteral("a</WEB:Label>b")); }},
        {"line break after the tag name", "<WEB:Label\r\n   id=\"L1\" left=\"4\">x</WEB:Label>",
         [](const TWebPage &p) {
             // A CRLF separates the tag name from the first attribute just as a blank does.
             ASSERT_NE(Nth<TWebLabel>(p), nullptr);
             EXPECT_EQ(Nth<TWebLabel>(p)->ID(), QStringLiteral("L1"));
             EXPECT_EQ(Nth<TWebLabel>(p)->Left, 4);
         }},
        {"markup and a lone < in values written by hand",
         "<WEB:Label id=\"L1\" tooltip=\"a <b>bold</b> word\" title=a<3>x</WEB:Label><WEB:Label id=\"L2\">y</WEB:Label>",
         [](const TWebPage &p) {
             // A '<' inside a quoted value, or in an unquoted one such as a<3, neither ends the
             // tag nor starts a new one, so the second label is still found and the first keeps
             // its content.
             ASSERT_EQ(p.Components().size(), 2u);
             EXPECT_EQ(p.Components().at(1)->ID(), QStringLiteral("L2"));
             EXPECT_EQ(Nth<TWebLabel>(p)->Caption, QStringLiteral("x"));
         }},
        {"blanks around the equals sign", "<WEB:Label id = \"L1\" width= '7'>x</WEB:Label>",
         [](const TWebPage &p) {
             // Blanks on either side of '=' are allowed, and single quotes delimit a value as
             // double quotes do.
             EXPECT_EQ(Nth<TWebLabel>(p)->ID(), QStringLiteral("L1"));
             EXPECT_EQ(Nth<TWebLabel>(p)->Width, 7);
         }},
        {"quotes, equals signs and > in content", "<WEB:Label id=\"L\">it's a=b's > \"c\"</WEB:Label><p>after</p>",
         [](const TWebPage &p) {
             // Content runs to the component's closing tag, so quotes, '=' and '>' inside it are
             // text; the markup after the closing tag is a raw entry of its own.
             EXPECT_EQ(Nth<TWebLabel>(p)->Caption, QStringLiteral("it's a=b's > \"c\""));
             EXPECT_EQ(Nth<TWebRawHMTL>(p)->Markup, QStringLiteral("<p>after</p>"));
         }},
        {"empty content is assigned", "<WEB:Label id=\"L\"></WEB:Label><WEB:TextBox id=\"T\"></WEB:TextBox>",
         [](const TWebPage &p) {
             // An empty element replaces the start values given at creation (Caption "Label", Text
             // "Text" in the writer tests) with empty text instead of keeping them.
             EXPECT_EQ(Nth<TWebLabel>(p)->Caption, QString());
             EXPECT_EQ(Nth<TWebTextBox>(p)->Text, QString());
         }},
        {"visible sets Visibled", "<WEB:TextBox id=\"T\" visible=\"False\">x</WEB:TextBox>",
         [](const TWebPage &p) {
             // The visible attribute sets the Visibled property, and Renderize writes it back
             // under the attribute's name.
             EXPECT_FALSE(Nth<TWebTextBox>(p)->Visibled);
             EXPECT_TRUE(Nth<TWebTextBox>(p)->Renderize().contains(QLatin1String(" visible=\"False\">x<")));
         }},
        {"numeric entities", "<WEB:Label id=\"L\">&#8364;&#x20ac; &amp;lt; &eacute;&bogus;</WEB:Label>",
         [](const TWebPage &p) {
             // Decimal and hex references both give the euro sign, "&amp;lt;" is decoded once to
             // "&lt;", a named Latin-1 entity is decoded and an unknown name stays as literal
             // text.
             EXPECT_EQ(Nth<TWebLabel>(p)->Caption, QString::fromUtf8("€€ &lt; é&bogus;"));
             // Writing escapes the decoded text again: the euro as a decimal reference, each
             // literal ampersand as &amp; and é by name, so "&bogus;" comes out as "&amp;bogus;".
             EXPECT_TRUE(Nth<TWebLabel>(p)->Renderize().contains(QLatin1String(">&#8364;&#8364; &amp;lt; &eacute;&amp;bogus;<")));
         }},
        {"check box, radio button and banner read their font",
         "<WEB:CheckBox id=\"C\" FontFace=\"Courier New\" FontSize=\"14px\" FontStyle=\"bi\" x=\"1\"></WEB:CheckBox>"
         "<WEB:RadioButton id=\"R\" FontFace=\"Verdana\"></WEB:RadioButton>"
         "<WEB:BannerRotator id=\"B\" FontSize=\"20px\"></WEB:BannerRotator>",
         [](const TWebPage &p) {
             // FontSize "14px" gives height 14 and the lower-case letters "bi" give bold and
             // italic; the unknown x attribute is kept and written back.
             const TWebFont &f = Nth<TWebCheckBox>(p)->FontValue;
             EXPECT_EQ(f.name, QStringLiteral("Courier New"));
             EXPECT_EQ(f.height, 14);
             EXPECT_EQ(f.style, fsBold | fsItalic);
             // Index 1 because the check box also matches TWebRadioButton in Nth; index 0 would be
             // the check box.
             EXPECT_EQ(Nth<TWebRadioButton>(p, 1)->FontValue.name, QStringLiteral("Verdana"));
             EXPECT_EQ(Nth<TWebBannerRotator>(p)->FontValue.height, 20);
             EXPECT_TRUE(Nth<TWebCheckBox>(p)->Renderize().contains(QLatin1String(" x=\"1\"")));
         }},
        {"a banner keeps its own size under a preset",
         "<WEB:BannerRotator id=\"B\" width=\"500\" height=\"70\" defaultsize=\"Half_Banner\"></WEB:BannerRotator>",
         [](const TWebPage &p) {
             // An explicit size wins over the preset: the banner keeps width 500 while DefaultSize
             // still records Half_Banner.
             EXPECT_EQ(Nth<TWebBannerRotator>(p)->Width, 500);
             EXPECT_EQ(Nth<TWebBannerRotator>(p)->DefaultSize, int(TWebBannerRotator::Half_Banner));
         }},
        {"containers keep their other attributes",
         "<WEB:ListBox id=\"LB\" data-x=\"R&amp;D\" runat=\"server\"></WEB:ListBox>"
         "<WEB:DataGrid id=\"G\" summary=\"s\"></WEB:DataGrid>",
         [](const TWebPage &p) {
             // Written anew (a changed component), what they do not model stays.
             const QString list = Nth<TWebListBox>(p)->Renderize();
             // The unmodelled data-x attribute is kept and escaped again on writing, while
             // runat="server" is dropped, the same rule the writer's CustomAttributes test checks.
             EXPECT_TRUE(list.contains(QLatin1String(" data-x=\"R&amp;D\">"))) << list.toStdString();
             EXPECT_FALSE(list.contains(QLatin1String("runat")));
             EXPECT_TRUE(Nth<TWebDataGrid>(p)->Renderize().contains(QLatin1String(" summary=\"s\">")));
         }},
        {"items, styles and columns keep their other attributes",
         "<WEB:ListBox id=\"LB\"><Web:ListBoxItem Value=\"2\" data-extra=\"x&amp;y\">Dois</Web:ListBoxItem></WEB:ListBox>"
         "<WEB:DataGrid id=\"G\"><Web:HeaderStyle backcolor=\"#ff0000\" data-h=\"1\"></Web:HeaderStyle>"
         "<Web:Column id=\"C1\" data-c=\"2\"></Web:Column></WEB:DataGrid>",
         [](const TWebPage &p) {
             // Unknown attributes on list items, grid styles and columns survive too, each written
             // after the attributes those parts model.
             const QString list = Nth<TWebListBox>(p)->Renderize();
             EXPECT_TRUE(list.contains(QLatin1String("Value=\"2\" data-extra=\"x&amp;y\">Dois<"))) << list.toStdString();
             const QString grid = Nth<TWebDataGrid>(p)->Renderize();
             EXPECT_TRUE(grid.contains(QLatin1String(" data-h=\"1\"></Web:HeaderStyle>"))) << grid.toStdString();
             EXPECT_TRUE(grid.contains(QLatin1String(" data-c=\"2\">"))) << grid.toStdString();
         }},
        {"an adopted style keeps its own font",
         "<WEB:DataGrid id=\"G\" FontFace=\"Arial\" FontSize=\"12px\">"
         "<Web:HeaderStyle FontFace=\"Verdana\" FontSize=\"9px\"></Web:HeaderStyle>"
         "<Web:Column id=\"C1\"><Web:ItemStyle FontFace=\"Arial\" FontSize=\"12px\" FontStyle=\"B\"></Web:ItemStyle>"
         "</Web:Column></WEB:DataGrid>",
         [](const TWebPage &p) {
             // Styles[0] is the header style: it keeps Verdana at 9 although the grid uses Arial
             // 12, and the column's item style reads FontStyle "B" as bold.
             const TWebDataGrid *g = Nth<TWebDataGrid>(p);
             EXPECT_EQ(g->Styles[0]->FontValue.name, QStringLiteral("Verdana"));
             EXPECT_EQ(g->Styles[0]->FontValue.height, 9);
             const auto *c = static_cast<TWebDataGridColumn *>(g->Columns.Item(0));
             EXPECT_EQ(c->ItemStyle->FontValue.style, fsBold);
             // The grid's other styles follow its font: not written.
             EXPECT_FALSE(g->Styles[1]->InUse(&g->FontValue));
         }},
    };
    // Each case gets a new page; an ASSERT failing in this loop ends the whole test, so no later
    // case runs after a failed read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TWebPage page;
        // The result carries ok, the line and the message; Text() joins the last two for the
        // failure output.
        const TWebReadResult r = page.Read(QString::fromUtf8(c.page));
        ASSERT_TRUE(r.ok) << r.Text().toStdString();
        // ASSERTs inside a check lambda end only that lambda, and the loop goes on with the next
        // case.
        c.check(page);
    }
}

// List box items, a component nested among them, and grid styles and columns are read from one
// CRLF page.
TEST(WebReader, Containers)
{
    TWebPage page;
    ASSERT_TRUE(page.Read(Crlf("<WEB:ListBox id=\"LB\">\n"
                               "  <Web:ListBoxItem Selected=\"true\" Value=\"a&quot;b\">one</Web:ListBoxItem>\n"
                               "  <WEB:Label id=\"Inner\">not an item</WEB:Label>\n"
                               "  <Web:ListBoxItem>two</Web:ListBoxItem>\n"
                               "</WEB:ListBox>\n"
                               "<WEB:DataGrid id=\"G\"><Web:HeaderStyle backcolor=\"#ff0000\"></Web:HeaderStyle>"
                               "<Web:Column id=\"C1\" headertext=\"Nome\" datafield=\" NOME \"></Web:Column>"
                               "<Web:Column id=\"C2\"></Web:Column></WEB:DataGrid>"))
                    .ok);
    const auto *list = Nth<TWebListBox>(page);
    ASSERT_NE(list, nullptr);
    // Three child elements but two items: the nested label is not counted.
    ASSERT_EQ(list->Items.Count(), 2);
    EXPECT_EQ(list->Items.Text(0), QStringLiteral("one"));
    // Items.Item returns the base item type, so the cast is needed to reach Selected and Value.
    const auto *first = static_cast<TWebListItem *>(list->Items.Item(0));
    EXPECT_TRUE(first->Selected);
    // &quot; in an item's Value is decoded.
    EXPECT_EQ(first->Value, QStringLiteral("a\"b"));
    EXPECT_EQ(list->Items.Text(1), QStringLiteral("two"));
    // A label is no item: an ordinary component of the page.
    EXPECT_EQ(page.FindById(QStringLiteral("inner"))->ClassName(), QStringLiteral("TWebLabel"));

    const auto *grid = Nth<TWebDataGrid>(page);
    ASSERT_NE(grid, nullptr);
    // "#ff0000" becomes RgbColor(255, 0, 0) in the first grid style, the header.
    EXPECT_EQ(grid->Styles[0]->BackColor, RgbColor(255, 0, 0));
    ASSERT_EQ(grid->Columns.Count(), 2);
    // A column's text is its header text followed by its data field in parentheses, with the
    // blanks around " NOME " trimmed.
    EXPECT_EQ(grid->Columns.Text(0), QStringLiteral("Nome (NOME)"));
    EXPECT_EQ(grid->Columns.Item(1)->ID(), QStringLiteral("C2"));
    // The list box, the nested label and the grid are the components; items and columns are not
    // counted.
    EXPECT_EQ(page.Components().size(), 3u);
}

// Each read must fail, report the expected line and message, and leave a page that refuses to
// generate.
TEST(WebReader, ErrorsStopTheReadWithTheirLine)
{
    const struct
    {
        const char *page;
        int line;
        // Messages are compared exactly, accents included, so these texts and the reader's must
        // change together.
        const char *message;
    } cases[] = {
        {"<p>\n<WEB:Label id=\"1a\">x</WEB:Label>", 2, "\"1a\" não é um nome de componente válido"},
        {"<WEB:Label id=\"A\"></WEB:Label>\r\n\r\n<WEB:TextBox\n id=\"a\"></WEB:TextBox>", 4,
         "Já existe um componente chamado \"a\""},
        {"<WEB:ListBox id=\"A\"><Web:ListBoxItem id=\"A\"></Web:ListBoxItem></WEB:ListBox>", 1,
         "Já existe um componente chamado \"A\""},
        {"\r\r<WEB:TextBox maxlength=\"x\"></WEB:TextBox>", 3, "Valor inválido para MaxLength: \"x\""},
        {"<WEB:TextBox style=\"Bold\"></WEB:TextBox>", 1, "Valor inválido para Style: \"Bold\""},
        {"<WEB:CheckBox checked=\"yes\"></WEB:CheckBox>", 1, "Valor inválido para Checked: \"yes\""},
        {"<WEB:ListBox items=\"a\"></WEB:ListBox>", 1, "Valor inválido para Collection: \"a\""},
        // One quote left open: the rest of the page would become one value.
        {"<form>\n<WEB:Label id=\"L1\" text=\"oops>hello</WEB:Label>\n<p>kept</p>\n"
         "<WEB:Label id=\"L2\" text=\"fine\">second</WEB:Label>\n</form>",
         2, "As aspas do valor do atributo \"text\" não fecham"},
        {"<p>\r\n\r\n<WEB:Label id=\"L1\" text='never closed>x</WEB:Label>", 3,
         "As aspas do valor do atributo \"text\" não fecham"},
        // A tag cut off by a component: a component written after it on a
        // save would be taken into it (found by the fuzz target).
        {"<p>\n<WEB:ListBox><form</WEB:<WEB:Label", 2, "Marca sem \">\" antes de um componente: \"<form\""},
        // A hand edit that breaks a component's tag: the next component
        // would be read into it (its attributes, its name) and lost.
        {"<form>\n<WEB:Label id=\"L1\" text=\"um>x</WEB:Label> <WEB:Label id=\"L2\">dois</WEB:Label>", 2,
         "As aspas do valor do atributo \"text\" não fecham"},
        {"<form>\n<WEB:Label id=\"L1\" title=\"a\">x</WEB:Label><WEB:Label title=\"</form>\" id=\"L2\">y</WEB:Label>", 2,
         "As aspas do valor do atributo \"title\" não fecham"},
        {"<form>\n<WEB:Label id=\"L1\" left=\"8\"\n<WEB:Label id=\"L2\">dois</WEB:Label>", 2,
         "Marca sem \">\" antes de um componente: \"<WEB:Label id=\"L1\" left=\"8\"\""},
        {"<WEB:Label id=L1 text=um<WEB:Label id=\"L2\">dois</WEB:Label>", 1,
         "Marca sem \">\" antes de um componente: \"<WEB:Label id=L1 text=um\""},
    };
    // This loop has no SCOPED_TRACE; each failure prints the page text instead.
    for (const auto &c : cases) {
        TWebPage page;
        const TWebReadResult r = page.Read(QString::fromUtf8(c.page));
        EXPECT_FALSE(r.ok) << c.page;
        EXPECT_EQ(r.line, c.line) << c.page;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        // Text() formats the error as "[Lin: N] message".
        EXPECT_EQ(r.Text(), QStringLiteral("[Lin: %1] %2").arg(c.line).arg(QString::fromUtf8(c.message)));
        // A half page is never generated.
        QString error;
        // After a failed read Generate returns nullopt and puts the read error into its error
        // text.
        EXPECT_FALSE(page.Generate(&error).has_value());
        EXPECT_TRUE(error.contains(r.Text()));
    }
}

// SetProperty applies the read's checks to edits: names compare without case against other
// components, an invalid name is refused and a number property refuses text.
TEST(WebReader, IdsThroughThePage)
{
    TWebPage page;
    ASSERT_TRUE(page.Read(QStringLiteral("<WEB:Label id=\"A\"></WEB:Label><WEB:Label id=\"B\"></WEB:Label>")).ok);
    TWebObject *b = page.FindById(QStringLiteral("B"));
    QString error;
    // "a" clashes with A although B is the one edited; the property name matches without case, as
    // "ID" and "id" both work.
    EXPECT_FALSE(page.SetProperty(*b, QStringLiteral("ID"), QStringLiteral("a"), &error));
    EXPECT_EQ(error, QStringLiteral("Já existe um componente chamado \"a\""));
    EXPECT_FALSE(page.SetProperty(*b, QStringLiteral("id"), QStringLiteral("x y"), &error));
    // Renaming B to "b" passes because the clash check skips the component itself.
    EXPECT_TRUE(page.SetProperty(*b, QStringLiteral("id"), QStringLiteral("b"), &error)); // itself
    EXPECT_FALSE(page.SetProperty(*b, QStringLiteral("Width"), QStringLiteral("wide"), &error));
    // The message uses the same form as the read's message for MaxLength.
    EXPECT_EQ(error, QStringLiteral("Valor inválido para Width: \"wide\""));
}

// LayOutLines indents each line by three spaces per open level, trims it, appends two spaces and
// drops blank lines; lines inside an element's content or a pre, script or style block are copied
// as they are, and the line closing such a block gets the two spaces but no new indentation.
TEST(WebLayout, LinesAndLevels)
{
    const struct
    {
        const char *name;
        QStringList in, out;
    } cases[] = {
        {"indents by level, skips blank lines, trims",
         {"<html>", "  <body>  ", "", "<p>a</p>", "  </body>", "</html>"},
         {"<html>  ", "   <body>  ", "      <p>a</p>  ", "   </body>  ", "</html>  "}},
        {"content of an element is left alone",
         {"<div>", "<WEB:TextArea id=\"T\">  a ", "", "   b</WEB:TextArea>", "<p>"},
         {"<div>  ", "   <WEB:TextArea id=\"T\">  a ", "", "   b</WEB:TextArea>  ", "   <p>  "}},
        {"pre, script and style are left alone",
         {"<body>", "<pre>", "  x  ", "", "</pre>", "<SCRIPT type=\"a\">", "\tif (a<b)", "</script>", "<p>"},
         {"<body>  ", "   <pre>", "  x  ", "", "</pre>  ", "   <SCRIPT type=\"a\">", "\tif (a<b)", "</script>  ",
          "   <p>  "}},
        {"the line that closes a multi-line element closes its level",
         {"<form>", "<WEB:Label id=\"L\">a", "b</WEB:Label>", "<p>x</p>", "</form>"},
         {"<form>  ", "   <WEB:Label id=\"L\">a", "b</WEB:Label>  ", "   <p>x</p>  ", "</form>  "}},
        {"a container's lines are laid out, its items' content is not",
         {"<WEB:ListBox id=\"L\">", "<Web:ListBoxItem>a", "  b</Web:ListBoxItem>", "<Web:ListBoxItem>c</Web:ListBoxItem>",
          "</WEB:ListBox>"},
         {"<WEB:ListBox id=\"L\">  ", "   <Web:ListBoxItem>a", "  b</Web:ListBoxItem>  ",
          "   <Web:ListBoxItem>c</Web:ListBoxItem>  ", "</WEB:ListBox>  "}},
        // Kept: an opened tag that is never closed raises every later line.
        {"a meta line raises the level", {"<head>", "<meta charset=\"x\">", "</head>", "<body>"},
         {"<head>  ", "   <meta charset=\"x\">  ", "   </head>  ", "   <body>  "}},
    };
    // Worked example from the meta case: "<head>" opens level 1, the unclosed meta raises it to 2,
    // "</head>" drops to 1 and is written with three spaces, so "<body>" stays at three as well.
    for (const auto &c : cases) {
        EXPECT_EQ(TWebPage::LayOutLines(c.in), c.out) << c.name;
        // Laying out again changes nothing.
        EXPECT_EQ(TWebPage::LayOutLines(c.out), c.out) << c.name;
    }
}

// Each page is read and generated under both line-end settings; it must come back byte for byte,
// and reading and generating that output must give it again. The pages cover a component inside
// pre, unknown WEB elements, plain text and elements left open.
TEST(WebPage, RoundTripIsAFixedPoint)
{
    const char *pages[] = {
        "<html><body>\n<pre>\n  a\n<WEB:Label id=\"L\">x\n\n y</WEB:Label>\n\n  b\n</pre>\n<form>\n"
        "<WEB:TextArea id=\"T\">\n a\n\n</WEB:TextArea><WEB:Foo>\n  z\n</WEB:Foo></form>\n</body></html>",
        "no markup at all",
        "<WEB:ListBox id=\"L\"><Web:ListBoxItem Value=\" v \">a\nb</Web:ListBoxItem></WEB:ListBox>tail",
        "<WEB:DataGrid id=\"G\" FontFace=\"Arial\" FontSize=\"10px\" forecolor=\"Red\"><Web:Column id=\"C\">"
        "<Web:ItemStyle horizontalalign=\"Right_HorzAlign\"></Web:ItemStyle></Web:Column></WEB:DataGrid>",
        "<WEB:HyperLink id=\"H\" navigateurl=\"a&#13;&#10;b\" FontFace=\"Arial\">x</WEB:HyperLink>",
        "<script>\n<WEB:Label id=\"L\">x</WEB:Label>\n</script>",
        "<WEB:Label id=\"L\">unterminated",
        "<WEB:ListBox id=\"L\"><Web:ListBoxItem>open",
        "<p><WEB:Unknown a=\"1\">x",
    };
    for (const char *text : pages) {
        // The expected output is the input for both CrLf and Lf, so an unchanged page's line ends
        // are not converted to LineEnds.
        for (LineEnd eol : {LineEnd::CrLf, LineEnd::Lf}) {
            TWebPage first;
            first.LineEnds = eol;
            // A read error fails the test at once and prints the page.
            ASSERT_TRUE(first.Read(QString::fromUtf8(text)).ok) << text;
            const QString once = Generated(first);
            // Unchanged, the page is written back as it was read.
            EXPECT_EQ(once, QString::fromUtf8(text));
            TWebPage second;
            second.LineEnds = eol;
            ASSERT_TRUE(second.Read(once).ok) << once.toStdString();
            EXPECT_EQ(Generated(second), once) << text;
        }
    }
}

// A removed component takes its line with it when nothing else stood there;
// everything around it stays as it was.
TEST(WebPage, ARemovedComponentTakesItsLine)
{
    // Each case holds a page and the text expected after removing the component named A.
    const struct
    {
        const char *page, *after;
    } cases[] = {
        {"<form>\r\n   <WEB:Label id=\"A\">a</WEB:Label>\r\n   <WEB:Label id=\"B\">b</WEB:Label>\r\n</form>\r\n",
         "<form>\r\n   <WEB:Label id=\"B\">b</WEB:Label>\r\n</form>\r\n"},
        {"<td>\n\t<WEB:Label id=\"A\">a</WEB:Label>\n</td>\n", "<td>\n</td>\n"},
        {"<td><WEB:Label id=\"A\">a</WEB:Label></td>", "<td></td>"},
        {"<p>x</p>\n  <WEB:Label id=\"A\">a</WEB:Label>  <WEB:Label id=\"B\">b</WEB:Label>\n",
         "<p>x</p>\n    <WEB:Label id=\"B\">b</WEB:Label>\n"},
        {"<form>\n<WEB:Label id=\"A\">a</WEB:Label>", "<form>"},
        // A lone "<" and a word around it stay apart: joined, "<n" would be a
        // tag cut off by the next component and the page would not read again.
        {"a <<WEB:Label id=\"A\">a</WEB:Label>n<WEB:Label id=\"B\">b</WEB:Label>",
         "a < n<WEB:Label id=\"B\">b</WEB:Label>"},
        {"<<WEB:Label id=\"A\">a</WEB:Label>/x", "< /x"},
    };
    for (const auto &c : cases) {
        TWebPage page;
        ASSERT_TRUE(page.Read(QString::fromUtf8(c.page)).ok) << c.page;
        // FindById's result goes straight into RemoveComponent, which must report success. In the
        // fourth case the two spaces before A and the two after it are both kept, four before B,
        // because B shares the line.
        ASSERT_TRUE(page.RemoveComponent(page.FindById(QStringLiteral("A"))));
        const QString after = Generated(page);
        EXPECT_EQ(after, QString::fromUtf8(c.after)) << c.page;
        // The result must read again without error, which the lone "<" cases depend on: "< n" and
        // "< /x" rather than "<n" or "</x".
        TWebPage again;
        EXPECT_TRUE(again.Read(after).ok) << after.toStdString();
    }
}

// Each case is escaped and must unescape back: the five markup characters by entity (the
// apostrophe as &#039;), Latin-1 characters by name, others by decimal code, and U+0085 by number.
TEST(WebText, EscapeAndUnescape)
{
    const struct
    {
        const char *text, *escaped;
    } cases[] = {
        {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#039;"},
        {"\xC2\xA0\xC3\xBF\xC3\x86", "&nbsp;&yuml;&AElig;"},
        {"\xE2\x82\xAC", "&#8364;"},
        {"\xC2\x85", "&#133;"},
        {"plain", "plain"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WebEscape(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped));
        EXPECT_EQ(WebUnescape(QString::fromUtf8(c.escaped)), QString::fromUtf8(c.text));
    }
    // One pass: an escaped ampersand before "lt;" stays text.
    EXPECT_EQ(WebUnescape(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    // Names are case-sensitive (&AMP; stays, &Eacute; gives É), and references to code point 0, a
    // surrogate, 1114112 (one past U+10FFFF), an empty number and a bare '&' are left as written.
    EXPECT_EQ(WebUnescape(QStringLiteral("&AMP; &Eacute; &#0; &#xD800; &#1114112; &#; &")),
              QString::fromUtf8("&AMP; É &#0; &#xD800; &#1114112; &#; &"));
}

// TextToColor reads "#rrggbb" in either case, a colour name or a constant name; a pair that is not
// hex gives 0 for its channel, missing pairs give 0, empty or unknown text gives black and "none"
// gives clNone.
TEST(WebText, ColourTexts)
{
    const struct
    {
        const char *text;
        TColor color;
    } cases[] = {
        {"#ff8000", RgbColor(255, 128, 0)}, {"#FF8000", RgbColor(255, 128, 0)}, {"#zz8000", RgbColor(0, 128, 0)},
        {"#ff", RgbColor(255, 0, 0)},       {"", clBlack},                    {"Red", RgbColor(255, 0, 0)},
        {"clBlue", clBlue},                 {"Mauve", clBlack},               {"none", clNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToColor(QString::fromLatin1(c.text)), c.color) << c.text;
    // ColorToText writes two lower-case hex digits per channel, so 1 becomes "01"; clNone becomes
    // empty text.
    EXPECT_EQ(ColorToText(RgbColor(1, 0xab, 255)), QStringLiteral("#01abff"));
    EXPECT_EQ(ColorToText(clNone), QString());
}

// Unbounded, the 200th unclosed div would sit at 597 spaces; the level stops at 40, so the last
// line has 120.
TEST(WebLayout, IndentationStopsGrowing)
{
    // Tags never closed: the page must not grow with the square of its length.
    const QStringList lines(200, QStringLiteral("<div>"));
    const QStringList laid = TWebPage::LayOutLines(lines);
    EXPECT_EQ(laid.last(), QString(120, QLatin1Char(' ')) + QStringLiteral("<div>  "));
    EXPECT_EQ(TWebPage::LayOutLines(laid), laid);
}
