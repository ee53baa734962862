/*
 * Registers a tab factory that opens ".sarp" files as page tabs. Each tab is a TPageViews holding
 * the code and a designer, and one palette and one property inspector are shared among all of them
 * as side pages. Create wires each new tab's surface signals back to the tool, so the structure
 * panel, the command states and the inspector follow whichever tab is in front. TPageContent
 * answers the workbench's questions for one tab: which Edit commands it takes, and what the
 * structure panel lists. ActiveDesignSurface yields a surface only while the active tab is a page
 * tab showing view 1, the designer.
 */
#include "webdesign/ui/designertool.h"
#include "workbench/commandids.h"

#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "webdesign/ui/designercommands.h"
#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/pagedesigner.h"
#include "webdesign/ui/pageviews.h"
#include "webdesign/ui/propertiespage.h"
#include "webdesign/ui/propertygrid.h"
#include "webdesign/ui/webpalette.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/ui/structurepanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoStack>

namespace vorn {

namespace {


// One page tab as the workbench sees it: the views widget, plus its answers to Edit commands and
// to structure requests.
class TPageContent : public ITabContent
{
public:
    TPageContent(TPageViews *views, const IWorkbench &bench) : m_views(views), m_bench(bench)
    {
        // The tab's change callback runs on every view switch, so the workbench asks again about
        // commands and structure. The connection is kept so the destructor can cut it, and a later
        // viewChanged never reaches a destroyed content.
        m_watch = QObject::connect(views, &TPageViews::viewChanged, views, [this] {
            if (changed)
                changed();
        });
    }
    ~TPageContent() override { QObject::disconnect(m_watch); }
    TPageViews *Views() const { return m_views; }
    // View 1 is the designer. With the code in front there is no surface, so Command returns
    // nullopt and ShowStructure returns false.
    TDesignSurface *Surface() const { return m_views->View() == 1 ? m_views->Designer()->Surface() : nullptr; }

    QWidget *Widget() const override { return m_views; }
    // While the designer is in front, the Edit commands act on its surface.
    std::optional<bool> Command(const QString &id, bool run) override
    {
        static const QHash<QString, QString> edits{
            {cmd::EditUndo, QStringLiteral("undo")},
            {cmd::EditRedo, QStringLiteral("redo")},
            {cmd::EditCut, QStringLiteral("cut")},
            {cmd::EditCopy, QStringLiteral("copy")},
            {cmd::EditPaste, QStringLiteral("paste")},
            {cmd::EditDelete, QStringLiteral("delete")},
            {cmd::EditSelectAll, QStringLiteral("selectall")}};
        TDesignSurface *surface = Surface();
        const auto edit = edits.constFind(id);
        // An empty optional means the command is not handled here: either the code view is in
        // front or the id is not one of the seven edits.
        if (!surface || edit == edits.constEnd())
            return std::nullopt;
        return DesignerEditCommand(*surface, *edit, run);
    }
    void CodeReloaded() override { m_views->Reload(); } // the designer shows the page as it is now
    // The designer's components, the selected ones marked.
    bool ShowStructure(TStructurePanel &structure) override
    {
        TDesignSurface *surface = Surface();
        if (!surface)
            return false;
        // The surface has no name of its own: the tab's.
        const QString shown = m_bench.ActiveTabName();
        std::vector<TStructurePanel::TDesignNode> nodes;
        for (TWebObject *c : surface->Page().Components())
            nodes.push_back({c->ID().isEmpty() ? c->ClassName() : c->ID(), c->ImageIndex()});
        // The root node is the tab's name in parentheses, or "(Document)" when the tab has none.
        structure.ShowComponents(shown.isEmpty() ? QStringLiteral("(Document)") : QStringLiteral("(%1)").arg(shown),
                                 nodes, [](int image) { return WebComponentIcon(image < 0 ? 18 : image); });
        QStringList selected;
        for (TWebObject *c : surface->Selection())
            selected << c->ID();
        // Nodes are matched by ID, so the marks go on the components selected on the surface.
        structure.MarkComponents(selected);
        return true;
    }

private:
    TPageViews *m_views;
    const IWorkbench &m_bench;
    QMetaObject::Connection m_watch;
};

// The cast yields null when the active content belongs to another tool or there is none; the
// callers here use that null to tell page tabs apart.
TPageContent *activePage(const IWorkbench &bench) { return dynamic_cast<TPageContent *>(bench.ActiveContent()); }

// The tool's state: its side pages and commands, and the hookup of each page tab.
class TDesigner : public ITabFactory
{
public:
    explicit TDesigner(IWorkbench &bench);

    QString Kind() const override { return kPageTabKind; }
    bool Opens(const QString &fileName) const override
    {
        // The extension is compared without regard to case, so ".SARP", ".Sarp" and ".sarp" all
        // open here.
        return ExtractFileExt(fileName).compare(QLatin1String(".sarp"), Qt::CaseInsensitive) == 0;
    }
    bool UsesCodeEditor() const override { return true; }
    // A page is offered as a page; a name typed without an extension gets ".Sarp".
    QString SaveFilter() const override { return QCoreApplication::translate("TDesignerTool", "Páginas da Web (*.Sarp)|*.Sarp"); }
    QString DefaultExtension() const override { return QStringLiteral("Sarp"); }
    std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *error) override;

private:
    void addCommands();
    void showPages(bool atDesigner);
    void hidePages();
    // The side pages follow a page tab's view: structure for the code, the
    // palette (and the inspector page) for the designer.
    void followView(int view);
    void showStructure();

    // The workbench that owns this factory; every side page, command and signal goes through it.
    IWorkbench &m_bench;
    // The context of the tool's connections: they end with the tool.
    QObject m_guard;
    TWebPalette *m_palette;
    TPageInspector *m_inspector;
    // The shared grid action, created in addCommands and handed to every designer that Create
    // builds.
    QAction *m_grid = nullptr;
    // Whether the palette and inspector are shown. It lets showPages act only once per run of page
    // tabs; hidePages clears it.
    bool m_pagesShown = false;
    // The inspector's ordering. The two ordering commands derive their check marks from this one
    // flag, so exactly one of them is checked.
    bool m_propsByName = false;
};

// The inspector and palette are built once, as children of the main window, and shared by every
// page tab. The commands come next, then the connections, all with m_guard as their context.
TDesigner::TDesigner(IWorkbench &bench) : m_bench(bench)
{
    m_inspector = new TPageInspector(bench.Window());
    m_inspector->setObjectName(QStringLiteral("tsPropriedades"));
    m_inspector->showError = [&bench](const QString &message) { bench.Prompt().ShowError(message); };
    bench.AddSidePage(TSide::Left, m_inspector, QCoreApplication::translate("TDesignerTool", "Propriedades"), false);
    m_palette = new TWebPalette(bench.Window());
    m_palette->setObjectName(QStringLiteral("tsComponentes"));
    bench.AddSidePage(TSide::Right, m_palette, QCoreApplication::translate("TDesignerTool", "Componentes"), false);
    addCommands();

    // A palette item: the class the next click on the surface inserts.
    QObject::connect(m_palette, &TWebPalette::classChosen, &m_guard, [this](const QString &className) {
        // Without a designer in front, the palette choice is dropped. Otherwise the surface
        // inserts that class on its next left click.
        if (TDesignSurface *surface = ActiveDesignSurface(m_bench))
            surface->SetInsertClass(className);
    });
    QObject::connect(m_inspector, &TPageInspector::structureChanged, &m_guard, [this] { showStructure(); });
    // A component's node selects it on the surface.
    QObject::connect(&bench.Structure(), &TStructurePanel::componentActivated, &m_guard, [this](const QString &name) {
        if (TDesignSurface *surface = ActiveDesignSurface(m_bench))
            if (TWebObject *component = surface->Page().FindById(name))
                surface->SetSelection({component});
    });
    // The pages come and go with page tabs; the inspector follows the active designer.
    QObject::connect(&bench.Events(), &TWorkbenchEvents::activeTabChanged, &m_guard, [this] {
        // A page tab in front shows the side pages without bringing the palette forward; any other
        // tab hides them. Either way the inspector is handed the active surface, or null.
        if (activePage(m_bench))
            showPages(false);
        else
            hidePages();
        m_inspector->Attach(ActiveDesignSurface(m_bench));
    });
}

void TDesigner::addCommands()
{
    TActionRegistry &a = m_bench.Actions();
    // The availability test for the view commands below: they are enabled only while a page tab is
    // active.
    auto pageTab = [this] { return activePage(m_bench) != nullptr; };
    // An empty file name with the page kind asks the workbench for a new page tab.
    a.Add(cmd::FileNewSarp, QCoreApplication::translate("TDesignerTool", "Pá&gina da Web"), QKeySequence(Qt::CTRL | Qt::Key_W),
          [this] { m_bench.OpenFile(QString(), kPageTabKind); });
    m_grid = a.Add(cmd::WSarpToogleGridVisible, QCoreApplication::translate("TDesignerTool", "Exibir &grade"), QKeySequence(), [] {});
    // Checkable and checked from the start; Create passes this same action to each designer
    // through SetGridAction.
    m_grid->setCheckable(true);
    m_grid->setChecked(true);
    a.Add(cmd::ViewObjectInspector, QCoreApplication::translate("TDesignerTool", "&Inspetor de Propriedades"), QKeySequence(Qt::Key_F11),
          [this] {
              // With the side pages shown, F11 brings the inspector forward and focuses its grid.
              // Otherwise it only focuses the tab's views.
              if (m_pagesShown) {
                  m_bench.ShowSidePage(m_inspector, true);
                  m_inspector->Grid()->setFocus();
              } else if (TPageContent *page = activePage(m_bench)) {
                  page->Views()->setFocus();
              }
          },
          pageTab);
    a.Add(cmd::ViewForm, QCoreApplication::translate("TDesignerTool", "&Visualizar Designer"), QKeySequence(Qt::Key_F12), [this] {
        // Toggles between view 0, the code, and view 1, the designer.
        if (TPageContent *page = activePage(m_bench))
            page->Views()->SwitchView(page->Views()->View() == 1 ? 0 : 1);
    }, pageTab);
    a.Add(cmd::ViewPropsByName, QCoreApplication::translate("TDesignerTool", "Ordenar por &Nomes"), QKeySequence(), [this] {
        m_propsByName = true;
        m_inspector->SetByCategory(false);
        // The check marks come from the SetChecked callbacks, so the actions are refreshed at once
        // to show the new flag.
        m_bench.Actions().UpdateActions();
    }, pageTab);
    a.SetChecked(cmd::ViewPropsByName, [this] { return m_propsByName; });
    a.Add(cmd::ViewPropsByCategory, QCoreApplication::translate("TDesignerTool", "Ordenar por &Categorias"), QKeySequence(), [this] {
        m_propsByName = false;
        m_inspector->SetByCategory(true);
        m_bench.Actions().UpdateActions();
    }, pageTab);
    a.SetChecked(cmd::ViewPropsByCategory, [this] { return !m_propsByName; });
}

// Builds the views around the code editor's widget and its text callbacks, so the designer reads
// and writes the same text the editor holds. It then sets the designer's defaults and grid action,
// and connects the surface's signals. The views are the context of those connections, so the
// connections end with the tab.
std::unique_ptr<ITabContent> TDesigner::Create(const TTabRequest &request, QString *)
{
    auto *views = new TPageViews(request.code.widget, request.parent);
    views->getText = request.code.text;
    views->setText = request.code.replaceText;
    views->showError = [bench = &m_bench](const QString &message) { bench->Prompt().ShowError(message); };
    views->markErrorLine = request.code.markErrorLine;

    const PrivateProfile settings(m_bench.SettingsFileName());
    TPageDesigner *designer = views->Designer();
    // Font name and size are read from the settings file each time a tab opens, so a changed
    // setting applies to the next tab. The size defaults to 16 when it is missing.
    designer->SetDefaults(settings.ReadString(QStringLiteral("WebDesigner"), QStringLiteral("FontName")),
                          settings.ReadInteger(QStringLiteral("WebDesigner"), QStringLiteral("FontSize"), 16));
    designer->SetGridAction(m_grid);
    TDesignSurface *surface = designer->Surface();
    // Each insert calls the palette's ResetToPointer; followView does the same when the designer
    // comes to the front.
    QObject::connect(surface, &TDesignSurface::inserted, m_palette, &TWebPalette::ResetToPointer);
    // Enter on the surface triggers the F11 action itself, so the same shown-or-not check in its
    // handler applies.
    QObject::connect(surface, &TDesignSurface::inspectorRequested, views,
                     [this] { m_bench.Actions().Action(cmd::ViewObjectInspector)->trigger(); });
    // A tab's surface refreshes the structure only while it is the active surface; signals from
    // tabs in the background are ignored.
    auto followSurface = [this, surface] {
        if (surface == ActiveDesignSurface(m_bench))
            showStructure();
    };
    QObject::connect(surface, &TDesignSurface::selectionChanged, views, [this, followSurface] {
        m_bench.UpdateActions();
        followSurface();
    });
    QObject::connect(surface, &TDesignSurface::changed, views, followSurface);
    // Every push, undo or redo moves the stack's index, and UpdateActions re-evaluates whether
    // Undo and Redo can run.
    QObject::connect(surface->UndoStack(), &QUndoStack::indexChanged, views, [this] { m_bench.UpdateActions(); });
    // On a view switch, the inspector is attached to the new surface (null in the code view), the
    // side pages are rearranged, and the structure and commands are refreshed.
    QObject::connect(views, &TPageViews::viewChanged, views, [this](int view) {
        m_inspector->Attach(ActiveDesignSurface(m_bench));
        followView(view);
        m_bench.RefreshStructure(true);
        m_bench.UpdateActions();
    });
    return std::make_unique<TPageContent>(views, m_bench);
}

// Shows the pages only once until hidePages runs, so changing between page tabs does not bring
// them forward again. The flag is passed to ShowSidePage for the palette; the inspector always
// gets false.
void TDesigner::showPages(bool atDesigner)
{
    if (m_pagesShown)
        return;
    m_pagesShown = true;
    m_bench.ShowSidePage(m_palette, atDesigner);
    m_bench.ShowSidePage(m_inspector, false);
}

void TDesigner::hidePages()
{
    // Clears the flag first, so the next page tab shows the pages again.
    m_pagesShown = false;
    m_bench.HideSidePage(m_palette);
    m_bench.HideSidePage(m_inspector);
}

// Makes sure the pages are shown. For view 1 it brings the palette and the inspector forward and
// resets the palette; for any other view it brings the structure page forward.
void TDesigner::followView(int view)
{
    showPages(false);
    m_bench.ShowSidePage(view == 1 ? static_cast<QWidget *>(m_palette) : &m_bench.Structure(), true);
    if (view == 1) {
        m_palette->ResetToPointer();
        m_bench.ShowSidePage(m_inspector, true);
    }
}

// Does nothing unless a page tab is active; ShowStructure itself declines when that tab shows its
// code.
void TDesigner::showStructure()
{
    if (TPageContent *page = activePage(m_bench))
        page->ShowStructure(m_bench.Structure());
}

} // namespace

// Null unless the active tab is a page tab with its designer in front.
TDesignSurface *ActiveDesignSurface(const IWorkbench &bench)
{
    TPageContent *page = activePage(bench);
    return page ? page->Surface() : nullptr;
}

// The factory holds all of the tool's state; once it is handed to the workbench, this tool object
// keeps nothing.
void TDesignerTool::Initialise(IWorkbench &bench) { bench.AddTabFactory(std::make_unique<TDesigner>(bench)); }

} // namespace vorn
