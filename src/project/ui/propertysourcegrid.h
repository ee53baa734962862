#pragma once
// The property inspector for objects that show their settings through
// IPropertySource (a project's file entries and parameter sets): a
// two-column grid with "Properties" and "Events" pages, groups by ":" in
// the names, an editor by each entry's kind, and the entry's hint below.
// With several objects the first one's entries show and a change goes to
// all of them.

#include "project/propertysource.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TInspector : public QWidget
{
    Q_OBJECT
public:
    explicit TInspector(QWidget *parent = nullptr);

    void SetObjects(const std::vector<IPropertySource *> &objects);
    const std::vector<IPropertySource *> &Objects() const { return m_objects; }
    // A help text shown while nothing is inspected.
    void SetHelpText(const QString &text);
    // Whether any object's value was changed since the objects were set.
    bool Changed() const { return m_changed; }
    void ResetChanged() { m_changed = false; }

    // Writes a value as the row editors do (to every object whose value differs).
    void SetValue(const QString &name, const QString &value);
    QTreeWidget *Properties() const { return m_properties; }
    QTreeWidget *Events() const { return m_events; }
    QLabel *Description() const { return m_description; }

    // The entries a choice row offers ("$fontnames$", "$fontcharsets$" and
    // lists with "," or ";" and double quotes), sorted.
    static QStringList ChoiceItems(const QString &choices);
    // "true", "T", "sim", "1" ... → "True"; "false", "f", "não", "0" ... → "False".
    static QString NormalizeTruth(const QString &text);

Q_SIGNALS:
    void valueChanged(const QString &name);

private:
    void fill();
    // What a cell shows for a value of this kind ("(Memo)", "(Picture)").
    static QString shownValue(int kind, const QString &value);
    QTreeWidgetItem *rowFor(QTreeWidget *tree, const QString &name, int level);

    std::vector<IPropertySource *> m_objects;
    QTabWidget *m_pages = nullptr;
    QTreeWidget *m_properties = nullptr;
    QTreeWidget *m_events = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_help = nullptr;
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace vorn
