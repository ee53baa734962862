/*
 * A Qt item model that shows projects as trees. Each FillTree call adds a root for one project, a
 * layer of group nodes chosen by the arrangement, and one leaf per unit. Nodes own their children
 * through unique_ptr and point back to their parent with a raw pointer; roots have none. Every
 * model index carries its Node as the internal pointer, so parent() and row() walk up and scan
 * siblings. FillTree and Clear reset the whole model, while RenameFileNode changes one leaf in
 * place and emits dataChanged.
 */
#include "project/projecttree.h"

#include "core/paths.h"
#include "project/project.h"

#include <QDir>
#include <QHash>
#include <algorithm>

namespace vorn {

// A linear scan of the parent's children, so it needs a parent: for roots, parent() uses m_roots
// instead. It returns 0 if the node is not found.
int TProjectTreeModel::Node::row() const
{
    const auto &siblings = parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

TProjectTreeModel::TProjectTreeModel(QObject *parent) : QAbstractItemModel(parent) {}
TProjectTreeModel::~TProjectTreeModel() = default;

void TProjectTreeModel::Clear()
{
    beginResetModel();
    m_roots.clear();
    endResetModel();
}

namespace {

// The folder a name is in, as the file system has it: "a/../b" is "b", and
// nothing climbs above "/".
QString folderShown(const QString &folder)
{
    QString clean = QDir::cleanPath(folder);
    // Strips each leading "/.." that cleanPath keeps: "/../../x" becomes "/../x" and then "/x",
    // while "/.." alone becomes empty and is then shown as "/".
    while (clean == QLatin1String("/..") || clean.startsWith(QLatin1String("/../")))
        clean.remove(0, 3);
    return ExcludeTrailingSeparator(clean.isEmpty() ? QStringLiteral("/") : clean);
}

QString keyOfFile(const QString &file, const QString &group, TreeArrangement arrangement)
{
    switch (arrangement) {
    case TreeArrangement::ByKind: return GroupNameOfExtension(ExtractFileExt(file));
    case TreeArrangement::ByFolder: return folderShown(ExtractFileDir(file));
    case TreeArrangement::ByGroup: return group;
    case TreeArrangement::ByExtension: return u'*' + ExtractFileExt(file);
    }
    // An arrangement outside those listed gives an empty key, and FillTree then puts every unit
    // directly under the root.
    return QString();
}

QString keyOf(const TUnit &unit, TreeArrangement arrangement) { return keyOfFile(unit.Filename(), unit.Group(), arrangement); }

} // namespace

void TProjectTreeModel::FillTree(const TProject &project, TreeArrangement arrangement, bool clear)
{
    // The whole model is reset even when a project is appended, so views drop all their indexes.
    beginResetModel();
    if (clear)
        m_roots.clear();
    m_arrangement = arrangement;

    auto root = std::make_unique<Node>();
    root->text = project.OutputFileName();
    // A root from a clearing fill shows image 10 in both states; an appended root takes the 0/1
    // pair that group nodes use.
    root->image = clear ? 10 : 0;
    root->selectedImage = clear ? 10 : 1;
    root->info.kind = 0;
    root->info.projectId = project.UniqueID();

    // Empty keys make no group. The duplicate check is case-sensitive while the sort is not, so
    // "Src" and "src" become two neighbouring groups.
    QStringList keys;
    for (int i = 0; i < project.UnitCount(); ++i) {
        const QString key = keyOf(*project.UnitAt(i), arrangement);
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    // A string always sorts before any longer string it begins, so a folder key comes before its
    // subfolders. Its node is therefore already in groupNodes when they look for it.
    std::sort(keys.begin(), keys.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    QHash<QString, Node *> groupNodes;
    for (int k = 0; k < keys.size(); ++k) {
        const QString &key = keys.at(k);
        Node *parent = root.get();
        QString text = key;
        if (arrangement == TreeArrangement::ByFolder) {
            // Below a folder shown, a folder is named by its last part; any
            // other by its whole path, so "../../etc" shows where it is.
            if (Node *p = groupNodes.value(ExcludeTrailingSeparator(ExtractFileDir(key)))) {
                parent = p;
                text = ExtractFileName(key);
            }
        }
        auto node = std::make_unique<Node>();
        node->text = text;
        node->image = 0;
        node->selectedImage = 1;
        node->info.projectId = project.UniqueID();
        node->parent = parent;
        groupNodes.insert(key, node.get());
        parent->children.push_back(std::move(node));
    }

    for (int i = 0; i < project.UnitCount(); ++i) {
        const TUnit &unit = *project.UnitAt(i);
        const QString key = keyOf(unit, arrangement);
        // Units with an empty key have no group and hang from the root.
        Node *parent = key.isEmpty() ? root.get() : groupNodes.value(key, root.get());
        auto node = std::make_unique<Node>();
        node->text = ExtractFileName(unit.Filename());
        const bool compile = unit.GetBool(QStringLiteral("compile"), true);
        const bool isMain = unit.GetBool(QStringLiteral("main"), false);
        // A main unit takes image 5 whether or not it compiles; other units take 2 when compiled
        // and 7 when not. A unit with no "compile" value counts as compiled.
        node->image = isMain ? 5 : (compile ? 2 : 7);
        node->selectedImage = 4;
        node->info.kind = 1;
        node->info.projectId = project.UniqueID();
        node->info.compile = compile;
        node->info.fileName = unit.Filename();
        node->parent = parent;
        parent->children.push_back(std::move(node));
    }
    m_roots.push_back(std::move(root));
    endResetModel();
}

bool TProjectTreeModel::RenameFileNode(const QString &oldPath, const TUnit &unit)
{
    // When the new name would move the unit to another group, nothing changes and false is
    // returned, leaving the caller to rebuild the tree.
    if (keyOfFile(oldPath, unit.Group(), m_arrangement) != keyOf(unit, m_arrangement))
        return false;
    // The names as the tree holds them (the project's) first; a name written
    // otherwise for the same file after. Folders may hold folders.
    for (const bool exact : {true, false}) {
        std::vector<Node *> pending;
        for (const auto &root : m_roots)
            pending.push_back(root.get());
        // A depth-first walk over every root. Only the first matching leaf is changed.
        while (!pending.empty()) {
            Node *n = pending.back();
            pending.pop_back();
            for (const auto &child : n->children)
                pending.push_back(child.get());
            if (n->info.kind != 1 || (exact ? n->info.fileName != oldPath : !SamePath(n->info.fileName, oldPath)))
                continue;
            n->text = ExtractFileName(unit.Filename());
            n->info.fileName = unit.Filename();
            // A leaf always has a parent, so row() finds its real position.
            const QModelIndex at = createIndex(n->row(), 0, n);
            Q_EMIT dataChanged(at, at);
            return true;
        }
    }
    return false;
}

TProjectTreeModel::Node *TProjectTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

const TProjectTreeNodeInfo *TProjectTreeModel::NodeInfo(const QModelIndex &index) const
{
    const Node *n = nodeOf(index);
    return n ? &n->info : nullptr;
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // The model has one column only; an invalid parent means the row counts among the roots.
    if (column != 0 || row < 0)
        return {};
    if (const Node *p = nodeOf(parent)) {
        if (row >= static_cast<int>(p->children.size()))
            return {};
        return createIndex(row, 0, p->children[row].get());
    }
    if (row >= static_cast<int>(m_roots.size()))
        return {};
    return createIndex(row, 0, m_roots[row].get());
}

QModelIndex TProjectTreeModel::parent(const QModelIndex &child) const
{
    const Node *n = nodeOf(child);
    if (!n || !n->parent)
        return {};
    const Node *p = n->parent;
    // A root's row is its position in m_roots, because row() cannot work without a parent.
    if (!p->parent) {
        for (size_t i = 0; i < m_roots.size(); ++i)
            if (m_roots[i].get() == p)
                return createIndex(static_cast<int>(i), 0, const_cast<Node *>(p));
        return {};
    }
    return createIndex(p->row(), 0, const_cast<Node *>(p));
}

int TProjectTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt convention, items beyond column 0 have no children.
    if (parent.column() > 0)
        return 0;
    if (const Node *p = nodeOf(parent))
        return static_cast<int>(p->children.size());
    return static_cast<int>(m_roots.size());
}

int TProjectTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TProjectTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *n = nodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole: return n->text;
    // Only file leaves get a tooltip, and it holds the unit's full file name.
    case Qt::ToolTipRole: return n->info.kind == 1 ? QVariant(n->info.fileName) : QVariant();
    case ImageIndexRole: return n->image;
    case SelectedImageIndexRole: return n->selectedImage;
    case NodeKindRole: return n->info.kind;
    case FileNameRole: return n->info.fileName;
    case CompileRole: return n->info.compile;
    case ProjectIdRole: return n->info.projectId;
    default: return {};
    }
}

QString TProjectTreeModel::Dump() const
{
    QString out;
    // A std::function lets the lambda call itself. Each line is the node's text, indented two
    // spaces per level, followed by its image index in brackets.
    std::function<void(const Node &, int)> walk = [&](const Node &n, int depth) {
        out += QString(depth * 2, u' ') + n.text + QStringLiteral(" [%1]").arg(n.image) + u'\n';
        for (const auto &c : n.children)
            walk(*c, depth + 1);
    };
    for (const auto &r : m_roots)
        walk(*r, 0);
    return out;
}

} // namespace vorn
