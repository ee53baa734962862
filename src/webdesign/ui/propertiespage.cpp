/*
 * Builds the designer's property inspector on top of a TPropertyGrid and ties it to one design
 * surface at a time. The inspected objects are the surface's selection, or the page document when
 * nothing is selected. An edit typed into the grid comes back through onEdit and runs between the
 * surface's BeginEdit and EndEdit, so each edit is one undo step. The grid is then rebuilt later
 * from InspectorRows. Three signal connections, kept so they can be cut when another surface is
 * attached, keep the rows in step with selection changes, surface changes and the surface's
 * destruction.
 */
#include "webdesign/ui/propertiespage.h"

#include "core/userprompt.h"
#include "webdesign/componentproperties.h"
#include "webdesign/ui/collectiondialog.h"
#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/propertygrid.h"

#include <QVBoxLayout>

namespace vorn {

namespace {

// Property edits and row building work on this list, so an empty selection still has a target: the
// document itself.
std::vector<TWebObject *> inspected(TDesignSurface &surface)
{
    const QList<TWebObject *> selection = surface.Selection();
    if (selection.isEmpty())
        return {&surface.Document()};
    return std::vector<TWebObject *>(selection.begin(), selection.end());
}

} // namespace

bool EditComponentCollection(TDesignSurface &surface, TWebObject &component, const QString &property,
                             const std::function<void(const QString &)> &showError, QWidget *parent)
{
    // Takes the first collection property that has a getter; an empty `property` accepts any name,
    // otherwise the name is compared case-insensitively.
    const TWebPropInfo *prop = nullptr;
    for (const TWebPropInfo &p : component.Properties())
        if (p.type == TWebPropType::Collection && p.collection &&
            (property.isEmpty() || p.name.compare(property, Qt::CaseInsensitive) == 0)) {
            prop = &p;
            break;
        }
    if (!prop)
        return false;
    TWebCollectionItems *items = prop->collection(component);
    if (!items)
        return false;
    // BeginEdit and EndEdit are always paired, even when the dialog is cancelled. The components
    // are refreshed before the step is closed, so the surface redraws whatever the dialog changed.
    surface.BeginEdit();
    const bool confirmed = TCollectionDialog::Edit(*items, &surface.Page(), showError, parent);
    surface.RefreshComponents();
    surface.EndEdit(QObject::tr("Lista de Valores"));
    return confirmed;
}

TPageInspector::TPageInspector(QWidget *parent) : QWidget(parent)
{
    m_grid = new TPropertyGrid(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Returns false without a surface, and the grid then restores the old value. EndEdit runs even
    // when the edit fails, to balance BeginEdit.
    m_grid->onEdit = [this](const TInspectorRow &row, const QString &text, QString *error) {
        if (!m_surface)
            return false;
        TDesignSurface &surface = *m_surface;
        surface.BeginEdit();
        const bool ok = ApplyInspectorEdit(surface.Page(), inspected(surface), row.path, text, error);
        if (ok)
            surface.RefreshComponents();
        surface.EndEdit(tr("Alterar %1").arg(row.displayName));
        surface.update(); // the document's colours
        if (ok) {
            // The grid is made again after its editor has closed.
            QMetaObject::invokeMethod(this, [this] { Refresh(false); }, Qt::QueuedConnection);
            // Only a top-level ID or Name row (matched case-insensitively) changes the structure
            // tree. Nested rows with those names do not.
            const QString name = row.propertyName.toLower();
            if (row.level == 0 && (name == QLatin1String("id") || name == QLatin1String("name")))
                Q_EMIT structureChanged();
        }
        return ok;
    };
    m_grid->onOpenEditor = [this](const TInspectorRow &row) {
        // Needs exactly one selected component. With nothing selected the document is inspected,
        // and it is never passed here.
        if (!m_surface || m_surface->Selection().size() != 1)
            return;
        if (EditComponentCollection(*m_surface, *m_surface->Selection().first(), row.propertyName, showError, window()))
            Refresh(false);
    };
    connect(m_grid, &TPropertyGrid::editRefused, this, [this](const QString &message) {
        if (showError)
            showError(message);
    });
}

void TPageInspector::Attach(TDesignSurface *surface)
{
    // Re-attaching the same surface returns early, so its signals are never connected twice.
    if (surface == m_surface)
        return;
    for (QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_surface = surface;
    if (!surface) {
        m_grid->SetRows({}, -1);
        return;
    }
    // While the grid's editor is open, a surface change does not rebuild the rows; the queued
    // Refresh after the edit does it. Without this check the rows would be cleared under the open
    // editor.
    m_connections[0] = connect(surface, &TDesignSurface::selectionChanged, this, [this] { Refresh(true); });
    m_connections[1] = connect(surface, &TDesignSurface::changed, this, [this] {
        if (!m_grid->Editing())
            Refresh(false);
    });
    // The QPointer already becomes null when the surface is destroyed; this also empties the grid
    // at once.
    m_connections[2] = connect(surface, &QObject::destroyed, this, [this] { m_grid->SetRows({}, -1); });
    Refresh(true);
}

TDesignSurface *TPageInspector::Surface() const { return m_surface.data(); }

void TPageInspector::SetByCategory(bool byCategory) { m_grid->SetByCategory(byCategory); }

void TPageInspector::Refresh(bool selectionChanged)
{
    if (!m_surface) {
        m_grid->SetRows({}, -1);
        return;
    }
    std::vector<TInspectorRow> rows = InspectorRows(inspected(*m_surface));
    int current = -1;
    // Outside a selection change, the current row is kept by its path. The loop does not break, so
    // the last row with that path wins; with no match there is no current row.
    if (selectionChanged) {
        current = CurrentInspectorRow(rows);
    } else if (const TInspectorRow *row = m_grid->CurrentRow()) {
        const QString path = row->path;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].path == path)
                current = int(i);
    }
    m_grid->SetRows(std::move(rows), current);
}

} // namespace vorn
