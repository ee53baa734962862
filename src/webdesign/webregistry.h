#pragma once
// The property registry: which published property the inspector shows and
// the page writer writes for a class, its display alias and its category.
// Filled once, read by the writer, the reader and the inspector.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vorn {

class TWebPropertyRegistry
{
public:
    // Class name trimmed, upper case; "*" stands for every class.
    void SetCurrentClass(const QString &className);
    // Under the current class; a leading "~" hides the property for it.
    void RegisterProperty(const QString &name, const QString &alias = {}, const QString &category = {});

    // -1 when hidden or not registered, otherwise an index.
    int IsVisible(const QString &className, const QString &propertyName) const;
    // The first alias registered for the name (whatever the class), else `fallback`.
    QString AliasOf(const QString &propertyName, const QString &fallback) const;
    // The property registered under an alias, upper case; empty when none.
    QString PropertyOfAlias(const QString &alias) const;
    QString CategoryOf(const QString &propertyName) const;

private:
    QString m_class;
    QHash<QString, int> m_keys;
    std::vector<std::pair<QString, QString>> m_aliases;    // upper-case name, alias
    QHash<QString, QString> m_categories;                  // upper-case name -> category
};

// The program's registry, with the registrations of the page components.
const TWebPropertyRegistry &WebPropertyRegistry();

} // namespace vorn
