/*
 * Builds the item lists for three pick commands (files, commands and project symbols) and opens
 * them in one shared TQuickPick created by Initialise. Each Show method fills items, then replaces
 * m_pick->accepted before calling Open, so the pick's acceptance always runs the handler of the
 * last list shown. Items carry a group for ordering and a data value that the accept handler uses
 * to find what was chosen: a file path, an action name, or an index into copied symbols.
 */
#include "workspace/ui/quickopentool.h"

#include "project/project.h"
#include "project/unit.h"
#include "textutils/projecttags.h"
#include "textutils/taglist.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/symbolstool.h"

#include <Qsci/qsciscintilla.h>
#include "workspace/ui/vorntabsheet.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace vorn {

namespace {

// What a folder walk for quick open looks at, at most.
constexpr int kMaxFolderFiles = 5000;

// A command's caption as a reader sees it: no accelerator marks, no key.
QString plainCaption(const QAction *action)
{
    // Drops everything after the first tab, where the key text sits. The "&&" escape is parked on
    // a placeholder character so that removing the single accelerator marks keeps it. For example,
    // "&Salvar && Fechar\tCtrl+S" becomes "Salvar & Fechar".
    QString text = action->text().section(u'\t', 0, 0);
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

} // namespace

TQuickOpenTool::TQuickOpenTool(IWindowBench &bench) : m_bench(bench) {}

void TQuickOpenTool::Initialise(IWorkbench &bench)
{
    // The pick must exist before any of the actions below can fire, since each one writes
    // m_pick->accepted.
    m_pick = new TQuickPick(bench.Window());
    TActionRegistry &a = bench.Actions();
    a.Add(cmd::SearchQuickOpen, tr("Abrir arquivo pelo nome..."), QKeySequence(Qt::CTRL | Qt::Key_P),
          [this] { ShowQuickOpen(); });
    a.Add(cmd::ViewCommandPalette, tr("Paleta de comandos..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
          [this] { ShowCommandPalette(); });
    a.Add(cmd::SearchGotoWorkspaceSymbol, tr("Ir para símbolo no espaço de trabalho..."),
          QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ShowWorkspaceSymbols(); });
}

std::vector<TQuickPickItem> TQuickOpenTool::FileItems() const
{
    std::vector<TQuickPickItem> items;
    QSet<QString> seen;
    const TProject *project = m_bench.Projects().Current();
    const QString root = project ? project->Root() : m_bench.WorkingFolder();
    const QDir rootDir(root);
    // Files are keyed by their cleaned absolute path, so a file that is open, in the project and
    // in the folder appears only once, under the first group that added it. Empty names are
    // skipped. With root "/p" and file "/p/src/a.prg", text is "a.prg", detail is "src" in native
    // separators, and the match text is "src/a.prg". A file directly in root gets "." as its
    // folder, which is cleared to an empty detail.
    auto add = [&](const QString &file, int group) {
        const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        if (file.isEmpty() || seen.contains(path))
            return;
        seen.insert(path);
        const QFileInfo info(path);
        QString folder = root.isEmpty() ? info.absolutePath() : rootDir.relativeFilePath(info.absolutePath());
        if (folder == QLatin1String("."))
            folder.clear();
        TQuickPickItem item;
        item.text = info.fileName();
        item.detail = QDir::toNativeSeparators(folder);
        item.matchAlso = root.isEmpty() ? path : rootDir.relativeFilePath(path);
        item.group = group;
        item.data = path;
        items.push_back(std::move(item));
    };
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        add(m_bench.Editors()->GetTab(i)->FileName(), 0);
    if (project)
        for (int i = 0; i < project->UnitCount(); ++i)
            if (const TUnit *unit = project->UnitAt(i))
                add(unit->Filename(), 1);
    if (!root.isEmpty()) {
        QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // n counts every file the iterator returns, including skipped hidden ones and duplicates.
        // The walk therefore stops after kMaxFolderFiles entries, not after that many added items.
        for (int n = 0; it.hasNext() && n < kMaxFolderFiles; ++n) {
            const QString file = it.next();
            // Any path with a component starting with a dot is skipped, which covers hidden files
            // as well as hidden folders.
            if (!file.contains(QLatin1String("/.")))  // hidden folders (.git) are no one's sources
                add(file, 2);
        }
    }
    return items;
}

void TQuickOpenTool::ShowQuickOpen()
{
    m_pick->accepted = [this](const TQuickPickItem &item) {
        // The focus goes to the editor's text widget only when the tab opened and holds an editor.
        if (TVornTabSheet *tab = m_bench.Editors()->OpenFile(item.data.toString(), QString(), true); tab && tab->Editor())
            tab->Editor()->Texto()->setFocus();
    };
    m_pick->Open(tr("Nome do arquivo a abrir"), FileItems());
}

void TQuickOpenTool::ShowCommandPalette()
{
    // The enabled and visible states are refreshed first, so the items reflect the window as it is
    // now.
    m_bench.UpdateActions();
    TActionRegistry &a = m_bench.Actions();
    std::vector<TQuickPickItem> items;
    for (const QString &name : a.Names()) {
        const QAction *action = a.Action(name);
        const QString caption = plainCaption(action);
        // The recent files' entries and those no build of the window shows.
        if (caption.isEmpty() || !action->isVisible() || name == QLatin1String(cmd::ViewCommandPalette))
            continue;
        TQuickPickItem item;
        item.text = caption;
        item.keys = action->shortcut().toString(QKeySequence::NativeText);
        item.enabled = action->isEnabled();
        // Disabled commands are still listed, in group 1 after the enabled ones. Choosing one
        // triggers nothing unless it has become enabled by then.
        item.group = item.enabled ? 0 : 1;
        item.data = name;
        items.push_back(std::move(item));
    }
    // stable_sort keeps the registry order for captions that compare equal.
    std::stable_sort(items.begin(), items.end(), [](const TQuickPickItem &x, const TQuickPickItem &y) {
        return x.text.localeAwareCompare(y.text) < 0;
    });
    m_pick->accepted = [this](const TQuickPickItem &item) {
        TActionRegistry &registry = m_bench.Actions();
        // The state is refreshed again on accept because it may have changed while the pick was
        // open. The action is looked up by name rather than kept as a pointer.
        registry.UpdateActions();
        if (QAction *action = registry.Action(item.data.toString()); action && action->isEnabled())
            action->trigger();
    };
    m_pick->Open(tr("Comando a executar"), std::move(items));
}

void TQuickOpenTool::ShowWorkspaceSymbols()
{
    std::vector<TQuickPickItem> items;
    std::vector<const TTagItem *> symbols;
    if (const TProject *project = m_bench.Projects().Current())
        if (const TTagList *list = ProjectTagList(*project)) {
            const QDir root(project->Root());
            for (int i = 0; i < list->Count(); ++i) {
                const TTagItem *tag = list->Items(i);
                // Tags of kinds not listed, and tags with no file, cannot be opened, so they are
                // left out.
                if (!tag || !IsListedKind(tag->Kind) || tag->FileName.isEmpty())
                    continue;
                TQuickPickItem item;
                item.text = tag->QualifiedName();
                // The kind as the structure page shows it ("Function", not "ptFunction").
                item.detail = KindDisplayName(tag->Kind).mid(2) + QStringLiteral(" - ") +
                              QDir::toNativeSeparators(root.relativeFilePath(tag->FileName)) +
                              QStringLiteral("(%1)").arg(tag->Line + 1);
                // data holds the position in symbols taken before sorting. The sort below moves
                // items, but each item still carries its own index.
                item.data = qulonglong(symbols.size());
                symbols.push_back(tag);
                items.push_back(std::move(item));
            }
        }
    std::stable_sort(items.begin(), items.end(), [](const TQuickPickItem &x, const TQuickPickItem &y) {
        return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
    });
    // The symbols are copied: the list may be refreshed while the pick is open.
    auto copies = std::make_shared<std::vector<TTagItem>>();
    for (const TTagItem *tag : symbols)
        copies->push_back(*tag);
    m_pick->accepted = [this, copies](const TQuickPickItem &item) {
        const size_t index = size_t(item.data.toULongLong());
        // An index outside the copies is ignored, so an item with an unexpected data value opens
        // nothing.
        if (index < copies->size())
            m_bench.Tool<TSymbolsTool>()->OpenSymbol((*copies)[index]);
    };
    // With no project the list is empty, and the title says so instead of asking for a symbol.
    m_pick->Open(m_bench.Projects().Current() ? tr("Símbolo do projeto") : tr("Nenhum projeto aberto"), std::move(items));
}

} // namespace vorn
