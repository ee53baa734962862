/*
 * Registers the find and replace commands with the workbench's action registry, and builds the
 * find-in-files and replace-in-files windows the first time each is asked for. Each command looks
 * up the active editor through the window bench only when it runs, so it keeps working as tabs
 * open and close. The registry calls the enabled checks, which are lambdas. The two file windows
 * get callbacks back into the bench: the current project's root and unit files, the open tabs'
 * unsaved texts, the DOS code page rule, and opening a hit at its line and column. The replace
 * window also gets a callback that writes its edits into an open tab, and it refuses when that
 * tab's text no longer matches the digest it previewed.
 */
#include "workspace/ui/findcommands.h"
#include "workbench/commandids.h"

#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"

#include "core/userprompt.h"
#include "search/ui/editorsearch.h"
#include "search/ui/findfileswindow.h"
#include "search/ui/replacefileswindow.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"
#include "project/project.h"
#include "textutils/completion.h"
#include "textutils/projecttags.h"
#include "textutils/synanysyn.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDir>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHash>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include "search/ui/findbar.h"
#include <QVBoxLayout>

namespace vorn {

// The bench reference is held for the object's whole life; every command and callback below
// reaches the editors, the prompt and the preferences through it.
TFindCommands::TFindCommands(IWindowBench &bench) : m_bench(bench) {}

void TFindCommands::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    // The enabled check shared by the commands that need an editor to act on; the registry asks it
    // again whenever it refreshes the states.
    auto editable = [this] { return m_bench.ActiveEditor() != nullptr; };
    // find(replace) builds a command body, so one piece of code serves Localizar (false) and
    // Substituir (true); the editor is looked up each time the command fires, not when it is
    // registered.
    auto find = [this](bool replace) {
        return [this, replace] {
            TFormEditor *editor = m_bench.ActiveEditor();
            if (!editor)
                return;
            // onSearchShown is read as a member each time the command runs, so a hook set after
            // Initialise is still passed to the dialog.
            ShowSearchDialog(editor->Texto(), m_bench.Prompt(), replace, m_bench.Preferences().FindFromBeginDoc,
                             ProgramSettingsFileName(m_bench.Folders()), {}, onSearchShown);
            // Focus goes back to the text once the dialog is shown, and UpdateActions refreshes
            // the enabled states, which the search may have changed (for example, find next now
            // has text to look for).
            editor->Texto()->setFocus();
            m_bench.UpdateActions();
        };
    };
    a.Add(cmd::SearchFind, tr("&Localizar..."), QKeySequence(Qt::CTRL | Qt::Key_F), find(false), editable);
    a.Add(cmd::SearchFindBar, tr("Localizar na &barra"), QKeySequence(Qt::CTRL | Qt::Key_I), [this, find] {
        TFormEditor *editor = m_bench.ActiveEditor();
        if (!editor)
            return;
        // The bar belongs to the editor and is made on first use (see TFormEditor::FindBar); its
        // moreOptions callback is set again on every Ctrl+I.
        TFindBar *bar = editor->FindBar();
        // "..." opens the dialog with the bar's text.
        bar->moreOptions = [this, find](const QString &text) {
            // An empty bar text leaves the remembered search text alone, so the dialog opens with
            // the last search.
            if (!text.isEmpty())
                SearchState().SearchText = text;
            find(false)();
        };
        // The selection, if there is one, seeds the bar's text.
        bar->Open(editor->Texto()->selectedText());
    }, editable);
    // Replace also needs a writable editor; the other editor commands only need an editor to
    // exist.
    a.Add(cmd::SearchReplace, tr("&Substituir Texto..."), QKeySequence(Qt::CTRL | Qt::Key_R), find(true),
          [this] { return m_bench.ActiveEditor() && !m_bench.ActiveEditor()->ReadOnly(); });
    auto again = [this, find](bool backwards) {
        return [this, find, backwards] {
            TFormEditor *editor = m_bench.ActiveEditor();
            if (!editor)
                return;
            // Nothing searched yet: the dialog instead.
            if (SearchState().SearchText.trimmed().isEmpty() && !editor->Texto()->hasSelectedText()) {
                // With no text remembered and no selection, F3 and Shift+F3 open the find dialog
                // instead of searching for nothing.
                find(false)();
                return;
            }
            SearchAgain(editor->Texto(), m_bench.Prompt(), false, backwards, false);
            m_bench.UpdateActions();
        };
    };
    a.Add(cmd::SearchFindNext, tr("L&ocalizar Próximo (abaixo)"), QKeySequence(Qt::Key_F3), again(false),
          editable);
    a.Add(cmd::SearchFindPrevious, tr("Lo&calizar anterior (acima)"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
          again(true), editable);
    a.Add(cmd::SearchFindInFiles, tr("Locali&zar em arquivo(s)..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), [this] {
              TFormEditor *editor = m_bench.ActiveEditor();
              // Find in files works with no editor open, and then starts with an empty text.
              FindFilesWindow()->ShowWith(editor ? editor->Texto()->selectedText() : QString());
          });
    a.Add(cmd::SearchReplaceInFiles, tr("S&ubstituir Texto em Arquivos..."),
          // Ctrl+Shift+R rereads the file.
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), [this] {
              TFormEditor *editor = m_bench.ActiveEditor();
              ReplaceFilesWindow()->ShowWith(editor ? editor->Texto()->selectedText() : QString());
          });
}

namespace {

// The open tabs' texts as they are now, unsaved edits included.
std::vector<std::pair<QString, QByteArray>> openTabTexts(TEditorPages *editors)
{
    std::vector<std::pair<QString, QByteArray>> texts;
    // Tabs without a code editor are skipped; an unnamed tab is keyed by its display name, since
    // it has no path.
    for (int i = 0; i < editors->Count(); ++i)
        if (TVornTabSheet *tab = editors->GetTab(i); tab->Editor())
            texts.emplace_back(tab->FileName().isEmpty() ? tab->DisplayName() : tab->FileName(),
                               tab->Editor()->Text().toUtf8());
    return texts;
}

} // namespace

std::function<std::function<bool(const QString &)>()> TFindCommands::oemFileRule()
{
    // The outer function is called once per window, and the function it returns is called when a
    // search starts; only then are the open tabs read, so a search sees the tabs as they are at
    // that moment.
    return [this] {
        // The open editors as they show their files now, the others as the
        // profile keeps them.
        QHash<QString, bool> open;
        // Only named files are taken, because an unnamed tab has no path that a search over files
        // could match.
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab->Editor() && !tab->FileName().isEmpty())
                open.insert(tab->FileName(), tab->Editor()->OemMode());
        std::function<bool(const QString &)> kept =
            OemFileRule(PrivateProfile(ProfileFileName(m_bench.Folders())), m_bench.Preferences().ForceDOSOem);
        // A file open in a tab answers with that tab's OEM mode. Any other file falls back to the
        // rule read from the profile, together with the ForceDOSOem preference.
        return std::function<bool(const QString &)>([open = std::move(open), kept = std::move(kept)](const QString &file) {
            const auto it = open.constFind(file);
            return it != open.constEnd() ? it.value() : kept(file);
        });
    };
}

TFindFilesWindow *TFindCommands::FindFilesWindow()
{
    // The window is made once and kept; later calls return the same window, parented to the
    // bench's main window.
    if (m_findFiles)
        return m_findFiles;
    m_findFiles = new TFindFilesWindow(ProgramSettingsFileName(m_bench.Folders()), m_bench.Prompt(), m_bench.Window());
    m_findFiles->projectRoot = [this] { return m_bench.Projects().Current() ? m_bench.Projects().Current()->Root() : QString(); };
    m_findFiles->projectFiles = [this] { return projectFileNames(); };
    m_findFiles->openTexts = [this] { return openTabTexts(m_bench.Editors()); };
    m_findFiles->oemFiles = oemFileRule();
    m_findFiles->openAt = [this](const QString &file, int line, int column) { openAtPosition(file, line, column); };
    return m_findFiles;
}

void TFindCommands::openAtPosition(const QString &file, int line, int column)
{
    // The pending position goes to the editor pages before OpenFile, which takes it up for the
    // file it opens or for the tab that already shows it; note the order column, then line.
    m_bench.Editors()->SetPendingPosition(column, line);
    m_bench.Editors()->OpenFile(file, QString(), true);
}

QStringList TFindCommands::projectFileNames() const
{
    QStringList files;
    // With no current project the list is empty.
    if (const TProject *project = m_bench.Projects().Current())
        for (int i = 0; i < project->UnitCount(); ++i)
            files << project->UnitAt(i)->Filename();
    return files;
}

TReplaceFilesWindow *TFindCommands::ReplaceFilesWindow()
{
    if (m_replaceFiles)
        return m_replaceFiles;
    m_replaceFiles = new TReplaceFilesWindow(ProgramSettingsFileName(m_bench.Folders()), m_bench.Prompt(), m_bench.Window());
    m_replaceFiles->projectRoot = [this] { return m_bench.Projects().Current() ? m_bench.Projects().Current()->Root() : QString(); };
    m_replaceFiles->projectFiles = [this] { return projectFileNames(); };
    m_replaceFiles->openTexts = [this] { return openTabTexts(m_bench.Editors()); };
    m_replaceFiles->oemFiles = oemFileRule();
    m_replaceFiles->openAt = [this](const QString &file, int line, int column) { openAtPosition(file, line, column); };
    m_replaceFiles->replaceInEditor = [this](const QString &file, const QByteArray &digest,
                                             const std::vector<TReplaceEdit> &edits, QString *error) {
        TFormEditor *editor = nullptr;
        // The tab is found by its cleaned path, or by its display name when it is unnamed, which
        // is the key the window was given for unsaved texts.
        for (int i = 0; i < m_bench.Editors()->Count() && !editor; ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i);
                tab->Editor() && (tab->FileName().isEmpty() ? tab->DisplayName() : QDir::cleanPath(tab->FileName())) == file)
                editor = tab->Editor();
        // Each refusal fills error and returns false, so the window can report why that file was
        // left unchanged.
        if (!editor) {
            *error = tr("a aba foi fechada");
            return false;
        }
        if (editor->ReadOnly()) {
            *error = tr("aberto somente para leitura");
            return false;
        }
        // The digest of the tab's text now must equal the one the preview was made from; any edit
        // in between would make the stored ranges point at other text.
        if (ReplaceDigest(editor->Text().toUtf8()) != digest) {
            *error = tr("o texto da aba mudou desde a visualização");
            return false;
        }
        // Every edit for the file is applied in one call.
        editor->ReplaceRanges(edits);
        return true;
    };
    return m_replaceFiles;
}

} // namespace vorn
