#pragma once
// Writing one component as a page element: its attributes in property
// order, the held-back text attribute, the content.

#include "webdesign/webobject.h"

namespace vorn {

// The attribute name of a property: its registry alias or its name, lower
// case, "." and "_" as "-", other characters outside a-z, 0-9 and "-" left out.
QString WebAttributeName(const QString &propertyName);

struct TWebAttributes
{
    QStringList attributes; // `name="value"`, id first, then property order
    QString held;           // the held-back text attribute, when any
};
// The attributes of a bag (the page's attributes a component does not
// model), each `name="value"`, in their order; runat="server" and the font
// group's names are not written.
QStringList RenderBagAttributes(const TWebProperties &bag);

// The attributes a component writes, leaving out the content property.
TWebAttributes RenderWebAttributes(const TWebObject &object, const QString &contentProperty, bool complete = true);

// Complete: "<WEB:" tag, attributes, the held text attribute, ">", the
// escaped content, the closing tag. Attribute-only: the attributes joined
// by blanks (a held-back attribute is dropped).
QString RenderWebComponent(const TWebObject &object, const QString &contentProperty, bool complete);

} // namespace vorn
