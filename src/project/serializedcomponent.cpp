/*
 * Turns a component's settings into one project-file element. Serialize gathers attributes from
 * GetPropertyNames and then from the entries of GetProperties, each read through GetValue. While
 * it runs, Serializing() is true, so overrides of GetValue can give values in their stored form.
 * Option-style objects put their first attribute in the opening tag and the others on option
 * lines.
 */
#include "project/serializedcomponent.h"

#include "core/truth.h"

namespace vorn {

QString TSerializedComponent::GetValue(const QString &) const { return QString(); }
int TSerializedComponent::IndexOfProperty(const QString &) const { return -1; }
const TUnitPropertyList *TSerializedComponent::GetProperties() const { return nullptr; }

bool TSerializedComponent::GetBool(const QString &name, bool defaultValue) const
{
    return TextToBool(GetValue(name), defaultValue);
}

QString QuoteAttributeValue(const QString &value)
{
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString TSerializedComponent::Serialize() const
{
    // The guard resets the flag on every return and on an exception; it is built before the flag
    // is set, so no path leaves the flag true.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_serializing};
    m_serializing = true;

    QStringList attributes;
    auto add = [&](const QString &name, const QString &value) {
        // Blank values are left out, so an empty setting is absent from the element rather than
        // written as "".
        if (!value.trimmed().isEmpty())
            attributes << name.toLower() + u'=' + QuoteAttributeValue(value);
    };
    const QStringList names = GetPropertyNames();
    for (const QString &name : names) {
        // The element of an option-style object is known by its first
        // property (the reader starts a new object there): it is always written.
        if (m_optionStyle && attributes.isEmpty() && name == names.first())
            attributes << name.toLower() + u'=' + QuoteAttributeValue(GetValue(name));
        else
            add(name, GetValue(name));
    }
    if (const TUnitPropertyList *props = GetProperties())
        for (const auto &p : *props)
            if (p->Name.compare(QLatin1String("filename"), Qt::CaseInsensitive) != 0)
                add(p->Name, GetValue(p->Name));

    // "TCompilerParam" gives the element compilerparam; a plain element is not closed here.
    const QString element = ClassName().mid(1).toLower();
    QString out = u'<' + element;
    if (!m_optionStyle) {
        for (const QString &a : attributes)
            out += u' ' + a;
        return out + u'>';
    }
    if (!attributes.isEmpty())
        out += u' ' + attributes.constFirst();
    out += u'>';
    for (qsizetype i = 1; i < attributes.size(); ++i)
        out += QStringLiteral("\n      <option ") + attributes.at(i) + u'>';
    out += QStringLiteral("\n   </") + element + u'>';
    return out;
}

} // namespace vorn
