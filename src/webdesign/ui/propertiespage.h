#pragma once
// The page inspector: the main window's "Propriedades" page while a page
// tab shows its designer. It shows the selected components' rows (the
// document's when nothing is selected), edits them as one undo step of the
// surface each, and opens the item editor of lists and grids.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace vorn {

class TDesignSurface;
class TPropertyGrid;
class TWebObject;

class TPageInspector : public QWidget
{
    Q_OBJECT
public:
    explicit TPageInspector(QWidget *parent = nullptr);

    // Null detaches (the grid empties).
    void Attach(TDesignSurface *surface);
    TDesignSurface *Surface() const;
    TPropertyGrid *Grid() const { return m_grid; }
    void SetByCategory(bool byCategory);
    // The rows again; after a selection change the current row becomes the
    // first of Caption, Text, Lines, DocTitle, Items, Name, ID.
    void Refresh(bool selectionChanged);

    // Tells the user why an edit was refused (set by the designer).
    std::function<void(const QString &message)> showError;

Q_SIGNALS:
    // An ID (or Name) changed: the structure tree is made again.
    void structureChanged();

private:
    QPointer<TDesignSurface> m_surface;
    TPropertyGrid *m_grid = nullptr;
    QMetaObject::Connection m_connections[3];
};

// The item editor of a component's list (its first collection property when
// `property` is empty), as one undo step; false when it has none or the user
// cancelled.
bool EditComponentCollection(TDesignSurface &surface, TWebObject &component, const QString &property,
                             const std::function<void(const QString &)> &showError, QWidget *parent);

} // namespace vorn
