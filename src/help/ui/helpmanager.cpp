/*
 * Runs the help window and its search dialog. The window puts a tab widget (a contents tree and a
 * keyword index) beside an embedded browser. The browser's page provider renders reference-host
 * URLs from the cached Harbour reference and reads all other URLs from the catalogs through
 * HelpPage. In catalog mode, nodes carry a topic number and clicks go through ShowTopic; in
 * reference mode (m_referenceShown), nodes carry an entry name and clicks open reference URLs. The
 * index list keeps its full list of titles in the "all" property, and ApplyIndexFilter narrows the
 * list from it. SearchAll and HelpOnWord take the dialog's chosen hit, select its catalog and show
 * its exact topic.
 */
#include "help/ui/helpmanager.h"

#include "help/ui/browsertools.h"

#include "core/userprompt.h"
#include "help/harbourreference.h"
#include "help/referencepages.h"
#include "help/ui/helpscheme.h"
#include "help/ui/webview.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {
// Both roles live in column 0 of a tree node. Only fillContents sets kTopicRole, which holds the
// node's index into the selected catalog's Topics(); GoHome and nodeForTopic read it back.
constexpr int kTopicRole = Qt::UserRole + 1;
constexpr int kReferenceRole = Qt::UserRole + 2; // the reference entry a node shows

// The name is simplified, so surrounding whitespace is dropped and inner runs collapse to one
// space. It is set in decoded mode, so QUrl encodes characters such as spaces itself. An empty
// name gives the path "/".
QUrl referenceUrl(const QString &name)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kHelpScheme));
    url.setHost(QString::fromLatin1(kReferenceHost));
    url.setPath(u'/' + name.simplified(), QUrl::DecodedMode);
    return url;
}
}

// --- The search dialog ---------------------------------------------------------

THelpSearchDialog::THelpSearchDialog(TManualList &list, int catalog, const QString &word, IUserPrompt &prompt,
                                     QWidget *parent)
    : QDialog(parent), m_list(list), m_prompt(prompt), m_catalog(catalog)
{
    setWindowTitle(tr("Pesquisar nos Catálogos de Ajuda"));
    resize(620, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("1. Digite a palavra que deseja localizar nos catálogos de ajuda instalados no "
                                    "sistema e clique em 'Pesquisar' para prosseguir:"),
                                 this));
    auto *row = new QHBoxLayout;
    m_term = new QLineEdit(word, this);
    auto *search = new QPushButton(tr("&Pesquisar"), this);
    row->addWidget(m_term, 1);
    row->addWidget(search);
    layout->addLayout(row);
    layout->addWidget(new QLabel(
        tr("2. Clique sobre um dos tópicos encontrados abaixo e clique em 'Exibir' para visualizar a ajuda."), this));
    // Column 0 holds the hit's title, with its Tag() stored under Qt::UserRole; column 1 holds the
    // hit's `where` text.
    m_results = new QTableWidget(0, 2, this);
    m_results->setHorizontalHeaderLabels({tr("Tópico encontrado"), tr("Catálogo")});
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->verticalHeader()->hide();
    m_results->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_results, 1);
    m_none = new QLabel(tr("Nenhum tópico foi encontrado."), this);
    m_none->hide();
    layout->addWidget(m_none);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_show = new QPushButton(tr("&Exibir"), this);
    auto *cancel = new QPushButton(tr("Cancelar"), this);
    buttons->addWidget(m_show);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(search, &QPushButton::clicked, this, &THelpSearchDialog::Search);
    // After Return searches, the term is selected, so the next typing replaces it for a new
    // search.
    connect(m_term, &QLineEdit::returnPressed, this, [this] {
        Search();
        m_term->selectAll();
    });
    connect(m_show, &QPushButton::clicked, this, &THelpSearchDialog::ShowSelected);
    connect(m_results, &QTableWidget::cellDoubleClicked, this, &THelpSearchDialog::ShowSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Exibir stays disabled until a search finds hits; Search re-enables it only when m_hits is
    // non-empty.
    m_show->setEnabled(false);
    // A non-blank starting word is searched at once, so the dialog opens with results. A blank
    // word leaves the table empty and skips the "specify a term" notice that Search would show.
    if (!word.trimmed().isEmpty())
        Search();
}

void THelpSearchDialog::Search()
{
    // A blank term keeps the previous results and hits untouched, so the table and m_hits stay in
    // step.
    if (m_term->text().trimmed().isEmpty()) {
        m_prompt.ShowInfo(tr("Você deve especificar o termo que deseja pesquisar antes de prosseguir."));
        return;
    }
    // SearchHelp runs synchronously, so the wait cursor covers the whole search. m_catalog is
    // passed through unchanged; SearchAll gives -1.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_hits = SearchHelp(m_list, m_term->text(), m_catalog);
    QApplication::restoreOverrideCursor();
    // Setting the row count drops surplus rows from an earlier search, and setItem replaces the
    // items of the rows that remain. Each row r therefore matches m_hits[r].
    m_results->setRowCount(int(m_hits.size()));
    for (int r = 0; r < int(m_hits.size()); ++r) {
        auto *title = new QTableWidgetItem(m_hits[size_t(r)].title);
        title->setData(Qt::UserRole, m_hits[size_t(r)].Tag());
        m_results->setItem(r, 0, title);
        m_results->setItem(r, 1, new QTableWidgetItem(m_hits[size_t(r)].where));
    }
    m_results->resizeColumnToContents(0);
    // Adds 16 pixels to the content-fitted title column so the last column does not butt against
    // the title text.
    m_results->setColumnWidth(0, m_results->columnWidth(0) + 16);
    m_none->setVisible(m_hits.empty());
    m_show->setEnabled(!m_hits.empty());
    // Selecting the first row lets Exibir or Return work without a click.
    if (!m_hits.empty())
        m_results->selectRow(0);
}

// The row comes from the table's current row, and it indexes m_hits because Search fills both in
// the same order. The hit is copied into m_chosen before accept(), so Chosen() returns it after
// exec().
void THelpSearchDialog::ShowSelected()
{
    const int row = m_results->currentRow();
    if (row < 0 || row >= int(m_hits.size())) {
        m_prompt.ShowInfo(tr("Selecione um tópico para exibição antes de prosseguir!"));
        return;
    }
    m_chosen = m_hits[size_t(row)];
    accept();
}

// --- The help window ---------------------------------------------------------------

THelpManager::THelpManager(TManualList &list, IUserPrompt &prompt, QWidget *parent)
    : QWidget(parent, Qt::Window), m_prompt(prompt), m_list(list)
{
    // The plain caption is kept because updateTitle rebuilds the window title from it each time.
    m_caption = tr("Gerenciador de Ajuda");
    setWindowTitle(m_caption);
    resize(980, 680);
    m_view = CreateWebViewOrNotice(this);
    // Pages come from the catalogs through our scheme; their scripts stay off.
    m_view->pageProvider = [this](const QUrl &url) -> std::optional<TWebResource> {
        if (url.host() == QLatin1String(kReferenceHost)) {
            if (m_referenceFolder.isEmpty())
                return std::nullopt;
            return TWebResource{ReferencePageHtml(CachedReference(m_referenceFolder), url.path(QUrl::FullyEncoded), url.query()),
                                QByteArrayLiteral("text/html")};
        }
        return HelpPage(m_list, url);
    };
    m_view->SetJavaScriptEnabled(false);

    // Tab 0 is the contents tree and tab 1 is the index; SelectCatalog and GoHome switch to tab 0.
    m_pages = new QTabWidget(this);
    m_tree = new QTreeWidget(m_pages);
    m_tree->setHeaderHidden(true);
    m_pages->addTab(m_tree, tr("&Conteúdo"));
    auto *indexPage = new QWidget(m_pages);
    auto *i = new QVBoxLayout(indexPage);
    auto *filterLabel = new QLabel(tr("&Digite a palavra-chave que deseja localizar:"), indexPage);
    i->addWidget(filterLabel);
    m_filter = new QLineEdit(indexPage);
    filterLabel->setBuddy(m_filter); // Alt+D goes to the box (without a buddy the "&" was shown)
    i->addWidget(m_filter);
    // The option texts are only marked for translation here and are translated by tr() in the
    // loop. Option 0 shows everything, option 1 matches at the start and option 2 matches
    // anywhere.
    const char *options[3] = {QT_TR_NOOP("&Sem Filtro"), QT_TR_NOOP("No &início"), QT_TR_NOOP("&Qualquer posição")};
    auto *optionRow = new QHBoxLayout;
    for (int k = 0; k < 3; ++k) {
        m_options[k] = new QRadioButton(tr(options[k]), indexPage);
        optionRow->addWidget(m_options[k]);
        // toggled fires for the button turning off as well as the one turning on. Filtering only
        // on `on` makes each change of option filter once.
        connect(m_options[k], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ApplyIndexFilter();
        });
    }
    i->addLayout(optionRow);
    m_index = new QListWidget(indexPage);
    // This is checked only after m_index exists, because the toggled handler runs
    // ApplyIndexFilter, which reads m_index.
    m_options[0]->setChecked(true);
    i->addWidget(m_index, 1);
    m_pages->addTab(indexPage, tr("Í&ndice"));
    connect(m_filter, &QLineEdit::textChanged, this, &THelpManager::ApplyIndexFilter);
    // In reference mode, the index entry's text is opened as a reference page. Otherwise the first
    // topic of that title is shown, and its tree node, found case-insensitively, becomes current.
    auto showIndexed = [this] {
        if (QListWidgetItem *item = m_index->currentItem(); item && m_referenceShown) {
            m_view->SetUrl(referenceUrl(item->text()));
        } else if (item) {
            ShowTopic(item->text());
            if (QTreeWidgetItem *node = nodeForTitle(item->text()))
                m_tree->setCurrentItem(node);
        }
    };
    connect(m_filter, &QLineEdit::returnPressed, this, showIndexed);
    connect(m_index, &QListWidget::itemActivated, this, showIndexed);
    // In reference mode, category and subcategory nodes have no entry name, so clicking them does
    // not navigate. In catalog mode, the node's title goes through ShowTopic, which opens the
    // first topic with that title.
    auto showNode = [this](QTreeWidgetItem *item) {
        if (m_referenceShown) {
            const QString name = item->data(0, kReferenceRole).toString();
            if (!name.isEmpty())
                m_view->SetUrl(referenceUrl(name));
            return;
        }
        ShowTopic(item->text(0));
    };
    connect(m_tree, &QTreeWidget::itemActivated, this, showNode);
    // Connecting both activation and single clicks means a click, a double click or Enter each
    // show the node.
    connect(m_tree, &QTreeWidget::itemClicked, this, showNode);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Voltar"), this, [this] {
        m_view->Stop();
        m_view->Back();
    });
    QAction *forward = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Próximo"), this, [this] {
        m_view->Stop();
        m_view->Forward();
    });
    tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("I&nício"), this, &THelpManager::GoHome);
    tools->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), tr("Procurar"), this,
                     &THelpManager::SearchAll);
    tools->addAction(style()->standardIcon(QStyle::SP_FileIcon), tr("&Imprimir"), this,
                     [this] { PrintBrowserPage(m_view, this); });
    // The menu is rebuilt each time before it shows, so it reflects the current catalog list,
    // selection and reference folder.
    m_catalogButton = new QToolButton(tools);
    m_catalogButton->setText(tr("&Catálogo"));
    m_catalogButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_catalogButton);
    m_catalogButton->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        menu->addAction(tr("Selecione um Catálogo"))->setEnabled(false);
        std::vector<std::pair<QString, int>> titles;
        for (int c = 0; c < m_list.Count(); ++c)
            titles.emplace_back(m_list.Catalog(c)->Title(), c);
        // Titles are sorted case-insensitively but keep their list index, so each action selects
        // catalog `c` and not its place in the menu.
        std::sort(titles.begin(), titles.end(),
                  [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto &[title, c] : titles) {
            QAction *a = menu->addAction(title, this, [this, c] {
                SelectCatalog(c);
                GoHome();
            });
            a->setCheckable(true);
            // No catalog is marked while the reference is shown.
            a->setChecked(c == m_list.Selected() && !m_referenceShown);
        }
        if (!m_referenceFolder.isEmpty()) {
            // ShowReference with an empty name opens the reference's contents. It does nothing
            // when the reference has no entries.
            QAction *a = menu->addAction(tr("Referência do Harbour"), this, [this] { ShowReference(QString()); });
            a->setCheckable(true);
            a->setChecked(m_referenceShown);
        }
    });
    tools->addWidget(m_catalogButton);
    tools->addAction(tr("&Sobre"), this, [this] { QMessageBox::about(this, windowTitle(), tr("VornStudio - Gerenciador de Ajuda")); });
    tools->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("Fechar"), this, &QWidget::close);
    // Escape closes the whole help window.
    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    // On every URL change, back and forward are re-enabled from the browser's history, and then
    // pageChanged moves the tree selection to the new page's topic.
    m_view->onUrlChanged = [this, back, forward](const QUrl &url) {
        back->setEnabled(m_view->CanGoBack());
        forward->setEnabled(m_view->CanGoForward());
        pageChanged(url);
    };
    m_view->onTitleChanged = [this](const QString &) { updateTitle(); };
    m_view->onLoadFinished = [this](bool ok) { Q_EMIT pageLoaded(ok); };

    m_findBar = new TBrowserFindBar(m_view, this);
    AskBeforeDownloads(m_view);
    auto *pageSide = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(pageSide);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_view->Widget(), 1);
    // The find bar sits under the page, inside the same zero-margin column.
    pageLayout->addWidget(m_findBar);
    auto *split = new QSplitter(this);
    split->addWidget(m_pages);
    split->addWidget(pageSide);
    // The page side stretches three times as much as the tabs when the window grows.
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
}

QString THelpManager::PageAddress() const
{
    return m_view->Url().toString();
}

void THelpManager::SelectCatalog(int index)
{
    // The contents tab is shown even when nothing below changes.
    m_pages->setCurrentIndex(0);
    m_list.Select(index);
    TCHMZipFile *file = m_list.SelectedCatalog();
    // Reselecting the catalog that is already loaded and open keeps the current tree and index.
    // Leaving reference mode always rebuilds them.
    if (file && file->FileName() == m_loadedFile && file->Active() && !m_referenceShown)
        return;
    m_referenceShown = false;
    m_tree->clear();
    m_index->clear();
    // Clearing m_loadedFile means a failed open never matches the shortcut above, so the next
    // selection tries the catalog again.
    m_loadedFile.clear();
    // An inactive catalog is opened here. With no catalog (for example index -1) or a failed open,
    // the pages stay empty.
    if (!file || (!file->Active() && !file->Open()))
        return;
    m_loadedFile = file->FileName();
    fillContents();
    fillIndex();
    updateTitle();
}

// byPath maps a topic path (Level + "." + Title) to its node. A topic whose Level equals an
// earlier topic's path becomes that topic's child. For example, a topic "B" at Level "A" is stored
// as "A.B", and a later topic at Level "A.B" nests under it.
void THelpManager::fillContents()
{
    const TCHMZipFile *file = m_list.SelectedCatalog();
    QMap<QString, QTreeWidgetItem *> byPath;
    for (int t = 0; t < int(file->Topics().size()); ++t) {
        const THelpItem &topic = file->Topics()[size_t(t)];
        QTreeWidgetItem *node = nullptr;
        // Topics at Level "." or Depth 0 go straight to the top level.
        if (topic.Level == QLatin1String(".") || topic.Depth == 0) {
            node = new QTreeWidgetItem(m_tree, {topic.Title});
        } else if (QTreeWidgetItem *parent = byPath.value(topic.Level)) {
            node = new QTreeWidgetItem(parent, {topic.Title});
            // A node that gains a child gets a folder icon, even if it has a page of its own.
            parent->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        } else {
            // When the parent path is unknown, a top-level group named after the topic is created
            // and registered under that Level. A topic without a page (EntryIndex < 0) becomes the
            // group itself; a topic with a page is placed inside it.
            auto *group = new QTreeWidgetItem(m_tree, {topic.Title});
            byPath.insert(topic.Level, group);
            node = topic.EntryIndex < 0 ? group : new QTreeWidgetItem(group, {topic.Title});
        }
        node->setData(0, kTopicRole, t);
        node->setIcon(0, style()->standardIcon(topic.EntryIndex >= 0 ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon));
        // QMap::insert replaces an existing key, so when two topics share a path, later children
        // attach to the later one.
        byPath.insert(topic.Level + u'.' + topic.Title, node);
    }
    // Expands the first top-level node and scrolls it into view.
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0)) {
        first->setExpanded(true);
        m_tree->scrollToItem(first);
    }
}

void THelpManager::fillReference()
{
    // m_loadedFile is cleared, so a later SelectCatalog of the previously loaded catalog rebuilds
    // its pages.
    const THarbourReference &reference = CachedReference(m_referenceFolder);
    m_tree->clear();
    m_loadedFile.clear();
    QMap<QString, QTreeWidgetItem *> groups;
    auto *top = new QTreeWidgetItem(m_tree, {tr("Referência do Harbour")});
    top->setData(0, kReferenceRole, QString());
    top->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The top node opens the reference's index.html.
    top->setData(0, kReferenceRole, QStringLiteral("index.html"));
    QStringList names;
    for (const TReferenceEntry &e : reference.Entries()) {
        const QString category = e.category.isEmpty() ? tr("Outros") : e.category;
        // groups[] inserts a null pointer for a new key, so each category node is created once on
        // first use.
        QTreeWidgetItem *&group = groups[category];
        if (!group) {
            group = new QTreeWidgetItem(top, {category});
            group->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        }
        QTreeWidgetItem *parent = group;
        if (!e.subcategory.isEmpty()) {
            // The \x1f separator keeps subcategory keys apart from category keys and from each
            // other. Without it, "A" + "BC" and "AB" + "C" would give the same key.
            QTreeWidgetItem *&sub = groups[category + u'\x1f' + e.subcategory];
            if (!sub) {
                sub = new QTreeWidgetItem(group, {e.subcategory});
                sub->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
            }
            parent = sub;
        }
        auto *node = new QTreeWidgetItem(parent, {e.name});
        node->setData(0, kReferenceRole, e.name);
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        names << e.name;
    }
    top->setExpanded(true);
    // Unlike fillIndex, names are not deduplicated. They are sorted case-insensitively and stored
    // in "all" for ApplyIndexFilter.
    names.sort(Qt::CaseInsensitive);
    m_index->clear();
    m_index->addItems(names);
    m_index->setProperty("all", names);
}

bool THelpManager::ShowReference(const QString &name)
{
    if (m_referenceFolder.isEmpty() || CachedReference(m_referenceFolder).IsEmpty())
        return false;
    // The tree is rebuilt only when entering reference mode or when it is empty. Select(-1)
    // deselects the catalog, so pageChanged, updateTitle and the menu stop treating a catalog as
    // current.
    if (!m_referenceShown || m_tree->topLevelItemCount() == 0) {
        m_referenceShown = true;
        m_list.Select(-1);
        fillReference();
    }
    const THarbourReference &reference = CachedReference(m_referenceFolder);
    const TReferenceEntry *entry = name.trimmed().isEmpty() ? nullptr : reference.Find(name);
    if (entry) {
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            if ((*it)->data(0, kReferenceRole).toString() == entry->name) {
                // Signals are blocked so that moving the selection does not notify the tree's
                // listeners.
                const QSignalBlocker quiet(m_tree);
                m_tree->setCurrentItem(*it);
                break;
            }
    }
    // A known entry opens its own page, and a blank name opens "/". An unknown name becomes a
    // search: " my func " gives "/_search?q=my%20func".
    QUrl url = referenceUrl(entry ? entry->name : QString());
    if (!entry && !name.trimmed().isEmpty()) {
        url.setPath(QStringLiteral("/_search"));
        url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(name.trimmed())));
    }
    m_view->SetUrl(url);
    updateTitle();
    show();
    raise();
    return true;
}

// Keywords() pairs a keyword with a topic index. The index lists the titles of those topics once
// each, sorted case-insensitively, and keeps the full list in "all".
void THelpManager::fillIndex()
{
    const TCHMZipFile *file = m_list.SelectedCatalog();
    QStringList titles;
    for (const auto &[key, topic] : file->Keywords())
        titles << file->Topics()[size_t(topic)].Title;
    titles.removeDuplicates();
    titles.sort(Qt::CaseInsensitive);
    m_index->clear();
    m_index->addItems(titles);
    m_index->setProperty("all", titles);
}

void THelpManager::ApplyIndexFilter()
{
    const QStringList all = m_index->property("all").toStringList();
    const QString text = m_filter->text();
    QStringList shown;
    // An empty text shows every title under any option. Option 1 matches prefixes
    // case-insensitively; option 2 matches substrings by comparing upper-cased copies.
    if (m_options[0]->isChecked() || text.isEmpty()) {
        shown = all;
    } else {
        for (const QString &title : all)
            if (m_options[1]->isChecked() ? title.startsWith(text, Qt::CaseInsensitive)
                                          : title.toUpper().contains(text.toUpper()))
                shown << title;
    }
    // The list is rebuilt only when its contents change, so the current item survives a filter
    // that yields the same titles.
    if (shown != [this] {
            QStringList now;
            for (int r = 0; r < m_index->count(); ++r)
                now << m_index->item(r)->text();
            return now;
        }()) {
        m_index->clear();
        m_index->addItems(shown);
    }
    // Without a filter the first title beginning with the text is selected.
    for (int r = 0; r < m_index->count(); ++r)
        if (!text.isEmpty() && m_index->item(r)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_index->setCurrentRow(r);
            return;
        }
    // With a filter and no prefix match, the first row is chosen. For example, "ha" under
    // "Qualquer posição" over {"Array", "Chars"} shows only "Chars", and "Chars" is selected here.
    // Without a filter and no prefix match, the selection stays as it was.
    if (m_index->count() > 0 && !m_options[0]->isChecked())
        m_index->setCurrentRow(0);
}

QTreeWidgetItem *THelpManager::nodeForTitle(const QString &title) const
{
    // MatchFixedString without MatchCaseSensitive compares whole titles case-insensitively.
    // MatchRecursive searches every level, and the first match is taken.
    const QList<QTreeWidgetItem *> found = m_tree->findItems(title, Qt::MatchFixedString | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QTreeWidgetItem *THelpManager::nodeForTopic(int topic) const
{
    // Matches a node by the Topics() index stored under kTopicRole.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kTopicRole).toInt() == topic)
            return *it;
    return nullptr;
}

bool THelpManager::ShowTopic(const QString &title)
{
    // Without a selected catalog, an error is shown. Otherwise the title's topic index goes to
    // ShowTopicAt, which rejects any index out of range.
    const TCHMZipFile *file = m_list.SelectedCatalog();
    if (!file) {
        m_prompt.ShowError(tr("Nenhum catálogo de ajuda está selecionado neste momento. Impossível prosseguir!"));
        return false;
    }
    return ShowTopicAt(file->TopicByTitle(title));
}

bool THelpManager::ShowTopicAt(int topic)
{
    const TCHMZipFile *file = m_list.SelectedCatalog();
    // Fails silently for an index out of range or for a topic without a page (EntryIndex < 0), so
    // group nodes open nothing.
    if (!file || topic < 0 || topic >= int(file->Topics().size()) || file->Topics()[size_t(topic)].EntryIndex < 0)
        return false;
    // The URL is built from the selected catalog's key and the topic's Key, and the page provider
    // serves it.
    m_view->SetUrl(HelpPageUrl(m_list, m_list.Selected(), file->Topics()[size_t(topic)].Key));
    return true;
}

void THelpManager::pageChanged(const QUrl &url)
{
    // A link inside the catalog selects its topic's node.
    const auto [catalog, page] = HelpPageOf(m_list, url);
    // Reference pages and pages of catalogs other than the selected one leave the tree untouched.
    const TCHMZipFile *file = m_list.Catalog(catalog);
    if (!file || catalog != m_list.Selected())
        return;
    // The first topic whose Key equals the page (case-insensitively) decides, and its node is
    // looked up by title.
    for (int t = 0; t < int(file->Topics().size()); ++t)
        if (file->Topics()[size_t(t)].Key.compare(page, Qt::CaseInsensitive) == 0) {
            if (QTreeWidgetItem *node = nodeForTitle(file->Topics()[size_t(t)].Title)) {
                const QSignalBlocker quiet(m_tree);
                m_tree->setCurrentItem(node);
            }
            return;
        }
}

// Builds "caption » catalog » page", or "caption » Referência do Harbour » page" in reference
// mode. For example: "Gerenciador de Ajuda » Harbour » AADD()".
void THelpManager::updateTitle()
{
    const TCHMZipFile *file = m_list.SelectedCatalog();
    QString title = m_caption;
    const QString page = m_view->Title();
    if (m_referenceShown) {
        title += QStringLiteral(" » ") + tr("Referência do Harbour");
        if (!page.trimmed().isEmpty() && !page.startsWith(QLatin1String("vornhelp:")))
            title += QStringLiteral(" » ") + page;
        setWindowTitle(title);
        return;
    }
    if (file)
        title += QStringLiteral(" » ") + file->Title();
    // Page titles that are blank, start with "vornhelp:", contain a backslash or contain ".h"
    // (ignoring case, so "intro.htm" too) are left out.
    if (file && !page.trimmed().isEmpty() && !page.contains(u'\\') && !page.toLower().contains(QLatin1String(".h")) &&
        !page.startsWith(QLatin1String("vornhelp:")))
        title += QStringLiteral(" » ") + page;
    setWindowTitle(title);
}

void THelpManager::GoHome()
{
    if (m_referenceShown) {
        ShowReference(QString());
        return;
    }
    QTreeWidgetItem *first = nullptr;
    // The first node in tree order whose topic has a page wins. If there is none, the first
    // top-level node is used.
    for (QTreeWidgetItemIterator it(m_tree); *it && !first; ++it)
        if (m_list.SelectedCatalog() &&
            m_list.SelectedCatalog()->Topics()[size_t((*it)->data(0, kTopicRole).toInt())].EntryIndex >= 0)
            first = *it;
    if (!first)
        first = m_tree->topLevelItem(0);
    m_pages->setCurrentIndex(0);
    if (!first)
        return;
    m_tree->setCurrentItem(first);
    // Shows the node's page through its title, so the first topic with that title opens.
    ShowTopic(first->text(0));
}

void THelpManager::SearchAll()
{
    // The dialog covers all catalogs (-1) and starts blank, so it opens without a search.
    THelpSearchDialog dialog(m_list, -1, QString(), m_prompt, this);
    if (onSearchShown)
        QMetaObject::invokeMethod(&dialog, [&] { onSearchShown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen())
        return;
    const THelpHit hit = *dialog.Chosen();
    // The hit's exact topic index is shown, even when an earlier topic shares its title.
    SelectCatalog(hit.catalog);
    if (QTreeWidgetItem *node = nodeForTopic(hit.topic))
        m_tree->setCurrentItem(node);
    ShowTopicAt(hit.topic);
}

bool THelpManager::HelpOnWord(const QString &word, int catalog)
{
    if (!word.trimmed().isEmpty()) {
        // A single hit skips the dialog. Zero or several hits open the dialog prefilled with the
        // word, which searches at once.
        std::vector<THelpHit> hits = SearchHelp(m_list, word, catalog);
        std::optional<THelpHit> chosen;
        if (hits.size() == 1) {
            chosen = hits.front();
        } else {
            THelpSearchDialog dialog(m_list, catalog, word, m_prompt, this);
            if (onSearchShown)
                QMetaObject::invokeMethod(&dialog, [&] { onSearchShown(dialog); }, Qt::QueuedConnection);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            chosen = dialog.Chosen();
        }
        if (!chosen)
            return false;
        // The catalog's validity is checked before SelectCatalog, which would otherwise just leave
        // the pages empty.
        if (!m_list.Catalog(chosen->catalog)) {
            m_prompt.ShowError(tr("Arquivo inválido selecionado para o manual!"));
            return false;
        }
        SelectCatalog(chosen->catalog);
        QTreeWidgetItem *node = nodeForTopic(chosen->topic);
        // Falls back to the title when no node carries the topic index.
        if (!node)
            node = nodeForTitle(chosen->title);
        if (node) {
            m_tree->setCurrentItem(node);
            // The topic chosen, also when an earlier one has the same title.
            ShowTopicAt(chosen->topic);
            show();
            raise();
            return true;
        }
    }
    // Uses the given catalog, or else the selected one, or else catalog 0. A word whose hit has no
    // node also ends up here.
    int wanted = catalog >= 0 ? catalog : (m_list.Selected() >= 0 ? m_list.Selected() : 0);
    if (!m_list.Catalog(wanted)) {
        m_prompt.ShowError(tr("Nenhum arquivo de ajuda selecionado!"));
        return false;
    }
    SelectCatalog(wanted);
    GoHome();
    show();
    raise();
    return true;
}

} // namespace vorn
