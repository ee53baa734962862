/*
 * A fixed square widget that holds a TWebPage model, one real widget per component built by
 * CreateComponentWidget, and a TDesignOverlay stacked above them. The overlay takes every mouse,
 * key and drop and paints the selection handles. Every change runs between BeginEdit and EndEdit:
 * BeginEdit remembers the last generated text and the selection as component indexes. EndEdit
 * generates the page again and, if the text differs, pushes a TSurfaceStep holding both versions.
 * Undo and redo re-read a step's text through RestoreState, which rebuilds every widget. Copy,
 * paste and duplicate also travel as page text.
 */
#include "webdesign/ui/designsurface.h"

#include "webdesign/ui/componentwidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace vorn {

namespace {

// Rounds to the nearest multiple of the grid step. With a step of 8, 11 gives qRound(1.375) = 1,
// so 8; 12 gives qRound(1.5) = 2, so 16; -3 gives qRound(-0.375) = 0, so 0.
int snap(int value) { return qRound(value / double(TDesignSurface::kGridStep)) * TDesignSurface::kGridStep; }

// One designer edit: the page before and after it.
class TSurfaceStep : public QUndoCommand
{
public:
    // The selections are component indexes, not pointers, because RestoreState reads the page anew
    // and the old objects are not kept.
    TSurfaceStep(TDesignSurface *surface, const QString &what, QString before, QList<int> selectionBefore,
                 QString after, QList<int> selectionAfter)
        : QUndoCommand(what), m_surface(surface), m_before(std::move(before)), m_after(std::move(after)),
          m_selectionBefore(std::move(selectionBefore)), m_selectionAfter(std::move(selectionAfter))
    {
    }
    void undo() override { m_surface->RestoreState(m_before, m_selectionBefore); }
    // QUndoStack::push calls redo at once. The edit is already on the surface then, so the first
    // call only sets m_done, and only later redos restore the after-state.
    void redo() override
    {
        if (m_done)
            m_surface->RestoreState(m_after, m_selectionAfter);
        m_done = true; // the first time the edit is already on the surface
    }

private:
    TDesignSurface *m_surface;
    QString m_before, m_after;
    QList<int> m_selectionBefore, m_selectionAfter;
    bool m_done = false;
};

} // namespace

// Above every component widget: takes the mouse, the keys and the drops,
// and draws the selection handles and the rubber band.
class TDesignOverlay : public QWidget
{
public:
    // Strong focus lets keys arrive after a click or a Tab. Mouse tracking lets the cursor change
    // over handles and components with no button held.
    explicit TDesignOverlay(TDesignSurface *surface) : QWidget(surface), m_surface(surface)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QList<TWebObject *> selection = m_surface->Selection();
        // The first selected component is drawn dark blue and the others grey. The first is the
        // one that moves snap to and that alignment takes as its base.
        for (int i = 0; i < selection.size(); ++i) {
            const QRect r = m_surface->RectOf(selection.at(i));
            p.setPen(QPen(i == 0 ? QColor(0, 0, 128) : QColor(110, 110, 110), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            // Shrunk by one pixel so the dashed frame lies on the component's last row and column
            // rather than outside it.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            for (const QRect &h : handles(r))
                p.fillRect(h, i == 0 ? QColor(0, 0, 128) : QColor(110, 110, 110));
        }
        if (m_mode == Mode::Band) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(QRect(m_pressAt, m_lastAt).normalized());
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Any button takes the focus, so the keys go to the surface after a click.
        setFocus();
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        m_pressAt = m_lastAt = at;
        m_moved = false;
        // Insert mode comes before selecting: the click places the chosen class. InsertComponent
        // clears the insert class, so one choice makes one insertion.
        if (!m_surface->InsertClass().isEmpty()) {
            m_surface->InsertComponent(m_surface->InsertClass(), at);
            Q_EMIT m_surface->inserted();
            return;
        }
        // A handle of a selected component: resize it.
        const QList<TWebObject *> selection = m_surface->Selection();
        // Handles are tested before components because they stick out past the rectangle. The
        // BeginEdit here is closed by the EndEdit in mouseReleaseEvent.
        for (TWebObject *c : selection) {
            const QList<QRect> hs = handles(m_surface->RectOf(c));
            for (int h = 0; h < hs.size(); ++h)
                if (hs.at(h).contains(at)) {
                    m_mode = Mode::Resize;
                    m_handle = h;
                    m_target = c;
                    m_origin = m_surface->RectOf(c);
                    m_surface->BeginEdit();
                    return;
                }
        }
        TWebObject *hit = m_surface->ComponentAt(at);
        // A press on empty space starts a rubber band. With Shift, the current selection is kept
        // as the band's base, and the band adds to it.
        if (!hit) {
            if (!(event->modifiers() & Qt::ShiftModifier))
                m_surface->ClearSelection();
            m_mode = Mode::Band;
            m_bandBase = m_surface->Selection();
            return;
        }
        QList<TWebObject *> now = selection;
        // Shift toggles the hit component in or out of the selection and starts no drag, so no
        // edit is opened.
        if (event->modifiers() & Qt::ShiftModifier) {
            if (now.contains(hit))
                now.removeAll(hit);
            else
                now.append(hit);
            m_surface->SetSelection(now);
            return;
        }
        // A press on a component that is already selected keeps the whole selection, so all of it
        // moves together.
        if (!now.contains(hit))
            m_surface->SetSelection({hit});
        m_mode = Mode::Move;
        // m_origins is parallel to the selection by index, captured once at the press so every
        // move is measured from where the drag began.
        m_origins.clear();
        for (TWebObject *c : m_surface->Selection())
            m_origins.append(m_surface->RectOf(c));
        m_surface->BeginEdit();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        if (m_mode == Mode::None) {
            updateCursor(at);
            return;
        }
        m_lastAt = at;
        const QPoint delta = at - m_pressAt;
        // A dead zone of 3 pixels (Manhattan distance) keeps a plain click from moving anything.
        // Once crossed, m_moved stays set for the rest of the drag.
        if (!m_moved && delta.manhattanLength() < 3)
            return;
        m_moved = true;
        if (m_mode == Mode::Move) {
            const QList<TWebObject *> selection = m_surface->Selection();
            // The saved origins must still match the selection one to one; otherwise the move is
            // skipped.
            if (selection.isEmpty() || m_origins.size() != selection.size())
                return;
            // The first component snaps to the grid; the others keep their distance to it.
            const QPoint first = m_origins.first().topLeft();
            // Only the first component is snapped. With a step of 8, a first left of 13 and a
            // delta of 10 give snap(23) = 24, so the offset is 11, and every selected control
            // moves 11.
            const QPoint offset(snap(first.x() + delta.x()) - first.x(), snap(first.y() + delta.y()) - first.y());
            for (int i = 0; i < selection.size(); ++i)
                if (auto *control = dynamic_cast<TWebControl *>(selection.at(i))) {
                    // Each control is clamped at 0 on its own, so no control goes to a negative
                    // position.
                    control->Left = qMax(0, m_origins.at(i).left() + offset.x());
                    control->Top = qMax(0, m_origins.at(i).top() + offset.y());
                    m_surface->placeWidget(control);
                }
        } else if (m_mode == Mode::Resize) {
            auto *control = dynamic_cast<TWebControl *>(m_target);
            if (!control)
                return;
            // Starts from the rectangle saved at the press, so the result depends only on the
            // total delta and not on earlier move events.
            QRect r = m_origin;
            // Handles: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
            if (m_handle == 0 || m_handle == 6 || m_handle == 7)
                r.setLeft(qMin(snap(m_origin.left() + delta.x()), r.right() - 4));
            if (m_handle >= 2 && m_handle <= 4)
                r.setRight(qMax(snap(m_origin.right() + 1 + delta.x()) - 1, r.left() + 4));
            if (m_handle <= 2)
                r.setTop(qMin(snap(m_origin.top() + delta.y()), r.bottom() - 4));
            if (m_handle >= 4 && m_handle <= 6)
                r.setBottom(qMax(snap(m_origin.bottom() + 1 + delta.y()) - 1, r.top() + 4));
            control->Left = qMax(0, r.left());
            control->Top = qMax(0, r.top());
            control->Width = r.width();
            control->Height = r.height();
            m_surface->placeWidget(control);
        } else if (m_mode == Mode::Band) {
            // The band selects its base plus every component it touches. The quiet setter is used
            // during the drag; release emits selectionChanged once.
            const QRect band = QRect(m_pressAt, at).normalized();
            QList<TWebObject *> chosen = m_bandBase;
            for (TWebObject *c : m_surface->Page().Components())
                if (band.intersects(m_surface->RectOf(c)) && !chosen.contains(c))
                    chosen.append(c);
            m_surface->setSelectionQuiet(chosen);
        }
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The mode is reset before acting. EndEdit closes the step opened at the press; a click
        // with no move generates the same text, so nothing is pushed.
        const Mode mode = std::exchange(m_mode, Mode::None);
        if (mode == Mode::Move)
            m_surface->EndEdit(QCoreApplication::translate("vorn::TDesignOverlay", "Mover"));
        else if (mode == Mode::Resize)
            m_surface->EndEdit(QCoreApplication::translate("vorn::TDesignOverlay", "Redimensionar"));
        else if (mode == Mode::Band)
            Q_EMIT m_surface->selectionChanged();
        update();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QList<TWebObject *> selection = m_surface->Selection();
        TWebObject *target = selection.isEmpty() ? nullptr : selection.first();
        // With nothing selected, the page document itself gets deOpenEditor. The signal then
        // carries the target, which is null in that case.
        TDesignerEvent open;
        (target ? static_cast<TWebObject &>(*target) : m_surface->Document()).OnDesignerEvent(deOpenEditor, open);
        Q_EMIT m_surface->openEditorRequested(target);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Undo)) {
            m_surface->UndoStack()->undo();
            return;
        }
        // Ctrl+Shift+Z is matched explicitly beside the platform's own Redo binding.
        if (event->matches(QKeySequence::Redo) || event->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
            m_surface->UndoStack()->redo();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            m_surface->CopySelection();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            m_surface->CutSelection();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            m_surface->Paste();
            return;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            const std::vector<TWebObject *> all = m_surface->Page().Components();
            m_surface->SetSelection(QList<TWebObject *>(all.begin(), all.end()));
            return;
        }
        if (event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_D)) {
            m_surface->DuplicateSelection();
            return;
        }
        // Arrows resize by one pixel with Ctrl, move by one grid step with Shift, and move by one
        // pixel otherwise.
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        int dx = 0, dy = 0;
        switch (event->key()) {
        case Qt::Key_Left: dx = -1; break;
        case Qt::Key_Right: dx = 1; break;
        case Qt::Key_Up: dy = -1; break;
        case Qt::Key_Down: dy = 1; break;
        case Qt::Key_Delete: m_surface->DeleteSelection(); return;
        case Qt::Key_Escape: m_surface->ClearSelection(); return;
        case Qt::Key_Tab: m_surface->SelectNext(false); return;
        case Qt::Key_Backtab: m_surface->SelectNext(true); return;
        case Qt::Key_F11:
        case Qt::Key_F12: Q_EMIT m_surface->codeViewRequested(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift+Enter is swallowed without opening the inspector.
            if (!shift)
                Q_EMIT m_surface->inspectorRequested();
            return;
        // Keys not handled here go to QWidget's default handling and leave the switch; only the
        // arrow keys reach the code after it.
        default: QWidget::keyPressEvent(event); return;
        }
        if (ctrl)
            m_surface->ResizeSelection(dx, dy);
        else if (shift)
            m_surface->MoveSelection(dx * TDesignSurface::kGridStep, dy * TDesignSurface::kGridStep);
        else
            m_surface->MoveSelection(dx, dy);
    }

    // Returning false keeps Tab from moving the focus off the overlay, so keyPressEvent receives
    // Tab and Backtab.
    bool focusNextPrevChild(bool) override { return false; } // Tab walks the components

    bool event(QEvent *event) override
    {
        // F11 and F12 on the surface go back to the code, whatever the window's commands say.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F11 || key == Qt::Key_F12 || key == Qt::Key_Delete || key == Qt::Key_Tab ||
                key == Qt::Key_Backtab) {
                event->accept();
                return true;
            }
        }
        return QWidget::event(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A right click on an unselected component selects it alone. A click on a selected one
        // keeps the selection, and empty space leaves it unchanged.
        if (TWebObject *hit = m_surface->ComponentAt(event->pos()); hit && !m_surface->Selection().contains(hit))
            m_surface->SetSelection({hit});
        const bool any = !m_surface->Selection().isEmpty();
        const bool several = m_surface->Selection().size() > 1;
        QMenu menu(this);
        menu.addAction(QCoreApplication::translate("vorn::TDesignOverlay", "Recor&tar"), m_surface, &TDesignSurface::CutSelection)->setEnabled(any);
        menu.addAction(QCoreApplication::translate("vorn::TDesignOverlay", "&Copiar"), m_surface, &TDesignSurface::CopySelection)->setEnabled(any);
        menu.addAction(QCoreApplication::translate("vorn::TDesignOverlay", "C&olar"), m_surface, &TDesignSurface::Paste);
        menu.addAction(QCoreApplication::translate("vorn::TDesignOverlay", "&Duplicar"), m_surface, &TDesignSurface::DuplicateSelection)->setEnabled(any);
        menu.addAction(QCoreApplication::translate("vorn::TDesignOverlay", "&Excluir"), m_surface, &TDesignSurface::DeleteSelection)->setEnabled(any);
        menu.addSeparator();
        QMenu *align = menu.addMenu(QCoreApplication::translate("vorn::TDesignOverlay", "&Alinhar"));
        // Alignment needs at least two components, the same minimum that AlignSelection checks.
        align->setEnabled(several);
        // QT_TR_NOOP only marks the captions for extraction; they are translated when the actions
        // are added, in the overlay's context.
        const std::pair<const char *, TAlignment> entries[] = {
            {QT_TR_NOOP("Pela &esquerda"), TAlignment::Left},
            {QT_TR_NOOP("Pela &direita"), TAlignment::Right},
            {QT_TR_NOOP("Pelo &topo"), TAlignment::Top},
            {QT_TR_NOOP("Pela &base"), TAlignment::Bottom},
            {QT_TR_NOOP("Centros na &horizontal"), TAlignment::HorizontalCentre},
            {QT_TR_NOOP("Centros na &vertical"), TAlignment::VerticalCentre},
            {QT_TR_NOOP("Mesma &largura"), TAlignment::SameWidth},
            {QT_TR_NOOP("Mesma &altura"), TAlignment::SameHeight},
        };
        for (const auto &[caption, how] : entries) {
            // Copied into a plain variable, because structured bindings cannot be captured by a
            // lambda before C++20.
            const TAlignment h = how;
            align->addAction(QCoreApplication::translate("vorn::TDesignOverlay", caption), m_surface, [this, h] { m_surface->AlignSelection(h); });
        }
        menu.exec(event->globalPos());
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Only the palette's items are accepted.
        if (event->mimeData()->hasFormat(QString::fromLatin1(kWebClassMime)))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kWebClassMime)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QString className =
            QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kWebClassMime)));
        // A class that InsertComponent refuses leaves the drop unaccepted.
        if (m_surface->InsertComponent(className, event->position().toPoint())) {
            event->acceptProposedAction();
            Q_EMIT m_surface->inserted();
        }
    }

private:
    enum class Mode { None, Move, Resize, Band };

    // Eight 6-pixel squares centred on the corners and edge midpoints, numbered clockwise from
    // top-left, the order the resize code and the cursor table use. Right and bottom use the outer
    // edge: for a left of 10 and a width of 40, right() is 49, so ri = 50 - 3 = 47.
    static QList<QRect> handles(const QRect &r)
    {
        constexpr int s = 6;
        const int l = r.left() - s / 2, t = r.top() - s / 2, ri = r.right() + 1 - s / 2, b = r.bottom() + 1 - s / 2;
        const int cx = r.center().x() - s / 2, cy = r.center().y() - s / 2;
        return {QRect(l, t, s, s),  QRect(cx, t, s, s), QRect(ri, t, s, s), QRect(ri, cy, s, s),
                QRect(ri, b, s, s), QRect(cx, b, s, s), QRect(l, b, s, s),   QRect(l, cy, s, s)};
    }

    void updateCursor(const QPoint &at)
    {
        // The shapes are indexed like the handles: diagonal cursors for the corners, vertical for
        // the top and bottom, horizontal for the sides.
        static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        // In insert mode a cross cursor is shown everywhere, since the next click places a
        // component.
        if (!m_surface->InsertClass().isEmpty()) {
            setCursor(Qt::CrossCursor);
            return;
        }
        for (TWebObject *c : m_surface->Selection()) {
            const QList<QRect> hs = handles(m_surface->RectOf(c));
            for (int h = 0; h < hs.size(); ++h)
                if (hs.at(h).contains(at)) {
                    setCursor(shapes[h]);
                    return;
                }
        }
        // A move cursor over any component, the arrow elsewhere.
        setCursor(m_surface->ComponentAt(at) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }

    TDesignSurface *m_surface;
    Mode m_mode = Mode::None;
    QPoint m_pressAt, m_lastAt;
    bool m_moved = false;
    // The selection's rectangles at the press, used by a Move drag.
    QList<QRect> m_origins;
    // The selection a band adds to, captured at the press.
    QList<TWebObject *> m_bandBase;
    // The component, handle index and starting rectangle of a Resize drag.
    TWebObject *m_target = nullptr;
    QRect m_origin;
    int m_handle = -1;
};

TDesignSurface::TDesignSurface(QWidget *parent) : QWidget(parent)
{
    // The surface has a fixed square size of kSize on each side. The overlay covers it and is its
    // focus proxy, so focusing the surface focuses the overlay.
    setFixedSize(kSize, kSize);
    setAutoFillBackground(false);
    // Components take the page's colours, not those of whatever holds the surface.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    m_undo = new QUndoStack(this);
    m_overlay = new TDesignOverlay(this);
    m_overlay->setGeometry(rect());
    setFocusProxy(m_overlay);
    m_page.DesignerFont = DefaultDesignerFont();
}

TDesignSurface::~TDesignSurface()
{
    // The stack clears itself when it goes: nobody is to hear of it then.
    m_undo->blockSignals(true);
}

// Reading a page discards the selection, the record of reported relaid components, and the undo
// history, since their indexes belong to the previous page.
TWebReadResult TDesignSurface::Read(const QString &text)
{
    m_selection.clear();
    m_relaidTold.clear();
    m_undo->clear();
    m_page.LineEnds = DetectLineEnd(text, LineEnd::CrLf); // the text comes back as it was laid out
    const TWebReadResult result = m_page.Read(text);
    m_hasPage = result.ok;
    // A failed read empties the page, so no partly read page is shown.
    if (!m_hasPage)
        m_page.Clear(); // never a half page on the surface
    // The baseline is the page generated again rather than the input text, so an edit that changes
    // nothing compares equal in EndEdit and pushes no step.
    m_text = m_hasPage ? m_page.Generate().value_or(QString()) : QString();
    rebuildWidgets();
    Q_EMIT selectionChanged();
    return result;
}

std::optional<QString> TDesignSurface::Generate(QString *error) const
{
    if (!m_hasPage) {
        if (error)
            *error = tr("A página não foi lida.");
        return std::nullopt;
    }
    return m_page.Generate(error);
}

// Every widget is deleted and built fresh. The overlay is raised again because new children would
// otherwise stack above it.
void TDesignSurface::rebuildWidgets()
{
    for (auto &[component, widget] : m_widgets)
        delete widget;
    m_widgets.clear();
    for (TWebObject *c : m_page.Components())
        m_widgets[c] = CreateComponentWidget(*c, this);
    m_overlay->raise();
    m_overlay->update();
}

void TDesignSurface::RefreshComponents()
{
    // Pointers stay valid here because the page is not read again; only the widgets are replaced.
    const QList<TWebObject *> keep = m_selection;
    rebuildWidgets();
    m_selection = keep;
}

void TDesignSurface::placeWidget(TWebObject *component)
{
    if (QWidget *w = WidgetOf(component))
        w->setGeometry(ComponentRect(*component, w));
}

QWidget *TDesignSurface::WidgetOf(const TWebObject *component) const
{
    const auto it = m_widgets.find(component);
    return it == m_widgets.end() ? nullptr : it->second;
}

// Prefers the shown widget's geometry, which a drag updates, and falls back to the model's
// rectangle.
QRect TDesignSurface::RectOf(TWebObject *component) const
{
    QWidget *w = WidgetOf(component);
    return w ? w->geometry() : ComponentRect(*component, nullptr);
}

TWebObject *TDesignSurface::ComponentAt(const QPoint &point) const
{
    const std::vector<TWebObject *> components = m_page.Components();
    // Searches from the end of the component list, which is also the order the widgets stack in,
    // so the topmost component wins.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (RectOf(*it).contains(point))
            return *it;
    return nullptr;
}

QList<TWebObject *> TDesignSurface::Selection() const { return m_selection; }

// Keeps only components that have a widget, with no duplicates, in the given order. It emits
// nothing; callers emit selectionChanged themselves, once.
void TDesignSurface::setSelectionQuiet(const QList<TWebObject *> &components)
{
    m_selection.clear();
    for (TWebObject *c : components)
        if (m_widgets.count(c) && !m_selection.contains(c))
            m_selection.append(c);
    m_overlay->update();
}

void TDesignSurface::SetSelection(const QList<TWebObject *> &components)
{
    setSelectionQuiet(components);
    Q_EMIT selectionChanged();
}

void TDesignSurface::ClearSelection() { SetSelection({}); }

// Indexes follow the selection order, so the first selected stays first after a restore.
QList<int> TDesignSurface::SelectionIndexes() const
{
    const std::vector<TWebObject *> components = m_page.Components();
    QList<int> indexes;
    for (TWebObject *c : m_selection) {
        const auto it = std::find(components.begin(), components.end(), c);
        if (it != components.end())
            indexes.append(int(it - components.begin()));
    }
    return indexes;
}

// Used by undo steps. The page is read again, so old pointers are dropped, and the selection is
// rebuilt from indexes, with any index out of range skipped.
void TDesignSurface::RestoreState(const QString &text, const QList<int> &selection)
{
    m_selection.clear();
    const TWebReadResult result = m_page.Read(text);
    m_hasPage = result.ok;
    m_text = m_hasPage ? text : QString(); // a step's text was generated: it reads back to itself
    rebuildWidgets();
    const std::vector<TWebObject *> components = m_page.Components();
    QList<TWebObject *> chosen;
    for (int i : selection)
        if (i >= 0 && i < int(components.size()))
            chosen.append(components.at(i));
    setSelectionQuiet(chosen);
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

// Calls may nest; only the outermost BeginEdit records the baseline, and only its matching EndEdit
// pushes a step.
void TDesignSurface::BeginEdit()
{
    if (m_editDepth++ > 0)
        return;
    // m_text is kept current by Read, RestoreState and each EndEdit, so it holds the page as it
    // was before this edit.
    m_stepText = m_text;
    m_stepSelection = SelectionIndexes();
}

void TDesignSurface::EndEdit(const QString &what)
{
    // An EndEdit with no open edit is ignored, and an inner one only lowers the depth.
    if (m_editDepth == 0 || --m_editDepth > 0)
        return;
    const QString after = Generate().value_or(QString());
    m_text = after;
    // No change means no step and no changed signal, as after a click that did not move anything.
    if (after == m_stepText) {
        m_overlay->update();
        return;
    }
    // The push calls redo at once, which the step's first-call flag turns into nothing.
    m_undo->push(new TSurfaceStep(this, what, m_stepText, m_stepSelection, after, SelectionIndexes()));
    m_overlay->update();
    Q_EMIT changed();
    QStringList fresh;
    // Each relaid component is reported only once between two reads of the page.
    for (const QString &component : m_page.RelaidComponents())
        if (!m_relaidTold.contains(component)) {
            m_relaidTold.append(component);
            fresh.append(component);
        }
    if (!fresh.isEmpty())
        Q_EMIT layoutRelaid(fresh);
}

TWebObject *TDesignSurface::InsertComponent(const QString &chosen, const QPoint &at)
{
    const QString className = chosen; // `chosen` may be the insert class itself
    // Insert mode ends here even if the insert then fails.
    m_insertClass.clear();
    if (!m_hasPage || !IsWebClass(className))
        return nullptr;
    BeginEdit();
    TWebObject *component = m_page.AddComponent(className);
    if (!component) {
        EndEdit(QString());
        return nullptr;
    }
    // The new component gets a designer name derived from its class name that the page reports as
    // unique.
    component->SetID(m_page.UniqueDesignerName(component->ClassName()));
    if (auto *control = dynamic_cast<TWebControl *>(component)) {
        // The position is snapped and kept inside the surface, with at least one grid step left
        // before the far edge.
        control->Left = qBound(0, snap(at.x()), kSize - kGridStep);
        control->Top = qBound(0, snap(at.y()), kSize - kGridStep);
    }
    QWidget *widget = CreateComponentWidget(*component, this);
    m_widgets[component] = widget;
    // A control with no size takes the size its new widget chose, so the model and the widget
    // agree.
    if (auto *control = dynamic_cast<TWebControl *>(component); control && (control->Width <= 0 || control->Height <= 0)) {
        // A new component keeps the size it is shown with.
        control->Width = widget->width();
        control->Height = widget->height();
    }
    m_overlay->raise();
    // The insert is selected quietly; selectionChanged is emitted once, after EndEdit.
    setSelectionQuiet({component});
    EndEdit(tr("Inserir %1").arg(component->ID()));
    Q_EMIT selectionChanged();
    return component;
}

void TDesignSurface::DeleteSelection()
{
    if (m_selection.isEmpty())
        return;
    BeginEdit();
    // The selection is emptied first, so nothing still points at the removed components. Each
    // widget is deleted before its component is removed from the page.
    for (TWebObject *c : std::exchange(m_selection, {})) {
        delete WidgetOf(c);
        m_widgets.erase(c);
        m_page.RemoveComponent(c);
    }
    EndEdit(tr("Excluir"));
    Q_EMIT selectionChanged();
}

void TDesignSurface::MoveSelection(int dx, int dy)
{
    if (m_selection.isEmpty())
        return;
    BeginEdit();
    for (TWebObject *c : m_selection)
        if (auto *control = dynamic_cast<TWebControl *>(c)) {
            // Moves by pixels; a control never goes to a negative position.
            control->Left = qMax(0, control->Left + dx);
            control->Top = qMax(0, control->Top + dy);
            placeWidget(c);
        }
    EndEdit(tr("Mover"));
    Q_EMIT selectionChanged();
}

void TDesignSurface::ResizeSelection(int dw, int dh)
{
    if (m_selection.isEmpty())
        return;
    BeginEdit();
    for (TWebObject *c : m_selection)
        if (auto *control = dynamic_cast<TWebControl *>(c)) {
            // The size is taken from the shown rectangle, so a control without an explicit size
            // grows from what is on screen. It never goes below 4 pixels.
            const QRect r = RectOf(c);
            control->Width = qMax(4, r.width() + dw);
            control->Height = qMax(4, r.height() + dh);
            placeWidget(c);
        }
    EndEdit(tr("Redimensionar"));
    Q_EMIT selectionChanged();
}

void TDesignSurface::SelectNext(bool backward)
{
    const std::vector<TWebObject *> components = m_page.Components();
    if (components.empty())
        return;
    const int count = int(components.size());
    int at = -1;
    if (!m_selection.isEmpty())
        at = int(std::find(components.begin(), components.end(), m_selection.first()) - components.begin());
    // The first selected component decides the step, and the index wraps around. With 5
    // components, forward from index 4 gives 0, and backward from index 0 gives (0 + 4) % 5 = 4.
    // With nothing selected, forward picks the first and backward the last.
    const int next = at < 0 ? (backward ? count - 1 : 0) : (at + (backward ? count - 1 : 1)) % count;
    SetSelection({components.at(next)});
}

void TDesignSurface::AlignSelection(TAlignment how)
{
    if (m_selection.size() < 2)
        return;
    // The first selected component is the base; the others are aligned to it, and any that are not
    // controls are skipped.
    const QRect base = RectOf(m_selection.first());
    BeginEdit();
    for (TWebObject *c : m_selection.mid(1)) {
        auto *control = dynamic_cast<TWebControl *>(c);
        if (!control)
            continue;
        const QRect r = RectOf(c);
        switch (how) {
        case TAlignment::Left: control->Left = base.left(); break;
        // Matches the outer right edges. A base at left 10 with width 40 has right() 49, so a
        // control 30 wide gets a left of 50 - 30 = 20.
        case TAlignment::Right: control->Left = base.right() + 1 - r.width(); break;
        case TAlignment::Top: control->Top = base.top(); break;
        case TAlignment::Bottom: control->Top = base.bottom() + 1 - r.height(); break;
        // Uses integer halves, so an odd width puts the extra pixel on the right side.
        case TAlignment::HorizontalCentre: control->Left = base.center().x() - r.width() / 2; break;
        case TAlignment::VerticalCentre: control->Top = base.center().y() - r.height() / 2; break;
        case TAlignment::SameWidth: control->Width = base.width(); break;
        case TAlignment::SameHeight: control->Height = base.height(); break;
        }
        // Alignment can push a control past the top or left edge; it is clamped back to 0.
        control->Left = qMax(0, control->Left);
        control->Top = qMax(0, control->Top);
        placeWidget(c);
    }
    EndEdit(tr("Alinhar"));
    Q_EMIT selectionChanged();
}

// The selected components rendered and laid out as page lines. Copy puts this text on the
// clipboard, and duplicate pastes it directly.
QString TDesignSurface::SelectionText() const
{
    QStringList elements;
    for (TWebObject *c : m_selection)
        elements << c->Renderize();
    return TWebPage::LayOutLines(elements).join(u'\n');
}

void TDesignSurface::CopySelection()
{
    if (m_selection.isEmpty())
        return;
    auto *data = new QMimeData;
    const QString text = SelectionText();
    data->setText(text);
    // The text is offered both as plain text and in the components format; Paste prefers the
    // components format when it is there.
    data->setData(QString::fromLatin1(kWebComponentsMime), text.toUtf8());
    QApplication::clipboard()->setMimeData(data);
}

void TDesignSurface::CutSelection()
{
    CopySelection();
    DeleteSelection();
}

bool TDesignSurface::Paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    const QString text = data->hasFormat(QString::fromLatin1(kWebComponentsMime))
                             ? QString::fromUtf8(data->data(QString::fromLatin1(kWebComponentsMime)))
                             : data->text();
    return PasteText(text);
}

// Reads the text into separate objects with the page's designer font. Entries that are parts or
// child-only are skipped, each component gets a fresh name, and controls shift by one grid step.
// Returns true only if something was pasted; a paste that adds nothing generates the same text, so
// no step is pushed.
bool TDesignSurface::PasteText(const QString &elements, QString *error)
{
    if (!m_hasPage)
        return false;
    std::vector<std::unique_ptr<TWebObject>> entries;
    const TWebReadResult result = ReadWebPage(elements, m_page.DesignerFont, entries);
    if (!result.ok) {
        if (error)
            *error = result.Text();
        return false;
    }
    BeginEdit();
    QList<TWebObject *> pasted;
    for (std::unique_ptr<TWebObject> &entry : entries) {
        if (entry->IsPart() || entry->IsChildOnly())
            continue;
        TWebObject *c = m_page.InsertComponent(std::move(entry));
        if (!c)
            continue;
        c->SetID(QString()); // its own ID must not count as taken
        c->SetID(m_page.UniqueDesignerName(c->ClassName()));
        if (auto *control = dynamic_cast<TWebControl *>(c)) {
            // The shift keeps a paste from covering its source. Each coordinate is capped at kSize
            // minus one grid step, so repeated pastes stop at the far edge.
            control->Left = qMin(control->Left + kGridStep, kSize - kGridStep);
            control->Top = qMin(control->Top + kGridStep, kSize - kGridStep);
        }
        m_widgets[c] = CreateComponentWidget(*c, this);
        pasted.append(c);
    }
    m_overlay->raise();
    setSelectionQuiet(pasted);
    EndEdit(tr("Colar"));
    Q_EMIT selectionChanged();
    return !pasted.isEmpty();
}

void TDesignSurface::DuplicateSelection()
{
    // Duplicating goes through the same text round trip as pasting, so the copies get new names
    // and the shift, and the clipboard is left as it was.
    if (!m_selection.isEmpty())
        PasteText(SelectionText());
}

void TDesignSurface::SetGridVisible(bool visible)
{
    m_grid = visible;
    update();
}

void TDesignSurface::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    QColor back = palette().color(QPalette::Window);
    // The page's background colour wins when it is set; otherwise the palette's Window colour is
    // used.
    if (m_document.BackgroundColor != clNone)
        back = QtColorOf(m_document.BackgroundColor);
    if (!m_grid) {
        p.fillRect(event->rect(), back);
        return;
    }
    // A dot every grid step, from a 16 x 16 tile in the surface colour.
    QPixmap tile(2 * kGridStep, 2 * kGridStep);
    tile.fill(back);
    {
        QPainter t(&tile);
        t.setPen(Qt::black);
        for (int x = 0; x < 2 * kGridStep; x += kGridStep)
            for (int y = 0; y < 2 * kGridStep; y += kGridStep)
                t.drawPoint(x, y);
    }
    p.fillRect(event->rect(), QBrush(tile));
}

void TDesignSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlay is kept covering the whole surface, so every point of it takes input.
    m_overlay->setGeometry(rect());
}

} // namespace vorn
