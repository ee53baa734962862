#pragma once
// The page component classes and the class registry that creates them by
// name (case-insensitive).

#include "webdesign/webobject.h"

namespace vorn {

// The font a component starts with when the designer gives none.
TWebFont DefaultControlFont();

// Fields shared by the page components; each class publishes those of them
// that it has through its own property table.
class TWebControl : public TWebObject
{
public:
    using TWebObject::TWebObject;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Enabled = true;
    bool Visibled = true;
    QString AccessKey;
    QString Caption;
    QString Text;
    TWebFont FontValue = DefaultControlFont();
    TColor Color = clNone; // BackColor (a button's ButtonColor)
    TWebProperties Bag;

    TWebFont *Font() override { return &FontValue; }
};

class TWebLabel : public TWebControl
{
public:
    explicit TWebLabel(const TWebFont &font, const QString &className = QStringLiteral("TWebLabel"));
    const TWebPropTable &Properties() const override;
    QString ContentProperty() const override { return QStringLiteral("Caption"); }
    void OnPageAssign(const QString &content) override { Caption = content; }
    QString Renderize() const override;
    int ImageIndex() const override { return 8; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
};

class TWebHyperLink : public TWebLabel
{
public:
    enum { _Blank, _Parent, _Self, _Top, _Search };
    explicit TWebHyperLink(const TWebFont &font);
    const TWebPropTable &Properties() const override;
    QString NavigateUrl;
    int Target = _Self;
};

class TWebTextBox : public TWebControl
{
public:
    enum { SingleLine, PassWord };
    explicit TWebTextBox(const TWebFont &font, const QString &className = QStringLiteral("TWebTextBox"));
    const TWebPropTable &Properties() const override;
    QString ContentProperty() const override { return QStringLiteral("Text"); }
    void OnPageAssign(const QString &content) override { Text = content; }
    QString Renderize() const override;
    int ImageIndex() const override { return 5; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    int MaxLength = 0;
    bool ReadOnly = false;
    int Style = SingleLine;
};

class TWebTextArea : public TWebTextBox
{
public:
    explicit TWebTextArea(const TWebFont &font);
    const TWebPropTable &Properties() const override;
    int ImageIndex() const override { return 10; }
};

class TWebButton : public TWebControl
{
public:
    explicit TWebButton(const TWebFont &font);
    const TWebPropTable &Properties() const override;
    QString Renderize() const override;
    int ImageIndex() const override { return 13; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    QString CommandName, CommandArgs;
    bool Frame3D = false;
};

class TWebRadioButton : public TWebControl
{
public:
    enum { Left_Align, Right_Align };
    explicit TWebRadioButton(const QString &className = QStringLiteral("TWebRadioButton"));
    const TWebPropTable &Properties() const override;
    QString Renderize() const override;
    int ImageIndex() const override { return 11; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    bool Checked = false;
    bool AutoPostBack = false;
    int TextAlign = Right_Align;
};

class TWebCheckBox : public TWebRadioButton
{
public:
    TWebCheckBox();
    int ImageIndex() const override { return 1; }
};

class TWebBannerRotator : public TWebControl
{
public:
    enum { Full_Banner, Half_Banner, Button_1, Button_2, Micro_Bar, Square_Button };
    TWebBannerRotator();
    const TWebPropTable &Properties() const override;
    QString Renderize() const override;
    int ImageIndex() const override { return 12; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    // Resizes the banner at its place unless the value is the current one
    // (or a page is being read: the page's own sizes stand).
    void SetDefaultSize(int size);
    // The picture below Images/WSarp/ for the banner's size; empty when the
    // size is none of the presets.
    QString PictureName() const;
    QString AdvertisementFile;
    int DefaultSize = Full_Banner;
};

class TWebListItem : public TWebObject
{
public:
    explicit TWebListItem(const QString &className);
    const TWebPropTable &Properties() const override;
    bool IsChildOnly() const override { return true; }
    QString ContentProperty() const override { return QStringLiteral("Text"); }
    void OnPageAssign(const QString &content) override { Text = content; }
    QString Renderize() const override;
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    int Left = 0, Top = 0, Width = 0, Height = 0;
    QString Value, Text;
    bool Selected = false;
    TWebProperties Bag; // the item's other attributes, written after Value
};

// List box and combo box: their items as child elements.
class TWebListBox : public TWebControl
{
public:
    explicit TWebListBox(const TWebFont &font, const QString &className = QStringLiteral("TWebListBox"));
    const TWebPropTable &Properties() const override;
    QString Renderize() const override;
    int ImageIndex() const override { return 9; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    std::vector<TWebObject *> Children() const override;
    QString ItemClass() const { return ClassName() + QLatin1String("Item"); }
    TWebCollectionItems Items;
    int MaxLength = 0; // the combo box's
};

class TWebComboBox : public TWebListBox
{
public:
    explicit TWebComboBox(const TWebFont &font);
    const TWebPropTable &Properties() const override;
    int ImageIndex() const override { return 2; }
};

class TWebBasicStyle : public TWebObject
{
public:
    enum { Default_HorzAlign, Left_HorzAlign, Center_HorzAlign, Right_HorzAlign, Justify_HorzAlign };
    enum { Default_VertAlign, Top_VertAlign, Middle_VertAlign, Bottom_VertAlign };
    explicit TWebBasicStyle(const QString &className = QStringLiteral("TWebBasicStyle"));
    const TWebPropTable &Properties() const override;
    bool IsChildOnly() const override { return true; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebFont *Font() override { return &FontValue; }
    // The tag the style writes.
    virtual QString RenderizeClass() const { return Tag(); }
    // Differs from the reference font, has a back colour, or an alignment
    // that is not the default. Null reference: always in use.
    bool InUse(const TWebFont *reference) const;
    QString Renderize() const override;
    TWebProperties *WebProps() override { return &Bag; }
    int Left = 0, Top = 0, Width = 0, Height = 0;
    TWebFont FontValue;
    TWebProperties Bag; // the style's other attributes
    TColor BackColor = clNone;
    int HorizontalAlign = Default_HorzAlign;
    int VerticalAlign = Default_VertAlign;
};

class TWebDataGridStyle : public TWebBasicStyle
{
public:
    TWebDataGridStyle(const QString &className, const QString &tag) : TWebBasicStyle(className), m_tag(tag) {}
    QString RenderizeClass() const override { return m_tag; }

private:
    QString m_tag;
};

class TWebDataGrid;

class TWebDataGridColumn : public TWebControl
{
public:
    enum { BoundColumn, ButtonColumn, HyperLinkColumn };
    TWebDataGridColumn();
    const TWebPropTable &Properties() const override;
    bool IsChildOnly() const override { return true; }
    QString Renderize() const override;
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    TWebProperties *WebProps() override { return &Bag; }
    std::vector<TWebObject *> Children() const override { return {ItemStyle.get()}; }
    // Header text, then " (" + data field + ")" when there is one.
    QString DisplayText() const;
    QString HeaderText, DataField, Picture;
    int ColumnType = BoundColumn;
    std::unique_ptr<TWebBasicStyle> ItemStyle;
    const TWebDataGrid *Grid = nullptr;
    // The item style came from the page (it keeps its own font).
    bool StyleAdopted = false;
};

class TWebDataGrid : public TWebControl
{
public:
    explicit TWebDataGrid(const TWebFont &font);
    const TWebPropTable &Properties() const override;
    QString Renderize() const override;
    int ImageIndex() const override { return 3; }
    int OnDesignerEvent(int code, TDesignerEvent &event) override;
    void OnAttributesRead() override;
    TWebProperties *WebProps() override { return &Bag; }
    std::vector<TWebObject *> Children() const override;
    int BorderWidth = 1;
    bool AutoPostBack = false, AllowPaging = false, AllowSorting = false, AutoGenerateColumns = true;
    TColor BorderColor = clNone;
    int CellPadding = -1, CellSpacing = 0, PageSize = 10;
    int PageIndex = 1, PageFirst = 1, PageLast = -1, PageCount = -1, RecordCount = -1;
    int SelectedItem = -1;
    bool ShowHeader = false, ShowFooter = false;
    // Header, item, footer and pager style.
    std::unique_ptr<TWebBasicStyle> Styles[4];
    bool StyleAdopted[4] = {false, false, false, false};
    TWebCollectionItems Columns;
};

// The parts of a page that are no components.
class TWebRawHMTL : public TWebObject
{
public:
    TWebRawHMTL() : TWebObject(QStringLiteral("TWebRawHMTL")) {}
    bool IsPart() const override { return true; }
    void OnPageAssign(const QString &content) override { Markup = content; }
    QString Renderize() const override { return Markup; }
    QString Markup;
};

class TWebPageBegin : public TWebObject
{
public:
    TWebPageBegin() : TWebObject(QStringLiteral("TWebPageBegin")) {}
    bool IsPart() const override { return true; }
    // The form's whole start tag as the page has it.
    QString Renderize() const override { return TagText.isEmpty() ? QStringLiteral("<form>") : TagText; }
    QString TagText;
};

class TWebPageEnd : public TWebObject
{
public:
    TWebPageEnd() : TWebObject(QStringLiteral("TWebPageEnd")) {}
    bool IsPart() const override { return true; }
    QString Renderize() const override { return TagText.isEmpty() ? QStringLiteral("</form>") : TagText; }
    QString TagText;
};

// The page as a document: edited in the inspector, not written to the page.
class TDesignPanel : public TWebObject
{
public:
    enum { NoRepeat, BothRepeat, RepeatX, RepeatY };
    enum { XHTML_4_01_TRANSITIONAL, XHTML_4_01_STRICT, XHTML_1_0_TRANSITIONAL, XHTML_1_0_STRICT, XHTML_1_1,
           XHTML_MOBILE_1_0 };
    enum { Always, Never, ShowOnRollover, HideOnRollover };
    TDesignPanel() : TWebObject(QStringLiteral("TDesignPanel")) {}
    const TWebPropTable &Properties() const override;
    bool IsPart() const override { return true; }
    int ImageIndex() const override { return 18; }
    int WindowWidth = 0, WindowHeight = 0;
    TColor BackgroundColor = clNone;
    QString BackgroundImage, DocTitle;
    int BackRepeat = NoRepeat, DocType = XHTML_4_01_TRANSITIONAL, LinkUnderLine = Always;
    TColor LinkColor = clNone, LinkColorActive = clNone, LinkColorVisited = clNone, LinkColorRollover = clNone;
};

// The class registry. `designerFont` is the font the designer's font boxes
// give; the classes that take it start with it.
bool IsWebClass(const QString &className);
// The registered name in its own case; empty when not registered.
QString WebClassName(const QString &className);
std::unique_ptr<TWebObject> CreateWebObject(const QString &className, const TWebFont &designerFont);
QStringList WebClassNames();

// The banner's preset sizes, in the order of DefaultSize.
struct TBannerSize
{
    int width, height;
    const char *picture;
};
const TBannerSize &BannerPresetSize(int defaultSize);

} // namespace vorn
