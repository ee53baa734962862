/*
 * Turns one component into the text of its page element. RenderWebAttributes walks the object's
 * properties. It leaves out the content property and any property that is hidden, at its default
 * or blank, and names each remaining value through WebAttributeName. Bag entries go through
 * RenderBagAttributes and fonts through FontGroupText. RenderWebComponent wraps the result, the
 * held text attribute and the escaped content in the WEB: element, or returns only the joined
 * attributes.
 */
#include "webdesign/webrender.h"

#include "webdesign/webregistry.h"

namespace vorn {

QString WebAttributeName(const QString &propertyName)
{
    // Lower-casing comes first, so capitals are kept rather than dropped. For example,
    // "Back_Color" with no alias gives "back-color" and "Font.Name" gives "font-name".
    const QString source = WebPropertyRegistry().AliasOf(propertyName, propertyName).toLower();
    QString name;
    for (QChar c : source) {
        const char16_t u = c.unicode();
        if (u == '.' || u == '_')
            name += QLatin1Char('-');
        else if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')
            name += c;
    }
    return name;
}

namespace {

// The value goes in as given: callers escape it first, except for the ID.
QString Attribute(const QString &name, const QString &value)
{
    return name + QLatin1String("=\"") + value + QLatin1Char('"');
}

// Names the font group writes (or the attribute handler takes into the
// font): a bag entry of that name would only repeat or contradict them.
bool IsFontGroupName(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    return n == QLatin1String("FONTFACE") || n == QLatin1String("FONTSIZE") || n == QLatin1String("FONTSTYLE") ||
           n == QLatin1String("FONTCOLOR");
}

} // namespace

QStringList RenderBagAttributes(const TWebProperties &bag)
{
    QStringList attributes;
    for (int i = 0; i < bag.Count(); ++i) {
        const QString &name = bag.Name(i);
        // Only the pair runat="server" is skipped; a runat with any other value is still written.
        if (name.trimmed().compare(QLatin1String("runat"), Qt::CaseInsensitive) == 0 &&
            bag.Value(i).compare(QLatin1String("server"), Qt::CaseInsensitive) == 0)
            continue;
        if (IsFontGroupName(name) || name.trimmed().isEmpty())
            continue;
        // Names are written as stored and unescaped; only the value is escaped.
        attributes.append(Attribute(name, WebEscapeAttribute(bag.Value(i))));
    }
    return attributes;
}

TWebAttributes RenderWebAttributes(const TWebObject &object, const QString &contentProperty, bool complete)
{
    TWebAttributes out;
    // The bag and font accessors take a non-const object, hence the cast.
    auto &self = const_cast<TWebObject &>(object);
    const TWebPropertyRegistry &registry = WebPropertyRegistry();
    for (const TWebPropInfo &p : object.Properties()) {
        // Any property whose name begins with "on", in any case, is left out.
        if (p.name.toUpper().startsWith(QLatin1String("ON")))
            continue;
        if (!contentProperty.isEmpty() && p.name.compare(contentProperty, Qt::CaseInsensitive) == 0)
            continue;
        if (p.type == TWebPropType::Attributes) {
            // The bag is written wherever it exists, though not shown.
            if (const TWebProperties *bag = p.attributes(self))
                out.attributes.append(RenderBagAttributes(*bag));
            continue;
        }
        if (registry.IsVisible(object.ClassName(), p.name) < 0)
            continue;
        QString value;
        switch (p.type) {
        case TWebPropType::Integer:
        case TWebPropType::Boolean:
        case TWebPropType::Enumeration: {
            const qint64 v = p.getOrdinal(object);
            // A value equal to the declared default is not written; with no default, every value
            // is written.
            if (p.defaultValue && *p.defaultValue == v)
                continue;
            value = object.PropertyText(p);
            break;
        }
        case TWebPropType::Color: {
            const qint64 v = p.getOrdinal(object);
            if (v == clNone || (p.defaultValue && *p.defaultValue == v))
                continue;
            value = ColorToText(TColor(v));
            break;
        }
        case TWebPropType::String: {
            const QString s = p.getString(object);
            // A blank string is written only for properties marked writeBlank, and only in
            // complete output.
            if (s.trimmed().isEmpty() && !(p.writeBlank && complete))
                continue;
            value = p.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? s : WebEscapeAttribute(s);
            break;
        }
        case TWebPropType::Font:
            if (const TWebFont *font = p.font(self))
                out.attributes.append(FontGroupText(*font));
            continue;
        default:
            // Collections render nothing where they stand; grid styles are
            // written by their grid.
            continue;
        }
        const QString name = WebAttributeName(p.name);
        if (name.isEmpty())
            continue;
        // At most one text or caption attribute is held, and a later one replaces the earlier.
        if (name == QLatin1String("text") || name == QLatin1String("caption")) {
            out.held = Attribute(name, value);
            continue;
        }
        // Prepending puts the ID ahead of every other attribute, wherever it stands in the
        // property order.
        if (p.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            out.attributes.prepend(Attribute(name, value));
        else
            out.attributes.append(Attribute(name, value));
    }
    return out;
}

QString RenderWebComponent(const TWebObject &object, const QString &contentProperty, bool complete)
{
    TWebAttributes a = RenderWebAttributes(object, contentProperty, complete);
    if (!complete)
        return a.attributes.join(QLatin1Char(' '));
    if (!a.held.isEmpty())
        a.attributes.append(a.held);
    QString content;
    // Content is read only when the named property exists and has a string getter; otherwise the
    // element is empty.
    if (!contentProperty.isEmpty())
        if (const TWebPropInfo *p = object.FindProperty(contentProperty); p && p->getString)
            content = WebEscape(p->getString(object));
    const QString tag = object.Tag();
    // With no attributes the blank after the tag remains, as in "<WEB:tag ></WEB:tag>".
    return QLatin1String("<WEB:") + tag + QLatin1Char(' ') + a.attributes.join(QLatin1Char(' ')) + QLatin1Char('>') +
           content + QLatin1String("</WEB:") + tag + QLatin1Char('>');
}

} // namespace vorn
