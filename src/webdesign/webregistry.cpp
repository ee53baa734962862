/*
 * Builds one table of which properties each web class shows, in what order, and under which
 * display alias and category, then answers lookups from it. RegisterProperty files each name under
 * the class last given to SetCurrentClass, so that call must come first. Names are uppercased, and
 * a leading "~" marks a property the class hides. IsVisible checks the class's hidden entry, then
 * its own entry, then the "*" entry shared by every class. Aliases and categories are kept per
 * bare name across all classes, and the first registration wins; MakeRegistry fills the table
 * once, and WebPropertyRegistry hands out that single instance.
 */
#include <QCoreApplication>
#include "webdesign/webregistry.h"

namespace vorn {

void TWebPropertyRegistry::SetCurrentClass(const QString &className)
{
    // Stored trimmed and uppercased so keys match whatever case callers pass; "*" is the class
    // every class falls back to in IsVisible.
    m_class = className.trimmed().toUpper();
}

void TWebPropertyRegistry::RegisterProperty(const QString &name, const QString &alias, const QString &category)
{
    const QString n = name.trimmed().toUpper();
    const QString key = m_class + QLatin1Char('.') + n;
    // The value is the count of distinct keys before this one, so a key registered again keeps its
    // first position; TFont's four names, registered first, get 0 to 3.
    if (!m_keys.contains(key))
        m_keys.insert(key, int(m_keys.size()));
    // Aliases and categories ignore the "~" marker, so "~Caption" and "Caption" share the same
    // alias and category.
    const QString bare = n.startsWith(QLatin1Char('~')) ? n.mid(1) : n;
    if (!alias.trimmed().isEmpty()) {
        // Only the first alias for a bare name is kept, whichever class gave it: the "Items" alias
        // of COLLECTION is stored once although three classes register it.
        bool known = false;
        for (const auto &a : m_aliases)
            known = known || a.first == bare;
        if (!known)
            m_aliases.emplace_back(bare, alias.trimmed());
    }
    // The category is also first-wins, and MakeRegistry registers the "*" block before the class
    // blocks, so its categories prevail over later ones.
    if (!category.trimmed().isEmpty() && !m_categories.contains(bare))
        m_categories.insert(bare, category.trimmed());
}

int TWebPropertyRegistry::IsVisible(const QString &className, const QString &propertyName) const
{
    const QString c = className.trimmed().toUpper(), p = propertyName.trimmed().toUpper();
    // A hidden entry beats everything: TWebLabel's "~Enabled" makes Enabled give -1 for that
    // class, even though "*" registers Enabled for all.
    if (m_keys.contains(c + QLatin1String(".~") + p))
        return -1;
    const auto own = m_keys.constFind(c + QLatin1Char('.') + p);
    if (own != m_keys.constEnd())
        return *own;
    // Otherwise the shared "*" entry decides: TWebButton's Caption gets the position of
    // "*.CAPTION", and a name that no entry holds gives -1.
    const auto all = m_keys.constFind(QLatin1String("*.") + p);
    return all != m_keys.constEnd() ? *all : -1;
}

QString TWebPropertyRegistry::AliasOf(const QString &propertyName, const QString &fallback) const
{
    const QString p = propertyName.trimmed().toUpper();
    // Compared against the stored uppercased bare name, so the case of the argument does not
    // matter.
    for (const auto &a : m_aliases)
        if (a.first == p)
            return a.second;
    return fallback;
}

QString TWebPropertyRegistry::PropertyOfAlias(const QString &alias) const
{
    const QString t = alias.trimmed();
    // Case-insensitive on the alias, and the answer is the stored uppercased bare name, e.g.
    // "visible" gives VISIBLED; empty when no alias matches.
    for (const auto &a : m_aliases)
        if (a.second.compare(t, Qt::CaseInsensitive) == 0)
            return a.first;
    return {};
}

QString TWebPropertyRegistry::CategoryOf(const QString &propertyName) const
{
    // Keyed by the bare uppercased name, so a "~" prefix in the argument finds nothing.
    return m_categories.value(propertyName.trimmed().toUpper());
}

namespace {

TWebPropertyRegistry MakeRegistry()
{
    TWebPropertyRegistry r;
    // Translates each category at registration, so categories marked only with QT_TRANSLATE_NOOP
    // are still stored translated.
    const auto plain = [&r](std::initializer_list<const char *> names, const char *category = "") {
        for (const char *n : names)
            r.RegisterProperty(QString::fromLatin1(n), {}, QCoreApplication::translate("WebRegistry", category));
    };
    r.SetCurrentClass(QStringLiteral("TFont"));
    plain({"Name", "Color", "Height", "Style"});

    r.SetCurrentClass(QStringLiteral("*"));
    r.RegisterProperty(QStringLiteral("Id"), QStringLiteral("(ID)"));
    r.RegisterProperty(QStringLiteral("Caption"), QStringLiteral("Text"), QCoreApplication::translate("WebRegistry", "Aparência"));
    plain({"BackColor", "ForeColor", "Font", "Text", "TextAlign"}, QT_TRANSLATE_NOOP("WebRegistry", "Aparência"));
    plain({"Left", "Top", "Width", "Height"}, QT_TRANSLATE_NOOP("WebRegistry", "Tamanho e posição"));
    plain({"AccessKey", "AllowSorting", "CharWidth", "Enabled", "EnableViewState", "MaxLength", "ReadOnly",
           "TextMode", "TabIndex", "Tooltip"},
          QT_TRANSLATE_NOOP("WebRegistry", "Comportamento"));
    r.RegisterProperty(QStringLiteral("Visibled"), QStringLiteral("Visible"), QCoreApplication::translate("WebRegistry", "Comportamento"));
    plain({"AllowPaging", "PageSize"}, QT_TRANSLATE_NOOP("WebRegistry", "Paginação"));
    plain({"Columns", "EditItemIndex", "SelectedIndex", "AutoPostBack"}, QT_TRANSLATE_NOOP("WebRegistry", "Validação"));
    plain({"NavigateUrl", "Target"}, QT_TRANSLATE_NOOP("WebRegistry", "Navegação"));

    // Each style class hides the position and size members that "*" gives every class, and adds
    // its colors and alignments.
    for (const char *style : {"TWebBasicStyle", "TWebDataGridHeaderStyle", "TWebDataGridItemStyle",
                              "TWebDataGridFooterStyle", "TWebDataGridPagerStyle", "TWebDataGridColumnItemStyle"}) {
        r.SetCurrentClass(QString::fromLatin1(style));
        plain({"~Left", "~Top", "~Width", "~Height", "foreColor", "backColor", "horizontalAlign", "verticalAlign"});
    }

    // The design panel hides the shared appearance and position members and adds page-level
    // properties with display aliases.
    r.SetCurrentClass(QStringLiteral("TDesignPanel"));
    plain({"~Color", "~Font", "~Left", "~Top", "~Width", "~Height", "~Caption"});
    const auto named = [&r](const char *name, const char *alias, const char *category) {
        r.RegisterProperty(QString::fromLatin1(name), QString::fromLatin1(alias), QCoreApplication::translate("WebRegistry", category));
    };
    named("BackgroundColor", "Background Color", "Fundo");
    named("BackgroundImage", "Background Image", "Fundo");
    named("BackRepeat", "Background Repeat", "Fundo");
    named("DocTitle", "Document Title", QT_TRANSLATE_NOOP("WebRegistry", "Título / Codificação"));
    named("DocType", "Encoding", QT_TRANSLATE_NOOP("WebRegistry", "Título / Codificação"));
    named("LinkColor", "Link Color", "Links");
    named("LinkColorActive", "Active Link", "Links");
    named("LinkColorVisited", "Visited Link", "Links");
    named("LinkColorRollover", "Rollover Link", "Links");
    named("LinkUnderLine", "UnderLine Style", "Links");

    r.SetCurrentClass(QStringLiteral("TWebLabel"));
    plain({"~Enabled"});
    r.SetCurrentClass(QStringLiteral("TWebTextBox"));
    plain({"Style"}, QT_TRANSLATE_NOOP("WebRegistry", "Comportamento"));
    r.SetCurrentClass(QStringLiteral("TWebButton"));
    plain({"CommandName", "CommandArgs"}, QT_TRANSLATE_NOOP("WebRegistry", "Validação"));
    r.SetCurrentClass(QStringLiteral("TWebListBox"));
    plain({"~Columns"});
    r.RegisterProperty(QStringLiteral("Collection"), QStringLiteral("Items"));
    r.SetCurrentClass(QStringLiteral("TWebListBoxItem"));
    plain({"Value", "Selected"});
    r.SetCurrentClass(QStringLiteral("TWebComboBox"));
    plain({"Columns"});
    r.RegisterProperty(QStringLiteral("Collection"), QStringLiteral("Items"));
    r.SetCurrentClass(QStringLiteral("TWebComboBoxItem"));
    plain({"Value", "Selected"});
    for (const char *cls : {"TWebRadioButton", "TWebCheckBox"}) {
        r.SetCurrentClass(QString::fromLatin1(cls));
        plain({"Checked"});
    }
    r.SetCurrentClass(QStringLiteral("TWebBannerRotator"));
    plain({"~Text", "~Caption", "~ForeColor", "AdvertisementFile", "DefaultSize"});
    // A separate key from the style loop's entries, so this style class also shows the four font
    // members.
    r.SetCurrentClass(QStringLiteral("TWebDataGridItemStyle"));
    plain({"Name", "Color", "Height", "Style"});
    r.SetCurrentClass(QStringLiteral("TWebDataGrid"));
    plain({"~Text", "~Caption"});
    r.RegisterProperty(QStringLiteral("Collection"), QStringLiteral("Items"));
    plain({"AllowPaging"}, QT_TRANSLATE_NOOP("WebRegistry", "Paginação"));
    plain({"AllowSorting", "AutoGenerateColumns"}, QT_TRANSLATE_NOOP("WebRegistry", "Comportamento"));
    plain({"BorderColor", "BorderWidth", "CellPadding", "CellSpacing"}, QT_TRANSLATE_NOOP("WebRegistry", "Aparência"));
    plain({"PageSize"}, QT_TRANSLATE_NOOP("WebRegistry", "Paginação"));
    plain({"SelectedItem", "ShowHeader", "ShowFooter"}, QT_TRANSLATE_NOOP("WebRegistry", "Aparência"));
    plain({"HeaderStyle", "ItemStyle", "FooterStyle", "PagerStyle"}, "Estilo");
    r.SetCurrentClass(QStringLiteral("TWebDataGridColumn"));
    plain({"ID", "HeaderText", "DataField", "ColumnType", "ItemStyle", "Picture"});
    return r;
}

} // namespace

const TWebPropertyRegistry &WebPropertyRegistry()
{
    // Built on the first call only; the language guarantees this static is initialized once, even
    // when first calls run concurrently.
    static const TWebPropertyRegistry registry = MakeRegistry();
    return registry;
}

} // namespace vorn
