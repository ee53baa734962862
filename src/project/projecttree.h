#pragma once
// The project tree as an item model: the root node (output name), group
// nodes by one of four arrangements, and a node per file.

#include <QAbstractItemModel>
#include <memory>
#include <vector>

namespace vorn {

class TProject;
class TUnit;

enum class TreeArrangement { ByKind = 0, ByFolder = 1, ByGroup = 2, ByExtension = 3 };

struct TProjectTreeNodeInfo
{
    int kind = 0;            // 0 root or group node, 1 file node
    int32_t projectId = 0;
    bool compile = false;
    QString fileName;
};

class TProjectTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Roles { ImageIndexRole = Qt::UserRole + 1, SelectedImageIndexRole, NodeKindRole, FileNameRole,
                 CompileRole, ProjectIdRole };

    explicit TProjectTreeModel(QObject *parent = nullptr);
    ~TProjectTreeModel() override;

    // Fills the tree from the project; `clear` empties it first.
    void FillTree(const TProject &project, TreeArrangement arrangement, bool clear);
    void Clear();
    // The node of the file `oldPath` now names `unit`'s file, in place, when
    // the tree would show it in the same place (same group; the order of the
    // files is the project's): true when done, false when the tree must be
    // filled again. A project of thousands of files is not rebuilt for one name.
    bool RenameFileNode(const QString &oldPath, const TUnit &unit);
    const TProjectTreeNodeInfo *NodeInfo(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The tree as indented text, one node per line (for the command line and tests).
    QString Dump() const;

private:
    struct Node
    {
        QString text;
        int image = 0;
        int selectedImage = 0;
        TProjectTreeNodeInfo info;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        int row() const;
    };
    Node *nodeOf(const QModelIndex &index) const;
    std::vector<std::unique_ptr<Node>> m_roots;
    TreeArrangement m_arrangement = TreeArrangement::ByFolder; // of the last fill
};

} // namespace vorn
