// The page designer, offscreen: components dropped from the palette, moved
// with the keys, edited, undone, and the page text that comes back; a page
// that does not read never reaches the surface.
#include "webdesign/componentproperties.h"
#include "webdesign/ui/collectiondialog.h"
#include "webdesign/ui/colorpalette.h"
#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/pagedesigner.h"
#include "webdesign/ui/propertiespage.h"
#include "webdesign/ui/propertygrid.h"
#include "webdesign/ui/pageviews.h"
#include "webdesign/ui/webpalette.h"

#include "support/scriptedprompt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A page tab's views over a plain text editor standing for the code view.
struct PageTab
{
    QPlainTextEdit *code = new QPlainTextEdit;
    TPageViews views{code};
    QStringList errors, notices;

    explicit PageTab(const QString &text)
    {
        code->setPlainText(text);
        views.getText = [this] { return code->toPlainText(); };
        views.setText = [this](const QString &t) { code->setPlainText(t); };
        views.showError = [this](const QString &m) { errors << m; };
        views.showNotice = [this](const QString &m) { notices << m; };
        views.resize(900, 700);
        views.show();
    }
    TDesignSurface *surface() const { return views.Designer()->Surface(); }
};

void key(QWidget *target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(target, &press);
}

void dropOn(TDesignSurface *surface, const QString &className, const QPoint &at)
{
    QMimeData data;
    data.setData(QString::fromLatin1(kWebClassMime), className.toUtf8());
    QWidget *overlay = surface->focusProxy();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay, &drop);
}

QString newPage() { return TWebPage::NewPageText(LineEnd::Lf); }

} // namespace

TEST(PageDesigner, DropMoveEditUndoAndTheTextThatComesBack)
{
    PageTab tab(newPage());
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();

    dropOn(surface, QStringLiteral("TWebLabel"), QPoint(16, 16));
    dropOn(surface, QStringLiteral("TWebButton"), QPoint(83, 13)); // snapped to the grid
    ASSERT_EQ(surface->Page().Components().size(), 2u);
    EXPECT_EQ(surface->Page().Components().at(0)->ID(), QStringLiteral("WebLabel1"));
    EXPECT_EQ(surface->Page().Components().at(1)->ID(), QStringLiteral("WebButton1"));

    // The label, moved two pixels right and one grid step down.
    surface->SetSelection({surface->Page().Components().at(0)});
    key(surface->focusProxy(), Qt::Key_Right);
    key(surface->focusProxy(), Qt::Key_Right);
    key(surface->focusProxy(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(tab.views.Designer()->PositionText(), QStringLiteral("X: 18, Y:24"));

    // The button's caption changed in the inspector, then undone.
    TWebObject *button = surface->Page().Components().at(1);
    TPageInspector inspector;
    inspector.Attach(surface);
    surface->SetSelection({button});
    const int caption = FindInspectorRow(inspector.Grid()->Rows(), QStringLiteral("Caption"));
    ASSERT_GE(caption, 0);
    ASSERT_TRUE(inspector.Grid()->EditRow(caption, QStringLiteral("Enviar")));
    EXPECT_TRUE(tab.code->toPlainText().contains(QStringLiteral("Enviar"))) << tab.code->toPlainText().toStdString();
    const int steps = surface->UndoStack()->count();
    surface->UndoStack()->undo();
    EXPECT_EQ(surface->UndoStack()->index(), steps - 1);

    // New components keep the size they were shown with. (An undo restores
    // the page's components anew: `button` is gone with the old ones.)
    ASSERT_EQ(surface->Page().Components().size(), 2u);
    const QRect labelRect = surface->RectOf(surface->Page().Components().at(0));
    const QRect buttonRect = surface->RectOf(surface->Page().Components().at(1));
    ASSERT_TRUE(tab.views.SwitchView(0));
    // The new page's own lines, with the components before the form's end.
    const QString expected =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                       "<html>\n"
                       "   <head>\n"
                       "      <title></title>\n"
                       "   </head>\n"
                       "   <body>\n"
                       "      <form>\n"
                       "         <WEB:Label id=\"WebLabel1\" left=\"18\" top=\"24\" width=\"%1\" height=\"%2\" "
                       "FontFace=\"Arial\" FontSize=\"12px\">Label</WEB:Label>\n"
                       "         <WEB:Button id=\"WebButton1\" left=\"80\" top=\"16\" width=\"%3\" height=\"%4\" "
                       "FontFace=\"Arial\" FontSize=\"12px\"></WEB:Button>\n"
                       "      </form>\n"
                       "   </body>\n"
                       "</html>\n")
            .arg(labelRect.width())
            .arg(labelRect.height())
            .arg(buttonRect.width())
            .arg(buttonRect.height());
    EXPECT_EQ(tab.code->toPlainText().toStdString(), expected.toStdString());
    EXPECT_TRUE(tab.errors.isEmpty());
    EXPECT_TRUE(tab.notices.isEmpty());
}

// A page written by hand keeps its layout through the designer; moving a
// component whose tag the page breaks over two lines tells the user, once,
// that its lines will be written anew, before the text reaches the file.
TEST(PageDesigner, AnEditThatLaysLinesOutAnewIsTold)
{
    const QString page = QStringLiteral("<form>\n\t<WEB:Label\n\t    id=\"A\" left=\"8\" top=\"8\">a</WEB:Label>\n"
                                        "\t<WEB:Label id=\"B\" left=\"8\" top=\"40\">b</WEB:Label>   \n</form>\n");
    PageTab tab(page);
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();
    EXPECT_EQ(tab.code->toPlainText(), page) << "reading changes nothing";

    surface->SetSelection({surface->Page().FindById(QStringLiteral("B"))});
    key(surface->focusProxy(), Qt::Key_Right);
    EXPECT_TRUE(tab.notices.isEmpty());
    EXPECT_TRUE(tab.code->toPlainText().startsWith(QStringLiteral("<form>\n\t<WEB:Label\n\t    id=\"A\"")));

    surface->SetSelection({surface->Page().FindById(QStringLiteral("A"))});
    key(surface->focusProxy(), Qt::Key_Right);
    key(surface->focusProxy(), Qt::Key_Right);
    ASSERT_EQ(tab.notices.size(), 1) << tab.notices.join(u'|').toStdString();
    EXPECT_TRUE(tab.notices.at(0).contains(QStringLiteral("A"))) << tab.notices.at(0).toStdString();
    EXPECT_TRUE(tab.code->toPlainText().startsWith(QStringLiteral("<form>\n\t<WEB:Label id=\"A\" left=\"10\" ")))
        << tab.code->toPlainText().toStdString();
}

// A read that fails (a repeated ID) keeps the code view and its text, and
// builds no surface.
TEST(PageDesigner, APageThatDoesNotReadStaysInTheCodeView)
{
    const QString text = QStringLiteral("<html><body><form>\n"
                                        "<WEB:Label id=\"A\" left=\"1\" top=\"1\">um</WEB:Label>\n"
                                        "<WEB:Label id=\"a\" left=\"1\" top=\"9\">dois</WEB:Label>\n"
                                        "</form></body></html>\n");
    PageTab tab(text);
    EXPECT_FALSE(tab.views.SwitchView(1));
    EXPECT_EQ(tab.views.View(), 0);
    EXPECT_EQ(tab.views.Tabs()->currentIndex(), 0);
    ASSERT_EQ(tab.errors.size(), 1);
    EXPECT_TRUE(tab.errors.first().startsWith(QStringLiteral("[Lin: 3]"))) << tab.errors.first().toStdString();
    EXPECT_FALSE(tab.surface()->HasPage());
    EXPECT_TRUE(tab.surface()->Page().Components().empty());
    EXPECT_EQ(tab.code->toPlainText(), text);
    // A page that stops reading under the designer (read again from disk)
    // brings the code view back with the new text.
    PageTab shown(newPage());
    ASSERT_TRUE(shown.views.SwitchView(1));
    ASSERT_TRUE(shown.surface()->InsertComponent(QStringLiteral("TWebLabel"), {8, 8}));
    shown.code->setPlainText(text);
    shown.views.Reload();
    EXPECT_EQ(shown.views.View(), 0);
    EXPECT_EQ(shown.code->toPlainText(), text);
    EXPECT_FALSE(shown.surface()->HasPage());
    EXPECT_EQ(shown.errors.size(), 1);
    // The tab strip refuses the same way.
    tab.views.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(tab.views.View(), 0);
    EXPECT_EQ(tab.views.Tabs()->currentIndex(), 0);
}

// A hand edit in the code view that breaks a component's tag: the designer
// refuses the text (the surface keeps the page it had), the code view keeps
// every character of it and is told the line; once mended, the designer
// takes it with every component.
TEST(PageDesigner, AHandEditThatDoesNotReadNeverReachesTheSurface)
{
    const QString good = QStringLiteral("<html><body><form>\n"
                                        "<WEB:Label id=\"L1\" left=\"8\" top=\"8\">um</WEB:Label>\n"
                                        "<WEB:Label id=\"L2\" left=\"8\" top=\"40\">dois</WEB:Label>\n"
                                        "</form></body></html>\n");
    const struct
    {
        const char *title;
        const char *page;
        int line;
    } cases[] = {
        // The quote closes only at the next component's first attribute.
        {"quote closed by the next component",
         "<html><body><form>\n"
         "<WEB:Label id=\"L1\" left=\"8\" top=\"8\" text=\"um>x</WEB:Label> <WEB:Label id=\"L2\" left=\"8\">dois</WEB:Label>\n"
         "</form></body></html>\n",
         2},
        {"tag cut off by the next component",
         "<html><body><form>\n"
         "<WEB:Label id=\"L1\" left=\"8\" top=\"8\"\n"
         "<WEB:Label id=\"L2\" left=\"8\" top=\"40\">dois</WEB:Label>\n"
         "</form></body></html>\n",
         2},
        {"value without quotes running into the next component",
         "<html><body><form>\n"
         "<WEB:Label id=L1 text=um<WEB:Label id=\"L2\" left=\"8\" top=\"40\">dois</WEB:Label>\n"
         "</form></body></html>\n",
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        PageTab tab(good);
        QList<int> marked;
        tab.views.markErrorLine = [&](int line) { marked << line; };
        ASSERT_TRUE(tab.views.SwitchView(1));
        ASSERT_TRUE(tab.views.SwitchView(0));
        const QString broken = QString::fromUtf8(c.page);
        tab.code->setPlainText(broken);
        EXPECT_FALSE(tab.views.SwitchView(1));
        EXPECT_EQ(tab.views.View(), 0);
        EXPECT_EQ(tab.code->toPlainText(), broken);
        ASSERT_EQ(tab.errors.size(), 1);
        EXPECT_TRUE(tab.errors.first().startsWith(QStringLiteral("[Lin: %1]").arg(c.line))) << tab.errors.first().toStdString();
        EXPECT_EQ(marked, QList<int>{c.line});
        // No half page on the surface.
        EXPECT_FALSE(tab.surface()->HasPage());
        EXPECT_TRUE(tab.surface()->Page().Components().empty());

        // Mended, the page goes to the designer with both components and comes back unchanged.
        tab.code->setPlainText(good);
        ASSERT_TRUE(tab.views.SwitchView(1));
        ASSERT_EQ(tab.surface()->Page().Components().size(), 2u);
        EXPECT_EQ(tab.surface()->Page().Components().at(0)->ID(), QStringLiteral("L1"));
        EXPECT_EQ(tab.surface()->Page().Components().at(1)->ID(), QStringLiteral("L2"));
        ASSERT_TRUE(tab.views.SwitchView(0));
        EXPECT_EQ(tab.code->toPlainText(), good);
    }
}

// Names follow the designer's rule; deleting frees a name; the palette's
// pointer and its items of classes that do not exist insert nothing.
TEST(PageDesigner, NamesPaletteAndClicks)
{
    PageTab tab(newPage());
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();
    TWebPalette palette;
    QObject::connect(&palette, &TWebPalette::classChosen, surface, &TDesignSurface::SetInsertClass);
    QObject::connect(surface, &TDesignSurface::inserted, &palette, &TWebPalette::ResetToPointer);
    QWidget *overlay = surface->focusProxy();
    auto click = [&](const QPoint &at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), overlay->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), overlay->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &release);
    };
    struct Case
    {
        const char *item;
        QPoint at;
        const char *inserted; // empty: nothing
    };
    const Case cases[] = {
        {"Label", {16, 16}, "WebLabel1"},
        {"Label", {16, 80}, "WebLabel2"},
        {"Pointer", {300, 300}, ""},
        {"Image", {300, 300}, ""},        // a class that does not exist
        {"CPFValidator", {300, 300}, ""}, // the same
        {"Banner Rotator", {16, 160}, "WebBannerRotator1"},
        {"TextBox", {16, 400}, "WebTextBox1"},
    };
    for (const Case &c : cases) {
        const size_t before = surface->Page().Components().size();
        ASSERT_TRUE(palette.Choose(QString::fromUtf8(c.item))) << c.item;
        click(c.at);
        const std::vector<TWebObject *> now = surface->Page().Components();
        if (*c.inserted) {
            ASSERT_EQ(now.size(), before + 1) << c.item;
            EXPECT_EQ(now.back()->ID(), QString::fromUtf8(c.inserted));
            EXPECT_TRUE(palette.ChosenClass().isEmpty()) << "back to the pointer";
        } else {
            EXPECT_EQ(now.size(), before) << c.item;
        }
    }
    // The first label goes; the next label takes its name again.
    surface->SetSelection({surface->Page().Components().at(0)});
    key(overlay, Qt::Key_Delete);
    ASSERT_TRUE(palette.Choose(QStringLiteral("Label")));
    click({200, 16});
    EXPECT_EQ(surface->Page().Components().back()->ID(), QStringLiteral("WebLabel1"));
    // With nothing selected the panels are empty and the boxes show the surface font.
    surface->ClearSelection();
    EXPECT_TRUE(tab.views.Designer()->PositionText().isEmpty());
    EXPECT_TRUE(tab.views.Designer()->SizeText().isEmpty());
}

// Copy and paste: fresh names, one grid step away; a paste into another
// page; the text carried is page elements.
TEST(PageDesigner, ClipboardCarriesPageElements)
{
    PageTab first(newPage());
    ASSERT_TRUE(first.views.SwitchView(1));
    TDesignSurface *a = first.surface();
    TWebObject *label = a->InsertComponent(QStringLiteral("TWebLabel"), {40, 40});
    ASSERT_TRUE(label);
    a->CopySelection();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("<WEB:Label id=\"WebLabel1\"")))
        << QApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(a->Paste());
    ASSERT_EQ(a->Page().Components().size(), 2u);
    auto *copy = dynamic_cast<TWebControl *>(a->Page().Components().at(1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ID(), QStringLiteral("WebLabel2"));
    EXPECT_EQ(copy->Left, 48);
    EXPECT_EQ(copy->Top, 48);
    EXPECT_EQ(a->Selection(), QList<TWebObject *>{copy});

    PageTab second(newPage());
    ASSERT_TRUE(second.views.SwitchView(1));
    ASSERT_TRUE(second.surface()->Paste());
    ASSERT_EQ(second.surface()->Page().Components().size(), 1u);
    EXPECT_EQ(second.surface()->Page().Components().at(0)->ID(), QStringLiteral("WebLabel1"));
    // One undo step takes the paste back.
    second.surface()->UndoStack()->undo();
    EXPECT_TRUE(second.surface()->Page().Components().empty());
}

// The tool bar: bold keeps strike-out; a size without digits changes nothing.
TEST(PageDesigner, ToolBarKeepsWhatItDoesNotSet)
{
    PageTab tab(QStringLiteral("<html><body><form>\n"
                               "<WEB:Label id=\"L\" left=\"8\" top=\"8\" FontFace=\"Arial\" FontSize=\"12px\" "
                               "FontStyle=\"L\">x</WEB:Label>\n</form></body></html>\n"));
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();
    surface->SetSelection({surface->Page().Components().at(0)});
    TPageDesigner *designer = tab.views.Designer();
    designer->StyleButton(0)->click();
    EXPECT_EQ(surface->Page().Components().at(0)->Font()->style, fsBold | fsStrikeOut);
    designer->ApplyFontSize(QStringLiteral("px"));
    EXPECT_EQ(surface->Page().Components().at(0)->Font()->height, 12);
    designer->ApplyFontSize(QStringLiteral("18px"));
    EXPECT_EQ(surface->Page().Components().at(0)->Font()->height, 18);
    // The defaults: a size the list lacks shows 16px (nothing selected: the surface's font).
    surface->ClearSelection();
    designer->SetDefaults(QStringLiteral("Arial"), 13);
    EXPECT_EQ(designer->FontSizeBox()->currentText(), QStringLiteral("16px"));
}

// Components are drawn: a new label shows its caption (the scroll area's
// dark backdrop must not turn the surface's text light).
TEST(PageDesigner, ComponentsAreDrawn)
{
    PageTab tab(newPage());
    ASSERT_TRUE(tab.views.SwitchView(1));
    tab.views.Designer()->SetDefaults(QStringLiteral("Times New Roman"), 16);
    TDesignSurface *surface = tab.surface();
    TWebObject *label = surface->InsertComponent(QStringLiteral("TWebLabel"), {40, 40});
    ASSERT_TRUE(label);
    QWidget *widget = surface->WidgetOf(label);
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->isVisible());
    const QImage picture = widget->grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the caption is not drawn";
}

// The colour palette: a left click picks the swatch under it; a right
// click or Escape closes it with nothing.
TEST(PageDesigner, ColorPaletteIsAPopup)
{
    TColorPalette palette;
    std::optional<TColor> picked;
    int cancelled = 0;
    QObject::connect(&palette, &TColorPalette::colorPicked, [&](TColor c) { picked = c; });
    QObject::connect(&palette, &TColorPalette::cancelled, [&] { ++cancelled; });
    auto press = [&](Qt::MouseButton button, const QPoint &at) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), palette.mapToGlobal(QPointF(at)), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(&palette, &e);
    };
    palette.Popup(QPoint(10, 10));
    press(Qt::RightButton, {5, 5});
    EXPECT_FALSE(palette.isVisible());
    EXPECT_FALSE(picked.has_value());
    EXPECT_EQ(cancelled, 1);

    palette.Popup(QPoint(10, 10));
    key(&palette, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 2);

    palette.Popup(QPoint(10, 10));
    const QPoint firstRedSwatch(1 + 3 * TColorPalette::kCell + 8, 1 + TColorPalette::kCell + 8);
    press(Qt::LeftButton, firstRedSwatch);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, RgbColor(255, 0, 0));
    EXPECT_EQ(cancelled, 2);
}

// The inspector: the current row after a selection change, an edit as one
// undo step, a refused value keeps the old one, no selection shows the document.
TEST(PageInspector, EditsAreStepsAndRefusalsKeepTheValue)
{
    PageTab tab(QStringLiteral("<html><body><form>\n"
                               "<WEB:Label id=\"L\" left=\"8\" top=\"8\" width=\"40\" height=\"16\">x</WEB:Label>\n"
                               "</form></body></html>\n"));
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();
    TPageInspector inspector;
    inspector.Attach(surface);
    test::ScriptedPrompt prompt;
    QStringList refused;
    QObject::connect(inspector.Grid(), &TPropertyGrid::editRefused, [&](const QString &m) { refused << m; });
    // Nothing selected: the document.
    const TInspectorRow *current = inspector.Grid()->CurrentRow();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->propertyName, QStringLiteral("DocTitle"));

    surface->SetSelection({surface->Page().Components().at(0)});
    current = inspector.Grid()->CurrentRow();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->propertyName, QStringLiteral("Caption"));
    const int caption = int(current - inspector.Grid()->Rows().data());
    const int before = surface->UndoStack()->count();
    ASSERT_TRUE(inspector.Grid()->EditRow(caption, QStringLiteral("Olá")));
    EXPECT_EQ(surface->UndoStack()->count(), before + 1);
    EXPECT_TRUE(tab.code->toPlainText().contains(QStringLiteral(">Ol&aacute;</WEB:Label>")) ||
                tab.code->toPlainText().contains(QStringLiteral(">Olá</WEB:Label>")))
        << tab.code->toPlainText().toStdString();

    QApplication::processEvents(); // the grid is made again
    const int color = FindInspectorRow(inspector.Grid()->Rows(), QStringLiteral("BackColor"));
    ASSERT_GE(color, 0);
    const QString old = inspector.Grid()->Rows()[size_t(color)].value;
    EXPECT_FALSE(inspector.Grid()->EditRow(color, QStringLiteral("256,0,0")));
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(inspector.Grid()->ItemOf(color)->text(1), old);
    EXPECT_EQ(surface->UndoStack()->count(), before + 1);
    ASSERT_TRUE(inspector.Grid()->EditRow(color, QStringLiteral("#12")));
    QApplication::processEvents();
    EXPECT_EQ(inspector.Grid()->Rows()[size_t(color)].value, QStringLiteral("18,255,255"));
}

// "Lista de Valores": Cancel after an add, an edit and a remove leaves the
// list as it was; OK shows in the page text.
TEST(PageInspector, ItemEditorCancelAndOk)
{
    PageTab tab(QStringLiteral("<html><body><form>\n"
                               "<WEB:ListBox id=\"LB\" left=\"8\" top=\"8\" width=\"80\" height=\"60\">\n"
                               "<Web:ListBoxItem>um</Web:ListBoxItem>\n"
                               "<Web:ListBoxItem>dois</Web:ListBoxItem>\n"
                               "</WEB:ListBox>\n</form></body></html>\n"));
    ASSERT_TRUE(tab.views.SwitchView(1));
    TDesignSurface *surface = tab.surface();
    auto *list = dynamic_cast<TWebListBox *>(surface->Page().Components().at(0));
    ASSERT_TRUE(list);
    const QString page = *surface->Generate();
    {
        TCollectionDialog dialog(list->Items, &surface->Page(), [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        EXPECT_EQ(dialog.Members()->count(), 2);
        ASSERT_TRUE(dialog.Model().Add());
        ASSERT_TRUE(dialog.Model().EditMember(QStringLiteral("Text"), QStringLiteral("três")));
        dialog.Model().Select(0);
        ASSERT_TRUE(dialog.Model().Remove());
        dialog.reject();
    }
    EXPECT_EQ(*surface->Generate(), page);
    EXPECT_EQ(list->Items.Count(), 2);
    {
        TCollectionDialog dialog(list->Items, &surface->Page(), [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        ASSERT_TRUE(dialog.Model().Add());
        ASSERT_TRUE(dialog.Grid()->EditRow(dialog.Model().CurrentMemberRow(), QStringLiteral("tres")));
        QApplication::processEvents();
        EXPECT_EQ(dialog.Members()->item(2)->text(), QStringLiteral("tres"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(list->Items.Count(), 3);
    EXPECT_TRUE(surface->Generate()->contains(QStringLiteral(">tres</Web:ListBoxItem>")))
        << surface->Generate()->toStdString();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
