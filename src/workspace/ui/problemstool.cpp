/*
 * Fills the bottom "Problemas" list, and each editor view's diagnostic marks and status text, from
 * the symbols tool's code model. The diagnostics are each file model's Diagnostics and Warnings
 * plus the snapshot's project checks, filtered by Shows according to the preferences. Files
 * reported as analysed are gathered in m_landed and handled together when a 100 ms single-shot
 * timer fires. Model changes and the three toggle actions call Refresh, which redraws every view
 * and the page at once. refreshPage also works out the error and warning counts that every view
 * shows as its status text; Initialise must run first, since the timer and widgets it creates are
 * used by all the other methods.
 */
#include "workspace/ui/problemstool.h"

#include "codemodel/codemodel.h"
#include "core/preferences.h"
#include "workbench/commandids.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace vorn {

namespace {

// Column order of the list, matching the header labels set in Initialise.
enum Column { ColSeverity, ColCode, ColFile, ColLine, ColMessage };
// Data kept on each row's severity column and read back by OpenRow to open the file at the
// problem.
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;   // 1-based
constexpr int kColumnRole = Qt::UserRole + 3; // 1-based UTF-8 byte column (0: the line)

// The warnings of things declared and never used: a variable, a variable
// assigned and never read, one never assigned, a code block's parameter.
bool IsUnusedWarning(const QByteArray &code)
{
    return code == "W0003" || code == "W0032" || code == "W0033" || code == "W0004";
}

// An empty name stays empty so it never turns into a path; other names become absolute so they
// compare equal to the model's paths.
QString absolute(const QString &file) { return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath(); }

QString countText(int errors, int warnings)
{
    // The singular form is used only for exactly one, e.g. (1, 3) gives "1 erro, 3 avisos".
    const QString e = errors == 1 ? TProblemsTool::tr("1 erro") : TProblemsTool::tr("%1 erros").arg(errors);
    const QString w = warnings == 1 ? TProblemsTool::tr("1 aviso") : TProblemsTool::tr("%1 avisos").arg(warnings);
    return e + QStringLiteral(", ") + w;
}

// One row of the list: the file resolved from the diagnostic's file index, and a pointer into the
// snapshot's lists or into projectChecks, which must outlive the vector of problems.
struct Problem
{
    QString file;
    const TCodeDiagnostic *d;
    // The fields used both to sort and to drop duplicates, so two reports equal in all of them
    // count as one problem.
    auto key() const { return std::make_tuple(file, d->Line, d->Column, d->Level, d->Code, d->Message); }
};

} // namespace

TProblemsTool::TProblemsTool(IWindowBench &bench) : m_bench(bench) {}

// Errors always show; hints follow ProblemHints alone; warnings need ProblemWarnings, and the four
// unused-variable codes also need ProblemUnusedVariables.
bool TProblemsTool::Shows(const TVornPreferences &preferences, const TCodeDiagnostic &d)
{
    if (d.Level == TCodeDiagnostic::Error)
        return true;
    if (d.Level == TCodeDiagnostic::Hint)
        return preferences.ProblemHints;
    if (!preferences.ProblemWarnings)
        return false;
    return preferences.ProblemUnusedVariables || !IsUnusedWarning(d.Code);
}

void TProblemsTool::Initialise(IWorkbench &bench)
{
    m_pageBox = new QWidget(bench.Window());
    m_pageBox->setObjectName(QStringLiteral("ProblemsPage"));
    auto *layout = new QVBoxLayout(m_pageBox);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    m_header = new QLabel(m_pageBox);
    row->addWidget(m_header);
    row->addStretch(1);
    m_severity = new QComboBox(m_pageBox);
    m_severity->addItems({tr("Erros e avisos"), tr("Só erros"), tr("Só avisos")});
    row->addWidget(m_severity);
    m_currentFile = new QCheckBox(tr("Só o arquivo atual"), m_pageBox);
    row->addWidget(m_currentFile);
    layout->addLayout(row);
    m_page = new QTreeWidget(m_pageBox);
    m_page->setObjectName(QStringLiteral("ProblemsList"));
    m_page->setColumnCount(5);
    m_page->setHeaderLabels({tr("Gravidade"), tr("Código"), tr("Arquivo"), tr("Linha"), tr("Mensagem")});
    m_page->header()->setStretchLastSection(true);
    m_page->setRootIsDecorated(false);
    m_page->setUniformRowHeights(true);
    layout->addWidget(m_page, 1);
    bench.AddSidePage(TSide::Bottom, m_pageBox, tr("Problemas"), true);

    // Both activation and a single click open the problem's place in its file.
    const auto open = [this](QTreeWidgetItem *item) {
        if (item)
            OpenRow(m_page->indexOfTopLevelItem(item));
    };
    connect(m_page, &QTreeWidget::itemActivated, this, open);
    connect(m_page, &QTreeWidget::itemClicked, this, open);
    // The filters only redraw the list; the marks in the editors stay as they are.
    connect(m_severity, &QComboBox::currentIndexChanged, this, &TProblemsTool::refreshPage);
    connect(m_currentFile, &QCheckBox::toggled, this, &TProblemsTool::refreshPage);

    // Analyses land file after file: what they change is shown once they pause.
    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    m_pending->setInterval(100);
    connect(m_pending, &QTimer::timeout, this, [this] {
        // Takes the gathered files and empties the set in one step, so files landing during this
        // refresh begin a new batch; tabs whose file landed are redrawn by force, the others only
        // if their marks differ.
        const QSet<QString> landed = std::exchange(m_landed, {});
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i))
                refreshViews(tab, landed.contains(absolute(tab->FileName())));
        refreshPage();
    });

    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    connect(symbols, &TSymbolsTool::fileAnalysed, this, &TProblemsTool::landed);
    connect(symbols, &TSymbolsTool::modelChanged, this, &TProblemsTool::Refresh);
    // A newly opened tab gets its marks once for each of its views.
    connect(m_bench.Editors(), &TEditorPages::tabOpened, this, [this](TVornTabSheet *tab) {
        ForEachView(tab, this, [this, tab](TFormEditor *) { refreshViews(tab, true); });
    });
    // Switching tabs changes the list only while it is limited to the current file.
    connect(m_bench.Editors(), &TEditorPages::activeTabChanged, this, [this] {
        if (m_currentFile->isChecked())
            refreshPage();
    });

    TActionRegistry &a = bench.Actions();
    a.Add(cmd::ViewProblems, tr("&Problemas"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), [this] {
        m_bench.ShowSidePage(m_pageBox, true);
        m_page->setFocus();
    });
    // Builds an action that flips one preference through a member pointer and redraws everything,
    // e.g. toggle(&TVornPreferences::ProblemHints) turns hints on or off.
    const auto toggle = [this](bool TVornPreferences::*flag) {
        return [this, flag] {
            TVornPreferences &p = m_bench.Preferences();
            p.*flag = !(p.*flag);
            Refresh();
        };
    };
    a.Add(cmd::ViewProblemsWarnings, tr("Mostrar &avisos"), QKeySequence(), toggle(&TVornPreferences::ProblemWarnings));
    a.SetChecked(cmd::ViewProblemsWarnings, [this] { return m_bench.Preferences().ProblemWarnings; });
    a.Add(cmd::ViewProblemsUnused, tr("Mostrar variáveis &não usadas"), QKeySequence(),
          toggle(&TVornPreferences::ProblemUnusedVariables),
          [this] { return m_bench.Preferences().ProblemWarnings; });
    a.SetChecked(cmd::ViewProblemsUnused, [this] { return m_bench.Preferences().ProblemUnusedVariables; });
    a.Add(cmd::ViewProblemsHints, tr("Mostrar &dicas do projeto"), QKeySequence(), toggle(&TVornPreferences::ProblemHints));
    a.SetChecked(cmd::ViewProblemsHints, [this] { return m_bench.Preferences().ProblemHints; });
    // The choices stand beside the list too.
    for (const QLatin1StringView id : {cmd::ViewProblemsWarnings, cmd::ViewProblemsUnused, cmd::ViewProblemsHints}) {
        auto *button = new QToolButton(m_pageBox);
        button->setDefaultAction(a.Action(QString(id)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The row holds header, stretch, severity box and check box; inserting at count() - 2 puts
        // each button just before the severity box, keeping the three buttons in order.
        row->insertWidget(row->count() - 2, button);
    }
    Refresh();
}

void TProblemsTool::landed(const QString &file)
{
    m_landed.insert(file);
    // The timer is not restarted by later files, so a batch is handled 100 ms after its first file
    // lands.
    if (!m_pending->isActive())
        m_pending->start();
}

void TProblemsTool::Refresh()
{
    // The full redraw below covers any gathered files, so the batch and its timer are dropped.
    m_landed.clear();
    m_pending->stop();
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i))
            refreshViews(tab, true);
    refreshPage();
}

std::vector<TFormEditor::TDiagnosticMark> TProblemsTool::marksOf(const TCodeModelSnapshot &snapshot, const QString &file) const
{
    std::vector<TFormEditor::TDiagnosticMark> marks;
    int index = 0;
    // ModelHolding sets index to the file's position in the model's Files; the project checks are
    // fetched only when it is 0.
    const TFileModel *model = snapshot.ModelHolding(file, index);
    if (!model)
        return marks;
    const TVornPreferences &p = m_bench.Preferences();
    // What the whole project tells of the file (worked out on the model's worker).
    const std::vector<TCodeDiagnostic> project = index == 0 ? snapshot.ProjectDiagnostics(file) : std::vector<TCodeDiagnostic>();
    for (const auto *list : {&model->Diagnostics, &model->Warnings, &project})
        for (const TCodeDiagnostic &d : *list) {
            // Each list can hold diagnostics for other files of the same model; only those for
            // this file's index become marks.
            if (d.File != index || !Shows(p, d))
                continue;
            TFormEditor::TDiagnosticMark m;
            m.Level = d.Level == TCodeDiagnostic::Error     ? TFormEditor::TDiagnosticMark::Error
                      : d.Level == TCodeDiagnostic::Warning ? TFormEditor::TDiagnosticMark::Warning
                                                            : TFormEditor::TDiagnosticMark::Hint;
            m.Line = std::max(d.Line - 1, 0);
            m.Column = d.Line > 0 && d.Column > 0 ? d.Column - 1 : -1;
            m.EndColumn = d.EndColumn > 0 ? d.EndColumn - 1 : 0;
            m.Code = QString::fromLatin1(d.Code);
            m.Message = d.Message;
            marks.push_back(std::move(m));
        }
    return marks;
}

void TProblemsTool::refreshViews(TVornTabSheet *tab, bool force)
{
    // Without an editor the tab's views are left untouched.
    if (!tab->Editor())
        return;
    const std::vector<TFormEditor *> views = tab->Views();
    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    TCodeModel *model = symbols->CodeModel();
    const QString file = absolute(tab->FileName());
    std::vector<TFormEditor::TDiagnosticMark> marks;
    if (model && !file.isEmpty()) {
        // An analysis of an older text would put its marks in the wrong
        // places: the text's own comes after the next pause in typing.
        if (!symbols->ModelReads(file, tab->Editor()->Text(), tab->Editor()->Modified()))
            return;
        marks = marksOf(*model->Snapshot(), file);
    }
    for (TFormEditor *view : views) {
        // Without force, views are updated only when their marks differ from the new ones.
        if (force || view->Diagnostics() != marks)
            view->SetDiagnostics(marks);
        // With no code model the status text is empty.
        view->SetProblemsStatus(model ? m_countText : QString());
    }
}

void TProblemsTool::refreshPage()
{
    m_page->clear();
    TCodeModel *model = m_bench.Tool<TSymbolsTool>()->CodeModel();
    std::vector<Problem> problems;
    std::shared_ptr<const TCodeModelSnapshot> snapshot = model ? model->Snapshot() : nullptr;
    std::vector<std::vector<TCodeDiagnostic>> projectChecks; // each file's, kept while the rows point at them
    if (snapshot) {
        const TVornPreferences &p = m_bench.Preferences();
        // The reserve keeps the outer vector from reallocating while its newest element is read
        // through checks.
        projectChecks.reserve(snapshot->Models.size());
        for (const auto &fileModel : snapshot->Models) {
            if (!fileModel)
                continue;
            projectChecks.push_back(snapshot->ProjectDiagnostics(fileModel->Path));
            const std::vector<TCodeDiagnostic> &checks = projectChecks.back();
            for (const auto *list : {&fileModel->Diagnostics, &fileModel->Warnings, &checks})
                for (const TCodeDiagnostic &d : *list)
                    if (d.File >= 0 && d.File < fileModel->Files.size() && Shows(p, d))
                        problems.push_back({fileModel->Files[d.File], &d});
        }
        // A header's are told by every file that includes it: once.
        std::sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) { return a.key() < b.key(); });
        problems.erase(std::unique(problems.begin(), problems.end(),
                                   [](const Problem &a, const Problem &b) { return a.key() == b.key(); }),
                       problems.end());
    }
    int errors = 0, warnings = 0;
    // Hints are listed but counted neither as errors nor as warnings.
    for (const Problem &problem : problems)
        if (problem.d->Level != TCodeDiagnostic::Hint)
            ++(problem.d->Level == TCodeDiagnostic::Error ? errors : warnings);
    const QString counts = snapshot ? countText(errors, warnings) : QString();
    // The views are told only when the text changes, to spare a status update on every refresh.
    if (counts != m_countText) {
        m_countText = counts;
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i))
                for (TFormEditor *view : tab->Views())
                    view->SetProblemsStatus(m_countText);
    }
    m_header->setText(snapshot ? m_countText : tr("Sem projeto: os problemas aparecem nos arquivos de um projeto."));

    const int severity = m_severity->currentIndex();
    // Stays empty when the list is not limited to one file.
    const QString current = m_currentFile->isChecked() ? absolute(m_bench.ActiveFileName()) : QString();
    const QIcon errorIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon hintIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QString project = m_bench.CurrentProjectFile();
    const QString root = project.isEmpty() ? QString() : QFileInfo(project).absolutePath();
    for (const Problem &problem : problems) {
        const TCodeDiagnostic &d = *problem.d;
        const bool error = d.Level == TCodeDiagnostic::Error;
        // "Só erros" hides warnings and hints, and "Só avisos" hides errors; hints are then
        // dropped below unless every severity is shown.
        if ((severity == ErrorsOnly && !error) || (severity == WarningsOnly && error))
            continue;
        if (m_currentFile->isChecked() && problem.file != current)
            continue;
        // Paths are shown relative to the project's folder; ones that fall outside it (starting
        // with "..") are shown in full.
        QString shown = root.isEmpty() ? problem.file : QDir(root).relativeFilePath(problem.file);
        if (shown.startsWith(QLatin1String("..")))
            shown = problem.file;
        const bool hint = d.Level == TCodeDiagnostic::Hint;
        if (hint && severity != AllSeverities)
            continue;
        auto *item = new QTreeWidgetItem(m_page, {error ? tr("Erro") : hint ? tr("Dica") : tr("Aviso"), QString::fromLatin1(d.Code),
                                                  QDir::toNativeSeparators(shown), QString::number(std::max(d.Line, 1)),
                                                  d.Message});
        item->setIcon(ColSeverity, error ? errorIcon : hint ? hintIcon : warningIcon);
        item->setToolTip(ColFile, problem.file);
        item->setToolTip(ColMessage, d.Message);
        item->setData(ColSeverity, kFileRole, problem.file);
        item->setData(ColSeverity, kLineRole, std::max(d.Line, 1));
        // With no line the column is stored as 0, so OpenRow only moves to the line.
        item->setData(ColSeverity, kColumnRole, d.Line > 0 ? d.Column : 0);
    }
    for (int c : {ColSeverity, ColCode, ColFile, ColLine})
        m_page->resizeColumnToContents(c);
}

void TProblemsTool::OpenRow(int row)
{
    const QTreeWidgetItem *item = m_page->topLevelItem(row);
    if (!item)
        return;
    const int line = item->data(ColSeverity, kLineRole).toInt();
    const int column = item->data(ColSeverity, kColumnRole).toInt();
    // The position is set before opening, so a file that is not open yet starts at the problem's
    // line.
    m_bench.Editors()->SetPendingPosition(0, line);
    TVornTabSheet *tab = m_bench.Editors()->OpenFile(item->data(ColSeverity, kFileRole).toString(), QString(), true);
    if (!tab || !tab->Editor())
        return;
    if (column > 0) {
        // The model counts bytes; the editor's columns are characters.
        QsciScintilla *sci = tab->Editor()->Texto();
        // Scintilla positions count bytes, so the byte column is added to the line's start,
        // clamped to its end, and turned into a character index; e.g. column 5 on a line starting
        // at 100 gives position 104, which lineIndexFromPosition reports in characters.
        const long lineStart = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
        const long lineEnd = sci->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line - 1);
        int l = 0, index = 0;
        sci->lineIndexFromPosition(int(std::min(lineStart + column - 1, lineEnd)), &l, &index);
        // The index is 0-based and GotoPosition takes a 1-based column.
        tab->Editor()->GotoPosition(index + 1, line);
    }
    tab->Editor()->Texto()->setFocus();
}

} // namespace vorn
