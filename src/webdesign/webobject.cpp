/*
 * Implements the three helpers that page components share: the custom-attribute bag, the owned
 * item collection, and conversion of property values to and from inspector text through each
 * class's property table. A collection must be linked before any access to its items, or VornError
 * is thrown. PropertyText and SetPropertyText dispatch on the property's type and use that
 * property's getter and setter. HandleWebAttribute sends a page attribute to the font, to
 * BackColor or to the bag.
 */
#include "webdesign/webobject.h"

#include <QCoreApplication>
#include "core/error.h"

namespace vorn {

// A case-insensitive match replaces only the value, keeping the first spelling and position.
// Set("Title","a") then Set("TITLE","b") leaves one entry, "Title" = "b". New names go at the end,
// so the bag keeps first-set order.
void TWebProperties::Set(const QString &name, const QString &value)
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_values[i] = value;
            return;
        }
    m_names.append(name);
    m_values.append(value);
}

void TWebProperties::Clear()
{
    m_names.clear();
    m_values.clear();
}

// Every item operation calls this first. Count and Style do not, so they work on an unlinked
// collection.
void TWebCollectionItems::CheckLinked() const
{
    if (!m_linked)
        throw VornError(QCoreApplication::translate("WebObject", "Nenhuma lista vinculada atualmente!"));
}

TWebObject *TWebCollectionItems::Item(int index) const
{
    CheckLinked();
    return index >= 0 && index < Count() ? m_items[size_t(index)].second.get() : nullptr;
}

QString TWebCollectionItems::Text(int index) const
{
    CheckLinked();
    return index >= 0 && index < Count() ? m_items[size_t(index)].first : QString();
}

void TWebCollectionItems::Append(const QString &text, std::unique_ptr<TWebObject> item)
{
    CheckLinked();
    m_items.emplace_back(text, std::move(item));
}

// With no OnNewNode, or a factory that returns null, nothing is appended and null is returned.
// Otherwise the item is appended with empty text, the collection owns it, and the caller gets a
// non-owning pointer.
TWebObject *TWebCollectionItems::NewItem()
{
    CheckLinked();
    std::unique_ptr<TWebObject> item = OnNewNode ? OnNewNode() : nullptr;
    TWebObject *raw = item.get();
    if (raw)
        m_items.emplace_back(QString(), std::move(item));
    return raw;
}

void TWebCollectionItems::Insert(int index, const QString &text, std::unique_ptr<TWebObject> item)
{
    CheckLinked();
    // The index is clamped rather than rejected: -5 inserts at the front, and anything past Count
    // appends.
    index = qBound(0, index, Count());
    m_items.insert(m_items.begin() + index, {text, std::move(item)});
}

// An out-of-range index changes nothing and returns null. With freeItem false the removed item's
// ownership passes to the caller.
std::unique_ptr<TWebObject> TWebCollectionItems::Delete(int index, bool freeItem)
{
    CheckLinked();
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<TWebObject> item = std::move(m_items[size_t(index)].second);
    m_items.erase(m_items.begin() + index);
    if (freeItem)
        item.reset();
    return item;
}

void TWebCollectionItems::Clear()
{
    CheckLinked();
    m_items.clear();
}

TWebObject::~TWebObject() = default;

const TWebPropTable &TWebObject::Properties() const
{
    static const TWebPropTable none;
    return none;
}

const TWebPropInfo *TWebObject::FindProperty(const QString &name) const
{
    // The name is trimmed and compared without case. The first match in the table's declared order
    // wins.
    const QString n = name.trimmed();
    for (const TWebPropInfo &p : Properties())
        if (p.name.compare(n, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QString TWebObject::PropertyText(const TWebPropInfo &prop) const
{
    // The font accessor takes a non-const object, so the const object is cast for the Font case
    // only.
    auto *self = const_cast<TWebObject *>(this);
    switch (prop.type) {
    case TWebPropType::Integer: return QString::number(prop.getOrdinal(*this));
    case TWebPropType::Boolean: return prop.getOrdinal(*this) ? QStringLiteral("True") : QStringLiteral("False");
    // An ordinal outside the identifier list gives an empty string, not an error.
    case TWebPropType::Enumeration: return prop.identifiers.value(int(prop.getOrdinal(*this)));
    case TWebPropType::Color: return ColorToText(TColor(prop.getOrdinal(*this)));
    case TWebPropType::String: return prop.getString(*this);
    case TWebPropType::Font: {
        const TWebFont *font = prop.font(*self);
        return font ? FontGroupText(*font) : QString();
    }
    default: return {};
    }
}

// *error is written only on failure, and the stored value is left unchanged then.
bool TWebObject::SetPropertyText(const TWebPropInfo &prop, const QString &text, QString *error)
{
    const auto refuse = [&]() {
        if (error)
            *error = QCoreApplication::translate("WebObject", "Valor inválido para %1: \"%2\"").arg(prop.name, text);
        return false;
    };
    switch (prop.type) {
    case TWebPropType::Integer: {
        bool ok = false;
        // The text is trimmed and read as base 10: " 12 " gives 12, "0x1" is refused.
        const int v = text.trimmed().toInt(&ok, 10);
        if (!ok)
            return refuse();
        prop.setOrdinal(*this, v);
        return true;
    }
    case TWebPropType::Boolean:
        if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            prop.setOrdinal(*this, 1);
        else if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            prop.setOrdinal(*this, 0);
        else
            return refuse();
        return true;
    case TWebPropType::Enumeration:
        // The matching identifier's index is stored as the ordinal, so list order must match the
        // enum's order.
        for (qsizetype i = 0; i < prop.identifiers.size(); ++i)
            if (prop.identifiers.at(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                prop.setOrdinal(*this, i);
                return true;
            }
        return refuse();
    // Colour text is never refused: whatever TextToColor returns is stored.
    case TWebPropType::Color: prop.setOrdinal(*this, TextToColor(text)); return true;
    case TWebPropType::String:
        // Only a property named ID is checked. Empty text is accepted, while any other text must
        // pass IsWebIdentifier.
        if (prop.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && !text.isEmpty() &&
            !IsWebIdentifier(text)) {
            if (error)
                *error = QCoreApplication::translate("WebObject", "\"%1\" não é um nome de componente válido").arg(text);
            return false;
        }
        prop.setString(*this, text);
        return true;
    default: return refuse();
    }
}

int TWebObject::OnDesignerEvent(int code, TDesignerEvent &event)
{
    Q_UNUSED(code);
    Q_UNUSED(event);
    return deNotHandled;
}

int HandleWebAttribute(const QString &name, const QString &value, TWebObject *self, TWebProperties *bag,
                       TWebFont *font)
{
    // The upper-cased name is used only for matching; the bag receives the name as given.
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("FONTFACE")) {
        if (font) {
            font->name = value;
            // The font group is written whole, FontFace first: a group
            // without FontStyle is a font without style.
            font->style = 0;
        }
    } else if (n == QLatin1String("FONTCOLOR")) {
        if (font)
            font->color = TextToColor(value);
    } else if (n == QLatin1String("BACKCOLOR")) {
        // Applied only if the class publishes BackColor with a setter. Otherwise the value is
        // dropped and does not go into the bag.
        if (self)
            if (const TWebPropInfo *p = self->FindProperty(QStringLiteral("BackColor")); p && p->setOrdinal)
                p->setOrdinal(*self, TextToColor(value));
    } else if (n == QLatin1String("FONTSIZE")) {
        if (font)
            font->height = LeadingNumber(value);
    } else if (n == QLatin1String("FONTSTYLE")) {
        if (font)
            font->style = FontStyleFromLetters(value);
    } else if (bag) {
        bag->Set(name, value);
    }
    return deYes;
}

bool IsWebIdentifier(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t u = id.at(i).unicode();
        // Only ASCII letters, underscore and non-leading digits pass: "_a1" is valid, "1a" and
        // "a-b" are not.
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
        if (!letter && !(i > 0 && u >= '0' && u <= '9'))
            return false;
    }
    return true;
}

} // namespace vorn
