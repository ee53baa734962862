/*
 * Shows either a file's declarations as a tree or a page designer's components, on one stack page
 * with an info label, or an empty page. ShowSymbols copies the symbols into m_all and the listed
 * kinds into m_symbols. build sorts m_symbols with sortKey and makes the nodes, each storing its
 * index so SymbolOf can map a node back. m_key records what is shown (-1 the empty page, -2
 * components) and decides whether ShowSymbols builds again. FollowCaret searches m_all and bolds
 * the matching node, remembered in m_marked until the tree is cleared.
 */
#include "workbench/ui/structurepanel.h"

#include "workbench/ui/structurefollow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace vorn {

namespace {

// Stored as the m_symbols index plus one, so a node without it (a group or component node) reads 0
// and SymbolOf gives nothing.
constexpr int kSymbolRole = Qt::UserRole + 1;
constexpr int kComponentRole = Qt::UserRole + 2;

QColor kindColor(TTagKind kind)
{
    switch (kind) {
    case ptFunction: return QColor(0x00, 0x00, 0xFF);
    case ptCFunction: return QColor(0x00, 0x80, 0xB0);
    case ptProcedure: return QColor(0x00, 0x80, 0x00);
    case ptConstant: return QColor(0xFF, 0x00, 0x00);
    case ptPseudoFUNC: return QColor(0x80, 0x80, 0x00);
    case ptClass: return QColor(0x80, 0x00, 0x00);
    default: return QColor(Qt::black);
    }
}

// A small picture per kind: a letter on the kind's colour.
QIcon kindIcon(TTagKind kind)
{
    QString letter;
    // Methods share the procedures' letter but get their own colour; kinds without a letter get no
    // picture.
    switch (kind) {
    case ptFunction: letter = QStringLiteral("f"); break;
    case ptCFunction: letter = QStringLiteral("c"); break;
    case ptProcedure:
    case ptMethod:
    case ptMethodInline: letter = QStringLiteral("p"); break;
    case ptPseudoFUNC: letter = QStringLiteral("#"); break;
    case ptClass: letter = QStringLiteral("C"); break;
    default: return QIcon();
    }
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kind == ptMethod || kind == ptMethodInline ? QColor(0xC0, 0x00, 0xC0) : kindColor(kind));
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(picture);
}

// The order of the tree: source order keeps the parser's order, by name
// puts class members first (by class), then free symbols, alphabetically.
// A class is the node of its members and comes first among them.
QString sortKey(const TTagItem &s, int position, bool sourceOrder)
{
    const bool isClass = s.Kind == ptClass;
    const bool member = !s.ClassName.isEmpty() || isClass;
    const QString className = isClass ? s.SymbolName : s.ClassName;
    const QString name = isClass ? QString() : s.SymbolName;
    QString key;
    // In source order the key starts with 999999 minus the position, zero padded to six digits, so
    // the sort reverses the given order: positions 0, 1, 2 give 999999, 999998, 999997 and come
    // out as 2, 1, 0.
    if (sourceOrder)
        key = QStringLiteral("%1").arg(999999 - position, 6, 10, QLatin1Char('0')) +
              (member ? QStringLiteral("A.") : QStringLiteral(".")) + name;
    else if (member)
        key = QStringLiteral("A") + className + u':' + name;
    else
        key = QStringLiteral("B") + name;
    // Upper-casing makes the order ignore case; members are padded with spaces, which sort below
    // printable characters, so a class's key comes before its members' longer keys.
    return key.leftJustified(128, member && !sourceOrder ? u' ' : u'x').toUpper();
}

} // namespace

TStructurePanel::TStructurePanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    m_order = new QToolButton(bar);
    m_order->setToolTip(tr("Ordem da estrutura: alfabética ou do código"));
    m_order->setText(tr("Ordem"));
    bar->addWidget(m_order);
    // The button only emits orderButtonClicked; the order itself changes through SetSourceOrder.
    connect(m_order, &QToolButton::clicked, this, &TStructurePanel::orderButtonClicked);
    layout->addWidget(bar);

    m_stack = new QStackedWidget(this);
    auto *page = new QWidget(m_stack);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(page);
    m_tree->setObjectName(QStringLiteral("tvStruct"));
    m_tree->setHeaderHidden(true);
    // itemEntered needs mouse tracking; it updates the label as the mouse passes over nodes.
    m_tree->setMouseTracking(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pageLayout->addWidget(m_tree, 1);
    m_info = new QLabel(page);
    m_info->setObjectName(QStringLiteral("FuncInfo"));
    m_info->setTextFormat(Qt::RichText);
    m_info->setWordWrap(true);
    m_info->setMargin(4);
    m_info->setMinimumHeight(56);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageLayout->addWidget(m_info);
    m_empty = new QLabel(tr("(Nenhuma informação disponível)"), m_stack);
    m_empty->setAlignment(Qt::AlignCenter);
    // Page 0 holds the tree and label, page 1 the empty text; the panel starts on the empty page.
    m_stack->addWidget(page);
    m_stack->addWidget(m_empty);
    m_stack->setCurrentWidget(m_empty);
    layout->addWidget(m_stack, 1);

    connect(m_tree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *node) { updateInfo(node); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { updateInfo(node); });
    // One click is enough for a component node; a symbol waits for activation (double click or
    // Enter).
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        if (const QString name = node->data(0, kComponentRole).toString(); !name.isEmpty())
            Q_EMIT componentActivated(name);
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *node) {
        if (const TTagItem *symbol = SymbolOf(node))
            Q_EMIT symbolActivated(*symbol);
    });
}

const TTagItem *TStructurePanel::SymbolOf(const QTreeWidgetItem *node) const
{
    if (!node)
        return nullptr;
    const int index = node->data(0, kSymbolRole).toInt() - 1;
    return index >= 0 && index < int(m_symbols.size()) ? &m_symbols[size_t(index)] : nullptr;
}

void TStructurePanel::ShowEmpty()
{
    m_tree->clear();
    m_symbols.clear();
    m_all.clear();
    m_marked = nullptr;
    m_key = -1;
    m_fileName.clear();
    m_stack->setCurrentWidget(m_empty);
}

bool TStructurePanel::ShowSymbols(int32_t key, const QString &fileName, const std::vector<const TTagItem *> &symbols,
                                  bool changed)
{
    const bool sameFile = key == m_key && fileName.compare(m_fileName, Qt::CaseInsensitive) == 0;
    // Key 0 always builds again; otherwise an unchanged same file keeps its tree and reports
    // whether the tree page is showing.
    if (sameFile && key != 0 && !changed)
        return m_stack->currentWidget() != m_empty;
    // What the user had open and selected in this file stays.
    QString selected;
    std::set<QString> collapsed;
    int scroll = 0;
    // build makes new nodes, so the selection is remembered by qualified name and collapsed groups
    // by their text.
    if (sameFile) {
        if (const TTagItem *s = SymbolOf(m_tree->currentItem()))
            selected = s->QualifiedName();
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            if (m_tree->topLevelItem(i)->childCount() > 0 && !m_tree->topLevelItem(i)->isExpanded())
                collapsed.insert(m_tree->topLevelItem(i)->text(0));
        scroll = m_tree->verticalScrollBar()->value();
    }
    m_key = key;
    m_fileName = fileName;
    m_symbols.clear();
    m_all.clear();
    // The items are copied, so the tree does not depend on the caller's items after this returns;
    // m_all keeps every kind for FollowCaret.
    for (const TTagItem *s : symbols) {
        m_all.push_back(*s);
        if (IsListedKind(s->Kind))
            m_symbols.push_back(*s);
    }
    build();
    if (m_symbols.empty()) {
        // ShowEmpty sets m_key to -1, so the next call for this file builds again.
        ShowEmpty();
        return false;
    }
    // build expands every group; those collapsed before close again, matched by text, so both
    // groups of a class split in two close.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (collapsed.count(m_tree->topLevelItem(i)->text(0)))
            m_tree->topLevelItem(i)->setExpanded(false);
    if (!selected.isEmpty()) {
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            if (const TTagItem *s = SymbolOf(*it); s && s->QualifiedName() == selected) {
                m_tree->setCurrentItem(*it);
                break;
            }
    }
    m_tree->verticalScrollBar()->setValue(scroll);
    m_stack->setCurrentIndex(0);
    // With nothing selected, the label tells about the first top-level node.
    updateInfo(m_tree->currentItem() ? m_tree->currentItem() : m_tree->topLevelItem(0));
    return true;
}

void TStructurePanel::SetSourceOrder(bool sourceOrder)
{
    if (sourceOrder == m_sourceOrder)
        return;
    m_sourceOrder = sourceOrder;
    // Only while a file's symbols are shown; build expands every group and drops the selection.
    if (m_key != -1 && !m_symbols.empty())
        build();
}

void TStructurePanel::ShowComponents(const QString &rootName, const std::vector<TDesignNode> &nodes,
                                     const std::function<QIcon(int)> &iconOf)
{
    // The same components: the tree stays (a node being clicked is not taken away under it).
    auto same = [&] {
        // Unchanged when components are still shown (-2) with the same root and the same names and
        // image indices in the same order.
        if (m_key != -2 || m_designRoot != rootName || m_designNodes.size() != nodes.size())
            return false;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (m_designNodes[i].name != nodes[i].name || m_designNodes[i].imageIndex != nodes[i].imageIndex)
                return false;
        return true;
    };
    if (same())
        return;
    m_designRoot = rootName;
    m_designNodes = nodes;
    m_key = -2; // no file's symbols: the next ShowSymbols builds again
    m_symbols.clear();
    m_all.clear();
    m_marked = nullptr;
    // Signals are blocked so clearing and filling the tree does not call updateInfo through
    // currentItemChanged.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    auto *root = new QTreeWidgetItem(QStringList{rootName});
    root->setIcon(0, iconOf(-1));
    m_tree->addTopLevelItem(root);
    for (const TDesignNode &n : nodes) {
        auto *node = new QTreeWidgetItem(root, QStringList{n.name});
        node->setIcon(0, iconOf(n.imageIndex));
        // Component nodes carry only this role, so SymbolOf gives nothing for them.
        node->setData(0, kComponentRole, n.name);
    }
    root->setExpanded(true);
    m_info->clear();
    m_stack->setCurrentIndex(0);
}

void TStructurePanel::MarkComponents(const QStringList &names)
{
    const QSignalBlocker quiet(m_tree);
    m_tree->clearSelection();
    QTreeWidgetItem *first = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (names.contains((*it)->data(0, kComponentRole).toString(), Qt::CaseInsensitive)) {
            (*it)->setSelected(true);
            if (!first || names.indexOf((*it)->text(0)) == 0)
                first = *it;
        }
    if (first)
        m_tree->scrollToItem(first);
}

void TStructurePanel::build()
{
    m_tree->clear();
    m_marked = nullptr;
    std::vector<std::pair<QString, int>> order;
    for (size_t i = 0; i < m_symbols.size(); ++i)
        order.emplace_back(sortKey(m_symbols[i], int(i), m_sourceOrder), int(i));
    // Pairs compare by key and then by index.
    std::stable_sort(order.begin(), order.end());
    // Members go under the node of their class: the class's own symbol, or
    // a node made for them; a free symbol between them starts a new one.
    QTreeWidgetItem *group = nullptr;
    // Members join the current group only while its text is "Objeto <class>": in source order,
    // members of A, then a free f, then more members of A give two "Objeto A" nodes.
    for (const auto &[key, index] : order) {
        const TTagItem &s = m_symbols[size_t(index)];
        auto *node = new QTreeWidgetItem(QStringList{s.SymbolName});
        node->setData(0, kSymbolRole, index + 1);
        node->setForeground(0, kindColor(s.Kind));
        node->setIcon(0, kindIcon(s.Kind));
        // A class node becomes the group, so its members sorted after it land under it; a group
        // node made for members has no symbol.
        if (s.Kind == ptClass) {
            node->setText(0, tr("Objeto %1").arg(s.SymbolName));
            m_tree->addTopLevelItem(node);
            group = node;
        } else if (s.ClassName.isEmpty()) {
            m_tree->addTopLevelItem(node);
            group = nullptr;
        } else {
            const QString name = tr("Objeto %1").arg(s.ClassName);
            if (!group || group->text(0) != name) {
                group = new QTreeWidgetItem(QStringList{name});
                m_tree->addTopLevelItem(group);
            }
            group->addChild(node);
        }
    }
    m_tree->expandAll();
}

void TStructurePanel::updateInfo(const QTreeWidgetItem *node)
{
    QString text;
    if (const TTagItem *s = SymbolOf(node))
        text = tr("<b>%1</b>\r\n<br><b>Linha: </b>%2\r\n<br><b>Tipo: </b>%3</b>\r\n")
                   .arg(s->QualifiedName().toHtmlEscaped())
                   .arg(s->Line + 1)
                   .arg(KindDisplayName(s->Kind).mid(2));
    else if (node)
        text = QStringLiteral("<b>") + node->text(0).toHtmlEscaped() + QStringLiteral("</b>");
    // itemEntered calls this for each node the mouse passes, so the label is set only when its
    // text differs.
    if (m_info->text() != text)
        m_info->setText(text);
}

QTreeWidgetItem *TStructurePanel::nodeOf(const TTagItem &symbol) const
{
    // The first node whose symbol is SameSymbol, found by walking the whole tree.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (const TTagItem *s = SymbolOf(*it); s && s->SameSymbol(symbol))
            return *it;
    return nullptr;
}

void TStructurePanel::FollowCaret(int caretLine)
{
    // With components or the empty page shown, m_symbols is empty and nothing is marked.
    if (m_symbols.empty())
        return;
    // Every declaration in the list's order (later ones first): a constant
    // nearest to the caret has no node, and nothing changes.
    std::vector<int> lines;
    for (const TTagItem &s : m_all)
        lines.push_back(s.Line);
    const int nearest = NearestDeclaration(lines, caretLine);
    QTreeWidgetItem *node = nearest < 0 ? nullptr : nodeOf(m_all[size_t(nearest)]);
    if (!node || node == m_marked)
        return;
    // m_marked is reset each time the tree is cleared, so the previous node still exists here.
    if (m_marked) {
        QFont plain = m_marked->font(0);
        plain.setBold(false);
        m_marked->setFont(0, plain);
    }
    QFont bold = node->font(0);
    bold.setBold(true);
    node->setFont(0, bold);
    m_marked = node;
    // setCurrentItem also updates the label through currentItemChanged.
    m_tree->setCurrentItem(node);
    m_tree->scrollToItem(node);
}

} // namespace vorn
