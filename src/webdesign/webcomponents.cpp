/*
 * Builds the web page components: their property tables, their markup, their answers to designer
 * events, and a registry that creates them by class name. Each Properties() builds its
 * TWebPropInfo table once, as a function-local static. The table's getters and setters cast the
 * generic TWebObject to the class whose member they point to, so a table fits only objects of that
 * class or a derived one. Renderize writes a component's markup, and the containers (list box,
 * data grid, grid column) add their children after their own tag. Containers answer deCanAdopt,
 * deMapChildTag and deAdoptChild, and take ownership of the child out of event.child when they
 * adopt it.
 */
#include "webdesign/webcomponents.h"

#include "webdesign/webrender.h"

namespace vorn {

// The style constructor starts from this font and then rewrites its height through
// FontPixelHeight.
TWebFont DefaultControlFont()
{
    TWebFont font;
    font.name = QStringLiteral("Tahoma");
    font.height = -8;
    return font;
}

namespace {

using P = TWebPropInfo;
using PT = TWebPropType;

// The getter widens the int field to qint64, and the setter narrows the value back to int. An
// empty def gives the property no default value.
template <class T>
P IntP(const char *name, int T::*field, std::optional<qint64> def = {})
{
    P p;
    p.name = QString::fromLatin1(name);
    p.type = PT::Integer;
    p.defaultValue = def;
    p.getOrdinal = [field](const TWebObject &o) { return qint64(static_cast<const T &>(o).*field); };
    p.setOrdinal = [field](TWebObject &o, qint64 v) { static_cast<T &>(o).*field = int(v); };
    return p;
}

// Storage is the same plain int field as IntP. Only the type changes, and the list of identifiers
// travels with the property.
template <class T>
P EnumP(const char *name, int T::*field, QStringList identifiers, std::optional<qint64> def)
{
    P p = IntP(name, field, def);
    p.type = PT::Enumeration;
    p.identifiers = std::move(identifiers);
    return p;
}

// The value travels as ordinal 0 or 1. When writing, any nonzero ordinal sets true, so 5 stores
// true and reads back as 1.
template <class T>
P BoolP(const char *name, bool T::*field, bool def)
{
    P p;
    p.name = QString::fromLatin1(name);
    p.type = PT::Boolean;
    p.defaultValue = def ? 1 : 0;
    p.getOrdinal = [field](const TWebObject &o) { return qint64((static_cast<const T &>(o).*field) ? 1 : 0); };
    p.setOrdinal = [field](TWebObject &o, qint64 v) { static_cast<T &>(o).*field = v != 0; };
    return p;
}

// The TColor field goes through IntP, so it is read and written as a plain int. Its default is
// clNone.
template <class T>
P ColorP(const char *name, TColor T::*field)
{
    P p = IntP(name, field, qint64(clNone));
    p.type = PT::Color;
    return p;
}

// No default value is set. Get and set copy the whole string in and out.
template <class T>
P StrP(const char *name, QString T::*field)
{
    P p;
    p.name = QString::fromLatin1(name);
    p.type = PT::String;
    p.getString = [field](const TWebObject &o) { return static_cast<const T &>(o).*field; };
    p.setString = [field](TWebObject &o, const QString &v) { static_cast<T &>(o).*field = v; };
    return p;
}

// Goes through ID() and SetID() instead of a member pointer, so this one entry fits any
// TWebObject.
P IdP()
{
    P p;
    p.name = QStringLiteral("ID");
    p.type = PT::String;
    p.getString = [](const TWebObject &o) { return o.ID(); };
    p.setString = [](TWebObject &o, const QString &v) { o.SetID(v); };
    return p;
}

// Hands out a pointer to the font member, so the font is edited in place. The pointer lives only
// as long as the object does.
template <class T>
P FontP(TWebFont T::*field)
{
    P p;
    p.name = QStringLiteral("Font");
    p.type = PT::Font;
    p.font = [field](TWebObject &o) { return &(static_cast<T &>(o).*field); };
    return p;
}

// ForeColor is the colour of the component's font.
P ForeColorP(const char *name = "ForeColor")
{
    // The name parameter lets the styles expose the same colour as "foreColor".
    P p;
    p.name = QString::fromLatin1(name);
    p.type = PT::Color;
    p.defaultValue = clNone;
    // Font() is non-const, so the const object is cast to reach it. The property has no field of
    // its own; it reads and writes the color of whatever font Font() returns.
    p.getOrdinal = [](const TWebObject &o) { return qint64(const_cast<TWebObject &>(o).Font()->color); };
    p.setOrdinal = [](TWebObject &o, qint64 v) { o.Font()->color = TColor(v); };
    return p;
}

// Hands out what WebProps() returns, the object's bag of extra attributes.
P BagP()
{
    P p;
    p.name = QStringLiteral("WebProps");
    p.type = PT::Attributes;
    p.attributes = [](TWebObject &o) { return o.WebProps(); };
    return p;
}

// Every collection property has the name "Collection", whatever the member is.
template <class T>
P CollectionP(TWebCollectionItems T::*field)
{
    P p;
    p.name = QStringLiteral("Collection");
    p.type = PT::Collection;
    p.collection = [field](TWebObject &o) { return &(static_cast<T &>(o).*field); };
    return p;
}

// Fits only TWebDataGrid objects. The index selects the grid's Styles slot: 0 header, 1 item, 2
// footer, 3 pager, the order the grid constructor fills them in.
P StyleP(const char *name, int index)
{
    P p;
    p.name = QString::fromLatin1(name);
    p.type = PT::GridStyle;
    p.object = [index](TWebObject &o) -> TWebObject * { return static_cast<TWebDataGrid &>(o).Styles[index].get(); };
    return p;
}

// The ID plus the four geometry fields of TWebControl, with no defaults. Most tables below begin
// with this prefix.
TWebPropTable Position()
{
    return {IdP(), IntP("Left", &TWebControl::Left), IntP("Top", &TWebControl::Top),
            IntP("Width", &TWebControl::Width), IntP("Height", &TWebControl::Height)};
}

// Takes a by value, appends b after it and returns it, so entries keep their order, Position()
// first.
TWebPropTable operator+(TWebPropTable a, const TWebPropTable &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shared entries, copied into each class table below that lists them.
const P kEnabled = BoolP("Enabled", &TWebControl::Enabled, true);
const P kVisibled = BoolP("Visibled", &TWebControl::Visibled, true);
const P kFont = FontP(&TWebControl::FontValue);
const P kAccessKey = StrP("AccessKey", &TWebControl::AccessKey);
const P kBackColor = ColorP("BackColor", &TWebControl::Color);
const P kCaption = StrP("Caption", &TWebControl::Caption);
const P kText = StrP("Text", &TWebControl::Text);

} // namespace

// ---- label, hyperlink ----

TWebLabel::TWebLabel(const TWebFont &font, const QString &className) : TWebControl(className)
{
    // The label starts with its Caption equal to its Tag().
    FontValue = font;
    Caption = Tag();
}

const TWebPropTable &TWebLabel::Properties() const
{
    // Built on the first call and reused for every label afterwards.
    static const TWebPropTable table = Position() + TWebPropTable{kEnabled, kFont, kAccessKey, kBackColor,
                                                                  ForeColorP(), kVisibled, BagP(), kCaption};
    return table;
}

QString TWebLabel::Renderize() const
{
    // Label and text box pass ContentProperty(). Button, radio button and banner pass an empty
    // string. List box, style, grid and column pass false as the last argument and wrap the result
    // in a tag of their own.
    return RenderWebComponent(*this, ContentProperty(), true);
}

int TWebLabel::OnDesignerEvent(int code, TDesignerEvent &event)
{
    // Label, hyperlink and button give no BackColor through the handler.
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, nullptr, &Bag, &FontValue);
    // Any other code is left to the caller as deNotHandled.
    return deNotHandled;
}

TWebHyperLink::TWebHyperLink(const TWebFont &font) : TWebLabel(font, QStringLiteral("TWebHyperLink"))
{
    // Applied over the font it was given: the colour becomes clBlue, and the OR keeps whatever
    // style bits that font already had while adding the underline.
    FontValue.color = clBlue;
    FontValue.style |= fsUnderline;
}

const TWebPropTable &TWebHyperLink::Properties() const
{
    // Adds NavigateUrl and Target to the label's entries. Target defaults to _Self.
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,
                                   kFont,
                                   kAccessKey,
                                   kBackColor,
                                   ForeColorP(),
                                   kVisibled,
                                   BagP(),
                                   StrP("NavigateUrl", &TWebHyperLink::NavigateUrl),
                                   EnumP("Target", &TWebHyperLink::Target,
                                         {"_Blank", "_Parent", "_Self", "_Top", "_Search"}, TWebHyperLink::_Self),
                                   kCaption};
    return table;
}

// ---- text box, text area ----

TWebTextBox::TWebTextBox(const TWebFont &font, const QString &className) : TWebControl(className)
{
    FontValue = font;
    // The text area passes its own class name here, so it starts with "TextArea". Any other class
    // name starts with "Text".
    Text = className == QLatin1String("TWebTextArea") ? QStringLiteral("TextArea") : QStringLiteral("Text");
}

const TWebPropTable &TWebTextBox::Properties() const
{
    // Style defaults to 0, the first identifier, SingleLine.
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,
                                   kFont,
                                   IntP("MaxLength", &TWebTextBox::MaxLength, 0),
                                   BoolP("ReadOnly", &TWebTextBox::ReadOnly, false),
                                   kAccessKey,
                                   kBackColor,
                                   ForeColorP(),
                                   kVisibled,
                                   EnumP("Style", &TWebTextBox::Style, {"SingleLine", "PassWord"}, 0),
                                   BagP(),
                                   kText};
    return table;
}

QString TWebTextBox::Renderize() const
{
    return RenderWebComponent(*this, ContentProperty(), true);
}

int TWebTextBox::OnDesignerEvent(int code, TDesignerEvent &event)
{
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    return deNotHandled;
}

TWebTextArea::TWebTextArea(const TWebFont &font) : TWebTextBox(font, QStringLiteral("TWebTextArea")) {}

const TWebPropTable &TWebTextArea::Properties() const
{
    // Same entries as the text box without Style. The member pointers belong to TWebTextBox, and
    // the cast works because the text area derives from it.
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,
                                   kFont,
                                   IntP("MaxLength", &TWebTextBox::MaxLength, 0),
                                   BoolP("ReadOnly", &TWebTextBox::ReadOnly, false),
                                   kAccessKey,
                                   kBackColor,
                                   ForeColorP(),
                                   kVisibled,
                                   BagP(),
                                   kText};
    return table;
}

// ---- button ----

TWebButton::TWebButton(const TWebFont &font) : TWebControl(QStringLiteral("TWebButton"))
{
    // Takes the designer font, like the label does.
    FontValue = font;
}

// Adds CommandName, CommandArgs and Frame3D. Frame3D comes after Caption, at the end of the table.
const TWebPropTable &TWebButton::Properties() const
{
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,
                                   kFont,
                                   kAccessKey,
                                   kBackColor,
                                   ForeColorP(),
                                   kVisibled,
                                   StrP("CommandName", &TWebButton::CommandName),
                                   StrP("CommandArgs", &TWebButton::CommandArgs),
                                   BagP(),
                                   kCaption,
                                   BoolP("Frame3D", &TWebButton::Frame3D, false)};
    return table;
}

QString TWebButton::Renderize() const
{
    // The button passes an empty content property, unlike the label.
    return RenderWebComponent(*this, QString(), true);
}

int TWebButton::OnDesignerEvent(int code, TDesignerEvent &event)
{
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, nullptr, &Bag, &FontValue);
    return deNotHandled;
}

// ---- radio button, check box ----

TWebRadioButton::TWebRadioButton(const QString &className) : TWebControl(className)
{
    // Takes no designer font, so FontValue keeps whatever the class gives it. The caption starts
    // as Tag().
    Caption = Tag();
}

const TWebPropTable &TWebRadioButton::Properties() const
{
    // Checked comes before the shared entries. The background colour is named "Color" here, not
    // "BackColor", but it still uses the Color field.
    static const TWebPropTable table =
        Position() + TWebPropTable{BoolP("Checked", &TWebRadioButton::Checked, false),
                                   kEnabled,
                                   kFont,
                                   kAccessKey,
                                   BoolP("AutoPostBack", &TWebRadioButton::AutoPostBack, false),
                                   kVisibled,
                                   EnumP("TextAlign", &TWebRadioButton::TextAlign, {"Left_Align", "Right_Align"},
                                         TWebRadioButton::Right_Align),
                                   [] {
                                       // The shared kCaption is copied, so writeBlank is set only
                                       // in this table and the other tables keep theirs unchanged.
                                       P caption = kCaption;
                                       caption.writeBlank = true;
                                       return caption;
                                   }(),
                                   ColorP("Color", &TWebControl::Color),
                                   BagP()};
    return table;
}

QString TWebRadioButton::Renderize() const
{
    return RenderWebComponent(*this, QString(), true);
}

int TWebRadioButton::OnDesignerEvent(int code, TDesignerEvent &event)
{
    // The font they write is read back, as the text box does it.
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    return deNotHandled;
}

TWebCheckBox::TWebCheckBox() : TWebRadioButton(QStringLiteral("TWebCheckBox"))
{
    // Replaces the Tag() caption that the radio button constructor set.
    Caption = QStringLiteral("CheckButton");
}

// ---- banner ----

namespace {
// The six banner presets as width, height and picture file, in the order of the DefaultSize
// identifiers.
const TBannerSize kBannerSizes[] = {
    {468, 60, "AdRotator---Full-banner.jpg"}, {234, 60, "AdRotator---Half-banner.jpg"},
    {120, 90, "AdRotator---Button-1.jpg"},    {120, 60, "AdRotator---Button-2.jpg"},
    {88, 31, "AdRotator---Micro-bar.jpg"},    {125, 125, "AdRotator---Square-button.jpg"},
};
} // namespace

const TBannerSize &BannerPresetSize(int defaultSize)
{
    // Out-of-range values are clamped to 0..5. For example, 9 gives preset 5 (125x125) and -1
    // gives preset 0 (468x60).
    return kBannerSizes[qBound(0, defaultSize, 5)];
}

TWebBannerRotator::TWebBannerRotator() : TWebControl(QStringLiteral("TWebBannerRotator"))
{
    // Matches preset 0 (468x60), the full banner.
    Width = 468;
    Height = 60;
}

const TWebPropTable &TWebBannerRotator::Properties() const
{
    static const TWebPropTable table = [] {
        // The enum has no default. Its setter is replaced so that every write goes through
        // SetDefaultSize and resizes the banner, while the getter still reads the field directly.
        P size = EnumP("DefaultSize", &TWebBannerRotator::DefaultSize,
                       {"Full_Banner", "Half_Banner", "Button_1", "Button_2", "Micro_Bar", "Square_Button"}, {});
        size.setOrdinal = [](TWebObject &o, qint64 v) { static_cast<TWebBannerRotator &>(o).SetDefaultSize(int(v)); };
        return Position() + TWebPropTable{kEnabled,
                                          kFont,
                                          kAccessKey,
                                          kBackColor,
                                          kVisibled,
                                          StrP("AdvertisementFile", &TWebBannerRotator::AdvertisementFile),
                                          size,
                                          BagP(),
                                          kCaption,
                                          kText,
                                          ForeColorP()};
    }();
    return table;
}

void TWebBannerRotator::SetDefaultSize(int size)
{
    // The size is clamped first. Choosing the preset it already has returns early: with
    // DefaultSize 0 and Width changed to 500, setting 0 again keeps the width at 500.
    size = qBound(0, size, 5);
    if (size == DefaultSize)
        return;
    DefaultSize = size;
    // While the page is loading, only the ordinal is stored, so the Width and Height read from the
    // page stay as they are.
    if (!Loading) {
        Width = kBannerSizes[size].width;
        Height = kBannerSizes[size].height;
    }
}

QString TWebBannerRotator::PictureName() const
{
    // Only the current Width and Height are matched against the presets; DefaultSize is ignored.
    // For example, 120x60 gives the Button-2 picture, and a size matching no preset gives an empty
    // name.
    for (const TBannerSize &s : kBannerSizes)
        if (s.width == Width && s.height == Height)
            return QString::fromLatin1(s.picture);
    return {};
}

QString TWebBannerRotator::Renderize() const
{
    return RenderWebComponent(*this, QString(), true);
}

int TWebBannerRotator::OnDesignerEvent(int code, TDesignerEvent &event)
{
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    return deNotHandled;
}

// ---- list items ----

TWebListItem::TWebListItem(const QString &className) : TWebObject(className) {}

// A list item is a TWebObject, not a TWebControl, so it lists its own geometry fields instead of
// using Position().
const TWebPropTable &TWebListItem::Properties() const
{
    static const TWebPropTable table = {IdP(),
                                        IntP("Left", &TWebListItem::Left),
                                        IntP("Top", &TWebListItem::Top),
                                        IntP("Width", &TWebListItem::Width),
                                        IntP("Height", &TWebListItem::Height),
                                        StrP("Value", &TWebListItem::Value),
                                        StrP("Text", &TWebListItem::Text),
                                        BoolP("Selected", &TWebListItem::Selected, false)};
    return table;
}

QString TWebListItem::Renderize() const
{
    // Writes <Web:Tag Selected="true" Value="v" bag...>Text</Web:Tag>. Selected appears only when
    // true.
    QString out = QLatin1String("<Web:") + Tag();
    if (Selected)
        out += QLatin1String(" Selected=\"true\"");
    // Value is skipped when it is blank after trimming, but it is written untrimmed: " a " gives
    // Value=" a ".
    if (!Value.trimmed().isEmpty())
        out += QLatin1String(" Value=\"") + WebEscapeAttribute(Value) + QLatin1Char('"');
    for (const QString &attribute : RenderBagAttributes(Bag))
        out += QLatin1Char(' ') + attribute;
    return out + QLatin1Char('>') + WebEscape(Text) + QLatin1String("</Web:") + Tag() + QLatin1Char('>');
}

int TWebListItem::OnDesignerEvent(int code, TDesignerEvent &event)
{
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, nullptr, &Bag, nullptr);
    return deNotHandled;
}

// ---- list box, combo box ----

TWebListBox::TWebListBox(const TWebFont &font, const QString &className) : TWebControl(className)
{
    FontValue = font;
    Items.Link(true);
    Items.Title = Tag();
    // The item class name is read once, here, and the factory for new items keeps that copy.
    Items.OnNewNode = [cls = ItemClass()]() -> std::unique_ptr<TWebObject> {
        return std::make_unique<TWebListItem>(cls);
    };
}

const TWebPropTable &TWebListBox::Properties() const
{
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,   kFont,      kAccessKey,
                                   kBackColor, ForeColorP(), kVisibled,
                                   CollectionP(&TWebListBox::Items), BagP()};
    return table;
}

std::vector<TWebObject *> TWebListBox::Children() const
{
    // Non-owning pointers to the items, in collection order.
    std::vector<TWebObject *> items;
    for (int i = 0; i < Items.Count(); ++i)
        items.push_back(Items.Item(i));
    return items;
}

QString TWebListBox::Renderize() const
{
    // The outer tag is written as "<WEB:" in upper case, while the items write "<Web:". Each item
    // goes on its own line, and the closing tag goes on a line of its own.
    QString out = QLatin1String("<WEB:") + Tag() + QLatin1Char(' ') + RenderWebComponent(*this, QString(), false) +
                  QLatin1Char('>');
    for (int i = 0; i < Items.Count(); ++i)
        out += QLatin1Char('\n') + Items.Item(i)->Renderize();
    return out + QLatin1String("\n</WEB:") + Tag() + QLatin1Char('>');
}

int TWebListBox::OnDesignerEvent(int code, TDesignerEvent &event)
{
    // Child tags are compared in upper case here, so the item class is upper-cased to match them.
    const QString item = ItemClass().toUpper();
    switch (code) {
    case deSetAttribute: return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    case deIsContainer:
    case deAcceptsChildren: return deYes;
    // Only items of this list's own item class are accepted. An item of any other class gets deNo.
    case deCanAdopt: return event.first == item ? deYes : deNo;
    case deAdoptChild:
        // On deNo the child is not moved, so it stays in the event.
        if (event.first != item || !event.child)
            return deNo;
        {
            // The text is read before the move, because event.child is empty after it.
            const QString text = static_cast<TWebListItem &>(*event.child).Text;
            Items.Append(text, std::move(event.child));
        }
        return deYes;
    default: return deNotHandled;
    }
}

TWebComboBox::TWebComboBox(const TWebFont &font) : TWebListBox(font, QStringLiteral("TWebComboBox")) {}

const TWebPropTable &TWebComboBox::Properties() const
{
    // Adds MaxLength and Text, which the list box table leaves out even though MaxLength is a
    // TWebListBox field.
    static const TWebPropTable table =
        Position() + TWebPropTable{kEnabled,
                                   kFont,
                                   IntP("MaxLength", &TWebListBox::MaxLength, 0),
                                   kAccessKey,
                                   kBackColor,
                                   ForeColorP(),
                                   kVisibled,
                                   CollectionP(&TWebListBox::Items),
                                   kText,
                                   BagP()};
    return table;
}

// ---- styles ----

TWebBasicStyle::TWebBasicStyle(const QString &className) : TWebObject(className)
{
    // Every style starts from DefaultControlFont, whatever the designer font is. Grid styles are
    // then given the grid's font by the grid.
    FontValue = DefaultControlFont();
    // A style's font is kept by its height in pixels.
    FontValue.height = FontPixelHeight(FontValue) - 2;
}

const TWebPropTable &TWebBasicStyle::Properties() const
{
    // Colours use lower-case names here ("foreColor", "backColor"), unlike the controls. Both
    // alignments default to ordinal 0.
    static const TWebPropTable table = {
        IdP(),
        IntP("Left", &TWebBasicStyle::Left),
        IntP("Top", &TWebBasicStyle::Top),
        IntP("Width", &TWebBasicStyle::Width),
        IntP("Height", &TWebBasicStyle::Height),
        ForeColorP("foreColor"),
        ColorP("backColor", &TWebBasicStyle::BackColor),
        FontP(&TWebBasicStyle::FontValue),
        EnumP("horizontalAlign", &TWebBasicStyle::HorizontalAlign,
              {"Default_HorzAlign", "Left_HorzAlign", "Center_HorzAlign", "Right_HorzAlign", "Justify_HorzAlign"}, 0),
        EnumP("verticalAlign", &TWebBasicStyle::VerticalAlign,
              {"Default_VertAlign", "Top_VertAlign", "Middle_VertAlign", "Bottom_VertAlign"}, 0),
        BagP()};
    return table;
}

int TWebBasicStyle::OnDesignerEvent(int code, TDesignerEvent &event)
{
    if (code == deSetAttribute)
        return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    return deNotHandled;
}

bool TWebBasicStyle::InUse(const TWebFont *reference) const
{
    // With a null reference a style always counts as in use. Otherwise it counts only when
    // something differs from the defaults: a style with the reference's font, BackColor clNone and
    // both alignments at default returns false and is left out of the markup.
    return !reference || !FontValue.SameAs(*reference) || BackColor != clNone ||
           HorizontalAlign != Default_HorzAlign || VerticalAlign != Default_VertAlign;
}

QString TWebBasicStyle::Renderize() const
{
    // The same tag name from RenderizeClass() is used for both the opening and the closing tag,
    // with no content between them.
    const QString tag = RenderizeClass();
    return QLatin1String("<Web:") + tag + QLatin1Char(' ') + RenderWebComponent(*this, QString(), false) +
           QLatin1String("></Web:") + tag + QLatin1Char('>');
}

// ---- data grid column ----

TWebDataGridColumn::TWebDataGridColumn() : TWebControl(QStringLiteral("TWebDataGridColumn"))
{
    // Written as "ItemStyle", the name its column reads back.
    ItemStyle = std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridColumnItemStyle"),
                                                    QStringLiteral("ItemStyle"));
}

// The column's ItemStyle entry is built here instead of with StyleP, because it points at the
// column's own style and not at a grid slot.
const TWebPropTable &TWebDataGridColumn::Properties() const
{
    static const TWebPropTable table = [] {
        P style;
        style.name = QStringLiteral("ItemStyle");
        style.type = PT::GridStyle;
        style.object = [](TWebObject &o) -> TWebObject * {
            return static_cast<TWebDataGridColumn &>(o).ItemStyle.get();
        };
        return Position() + TWebPropTable{StrP("HeaderText", &TWebDataGridColumn::HeaderText),
                                          StrP("DataField", &TWebDataGridColumn::DataField),
                                          StrP("Picture", &TWebDataGridColumn::Picture),
                                          EnumP("ColumnType", &TWebDataGridColumn::ColumnType,
                                                {"BoundColumn", "ButtonColumn", "HyperLinkColumn"}, 0),
                                          style, BagP()};
    }();
    return table;
}

QString TWebDataGridColumn::DisplayText() const
{
    // The header, followed by the trimmed data field in brackets when there is one. For example,
    // "Name" with " id " gives "Name (id)", and an empty field gives "Name". This is the text the
    // grid gives the column when adopting it.
    QString text = HeaderText;
    if (!DataField.trimmed().isEmpty())
        text += QLatin1String(" (") + DataField.trimmed() + QLatin1Char(')');
    return text;
}

QString TWebDataGridColumn::Renderize() const
{
    QString out = QLatin1String("<Web:Column ") + RenderWebComponent(*this, QString(), false) + QLatin1Char('>');
    // With a Grid, the style is written only if it differs from the grid's font and defaults.
    // Without one, the null reference makes it always written.
    if (ItemStyle->InUse(Grid ? &Grid->FontValue : nullptr))
        out += QLatin1Char('\n') + ItemStyle->Renderize();
    return out + QLatin1String("</Web:Column>");
}

int TWebDataGridColumn::OnDesignerEvent(int code, TDesignerEvent &event)
{
    switch (code) {
    // The column passes no font to the handler.
    case deSetAttribute: return HandleWebAttribute(event.first, event.second, this, &Bag, nullptr);
    case deIsContainer:
    case deAcceptsChildren: return deYes;
    case deCanAdopt:
        // Both the short item-style tag and the full one are accepted.
        return event.first == QLatin1String("TWEBITEMSTYLE") ||
                       event.first == QLatin1String("TWEBDATAGRIDCOLUMNITEMSTYLE")
                   ? deYes
                   : deNo;
    case deMapChildTag:
        // Only the short tag is renamed. Any other tag is left as it is, but the answer is still
        // deYes.
        if (event.first == QLatin1String("TWEBITEMSTYLE"))
            event.first = QStringLiteral("TWEBDATAGRIDCOLUMNITEMSTYLE");
        return deYes;
    case deAdoptChild:
        // Only the full item-style tag with a child present is adopted.
        if (event.first != QLatin1String("TWEBDATAGRIDCOLUMNITEMSTYLE") || !event.child)
            return deNo;
        // The style keeps the font it was read with.
        ItemStyle.reset(static_cast<TWebBasicStyle *>(event.child.release()));
        // The flag stops the grid from overwriting this style's font when it adopts the column.
        StyleAdopted = true;
        return deYes;
    default: return deNotHandled;
    }
}

// ---- data grid ----

namespace {
// In Styles slot order: header 0, item 1, footer 2, pager 3. The adoption loop below relies on
// this to pick the slot.
const char *const kGridStyleClasses[4] = {"TWEBDATAGRIDHEADERSTYLE", "TWEBDATAGRIDITEMSTYLE",
                                          "TWEBDATAGRIDFOOTERSTYLE", "TWEBDATAGRIDPAGERSTYLE"};
// Pairs of a short child tag and the full class tag it maps to.
const char *const kGridChildTags[5][2] = {{"TWEBCOLUMN", "TWEBDATAGRIDCOLUMN"},
                                          {"TWEBHEADERSTYLE", "TWEBDATAGRIDHEADERSTYLE"},
                                          {"TWEBFOOTERSTYLE", "TWEBDATAGRIDFOOTERSTYLE"},
                                          {"TWEBITEMSTYLE", "TWEBDATAGRIDITEMSTYLE"},
                                          {"TWEBPAGERSTYLE", "TWEBDATAGRIDPAGERSTYLE"}};
} // namespace

TWebDataGrid::TWebDataGrid(const TWebFont &font) : TWebControl(QStringLiteral("TWebDataGrid"))
{
    FontValue = font;
    // A new grid is 255 wide and 185 high.
    Width = 255;
    Height = 185;
    const char *names[4][2] = {{"TWebDataGridHeaderStyle", "HeaderStyle"},
                               {"TWebDataGridItemStyle", "ItemStyle"},
                               {"TWebDataGridFooterStyle", "FooterStyle"},
                               {"TWebDataGridPagerStyle", "PagerStyle"}};
    for (int i = 0; i < 4; ++i) {
        Styles[i] = std::make_unique<TWebDataGridStyle>(QString::fromLatin1(names[i][0]),
                                                        QString::fromLatin1(names[i][1]));
        // Each style starts with the grid's font, so InUse reports it as unused until something
        // changes.
        Styles[i]->FontValue = FontValue;
    }
    Columns.Link(true);
    Columns.Title = QStringLiteral("Columns");
    // The factory keeps this grid's pointer. Columns it creates point at this grid object and copy
    // the font the grid has at the moment of creation.
    Columns.OnNewNode = [this]() -> std::unique_ptr<TWebObject> {
        auto column = std::make_unique<TWebDataGridColumn>();
        column->Grid = this;
        column->ItemStyle->FontValue = FontValue;
        return column;
    };
}

const TWebPropTable &TWebDataGrid::Properties() const
{
    using G = TWebDataGrid;
    // Defaults as listed: BorderWidth 1, CellPadding -1, PageSize 10, AutoGenerateColumns true,
    // and so on. StyleP indices 0 to 3 follow the Styles slots.
    static const TWebPropTable table =
        Position() + TWebPropTable{IntP("BorderWidth", &G::BorderWidth, 1),
                                   kEnabled,
                                   kFont,
                                   kVisibled,
                                   kAccessKey,
                                   BoolP("AutoPostBack", &G::AutoPostBack, false),
                                   BoolP("AllowPaging", &G::AllowPaging, false),
                                   BoolP("AllowSorting", &G::AllowSorting, false),
                                   BoolP("AutoGenerateColumns", &G::AutoGenerateColumns, true),
                                   kBackColor,
                                   ForeColorP(),
                                   ColorP("BorderColor", &G::BorderColor),
                                   IntP("CellPadding", &G::CellPadding, -1),
                                   IntP("CellSpacing", &G::CellSpacing, 0),
                                   IntP("PageSize", &G::PageSize, 10),
                                   IntP("PageIndex", &G::PageIndex, 1),
                                   IntP("PageFirst", &G::PageFirst, 1),
                                   IntP("PageLast", &G::PageLast, -1),
                                   IntP("PageCount", &G::PageCount, -1),
                                   IntP("RecordCount", &G::RecordCount, -1),
                                   IntP("SelectedItem", &G::SelectedItem, -1),
                                   BoolP("ShowHeader", &G::ShowHeader, false),
                                   BoolP("ShowFooter", &G::ShowFooter, false),
                                   StyleP("HeaderStyle", 0),
                                   StyleP("ItemStyle", 1),
                                   StyleP("FooterStyle", 2),
                                   StyleP("PagerStyle", 3),
                                   CollectionP(&G::Columns),
                                   BagP()};
    return table;
}

std::vector<TWebObject *> TWebDataGrid::Children() const
{
    // The four styles come first, then the columns in order. The pointers are not owning.
    std::vector<TWebObject *> children;
    for (const auto &s : Styles)
        children.push_back(s.get());
    for (int i = 0; i < Columns.Count(); ++i)
        children.push_back(Columns.Item(i));
    return children;
}

// Here the grid's font is the one just read from the page. Styles not replaced by child tags take
// that font, so they stay equal to it and InUse leaves them out.
void TWebDataGrid::OnAttributesRead()
{
    // The styles the page does not give follow the grid's font.
    for (int i = 0; i < 4; ++i)
        if (!StyleAdopted[i])
            Styles[i]->FontValue = FontValue;
}

QString TWebDataGrid::Renderize() const
{
    // Styles are written only when they differ from the grid's font, then each column follows on
    // its own line.
    QString out = QLatin1String("<WEB:DataGrid ") + RenderWebComponent(*this, QString(), false) + QLatin1Char('>');
    for (const auto &s : Styles)
        if (s->InUse(&FontValue))
            out += QLatin1Char('\n') + s->Renderize();
    for (int i = 0; i < Columns.Count(); ++i)
        out += QLatin1Char('\n') + Columns.Item(i)->Renderize();
    return out + QLatin1String("\n</WEB:DataGrid>");
}

int TWebDataGrid::OnDesignerEvent(int code, TDesignerEvent &event)
{
    switch (code) {
    case deSetAttribute: return HandleWebAttribute(event.first, event.second, this, &Bag, &FontValue);
    case deIsContainer:
    case deAcceptsChildren: return deYes;
    case deCanAdopt:
        // Only the short tags in the first column of kGridChildTags are accepted. A full tag such
        // as TWEBDATAGRIDCOLUMN gets deNo here.
        for (const auto &m : kGridChildTags)
            if (event.first == QLatin1String(m[0]))
                return deYes;
        return deNo;
    case deMapChildTag:
        // A short tag is renamed to its full tag. Unknown tags are left unchanged, but the answer
        // is still deYes.
        for (const auto &m : kGridChildTags)
            if (event.first == QLatin1String(m[0]))
                event.first = QString::fromLatin1(m[1]);
        return deYes;
    case deAdoptChild:
        if (!event.child)
            return deNo;
        // A column is linked to this grid and takes its font unless it adopted its own item style.
        // Its text is read before the move empties event.child.
        if (event.first == QLatin1String("TWEBDATAGRIDCOLUMN")) {
            auto *column = static_cast<TWebDataGridColumn *>(event.child.get());
            column->Grid = this;
            if (!column->StyleAdopted)
                column->ItemStyle->FontValue = FontValue;
            const QString text = column->DisplayText();
            Columns.Append(text, std::move(event.child));
            return deYes;
        }
        // A style child replaces the slot for its tag, and the previous style is destroyed. The
        // flag keeps OnAttributesRead from overwriting its font.
        for (int i = 0; i < 4; ++i)
            if (event.first == QLatin1String(kGridStyleClasses[i])) {
                // The style keeps the font it was read with.
                Styles[i].reset(static_cast<TWebBasicStyle *>(event.child.release()));
                StyleAdopted[i] = true;
                return deYes;
            }
        // An unknown tag is not moved and stays in the event.
        return deNo;
    default: return deNotHandled;
    }
}

// ---- document ----

const TWebPropTable &TDesignPanel::Properties() const
{
    using D = TDesignPanel;
    // The document table has no ID, no geometry and no WebProps bag. Its enums have no default.
    static const TWebPropTable table = {
        IntP("WindowWidth", &D::WindowWidth),
        IntP("WindowHeight", &D::WindowHeight),
        ColorP("BackgroundColor", &D::BackgroundColor),
        StrP("BackgroundImage", &D::BackgroundImage),
        EnumP("BackRepeat", &D::BackRepeat, {"NoRepeat", "BothRepeat", "RepeatX", "RepeatY"}, {}),
        StrP("DocTitle", &D::DocTitle),
        EnumP("DocType", &D::DocType,
              {"XHTML_4_01_TRANSITIONAL", "XHTML_4_01_STRICT", "XHTML_1_0_TRANSITIONAL", "XHTML_1_0_STRICT",
               "XHTML_1_1", "XHTML_MOBILE_1_0"},
              {}),
        ColorP("LinkColor", &D::LinkColor),
        ColorP("LinkColorActive", &D::LinkColorActive),
        ColorP("LinkColorVisited", &D::LinkColorVisited),
        ColorP("LinkColorRollover", &D::LinkColorRollover),
        EnumP("LinkUnderLine", &D::LinkUnderLine, {"Always", "Never", "ShowOnRollover", "HideOnRollover"}, {})};
    return table;
}

// ---- the class registry ----

namespace {

using Factory = std::unique_ptr<TWebObject> (*)(const TWebFont &);

// One registry entry: the exact spelling of the class name and its factory.
struct WebClass
{
    const char *name;
    Factory create;
};

// For classes whose constructor takes the designer font.
template <class T>
std::unique_ptr<TWebObject> WithFont(const TWebFont &font)
{
    return std::make_unique<T>(font);
}

// For classes built without the designer font, which is ignored.
template <class T>
std::unique_ptr<TWebObject> Plain(const TWebFont &)
{
    return std::make_unique<T>();
}

// The order of this table is the order that WebClassNames returns. Lookups compare names
// case-insensitively after trimming.
const WebClass kClasses[] = {
    {"TWebRawHMTL", Plain<TWebRawHMTL>},
    {"TWebButton", WithFont<TWebButton>},
    {"TWebPageBegin", Plain<TWebPageBegin>},
    {"TWebPageEnd", Plain<TWebPageEnd>},
    {"TWebTextBox", [](const TWebFont &f) -> std::unique_ptr<TWebObject> { return std::make_unique<TWebTextBox>(f); }},
    {"TWebTextArea", WithFont<TWebTextArea>},
    {"TWebLabel", [](const TWebFont &f) -> std::unique_ptr<TWebObject> { return std::make_unique<TWebLabel>(f); }},
    {"TWebListBox", [](const TWebFont &f) -> std::unique_ptr<TWebObject> { return std::make_unique<TWebListBox>(f); }},
    {"TWebListBoxItem",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         // List box items and combo box items are both TWebListItem. Only the class name passed in
         // tells them apart.
         return std::make_unique<TWebListItem>(QStringLiteral("TWebListBoxItem"));
     }},
    {"TWebComboBox", WithFont<TWebComboBox>},
    {"TWebComboBoxItem",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebListItem>(QStringLiteral("TWebComboBoxItem"));
     }},
    {"TWebRadioButton", [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebRadioButton>();
     }},
    {"TWebCheckBox", Plain<TWebCheckBox>},
    {"TWebBannerRotator", Plain<TWebBannerRotator>},
    {"TWebHyperLink", WithFont<TWebHyperLink>},
    {"TWebDataGrid", WithFont<TWebDataGrid>},
    {"TWebDataGridColumn", Plain<TWebDataGridColumn>},
    {"TWebBasicStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> { return std::make_unique<TWebBasicStyle>(); }},
    {"TWebDataGridHeaderStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         // The grid style entries ignore the designer font. Each gets a class name and the tag
         // name it writes.
         return std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridHeaderStyle"),
                                                    QStringLiteral("HeaderStyle"));
     }},
    {"TWebDataGridItemStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridItemStyle"),
                                                    QStringLiteral("ItemStyle"));
     }},
    {"TWebDataGridFooterStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridFooterStyle"),
                                                    QStringLiteral("FooterStyle"));
     }},
    {"TWebDataGridPagerStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridPagerStyle"),
                                                    QStringLiteral("PagerStyle"));
     }},
    {"TWebDataGridColumnItemStyle",
     [](const TWebFont &) -> std::unique_ptr<TWebObject> {
         return std::make_unique<TWebDataGridStyle>(QStringLiteral("TWebDataGridColumnItemStyle"),
                                                    QStringLiteral("ItemStyle"));
     }},
};

const WebClass *FindClass(const QString &className)
{
    // A linear search that returns the first match. For example, " twebbutton " finds TWebButton.
    // An unknown name gives nullptr.
    const QString n = className.trimmed();
    for (const WebClass &c : kClasses)
        if (n.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

bool IsWebClass(const QString &className)
{
    return FindClass(className) != nullptr;
}

QString WebClassName(const QString &className)
{
    const WebClass *c = FindClass(className);
    // Returns the registry's spelling of the name, or an empty string for an unknown class.
    return c ? QString::fromLatin1(c->name) : QString();
}

std::unique_ptr<TWebObject> CreateWebObject(const QString &className, const TWebFont &designerFont)
{
    const WebClass *c = FindClass(className);
    // Returns nullptr for an unknown class. Otherwise the factory decides whether the designer
    // font is used.
    return c ? c->create(designerFont) : nullptr;
}

QStringList WebClassNames()
{
    // Every registered name, in table order.
    QStringList names;
    for (const WebClass &c : kClasses)
        names.append(QString::fromLatin1(c.name));
    return names;
}

} // namespace vorn
