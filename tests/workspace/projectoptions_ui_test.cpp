// "Opções do Projeto" and its property inspector as the user drives them
// (offscreen), on a copy of the C example bound to the shipped presets.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "project/projectlist.h"
#include "project/ui/propertysourcegrid.h"
#include "project/ui/texteditordialog.h"
#include "project/unit.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "workspace/ui/projectoptionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class ProjectOptionsUi : public ::testing::Test
{
protected:
    test::ProgramHome home;
    QTemporaryDir dir;
    // The definitions of the dialog and the project, read anew for each test.
    TCompilerList compilers;
    TProjectList projects;
    QString file;

    void SetUp() override
    {
        StderrPrompt reading;
        LoadBuildEnvironment(compilers, reading, home.folders);
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
        file = dir.filePath(QStringLiteral("hello.Vorn"));
        // The dialog's new files take their properties from the definitions.
        projects.SetContext({.catalog = &compilers});
        ASSERT_TRUE(OpenProject(projects, file));
    }
    TProject &project() { return *projects.Current(); }

    static QListWidgetItem *presetItem(TProjectOptionsDialog &dialog, const QString &definition, const QString &id)
    {
        const QList<QListWidgetItem *> found = dialog.Definitions()->findItems(definition, Qt::MatchExactly);
        if (found.isEmpty())
            return nullptr;
        dialog.Definitions()->setCurrentItem(found.first());
        for (int i = 0; i < dialog.PresetList()->count(); ++i)
            if (dialog.PresetList()->item(i)->data(Qt::UserRole).toString() == id)
                return dialog.PresetList()->item(i);
        return nullptr;
    }
};

} // namespace

// Ticking Harbour's preset and making it the development one, a .so target
// chosen by type below bin/: Salvar writes all of it, the target's folder
// against the root; unticking GCC's last preset drops its parameter set.
TEST_F(ProjectOptionsUi, TicksDevelopmentTargetAndSave)
{
    test::ScriptedPrompt prompt;
    const QString before = project().Compiler();
    ASSERT_EQ(before, QStringLiteral("1")) << "the example builds with GCC's preset";
    TProjectOptionsDialog dialog(project(), compilers, 0, prompt);
    QListWidgetItem *harbour = presetItem(dialog, QStringLiteral("Harbour + GCC"), QStringLiteral("2"));
    ASSERT_NE(harbour, nullptr);
    harbour->setCheckState(Qt::Checked);
    harbour = presetItem(dialog, QStringLiteral("Harbour + GCC"), QStringLiteral("2"));
    dialog.PresetList()->setCurrentItem(harbour);
    dialog.Development()->setChecked(true);
    EXPECT_EQ(dialog.Options().Development(), QStringLiteral("2"));
    QListWidgetItem *gcc = presetItem(dialog, QStringLiteral("GCC"), QStringLiteral("1"));
    ASSERT_NE(gcc, nullptr);
    gcc->setCheckState(Qt::Unchecked);

    // The sets page offers the sets with presets, the first chosen.
    dialog.Pages()->setCurrentIndex(1);
    ASSERT_GE(dialog.Sets()->count(), 2);
    EXPECT_EQ(dialog.Sets()->itemText(0), QStringLiteral("(Selecione um item)"));
    EXPECT_EQ(dialog.Sets()->currentIndex(), 1);
    EXPECT_FALSE(dialog.SetInspector()->Objects().empty());

    dialog.Pages()->setCurrentIndex(3);
    dialog.TargetField()->setText(QStringLiteral("bin/app"));
    Q_EMIT dialog.TargetField()->textEdited(dialog.TargetField()->text());
    dialog.TargetTypes()->setCurrentIndex(dialog.TargetTypes()->findData(QStringLiteral("so")));
    EXPECT_EQ(dialog.TargetField()->text(), QStringLiteral("bin/app.so"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << prompt.Texts().join(u'|').toStdString();

    EXPECT_EQ(project().Compiler(), QStringLiteral("2"));
    EXPECT_EQ(project().TargetType(), QStringLiteral("SO"));
    EXPECT_EQ(project().OutPutName(), QStringLiteral("app"));
    EXPECT_EQ(project().OutPutPath(), QStringLiteral("bin"));
    const TCompilerParamsList &sets = project().CompilerParamsList();
    EXPECT_LT(sets.IndexOfName(QStringLiteral("GCC.xCompiler")), 0);
    ASSERT_GE(sets.IndexOfName(QStringLiteral("Harbour.xCompiler")), 0);
    EXPECT_EQ(sets.Items(sets.IndexOfName(QStringLiteral("Harbour.xCompiler")))->PresetsName(), QStringLiteral("2"));
    const QByteArray saved = test::ReadFile(file);
    EXPECT_TRUE(saved.contains("Harbour.xCompiler")) << saved.constData();
    EXPECT_FALSE(saved.contains("GCC.xCompiler")) << saved.constData();
}

// A new project (bound to nothing) given its toolchain on its own options
// page: ticking a preset is enough, Salvar binds the project to it; the
// development preset unticked passes to one still ticked.
TEST_F(ProjectOptionsUi, ATickedPresetIsWhatTheProjectBuildsWith)
{
    test::ScriptedPrompt prompt;
    const QString fresh = dir.filePath(QStringLiteral("fresh.Vorn"));
    ASSERT_TRUE(CreateProjectFile(fresh));
    TProjectList list({.catalog = &compilers});
    ASSERT_TRUE(OpenProject(list, fresh));
    TProject &made = *list.Current();
    EXPECT_TRUE(made.Compiler().isEmpty());
    EXPECT_TRUE(made.TargetType().isEmpty()) << "programs have no extension here";
    EXPECT_EQ(made.PathToOutput(), QStringLiteral("obj"));
    {
        TProjectOptionsDialog dialog(made, compilers, 0, prompt);
        presetItem(dialog, QStringLiteral("Harbour + GCC"), QStringLiteral("2"))->setCheckState(Qt::Checked);
        EXPECT_EQ(dialog.Options().Development(), QStringLiteral("2"));
        presetItem(dialog, QStringLiteral("GCC"), QStringLiteral("1"))->setCheckState(Qt::Checked);
        EXPECT_EQ(dialog.Options().Development(), QStringLiteral("2")) << "the first ticked stays";
        dialog.accept();
    }
    EXPECT_EQ(made.Compiler(), QStringLiteral("2"));
    EXPECT_TRUE(test::ReadFile(fresh).contains("<option compiler=\"2\">")) << test::ReadFile(fresh).constData();
    {
        TProjectOptionsDialog dialog(made, compilers, 0, prompt);
        presetItem(dialog, QStringLiteral("Harbour + GCC"), QStringLiteral("2"))->setCheckState(Qt::Unchecked);
        EXPECT_EQ(dialog.Options().Development(), QStringLiteral("1"));
        dialog.accept();
    }
    EXPECT_EQ(made.Compiler(), QStringLiteral("1"));
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'|').toStdString();
}

// Cancel with changes discards them without a question (Esc then Enter
// used to save them): the project and its file stay as they were. A new
// project whose file step is cancelled closes unchanged; a chosen name
// holding "," is one file.
TEST_F(ProjectOptionsUi, CancelAndTheNewProjectsFileStep)
{
    test::ScriptedPrompt prompt;
    const QByteArray before = test::ReadFile(file);
    const int units = project().UnitCount();
    {
        TProjectOptionsDialog dialog(project(), compilers, 0, prompt);
        dialog.AddFiles({dir.filePath(QStringLiteral("novo.c"))});
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(prompt.shown.empty());
    }
    EXPECT_EQ(project().UnitCount(), units);
    EXPECT_EQ(test::ReadFile(file), before);

    {
        TProjectOptionsDialog dialog(project(), compilers, 1, prompt);
        dialog.askFiles = [] { return QStringList(); };
        EXPECT_EQ(dialog.Run(), QDialog::Rejected);
    }
    EXPECT_EQ(test::ReadFile(file), before);

    TProjectOptionsDialog dialog(project(), compilers, 1, prompt);
    const QString odd = dir.filePath(QStringLiteral("a,b.c"));
    test::WriteFile(odd, "int x;\n");
    dialog.AddFiles({odd, dir.filePath(QStringLiteral("src/hello.c"))});
    EXPECT_EQ(dialog.Options().Copy().UnitCount(), units + 1) << "the file the project had is not added again";
    EXPECT_GE(dialog.Options().Copy().IndexOfFile(odd), 0);
    dialog.accept();
    EXPECT_GE(project().IndexOfFile(odd), 0);
}

// With several files selected a value goes to all of them, and a value new
// only to the second file still counts as a change.
TEST(Inspector, SeveralObjectsAndTheirChanges)
{
    TProject project;
    project.SetRoot(QStringLiteral("/tmp/p"));
    TUnit *a = project.UnitAt(project.AddFile(QStringLiteral("/tmp/p/a.prg")));
    TUnit *b = project.UnitAt(project.AddFile(QStringLiteral("/tmp/p/b.prg")));
    b->SetValue(QStringLiteral("Compile"), QStringLiteral("Não"));
    TInspector inspector;
    inspector.SetObjects({a, b});
    EXPECT_FALSE(inspector.Changed());
    auto shown = [&](const QString &caption) {
        for (QTreeWidgetItemIterator it(inspector.Properties()); *it; ++it)
            if ((*it)->text(0).trimmed() == caption)
                return (*it)->text(1);
        QStringList captions;
        for (QTreeWidgetItemIterator it(inspector.Properties()); *it; ++it)
            captions << (*it)->text(0);
        return QStringLiteral("<no row in %1>").arg(captions.join(u','));
    };
    EXPECT_EQ(shown(QStringLiteral("Compile")), QString()) << "the files differ";
    inspector.SetValue(QStringLiteral("Compile"), a->GetValue(QStringLiteral("Compile")));
    EXPECT_TRUE(inspector.Changed()) << "the second file's value changed";
    EXPECT_EQ(b->GetValue(QStringLiteral("Compile")), a->GetValue(QStringLiteral("Compile")));
    EXPECT_EQ(shown(QStringLiteral("Compile")), a->GetValue(QStringLiteral("Compile")));
    inspector.ResetChanged();
    inspector.SetValue(QStringLiteral("Compile"), a->GetValue(QStringLiteral("Compile")));
    EXPECT_FALSE(inspector.Changed());
    inspector.SetValue(QStringLiteral("Group"), QStringLiteral("Rotinas"));
    EXPECT_EQ(a->GetValue(QStringLiteral("Group")), QStringLiteral("Rotinas"));
    EXPECT_EQ(b->GetValue(QStringLiteral("Group")), QStringLiteral("Rotinas"));
}

// "Editor": the line count above the text, tabs as three blanks on Ok.
TEST(Inspector, TextEditorDialog)
{
    const std::pair<int, const char *> counts[] = {{0, "Nenhuma Linha"}, {1, "1 Linha"}, {3, "3 Linhas"}};
    for (const auto &[lines, text] : counts)
        EXPECT_EQ(TTextEditorDialog::LineCountText(lines), QString::fromUtf8(text));
    TTextEditorDialog dialog{QString()};
    EXPECT_EQ(dialog.LineCount()->text(), QStringLiteral("Nenhuma Linha"));
    dialog.Memo()->setPlainText(QStringLiteral("a\tb\nc"));
    EXPECT_EQ(dialog.LineCount()->text(), QStringLiteral("2 Linhas"));
    EXPECT_EQ(dialog.Text(), QStringLiteral("a   b\nc"));

    // Open and Save say what happened in the dialog itself; a failure loses nothing typed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(dialog.SaveTo(file));
    dialog.Load(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_TRUE(dialog.Status()->text().contains(QStringLiteral("missing.txt")));
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("a\tb\nc"));
    EXPECT_FALSE(dialog.SaveTo(dir.filePath(QStringLiteral("no/such/folder/t.txt"))));
    EXPECT_TRUE(dialog.Status()->text().contains(QStringLiteral("gravar")));
    dialog.Memo()->clear();
    dialog.Load(file);
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("a\tb\nc"));
    EXPECT_TRUE(dialog.Status()->isHidden());
}

TEST(Inspector, TruthAndChoices)
{
    const std::pair<const char *, const char *> truths[] = {
        {"true", "True"}, {"T", "True"}, {"Sim", "True"}, {".y.", "True"}, {" yes ", "True"},
        {"FALSE", "False"}, {"f", "False"}, {"NÃO", "False"}, {"nao", "False"}, {".N.", "False"},
        {"1", "1"}, {"talvez", "talvez"}};
    for (const auto &[in, out] : truths)
        EXPECT_EQ(TInspector::NormalizeTruth(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(TInspector::ChoiceItems(QStringLiteral("Sim,Não")), (QStringList{"Não", "Sim"}));
    EXPECT_EQ(TInspector::ChoiceItems(QStringLiteral("\"b, c\";a")), (QStringList{"a", "b, c"}));
    EXPECT_FALSE(TInspector::ChoiceItems(QStringLiteral("$fontnames$")).isEmpty());
}
