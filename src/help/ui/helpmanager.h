#pragma once
// "Gerenciador de Ajuda": the catalogs' contents, their keyword index, the
// search over all of them and the pages in an embedded browser; and the
// search dialog "Pesquisar nos Catálogos de Ajuda".

#include "core/userprompt.h"
#include "help/manuallist.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class IWebView;
class TBrowserFindBar;

class THelpSearchDialog : public QDialog
{
    Q_OBJECT
public:
    THelpSearchDialog(TManualList &list, int catalog, const QString &word, IUserPrompt &prompt,
                      QWidget *parent = nullptr);
    void Search();
    // The chosen hit; none when the dialog was cancelled.
    std::optional<THelpHit> Chosen() const { return m_chosen; }
    QLineEdit *Term() const { return m_term; }
    QTableWidget *Results() const { return m_results; }
    QPushButton *ShowButton() const { return m_show; }
    void ShowSelected();

private:
    TManualList &m_list;
    IUserPrompt &m_prompt;
    int m_catalog;
    std::vector<THelpHit> m_hits;
    std::optional<THelpHit> m_chosen;
    QLineEdit *m_term = nullptr;
    QTableWidget *m_results = nullptr;
    QLabel *m_none = nullptr;
    QPushButton *m_show = nullptr;
};

class THelpManager : public QWidget
{
    Q_OBJECT
public:
    THelpManager(TManualList &list, IUserPrompt &prompt, QWidget *parent = nullptr);

    // Selects a catalog (-1: none): its contents and index fill the pages.
    void SelectCatalog(int index);
    // Shows the first topic of that title in the selected catalog.
    bool ShowTopic(const QString &title);
    // Shows this topic of the selected catalog (one of several of the same title).
    bool ShowTopicAt(int topic);
    // Help on a word in one catalog or all (-1): one hit is shown directly,
    // several (or none) go through the search dialog; a blank word shows the
    // catalog's first page. False when nothing could be shown.
    bool HelpOnWord(const QString &word, int catalog);
    void GoHome();
    void SearchAll();
    // The installed Harbour's reference (its doc/en folder; empty: none).
    void SetReferenceFolder(const QString &folder) { m_referenceFolder = folder; }
    const QString &ReferenceFolder() const { return m_referenceFolder; }
    // Shows the reference's page of `name` (empty: its contents) with the
    // reference's categories and index beside it; false without a reference.
    bool ShowReference(const QString &name);
    bool ShowingReference() const { return m_referenceShown; }

    QTreeWidget *Contents() const { return m_tree; }
    QListWidget *Index() const { return m_index; }
    QLineEdit *IndexFilter() const { return m_filter; }
    QRadioButton *FilterOption(int which) const { return m_options[which]; }
    IWebView *Browser() const { return m_view; }
    TBrowserFindBar *FindBar() const { return m_findBar; }
    QString PageAddress() const;
    // Tests drive the search dialog through this, once shown.
    std::function<void(THelpSearchDialog &)> onSearchShown;
    void ApplyIndexFilter();

Q_SIGNALS:
    // A page was loaded (`ok`) or failed to load.
    void pageLoaded(bool ok);

private:
    IUserPrompt &m_prompt;
    void fillContents();
    void fillReference();
    void fillIndex();
    void updateTitle();
    void pageChanged(const QUrl &url);
    QTreeWidgetItem *nodeForTitle(const QString &title) const;
    QTreeWidgetItem *nodeForTopic(int topic) const;

    TManualList &m_list;
    QString m_loadedFile;
    QTabWidget *m_pages = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_filter = nullptr;
    QRadioButton *m_options[3] = {nullptr, nullptr, nullptr};
    QListWidget *m_index = nullptr;
    IWebView *m_view = nullptr;
    TBrowserFindBar *m_findBar = nullptr;
    QToolButton *m_catalogButton = nullptr;
    QString m_caption;
    QString m_referenceFolder;
    bool m_referenceShown = false;
};

} // namespace vorn
