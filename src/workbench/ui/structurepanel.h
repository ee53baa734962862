#pragma once
// The "Estrutura" page: the declarations of the active file as a tree (class
// members under "<class> Object" nodes), in the order of the source or by
// name, with a label that tells about the symbol under the mouse. A file
// without declarations shows "(Nenhuma informação disponível)".

#include "textutils/tagitem.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TStructurePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TStructurePanel(QWidget *parent = nullptr);

    // The symbols of one file (its items in list order, later declarations
    // first). Built again only when another file is shown, `changed`, or
    // `key` is 0; the same file keeps its selection, expansion and scroll.
    // False when nothing is shown (the empty page then).
    bool ShowSymbols(int32_t key, const QString &fileName, const std::vector<const TTagItem *> &symbols, bool changed);
    void ShowEmpty();
    // A web page's designer: a root node and one node per component (its
    // picture by the component's image index), in page order.
    struct TDesignNode
    {
        QString name;
        int imageIndex;
    };
    // `iconOf` gives a node's picture by its image index (-1: the root's).
    void ShowComponents(const QString &rootName, const std::vector<TDesignNode> &nodes,
                        const std::function<QIcon(int)> &iconOf);
    // Selects the nodes of the selected components; the first comes into view.
    void MarkComponents(const QStringList &names);
    // The file shown: 0 none yet, -1 the empty page.
    int32_t ShownKey() const { return m_key; }

    bool SourceOrder() const { return m_sourceOrder; }
    void SetSourceOrder(bool sourceOrder);

    // Marks (bold, selected) the node of the nearest declaration at or above
    // the 1-based caret line of the shown file.
    void FollowCaret(int caretLine);

    QTreeWidget *Tree() const { return m_tree; }
    QLabel *Info() const { return m_info; }
    QToolButton *OrderButton() const { return m_order; }
    // The symbol of a node; none for group nodes.
    const TTagItem *SymbolOf(const QTreeWidgetItem *node) const;

Q_SIGNALS:
    // A node was activated (double click or Enter).
    void symbolActivated(const TTagItem &symbol);
    // A component's node was chosen.
    void componentActivated(const QString &name);
    void orderButtonClicked();

private:
    void build();
    void updateInfo(const QTreeWidgetItem *node);
    QTreeWidgetItem *nodeOf(const TTagItem &symbol) const;

    QStackedWidget *m_stack = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_empty = nullptr;
    QToolButton *m_order = nullptr;
    int32_t m_key = 0;
    QString m_fileName;
    bool m_sourceOrder = true;
    std::vector<TTagItem> m_symbols; // the copies the nodes show
    std::vector<TTagItem> m_all;     // every declaration of the file, in list order
    QTreeWidgetItem *m_marked = nullptr;
    QString m_designRoot;                   // the designer's tree as shown
    std::vector<TDesignNode> m_designNodes;
};

} // namespace vorn
