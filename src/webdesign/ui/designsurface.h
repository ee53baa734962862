#pragma once
// The design surface of a web page: 2000 x 2000 pixels holding one widget
// per component of the page, under an overlay that owns the mouse and the
// keys (selection, rubber band, handles to move and resize, snapping to the
// grid, insertion, drag and drop from the palette, the clipboard). Every edit
// is one step of the surface's undo stack; a step keeps the page text before
// and after it.

#include "webdesign/webcomponents.h"
#include "webdesign/webpage.h"

#include <QWidget>

#include <map>

class QUndoStack;

namespace vorn {

class TDesignOverlay;

// The palette's drag data: the class name of the component to insert.
inline constexpr const char *kWebClassMime = "application/x-vorn-web-class";
// The clipboard's: the components as page elements (also put as plain text).
inline constexpr const char *kWebComponentsMime = "application/x-vorn-web-components";

enum class TAlignment { Left, Right, Top, Bottom, HorizontalCentre, VerticalCentre, SameWidth, SameHeight };

class TDesignSurface : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGridStep = 8;
    static constexpr int kSize = 2000;

    explicit TDesignSurface(QWidget *parent = nullptr);
    ~TDesignSurface() override;

    // Replaces the page with the one in `text`. A failed read shows nothing
    // (no half page) and HasPage() stays false until a read succeeds.
    TWebReadResult Read(const QString &text);
    bool HasPage() const { return m_hasPage; }
    std::optional<QString> Generate(QString *error = nullptr) const;
    // The page's text as it stands after the last read or edit step (what
    // Generate would give then, without generating it again); empty without a page.
    const QString &Text() const { return m_text; }
    TWebPage &Page() { return m_page; }
    // The page as a document (title, colours, links): what the inspector
    // shows when no component is selected.
    TDesignPanel &Document() { return m_document; }
    // The font new components take.
    void SetDesignerFont(const TWebFont &font) { m_page.DesignerFont = font; }

    QList<TWebObject *> Selection() const;
    void SetSelection(const QList<TWebObject *> &components);
    void ClearSelection();
    QWidget *WidgetOf(const TWebObject *component) const;
    // The topmost component under a point of the surface.
    TWebObject *ComponentAt(const QPoint &point) const;
    QRect RectOf(TWebObject *component) const;

    // The class the next click on the surface inserts (empty: none).
    void SetInsertClass(const QString &className) { m_insertClass = className; }
    const QString &InsertClass() const { return m_insertClass; }
    // A new component of a registered class at a point (snapped to the
    // grid), named by the designer's rule and made the only selection.
    // Nothing for other classes.
    TWebObject *InsertComponent(const QString &className, const QPoint &at);

    void DeleteSelection();
    void MoveSelection(int dx, int dy);
    void ResizeSelection(int dw, int dh);
    // Tab and Shift+Tab: the next or prior component in page order.
    void SelectNext(bool backward);
    // Relative to the first selected component.
    void AlignSelection(TAlignment how);
    void CopySelection();
    void CutSelection();
    // Components from the clipboard, with fresh names, one grid step away
    // from where they were.
    bool Paste();
    void DuplicateSelection();
    // Pastes page elements (what the clipboard carries).
    bool PasteText(const QString &elements, QString *error = nullptr);
    QString SelectionText() const;

    // Edits made outside the surface (tool bar, inspector) are wrapped in
    // Begin/End: together one undo step. Steps nest; the outermost counts.
    void BeginEdit();
    void EndEdit(const QString &what);
    // The widgets made again from the components (after an edit of values).
    void RefreshComponents();
    QUndoStack *UndoStack() const { return m_undo; }

    bool GridVisible() const { return m_grid; }
    void SetGridVisible(bool visible);

    // Restores a step's page (the undo stack's commands use it).
    void RestoreState(const QString &text, const QList<int> &selection);
    QList<int> SelectionIndexes() const;

Q_SIGNALS:
    void selectionChanged();
    // After any edit, undo or redo.
    void changed();
    // A palette class was inserted: the palette goes back to its pointer.
    void inserted();
    // Double click: the first selected component, or null for the surface.
    void openEditorRequested(TWebObject *component);
    void inspectorRequested();
    void codeViewRequested();
    // An edit made the generator lay out anew the lines of these components
    // (their source had a layout of its own); each is told once a read.
    void layoutRelaid(const QStringList &components);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TDesignOverlay;
    void rebuildWidgets();
    void placeWidget(TWebObject *component);
    void setSelectionQuiet(const QList<TWebObject *> &components);

    TWebPage m_page;
    TDesignPanel m_document;
    bool m_hasPage = false;
    std::map<const TWebObject *, QWidget *> m_widgets;
    QList<TWebObject *> m_selection;
    QString m_insertClass;
    TDesignOverlay *m_overlay = nullptr;
    QUndoStack *m_undo = nullptr;
    bool m_grid = true;
    int m_editDepth = 0;
    QString m_text;
    QString m_stepText;
    QStringList m_relaidTold;
    QList<int> m_stepSelection;
};

} // namespace vorn
