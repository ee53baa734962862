// The code model's diagnostics in the window, on a copy of the example
// project with an error on disk in one file: a LOCAL typed and never used
// squiggled under its name once its analysis lands (its message under the
// mouse), listed in the Problemas page with the error, counted in the
// status row; the page's filters; a row opening its place; the choice of
// warnings; a file outside a project showing none.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/commandids.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/problemstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// An expression left open: an error of the parser on line 2.
const char kBrokenGreeting[] = "FUNCTION Greeting( cName )\n"
                               "   RETURN \"Hello from \" + AllTrim( cName ) +\n";

struct Example
{
    test::ProgramHome home;
    QTemporaryDir dir;
    QString root;
    Example()
    {
        root = dir.path();
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        test::WriteFile(root + "/src/greeting.prg", kBrokenGreeting);
        LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    }
};

// The page's rows as "code file:line", in order.
QStringList Rows(const QTreeWidget *page)
{
    QStringList rows;
    for (int i = 0; i < page->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = page->topLevelItem(i);
        rows << item->text(1) + u' ' + item->text(2) + u':' + item->text(3);
    }
    return rows;
}

// The range the indicator covers around a position ({-1, -1}: none there).
std::pair<long, long> IndicatorRange(QsciScintilla *sci, int indicator, long position)
{
    if (sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, position) == 0)
        return {-1, -1};
    return {sci->SendScintilla(QsciScintilla::SCI_INDICATORSTART, indicator, position),
            sci->SendScintilla(QsciScintilla::SCI_INDICATOREND, indicator, position)};
}

bool HasCode(const TFormEditor *editor, const QString &code)
{
    for (const TFormEditor::TDiagnosticMark &m : editor->Diagnostics())
        if (m.Code == code)
            return true;
    return false;
}

} // namespace

TEST(ProblemsUi, ATypedUnusedLocalIsSquiggledListedAndCounted)
{
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    desktop.show();
    QApplication::setActiveWindow(&desktop);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TProblemsTool *tool = desktop.Tool<TProblemsTool>();
    ASSERT_NE(tool, nullptr);
    QTreeWidget *page = tool->Page();
    const QString greetingRow = QStringLiteral(" ") + QDir::toNativeSeparators(QStringLiteral("src/greeting.prg")) + ":2";
    // The project's first analysis lists the error on disk.
    ASSERT_TRUE(test::WaitFor([&] { return Rows(page) == QStringList{greetingRow}; })) << Rows(page).join(u'\n').toStdString();
    EXPECT_EQ(page->topLevelItem(0)->text(0), QStringLiteral("Erro"));

    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    TFormEditor *editor = hello->Editor();
    QsciScintilla *sci = editor->Texto();
    EXPECT_EQ(editor->ProblemsStatus(), QStringLiteral("1 erro, 0 avisos"));
    EXPECT_TRUE(editor->Diagnostics().empty());

    // "   LOCAL nUnused" typed under the procedure's header (line 7).
    ASSERT_TRUE(sci->text(5).startsWith(QStringLiteral("PROCEDURE Main")));
    sci->insertAt(QStringLiteral("   LOCAL nUnused\n"), 6, 0);
    ASSERT_TRUE(test::WaitFor([&] { return HasCode(editor, QStringLiteral("W0003")); }))
        << "the analysis of the typed text lands in the editor";
    const long lineStart = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 6);
    const long name = lineStart + 9; // "nUnused"
    EXPECT_EQ(IndicatorRange(sci, TFormEditor::kWarningSquiggleIndicator, name + 3), std::make_pair(name, name + 7));
    EXPECT_EQ(IndicatorRange(sci, TFormEditor::kWarningSquiggleIndicator, name - 1), std::make_pair(-1L, -1L));
    EXPECT_EQ(IndicatorRange(sci, TFormEditor::kErrorSquiggleIndicator, name + 3), std::make_pair(-1L, -1L));
    const QString said = editor->DiagnosticTextAt(name + 3);
    EXPECT_TRUE(said.contains(QStringLiteral("Aviso W0003")) && said.contains(QStringLiteral("NUNUSED"), Qt::CaseInsensitive))
        << said.toStdString();
    EXPECT_TRUE(editor->DiagnosticTextAt(lineStart).isEmpty());

    // The mouse resting on the name: the message, above what the name is.
    sci->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return sci->hasFocus(); }));
    const QPoint at(int(sci->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, name + 3)),
                    int(sci->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, name + 3)) + 2);
    QMouseEvent move(QEvent::MouseMove, at, sci->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sci->viewport(), &move);
    ASSERT_NE(editor->SymbolLink(), nullptr);
    const QString hover = editor->SymbolLink()->text();
    EXPECT_TRUE(hover.contains(QStringLiteral("W0003")) && hover.indexOf(QStringLiteral("W0003")) < hover.indexOf(QStringLiteral("<hr>")))
        << hover.toStdString();

    // The page and the count follow.
    const QString helloRow = QStringLiteral("W0003 ") + QDir::toNativeSeparators(QStringLiteral("src/hello.prg")) + ":7";
    ASSERT_TRUE(test::WaitFor([&] { return Rows(page) == QStringList({greetingRow, helloRow}); }))
        << Rows(page).join(u'\n').toStdString();
    EXPECT_EQ(page->topLevelItem(1)->text(0), QStringLiteral("Aviso"));
    EXPECT_EQ(tool->CountText(), QStringLiteral("1 erro, 1 aviso"));
    EXPECT_EQ(editor->ProblemsStatus(), tool->CountText());

    // Deleting the line takes its squiggle and its row away.
    sci->setSelection(6, 0, 7, 0);
    sci->removeSelectedText();
    ASSERT_TRUE(test::WaitFor([&] { return editor->Diagnostics().empty() && Rows(page) == QStringList{greetingRow}; }))
        << Rows(page).join(u'\n').toStdString();
    EXPECT_EQ(editor->ProblemsStatus(), QStringLiteral("1 erro, 0 avisos"));
}

TEST(ProblemsUi, FiltersChoicesAndOpeningAPlace)
{
    Example p;
    test::ScriptedPrompt prompt;
    // An unused LOCAL and a code block's unused parameter on disk, beside
    // the other file's error.
    test::WriteFile(p.root + "/src/hello.prg", "PROCEDURE Main()\n"
                                               "   LOCAL nUnused\n"
                                               "   LOCAL bBlock := {| x | 1 }\n"
                                               "   ? Greeting( \"x\" ), Eval( bBlock )\n"
                                               "   RETURN\n");
    TDesktop desktop(p.home.folders);
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TProblemsTool *tool = desktop.Tool<TProblemsTool>();
    QTreeWidget *page = tool->Page();
    const QString greeting = QDir::toNativeSeparators(QStringLiteral("src/greeting.prg"));
    const QString hello = QDir::toNativeSeparators(QStringLiteral("src/hello.prg"));
    const QStringList all{QStringLiteral(" %1:2").arg(greeting), QStringLiteral("W0003 %1:2").arg(hello),
                          QStringLiteral("W0004 %1:3").arg(hello)};
    ASSERT_TRUE(test::WaitFor([&] { return Rows(page) == all; })) << Rows(page).join(u'\n').toStdString();
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Editor()->Diagnostics().size(), 2u);

    // The page's own filters: by severity, and the current file's alone.
    const struct
    {
        int severity;
        bool currentFile;
        QStringList rows;
    } filters[] = {
        {TProblemsTool::ErrorsOnly, false, {all[0]}},
        {TProblemsTool::WarningsOnly, false, {all[1], all[2]}},
        {TProblemsTool::AllSeverities, true, {all[1], all[2]}},
        {TProblemsTool::ErrorsOnly, true, {}},
        {TProblemsTool::AllSeverities, false, all},
    };
    for (const auto &f : filters) {
        tool->SeverityFilter()->setCurrentIndex(f.severity);
        tool->CurrentFileFilter()->setChecked(f.currentFile);
        EXPECT_EQ(Rows(page), f.rows) << f.severity << ' ' << f.currentFile;
    }
    EXPECT_EQ(tool->CountText(), QStringLiteral("1 erro, 2 avisos")) << "the page's filters leave the count";

    // The preferences' choice: the editors and the page alike; errors stay.
    QAction *warnings = desktop.Actions().Action(QString(cmd::ViewProblemsWarnings));
    QAction *unused = desktop.Actions().Action(QString(cmd::ViewProblemsUnused));
    ASSERT_TRUE(warnings && unused);
    desktop.UpdateActions();
    EXPECT_TRUE(warnings->isChecked() && unused->isChecked());
    unused->trigger();
    EXPECT_FALSE(vorn::Preferences().ProblemUnusedVariables);
    EXPECT_EQ(Rows(page), QStringList{all[0]});
    EXPECT_TRUE(tab->Editor()->Diagnostics().empty());
    EXPECT_EQ(tab->Editor()->ProblemsStatus(), QStringLiteral("1 erro, 0 avisos"));
    unused->trigger();
    warnings->trigger();
    EXPECT_FALSE(vorn::Preferences().ProblemWarnings);
    EXPECT_EQ(Rows(page), QStringList{all[0]});
    EXPECT_TRUE(tab->Editor()->Diagnostics().empty());
    warnings->trigger();
    EXPECT_EQ(Rows(page), all);
    EXPECT_EQ(tab->Editor()->Diagnostics().size(), 2u);

    // A row opens its place: the file, the line, the column of the mark.
    tool->OpenRow(0);
    TVornTabSheet *opened = desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(opened->FileName().endsWith(QStringLiteral("/src/greeting.prg")));
    EXPECT_EQ(opened->Editor()->CaretLine(), 2);
    ASSERT_FALSE(opened->Editor()->Diagnostics().empty()) << "a tab opened at a place is marked too";
    EXPECT_EQ(opened->Editor()->CaretColumn(), opened->Editor()->Diagnostics().front().Column + 1);
    tool->OpenRow(2);
    EXPECT_EQ(desktop.Editors()->GetTab(-1), tab);
    EXPECT_EQ(tab->Editor()->CaretLine(), 3);
    EXPECT_EQ(tab->Editor()->CaretColumn(), 23) << "on the block's parameter";

    // The project closed: no model, nothing shown.
    desktop.CloseCurrentProject();
    EXPECT_EQ(page->topLevelItemCount(), 0);
    EXPECT_TRUE(tab->Editor()->Diagnostics().empty());
    EXPECT_TRUE(tab->Editor()->ProblemsStatus().isEmpty());
}

// A file opened without a project has no model: no marks, no count.
TEST(ProblemsUi, AFileWithoutAProjectShowsNone)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("alone.prg"));
    test::WriteFile(file, "PROCEDURE Main()\n   LOCAL nUnused\n   RETURN\n");
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr);
    tab->Editor()->Texto()->insertAt(QStringLiteral("   LOCAL nOther\n"), 2, 0);
    tab->ParseSymbols();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tab->Editor()->Diagnostics().empty());
    EXPECT_TRUE(tab->Editor()->ProblemsStatus().isEmpty());
    EXPECT_EQ(desktop.Tool<TProblemsTool>()->Page()->topLevelItemCount(), 0);
}
