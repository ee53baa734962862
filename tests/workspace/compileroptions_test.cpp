// "Compiladores" and "Configurar Paths" as the user drives them (offscreen),
// against the shipped definitions and stand-in toolchains.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "workspace/ui/compileroptionsdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class CompilerOptions : public ::testing::Test
{
protected:
    test::ProgramHome home;
    QTemporaryDir tools;
    // The definitions the dialog edits, read anew for each test.
    TCompilerList compilers;

    void SetUp() override
    {
        StderrPrompt reading;
        LoadBuildEnvironment(compilers, reading, home.folders);
        // A GCC of its own: bin/gcc says its version.
        test::WriteExecutable(tools.filePath(QStringLiteral("bin/gcc")),
                              "#!/bin/sh\ncase \"$1\" in -dump*) echo 12.9.1 ;; esac\nexit 0\n");
        QDir().mkpath(tools.filePath(QStringLiteral("include")));
        QDir().mkpath(tools.filePath(QStringLiteral("lib")));
    }

    QString presetsFile() const { return home.filePath(QStringLiteral("vornstudio/Presets.xIni")); }

    // The dialog on the GCC definition.
    void selectGcc(TCompilerOptions &dialog)
    {
        const int gcc = compilers.IndexOfFileName(QStringLiteral("GCC.xCompiler"));
        ASSERT_GE(gcc, 0);
        dialog.Definitions()->setCurrentRow(gcc);
    }

    static QStringList names(const TCompilerOptions &dialog)
    {
        QStringList out;
        for (int i = 0; i < dialog.Rows()->topLevelItemCount(); ++i)
            out << dialog.Rows()->topLevelItem(i)->text(0);
        return out;
    }
};

} // namespace

// Adicionar: the compiler is found along SET PATH, named after its version,
// the include/lib subfolders taken in; Ok writes the user's presets, and
// the number the new preset got is the same when the dialog is used again.
TEST_F(CompilerOptions, AddedPresetIsDetectedNamedAndKeepsItsNumber)
{
    test::ScriptedPrompt prompt;
    QString id;
    {
        TCompilerOptions dialog(compilers, home.folders, prompt);
        selectGcc(dialog);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        dialog.onPathOptionsShown = [&](TCompilerPathOptions &paths) {
            paths.Subfolders()->setChecked(true);
            paths.Path()->setText(tools.filePath(QStringLiteral("bin")));
            paths.Detect(false);
            EXPECT_EQ(paths.Version()->text(), QStringLiteral("GCC 12.9.1"));
            EXPECT_EQ(paths.Location()->text(), tools.filePath(QStringLiteral("bin/gcc")));
            EXPECT_EQ(paths.Name()->text(), QStringLiteral("GCC 12.9.1"));
            EXPECT_EQ(paths.Include()->text(), tools.filePath(QStringLiteral("include")));
            EXPECT_EQ(paths.Lib()->text(), tools.filePath(QStringLiteral("lib")));
            paths.Confirm();
        };
        dialog.AddPreset();
        EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(names(dialog).contains(QStringLiteral("GCC 12.9.1")));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const QString saved = QString::fromUtf8(test::ReadFile(presetsFile()));
    const qsizetype at = saved.indexOf(QStringLiteral("Version=GCC 12.9.1|PATH=") + tools.filePath(QStringLiteral("bin")));
    ASSERT_GE(at, 0) << saved.toStdString();
    id = saved.mid(at).section(QStringLiteral("|ID="), 1).section(u'|', 0, 0);
    EXPECT_FALSE(id.isEmpty());
    EXPECT_TRUE(saved.contains(QStringLiteral("COMPILER=GCC 12.9.1")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Version=GCC (sistema)")) && saved.contains(QStringLiteral("[Harbour.xCompiler]")))
        << "the other presets are kept";

    // Read again, edited again (the defines), saved again: the same number.
    LoadBuildEnvironment(compilers, prompt, home.folders);
    {
        TCompilerOptions dialog(compilers, home.folders, prompt);
        selectGcc(dialog);
        const QStringList rows = names(dialog);
        dialog.Rows()->setCurrentItem(dialog.Rows()->topLevelItem(int(rows.indexOf(QStringLiteral("GCC 12.9.1")))));
        dialog.onPathOptionsShown = [&](TCompilerPathOptions &paths) {
            paths.Defines()->setText(QStringLiteral("DEBUG"));
            paths.Confirm();
        };
        dialog.EditSelected();
        dialog.OkButton()->click();
    }
    const QString again = QString::fromUtf8(test::ReadFile(presetsFile()));
    EXPECT_TRUE(again.contains(QStringLiteral("DEFINES=DEBUG|ID=%1|").arg(id))) << again.toStdString();
}

// Ok refuses, in order: a name another preset has (ignoring case), then a
// compiler not found along SET PATH; the dialog stays, the field focused.
// Cancel drops the new row.
TEST_F(CompilerOptions, TakenNameAndMissingCompilerAreRefused)
{
    test::ScriptedPrompt prompt;
    TCompilerOptions dialog(compilers, home.folders, prompt);
    selectGcc(dialog);
    const QStringList before = names(dialog);
    QTemporaryDir empty;
    dialog.onPathOptionsShown = [&](TCompilerPathOptions &paths) {
        paths.Name()->setText(QStringLiteral("gcc (SISTEMA) "));
        paths.Path()->setText(tools.filePath(QStringLiteral("bin")));
        paths.Detect(true);
        paths.Confirm();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text,
                  QStringLiteral("Este nome \"gcc (SISTEMA)\" já está em uso, informe outro para continuar."));
        EXPECT_TRUE(paths.isVisible());

        paths.Name()->setText(QStringLiteral("Outro GCC"));
        paths.Path()->setText(empty.path());
        paths.Detect(true);
        EXPECT_TRUE(paths.Version()->text().isEmpty());
        paths.Confirm();
        ASSERT_EQ(prompt.shown.size(), 2u);
        EXPECT_EQ(prompt.shown[1].text, CompilerNotFoundMessage(QStringLiteral("gcc")));
        EXPECT_TRUE(paths.isVisible());
        paths.reject();
    };
    dialog.AddPreset();
    EXPECT_EQ(names(dialog), before);
    EXPECT_FALSE(dialog.Changed());
    dialog.reject();
    EXPECT_FALSE(QFileInfo::exists(presetsFile()));
}

// Remover asks first; Cancel then asks whether to save: "Não" leaves the
// presets (in memory and on disk) as they were, "Cancelar" stays.
TEST_F(CompilerOptions, CancelWithoutSavingRestoresThePresets)
{
    test::ScriptedPrompt prompt;
    const QString presetsBefore =
        compilers.Items(compilers.IndexOfFileName(QStringLiteral("GCC.xCompiler")))->Presets().join(u'\n');
    TCompilerOptions dialog(compilers, home.folders, prompt);
    selectGcc(dialog);
    // Nothing selected: nothing asked.
    dialog.Rows()->setCurrentItem(nullptr);
    dialog.RemoveSelected();
    EXPECT_TRUE(prompt.shown.empty());

    dialog.Rows()->setCurrentItem(dialog.Rows()->topLevelItem(0));
    prompt.answers = {PromptResult::No};
    dialog.RemoveSelected();
    EXPECT_EQ(dialog.Rows()->topLevelItemCount(), 1);
    prompt.answers = {PromptResult::Yes};
    dialog.RemoveSelected();
    EXPECT_EQ(dialog.Rows()->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.Hint()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.EditButton()->isEnabled());

    // Cancel discards without a question.
    const size_t shown = prompt.shown.size();
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.shown.size(), shown);
    EXPECT_FALSE(QFileInfo::exists(presetsFile()));
    EXPECT_EQ(compilers.Items(compilers.IndexOfFileName(QStringLiteral("GCC.xCompiler")))->Presets().join(u'\n'),
              presetsBefore);
}

// "Editar XML" and "Editar CompilerList" open the user's copies (the shipped
// files stay as they are; the version list is never replaced by an empty
// one), and the copies are what is read from then on.
TEST_F(CompilerOptions, EditingTheShippedFilesEditsTheUsersCopies)
{
    test::ScriptedPrompt prompt;
    TCompilerOptions dialog(compilers, home.folders, prompt);
    selectGcc(dialog);
    QStringList opened;
    dialog.openFiles = [&](const QStringList &files) { opened += files; };
    dialog.EditXml();
    const QString scripts = home.filePath(QStringLiteral("vornstudio/scripts"));
    EXPECT_EQ(opened, (QStringList{scripts + QStringLiteral("/GCC.xCompiler"), scripts + QStringLiteral("/gcc.prg")}));
    EXPECT_EQ(test::ReadFile(opened.value(0)), test::ReadFile(QStringLiteral(VORN_SOURCE_DIR "/data/scripts/GCC.xCompiler")));
    EXPECT_TRUE(dialog.CopiedFiles());

    opened.clear();
    dialog.EditCompilerList();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], home.filePath(QStringLiteral("vornstudio/Compilers.txt")));
    const QByteArray shipped = test::ReadFile(QStringLiteral(VORN_SOURCE_DIR "/data/Compilers.txt"));
    EXPECT_EQ(test::ReadFile(opened[0]), shipped);
    EXPECT_EQ(CompilerVersionListFile(home.folders), opened[0]);

    // The user's definition is read instead of the shipped one.
    QByteArray edited = test::ReadFile(scripts + QStringLiteral("/GCC.xCompiler"));
    edited.replace("compiler=\"gcc\"", "compiler=\"gcc-meu\"");
    test::WriteFile(scripts + QStringLiteral("/GCC.xCompiler"), edited);
    LoadBuildEnvironment(compilers, prompt, home.folders);
    const TCompiler *gcc = compilers.Items(compilers.IndexOfFileName(QStringLiteral("GCC.xCompiler")));
    ASSERT_NE(gcc, nullptr);
    EXPECT_EQ(gcc->GetKey(QStringLiteral("compiler")), QStringLiteral("gcc-meu"));
    EXPECT_EQ(gcc->ScriptFileName(), scripts + QStringLiteral("/gcc.prg"));
    EXPECT_GE(compilers.IndexOfFileName(QStringLiteral("Harbour.xCompiler")), 0);
}
