#pragma once
// The left panel's project page: the quick search field, the tool bar, the
// project tree and the label describing the node under the mouse.

#include <QPersistentModelIndex>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeView;

namespace vorn {

class TProject;
class TProjectTreeModel;

// The first file node in tree order whose text starts with `text`, ignoring case.
QModelIndex FindFileNodeByPrefix(const QAbstractItemModel *model, const QString &text);

// The file nodes of a tree in tree order, read once when the tree is filled,
// so that each keystroke of the quick search is a scan of names.
class TFileNodeIndex
{
public:
    void Rebuild(const QAbstractItemModel *model);
    // The node's name changed (a file renamed in place).
    void Renamed(const QModelIndex &node);
    QModelIndex Find(const QString &text) const;
    int Count() const { return int(m_names.size()); }

private:
    std::vector<QString> m_names;
    std::vector<QPersistentModelIndex> m_nodes;
};

class TProjectPage : public QWidget
{
    Q_OBJECT
public:
    TProjectPage(TProjectTreeModel *model, QWidget *parent = nullptr);

    QTreeView *Tree() const { return m_tree; }
    TProjectTreeModel *Model() const { return m_model; }
    QLineEdit *QuickSearch() const { return m_search; }
    QLabel *FileInfo() const { return m_info; }
    QLabel *Heading() const { return m_heading; }
    QToolBar *ToolBar() const { return m_tools; }
    // The node the quick search highlights (bold), invalid when none.
    QModelIndex Highlighted() const { return m_highlighted; }
    // The project whose root and compiler the label shows for other nodes.
    void SetProject(const TProject *project) { m_project = project; }
    // The name the label shows for the project's compiler (its preset's
    // name); without it, the project's Compiler as stored.
    std::function<QString(const TProject &)> compilerName;
    // The label's text for a node (HTML, names escaped).
    QString InfoText(const QModelIndex &node) const;
    void RefreshInfo();
    // File names of the selected file nodes, in tree order.
    QStringList SelectedFiles() const;
    bool IsFileNode(const QModelIndex &index) const;

Q_SIGNALS:
    // Double click or Enter in the tree, or Enter in the quick search field.
    void openRequested();
    // The unit pop-up menu is wanted at a global position (the node is selected).
    void unitMenuRequested(const QPoint &globalPos);
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void quickSearch(const QString &text);

    QLabel *m_heading = nullptr;
    QLineEdit *m_search = nullptr;
    QToolBar *m_tools = nullptr;
    QTreeView *m_tree = nullptr;
    QLabel *m_info = nullptr;
    TProjectTreeModel *m_model = nullptr;
    QAbstractItemModel *m_view = nullptr; // the model as the tree shows it (pictures, bold)
    TFileNodeIndex m_index;
    QPersistentModelIndex m_highlighted;
    QPersistentModelIndex m_hovered;
    const TProject *m_project = nullptr;
};

} // namespace vorn
