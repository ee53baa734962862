// "Scripts para Recompilação do Projeto" as the user drives it (the builds themselves are
// tested through vorn project recompile).
#include "support/scriptedprompt.h"
#include "workspace/ui/recompiledialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace vorn;

TEST(RecompileDialog, MarksQuestionsAndWhatItRuns)
{
    test::ScriptedPrompt prompt;
    const std::vector<TRecompilePreset> presets = {
        {QStringLiteral("xHB 1.2"), QStringLiteral("3")}, {QStringLiteral("HB 3.0"), QStringLiteral("2")},
        {QStringLiteral("GCC"), QStringLiteral("1")}};
    TProjectScriptRecompile dialog(presets, QStringLiteral("DEF"), QStringLiteral("prep"), QString(), QStringLiteral("/tmp"), prompt);
    std::vector<QStringList> runs;
    bool result = true;
    dialog.run = [&](const std::vector<TRecompilePreset> &chosen, const QString &defines, const QString &prepare,
                     const QString &finalize) {
        QStringList ids;
        for (const TRecompilePreset &p : chosen)
            ids << p.id;
        runs.push_back(ids + QStringList{defines, prepare, finalize});
        return result;
    };
    // Nothing checked: said, nothing run.
    dialog.Execute();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Erro: nenhum compilador selecinado!")));
    EXPECT_TRUE(runs.empty());

    // By compiler: the proposal holds whole names; "xhb, hb" checks both Harbour kinds.
    prompt.texts = {QStringLiteral("xhb, hb")};
    dialog.MarkByCompilerName();
    EXPECT_EQ(dialog.List()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.List()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.List()->item(2)->checkState(), Qt::Unchecked) << "a caption without a blank is no wildcard";

    // "Não" to the question runs nothing; "Sim" runs the checked ones in list order.
    prompt.shown.clear();
    prompt.answers = {PromptResult::No, PromptResult::Yes, PromptResult::Yes};
    dialog.Execute();
    EXPECT_TRUE(runs.empty());
    dialog.Defines()->setText(QStringLiteral("TEMP"));
    dialog.Execute();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (QStringList{"3", "2", "TEMP", "prep", ""}));
    EXPECT_EQ(prompt.shown.back().caption, QStringLiteral("Info"));
    EXPECT_EQ(dialog.result(), 0) << "Yes to going on keeps the dialog";

    // A failure is said; the marks stay.
    result = false;
    prompt.shown.clear();
    prompt.answers = {PromptResult::Yes};
    dialog.MarkInvert();
    dialog.Execute();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].mid(0, 1), QStringList{"1"});
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Erro ao processar as tarefas específicas solicitadas!"));
    EXPECT_TRUE(TProjectScriptRecompile::MacroHelp().contains(QStringLiteral("($*3) => Nome arquivo final")));
}
