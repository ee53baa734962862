#pragma once
// The base of the project model: every setting is text, looked up by name
// without regard to case, and written to the project file as attributes.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vorn {

// One named entry of a file entry or parameter set.
struct TUnitProperty
{
    QString Name;
    QString Hint;
    QString Values;   // stored values matching, by position, the choices of Select
    QString Default;
    QString Caption;
    QString Input;    // carried, not interpreted
    QString Select;   // "a,b,c", or the editor markers #filename / #calendar
    QString Value;
    QString ReadOnly; // "True" makes the entry read-only

    void CopyFrom(const TUnitProperty &o) { *this = o; }
};

using TUnitPropertyList = std::vector<std::unique_ptr<TUnitProperty>>;

class TSerializedComponent
{
public:
    virtual ~TSerializedComponent() = default;

    // "TUnit", "TCompilerParam", ...: the element name is this without its
    // leading T, lower-cased.
    virtual QString ClassName() const = 0;
    // The published names written to the project file, in order.
    virtual QStringList GetPropertyNames() const = 0;
    virtual QString GetValue(const QString &name) const;
    virtual int IndexOfProperty(const QString &name) const;
    virtual const TUnitPropertyList *GetProperties() const;

    bool Serializing() const { return m_serializing; }
    bool GetBool(const QString &name, bool defaultValue) const;
    // The element text: plain `<unit a="1" b="2">`, or, for option-style
    // objects, one `<option>` line per further attribute and a closing tag.
    QString Serialize() const;

protected:
    bool m_optionStyle = false;

private:
    mutable bool m_serializing = false;
};

// A value as written between double quotes: every quote doubled.
QString QuoteAttributeValue(const QString &value);

} // namespace vorn
