#pragma once
// The page component contract: every object of a page (components, their
// items, columns and styles, and the page parts) is a TWebObject with one
// property table per class. The table gives each published property's name,
// type, declared default, getter and setter, in declared order; the writer,
// the reader and the inspector all go through it.

#include "webdesign/webtext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class TWebObject;
class TWebCollectionItems;
class TWebProperties;

enum class TWebPropType { Integer, Boolean, Enumeration, Color, String, Font, Collection, GridStyle, Attributes };

struct TWebPropInfo
{
    QString name;
    TWebPropType type = TWebPropType::String;
    QStringList identifiers; // of an enumeration, in ordinal order
    std::optional<qint64> defaultValue; // integers, booleans (0/1), enumerations (ordinal), colours
    // A string whose start value is not blank: written even when blank, or
    // a reader would give it its start value back.
    bool writeBlank = false;
    std::function<qint64(const TWebObject &)> getOrdinal;
    std::function<void(TWebObject &, qint64)> setOrdinal;
    std::function<QString(const TWebObject &)> getString;
    std::function<void(TWebObject &, const QString &)> setString;
    std::function<TWebFont *(TWebObject &)> font;
    std::function<TWebObject *(TWebObject &)> object;
    std::function<TWebCollectionItems *(TWebObject &)> collection;
    std::function<TWebProperties *(TWebObject &)> attributes;

    bool IsOrdinal() const
    {
        return type == TWebPropType::Integer || type == TWebPropType::Boolean || type == TWebPropType::Enumeration ||
               type == TWebPropType::Color;
    }
};
using TWebPropTable = std::vector<TWebPropInfo>;

// Designer events: the designer and the reader talk to a component through them.
enum TDesignerEventCode {
    deOpenEditor = 1,
    deSetAttribute = 501,
    deIsContainer = 502,
    deAcceptsChildren = 503,
    deCanAdopt = 504,
    deMapChildTag = 505,
    deAdoptChild = 506,
};
constexpr int deYes = 1001;
constexpr int deNo = 1002;
constexpr int deNotHandled = -1;

struct TDesignerEvent
{
    QString first;  // attribute name, child class name (a buffer of 256 characters for deMapChildTag)
    QString second; // attribute value
    std::unique_ptr<TWebObject> child; // deAdoptChild: taken by the container on deYes
};

// The custom-attribute bag: attributes of the page the component does not
// model, kept so that they are written back. Names compare without case.
class TWebProperties
{
public:
    void Set(const QString &name, const QString &value);
    int Count() const { return int(m_names.size()); }
    const QString &Name(int i) const { return m_names.at(i); }
    const QString &Value(int i) const { return m_values.at(i); }
    void Clear();

private:
    QStringList m_names, m_values;
};

// Items of a list box or combo box, columns of a grid: display texts with
// the item objects they own.
class TWebCollectionItems
{
public:
    enum TWebCollectionStyle { csUnknow, csStringList };
    QString Title;
    // The class of a new item.
    std::function<std::unique_ptr<TWebObject>()> OnNewNode;

    void Link(bool linked) { m_linked = linked; }
    TWebCollectionStyle Style() const { return m_linked ? csStringList : csUnknow; }
    int Count() const { return int(m_items.size()); }
    // Nothing (null, empty text) for an index out of range. Not linked: a VornError.
    TWebObject *Item(int index) const;
    QString Text(int index) const;
    void Append(const QString &text, std::unique_ptr<TWebObject> item);
    TWebObject *NewItem();
    void Insert(int index, const QString &text, std::unique_ptr<TWebObject> item);
    // Returns the item when it is not freed.
    std::unique_ptr<TWebObject> Delete(int index, bool freeItem = true);
    void Clear();

private:
    void CheckLinked() const;
    bool m_linked = false;
    std::vector<std::pair<QString, std::unique_ptr<TWebObject>>> m_items;
};

class TWebObject
{
public:
    explicit TWebObject(QString className) : m_className(std::move(className)) {}
    virtual ~TWebObject();
    TWebObject(const TWebObject &) = delete;
    TWebObject &operator=(const TWebObject &) = delete;

    const QString &ClassName() const { return m_className; }
    // The element tag: the class name without "TWeb".
    QString Tag() const { return m_className.mid(4); }
    const QString &ID() const { return m_id; }
    // No checks here: the page keeps IDs identifiers and unique.
    void SetID(const QString &id) { m_id = id; }

    virtual const TWebPropTable &Properties() const;
    const TWebPropInfo *FindProperty(const QString &name) const;
    // The value as the inspector shows it (colours "#rrggbb" or empty for
    // none, fonts as their group of attributes).
    QString PropertyText(const TWebPropInfo &prop) const;
    // Converts and stores; false with a message when the text does not convert.
    bool SetPropertyText(const TWebPropInfo &prop, const QString &text, QString *error = nullptr);

    // The component contract.
    virtual void OnPageAssign(const QString &content) { Q_UNUSED(content); }
    virtual void OnPageLoadComplete() {}
    virtual QString Renderize() const { return {}; }
    virtual int ImageIndex() const { return -1; }
    virtual int OnDesignerEvent(int code, TDesignerEvent &event);
    // Called by the reader when the opening tag's attributes are all read.
    virtual void OnAttributesRead() {}

    // Parts of the page (raw markup, the form's start and end) and classes
    // that stand only inside a container.
    virtual bool IsPart() const { return false; }
    virtual bool IsChildOnly() const { return false; }
    // Items, columns and styles the object owns, in written order.
    virtual std::vector<TWebObject *> Children() const { return {}; }
    // The name of the property written as the element's content (empty: none).
    virtual QString ContentProperty() const { return {}; }
    virtual TWebFont *Font() { return nullptr; }
    virtual TWebProperties *WebProps() { return nullptr; }

    // True while the reader assigns the page's values: setters with side
    // effects (a banner's preset size) then only store.
    bool Loading = false;

private:
    QString m_className;
    QString m_id;
};

// The shared attribute handler of deSetAttribute: FONTFACE, FONTCOLOR,
// FONTSIZE, FONTSTYLE go to the font, BACKCOLOR to `self`'s BackColor, the
// rest into the bag. Always deYes.
int HandleWebAttribute(const QString &name, const QString &value, TWebObject *self, TWebProperties *bag,
                       TWebFont *font);

bool IsWebIdentifier(const QString &id);

} // namespace vorn
