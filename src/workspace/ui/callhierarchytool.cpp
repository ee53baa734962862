/*
 * Shows, on a bottom side page, a tree of the routines that call the routine at the caret and
 * those it calls, read from the code model's snapshot. ShowAtCaret finds the routine and adds two
 * root items; expanding any item runs expand, which fills its children once from IncomingCalls or
 * OutgoingCalls. Each item keeps its routine's name place and the place a click opens in item
 * data, not pointers into a snapshot, so expand looks the routine up again in the snapshot current
 * at that moment. OpenItem reads the open place and turns the model's byte column into an editor
 * character index.
 */
#include "workspace/ui/callhierarchytool.h"

#include "codemodel/callhierarchy.h"
#include "workbench/commandids.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Item data, all kept on column 0; file, line and column name the routine so a later snapshot can
// find it again.
enum Role {
    kFileRole = Qt::UserRole + 1, // the routine's file
    kLineRole,                    // its name's 1-based line
    kColumnRole,                  // and byte column
    kDirectionRole,               // 1: callers, 2: callees
    kOpenFileRole,                // where a click goes
    kOpenLineRole,
    kOpenColumnRole,
    kFilledRole,                  // its children were made
};
// A child takes its parent's direction, so expanding a caller lists that caller's own callers.
constexpr int kCallers = 1, kCallees = 2;

// The routine whose name stands at a place of the snapshot.
TDeclRef RoutineNamedAt(const TCodeModelSnapshot &snapshot, const QString &file, int line, int column)
{
    int index = -1;
    const TFileModel *m = snapshot.ModelHolding(file, index);
    if (!m)
        return {};
    // A match needs the exact begin of the name, file index included, and a routine body there; an
    // unknown file or no such declaration gives an empty reference.
    for (size_t i = 0; i < m->Decls.size(); ++i)
        if (m->Decls[i].NameRange.Begin == TSrcPlace{index, line, column} && IsRoutineBody(m->Decls[i]))
            return {m, int(i)};
    return {};
}

QString Caption(const TDeclRef &ref)
{
    const TDeclaration &d = ref.D();
    QString name = QString::fromUtf8(d.Spelling);
    // A method with a known container is shown as "Container:Name", e.g. Show in TForm with
    // parameters "x" becomes "TForm:Show(x)".
    if (d.Kind == TDeclKind::Method && d.Container >= 0)
        name = QString::fromUtf8(ref.Model->Decls[size_t(d.Container)].Spelling) + QLatin1Char(':') + name;
    return QStringLiteral("%1(%2)").arg(name, QString::fromUtf8(d.Params));
}

// An item for a routine; it shows it can open until it is opened.
QTreeWidgetItem *RoutineItem(const TDeclRef &ref, int direction, const QString &openFile, int openLine, int openColumn, int calls)
{
    const QString file = ref.File();
    // Columns: caption, "file:line" (the full path in the tooltip), and a call count only when
    // there are two calls or more.
    auto *item = new QTreeWidgetItem(
        {Caption(ref), QStringLiteral("%1:%2").arg(QFileInfo(file).fileName()).arg(ref.D().NameRange.Begin.Line),
         calls > 1 ? TCallHierarchyTool::tr("%1 chamadas").arg(calls) : QString()});
    item->setToolTip(1, file);
    item->setData(0, kFileRole, file);
    item->setData(0, kLineRole, ref.D().NameRange.Begin.Line);
    item->setData(0, kColumnRole, ref.D().NameRange.Begin.Column);
    item->setData(0, kDirectionRole, direction);
    item->setData(0, kOpenFileRole, openFile);
    item->setData(0, kOpenLineRole, openLine);
    item->setData(0, kOpenColumnRole, openColumn);
    // The expander shows before the children are known; expand hides it when there are none.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

} // namespace

TCallHierarchyTool::TCallHierarchyTool(IWindowBench &bench) : m_bench(bench) {}

void TCallHierarchyTool::Initialise(IWorkbench &bench)
{
    m_pageBox = new QWidget(bench.Window());
    m_pageBox->setObjectName(QStringLiteral("CallHierarchyPage"));
    auto *layout = new QVBoxLayout(m_pageBox);
    layout->setContentsMargins(2, 2, 2, 2);
    m_header = new QLabel(tr("Ponha o cursor em uma rotina e peça a hierarquia de chamadas."), m_pageBox);
    layout->addWidget(m_header);
    m_page = new QTreeWidget(m_pageBox);
    m_page->setObjectName(QStringLiteral("CallHierarchyTree"));
    m_page->setColumnCount(3);
    m_page->setHeaderLabels({tr("Rotina"), tr("Lugar"), tr("Chamadas")});
    m_page->header()->setStretchLastSection(true);
    layout->addWidget(m_page, 1);
    bench.AddSidePage(TSide::Bottom, m_pageBox, tr("Hierarquia de chamadas"), false);
    connect(m_page, &QTreeWidget::itemExpanded, this, &TCallHierarchyTool::expand);
    // Both activation and a single click open the item's place.
    connect(m_page, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { OpenItem(item); });
    connect(m_page, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { OpenItem(item); });

    bench.Actions().Add(cmd::ViewCallHierarchy, tr("&Hierarquia de chamadas"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
                        [this] { ShowAtCaret(); }, [this] { return m_bench.ActiveEditor() != nullptr; });
}

bool TCallHierarchyTool::ShowAtCaret()
{
    // Cleared first, so every failure below leaves an empty tree with the header saying why.
    m_page->clear();
    m_bench.ShowSidePage(m_pageBox, true);
    TFormEditor *editor = m_bench.ActiveEditor();
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    TCodeModel *model = m_bench.Tool<TSymbolsTool>()->CodeModel();
    if (!editor || !tab || !model || tab->FileName().isEmpty()) {
        m_header->setText(tr("Sem projeto: a hierarquia de chamadas vem do modelo do código de um projeto."));
        return false;
    }
    const QString file = QFileInfo(tab->FileName()).absoluteFilePath();
    const auto snapshot = model->Snapshot();
    // The model's columns are bytes of the line.
    QsciScintilla *sci = editor->Texto();
    const long caret = sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const int line = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret));
    // The column counts bytes from the line's start, 1-based: a caret at position 10 on a line
    // starting at 4 gives column 7; Scintilla's 0-based line becomes line + 1 below.
    const int column = int(caret - sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line)) + 1;
    const TDeclRef routine = RoutineRefAt(*snapshot, file, line + 1, column);
    if (!routine) {
        m_header->setText(tr("Nenhuma rotina no cursor."));
        return false;
    }
    m_header->setText(tr("Chamadas de %1").arg(Caption(routine)));
    const QString home = routine.File();
    const int nameLine = routine.D().NameRange.Begin.Line, nameColumn = routine.D().NameRange.Begin.Column;
    // Both roots name the routine itself and open at its name; only their captions differ.
    // Expanding them below fires itemExpanded, which fills the first level.
    auto *callers = RoutineItem(routine, kCallers, home, nameLine, nameColumn, 0);
    callers->setText(0, tr("Quem chama %1").arg(QString::fromUtf8(routine.D().Spelling)));
    auto *callees = RoutineItem(routine, kCallees, home, nameLine, nameColumn, 0);
    callees->setText(0, tr("O que %1 chama").arg(QString::fromUtf8(routine.D().Spelling)));
    m_page->addTopLevelItems({callers, callees});
    callers->setExpanded(true);
    callees->setExpanded(true);
    m_page->resizeColumnToContents(0);
    return true;
}

void TCallHierarchyTool::expand(QTreeWidgetItem *item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked filled before the model is checked: an item expanded while no model exists stays
    // empty for good.
    item->setData(0, kFilledRole, true);
    TCodeModel *model = m_bench.Tool<TSymbolsTool>()->CodeModel();
    if (!model)
        return;
    const auto snapshot = model->Snapshot();
    const TDeclRef routine = RoutineNamedAt(*snapshot, item->data(0, kFileRole).toString(), item->data(0, kLineRole).toInt(),
                                            item->data(0, kColumnRole).toInt());
    const int direction = item->data(0, kDirectionRole).toInt();
    const std::vector<TCallGroup> groups = direction == kCallers ? IncomingCalls(*snapshot, routine) : OutgoingCalls(*snapshot, routine);
    for (const TCallGroup &g : groups) {
        // A caller opens at its first call; a callee at its declaration.
        const TUse *first = g.Calls.empty() ? nullptr : g.Calls.front();
        const bool atCall = direction == kCallers && first;
        const QString openFile = atCall ? g.CallsIn->Files.value(first->Place.File) : g.Routine.File();
        const int openLine = atCall ? first->Place.Line : g.Routine.D().NameRange.Begin.Line;
        const int openColumn = atCall ? first->Place.Column : g.Routine.D().NameRange.Begin.Column;
        item->addChild(RoutineItem(g.Routine, direction, openFile, openLine, openColumn, int(g.Calls.size())));
    }
    // With nothing found the expander goes, so the item no longer looks openable.
    if (groups.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TCallHierarchyTool::OpenItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString file = item->data(0, kOpenFileRole).toString();
    const int line = item->data(0, kOpenLineRole).toInt();
    const int column = item->data(0, kOpenColumnRole).toInt();
    // A non-positive line or empty file means there is no place to go to.
    if (file.isEmpty() || line <= 0)
        return;
    m_bench.Editors()->SetPendingPosition(0, line);
    TVornTabSheet *tab = m_bench.Editors()->OpenFile(file, QString(), true);
    if (!tab || !tab->Editor())
        return;
    // The model counts bytes; the editor's columns are characters.
    QsciScintilla *sci = tab->Editor()->Texto();
    const long lineStart = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
    const long lineEnd = sci->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line - 1);
    int l = 0, index = 0;
    // The byte offset is clamped to the line: a column below 1 counts as 1, and column 9 on a
    // 5-byte line lands at the line end. lineIndexFromPosition then yields the character index,
    // made 1-based for GotoPosition.
    sci->lineIndexFromPosition(int(std::min<long>(lineStart + std::max(column, 1) - 1, lineEnd)), &l, &index);
    tab->Editor()->GotoPosition(index + 1, line);
}

} // namespace vorn
