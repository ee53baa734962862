// The main window's side of the web page designer: the palette, the grid
// command, the designer defaults and the side pages that follow a page
// tab's view.
#include "workspace/ui/mainwindow.h"

#include "core/privateprofile.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/actionregistry.h"
#include "workspace/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"
#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/pagedesigner.h"
#include "webdesign/ui/propertiespage.h"
#include "webdesign/ui/pageviews.h"
#include "webdesign/ui/webpalette.h"

#include <QAction>
#include <QTabWidget>
#include <QUndoStack>

namespace vorn {

// Ties each page designer to the main window's side panels. ActiveDesigner yields the active tab's
// design surface only when its page views are on view 1. Every handler here checks against it, so
// signals from designers in background tabs leave the shared palette, structure panel and
// inspector alone. createDesignerCommands registers the grid action and the palette, structure and
// inspector links, and stores setUpPageViews in the editor pages' pageSetup hook; setUpPageViews
// then wires each page views' designer and surface to the window.
TDesignSurface *TDesktop::ActiveDesigner() const
{
    TVornTabSheet *tab = m_editors->GetTab(-1);
    if (!tab || !tab->PageViews() || tab->PageViews()->View() != 1)
        return nullptr;
    return tab->PageViews()->Designer()->Surface();
}

void TDesktop::createDesignerCommands()
{
    TActionRegistry &a = *m_actions;
    // The handler is empty; the action is checkable and starts checked, and each page designer
    // receives it through SetGridAction.
    a.Add(QStringLiteral("actWSarpToogleGridVisible"), tr("Exibir &grade"), QKeySequence(), [] {});
    QAction *grid = a.Action(QStringLiteral("actWSarpToogleGridVisible"));
    grid->setCheckable(true);
    grid->setChecked(true);
    // A palette item: the class the next click on the surface inserts.
    connect(m_componentsPage, &TWebPalette::classChosen, this, [this](const QString &className) {
        if (TDesignSurface *surface = ActiveDesigner())
            surface->SetInsertClass(className);
    });
    // The hook holds setUpPageViews, so whatever TPageViews the editor pages pass to it gets the
    // defaults and connections below.
    m_editors->pageSetup = [this](TPageViews &views) { setUpPageViews(views); };
    connect(m_propertiesPage, &TPageInspector::structureChanged, this, [this] { showDesignerStructure(); });
    // A component's node selects it on the surface.
    connect(m_structure, &TStructurePanel::componentActivated, this, [this](const QString &name) {
        if (TDesignSurface *surface = ActiveDesigner())
            if (TWebObject *component = surface->Page().FindById(name))
                surface->SetSelection({component});
    });
    // The inspector follows the active page tab's designer.
    connect(m_editors, &TEditorPages::activeTabChanged, this, [this] { m_propertiesPage->Attach(ActiveDesigner()); });
}

void TDesktop::setUpPageViews(TPageViews &views)
{
    const PrivateProfile settings(ProgramSettingsFileName());
    const QString fontName = settings.ReadString(QStringLiteral("WebDesigner"), QStringLiteral("FontName"));
    // Font settings come from the WebDesigner section of the program settings; a missing size
    // falls back to 16.
    const int fontSize = settings.ReadInteger(QStringLiteral("WebDesigner"), QStringLiteral("FontSize"), 16);
    TPageDesigner *designer = views.Designer();
    designer->SetDefaults(fontName, fontSize);
    designer->SetGridAction(m_actions->Action(QStringLiteral("actWSarpToogleGridVisible")));
    TDesignSurface *surface = designer->Surface();
    // After each insertion on this surface the palette is reset to its pointer.
    connect(surface, &TDesignSurface::inserted, m_componentsPage, &TWebPalette::ResetToPointer);
    connect(surface, &TDesignSurface::inspectorRequested, this,
            [this] { m_actions->Action(QStringLiteral("actViewObjectInspector"))->trigger(); });
    // Action states refresh for any surface, but the structure panel is redrawn only for the
    // active one.
    connect(surface, &TDesignSurface::selectionChanged, this, [this, surface] {
        UpdateActions();
        if (surface == ActiveDesigner())
            showDesignerStructure();
    });
    connect(surface, &TDesignSurface::changed, this, [this, surface] {
        if (surface == ActiveDesigner())
            showDesignerStructure();
    });

    // Any move on the undo stack refreshes action states.
    connect(surface->UndoStack(), &QUndoStack::indexChanged, this, [this] { UpdateActions(); });
    connect(&views, &TPageViews::viewChanged, this, [this](int view) {
        // On a change of view the inspector is reattached; when the view is not the designer,
        // ActiveDesigner gives null and that is what it receives.
        m_propertiesPage->Attach(ActiveDesigner());
        followPageView(view);
        RefreshStructure(true);
        UpdateActions();
    });
}

void TDesktop::showDesignerStructure()
{
    TDesignSurface *surface = ActiveDesigner();
    TVornTabSheet *tab = m_editors->GetTab(-1);
    if (!surface || !tab)
        return;
    // The surface has no name of its own: the tab's.
    const QString shown = tab->DisplayName();
    std::vector<TStructurePanel::TDesignNode> nodes;
    for (TWebObject *c : surface->Page().Components())
        nodes.push_back({c->ID().isEmpty() ? c->ClassName() : c->ID(), c->ImageIndex()});
    // The root caption is the tab's name in parentheses, or "(Document)" when the name is empty.
    m_structure->ShowComponents(shown.isEmpty() ? QStringLiteral("(Document)") : QStringLiteral("(%1)").arg(shown), nodes);
    QStringList selected;
    for (TWebObject *c : surface->Selection())
        selected << c->ID();
    m_structure->MarkComponents(selected);
}

void TDesktop::followPageView(int view)
{
    ShowDesignerPages(false);
    // View 1 shows right page 1, resets the palette to its pointer and shows left page 2; any
    // other view shows right page 0.
    ShowRightPage(view == 1 ? 1 : 0);
    if (view == 1) {
        m_componentsPage->ResetToPointer();
        ShowLeftPage(2);
    }
}

} // namespace vorn
