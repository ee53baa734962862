/*
 * Registers the comparison as two kinds of workbench tab, one for files and one for folders, each
 * made by its own factory and opened empty by its own menu command. Each tab wraps a TDiffEditor
 * in a TDiffContent, which forwards the editor's modified signal to the workbench. It reports the
 * tab as modified while either side holds merged, unsaved changes, and asks about those changes
 * before the tab closes. Both tab kinds share the program settings file and the workbench's
 * prompt.
 */
#include "diff/ui/difftool.h"
#include "workbench/commandids.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "diff/ui/diffeditor.h"
#include "workbench/ui/actionregistry.h"

#include <QCoreApplication>

namespace vorn {

namespace {


class TDiffContent : public ITabContent
{
public:
    TDiffContent(TDiffEditor *diff, bool folders, IUserPrompt &prompt) : m_diff(diff), m_folders(folders), m_prompt(prompt)
    {
        // The editor is the connection's context object, so the link dies with the editor; the
        // lambda still captures this content, which is why the destructor disconnects it
        // explicitly.
        m_watch = QObject::connect(diff, &TDiffEditor::modifiedChanged, diff, [this] {
            if (changed)
                changed();
        });
    }
    // Without this disconnect, a modifiedChanged emitted after the content is gone would call
    // through a dangling this.
    ~TDiffContent() override { QObject::disconnect(m_watch); }
    QWidget *Widget() const override { return m_diff; }
    QString DisplayName() const override { return m_folders ? QCoreApplication::translate("TDiffTool", "Comparar pastas") : QCoreApplication::translate("TDiffTool", "Comparar arquivos"); }
    QWidget *KeyContext() const override { return m_diff; }
    bool Modified() const override { return m_diff->SideChanged(1) || m_diff->SideChanged(2); }
    bool Save() override
    {
        bool ok = true;
        // SaveSide is evaluated before `&& ok`, so the second side is still saved when the first
        // fails; the result is true only if every changed side was saved.
        for (int side : {1, 2})
            if (m_diff->SideChanged(side))
                ok = m_diff->SaveSide(side) && ok;
        return ok;
    }
    // A side changed by merging blocks is saved (or not) before the tab goes.
    bool ConfirmClose() override
    {
        for (int side : {1, 2}) {
            if (!m_diff->SideChanged(side))
                continue;
            const PromptResult answer = m_prompt.Message(
                QCoreApplication::translate("TDiffTool", "O arquivo \"%1\" foi alterado. Deseja salvar as alterações efetuadas neste arquivo?")
                    .arg(ExtractFileName(m_diff->Path(side))),
                QCoreApplication::translate("TDiffTool", "Salvar?"), PromptIcon::Information, PromptButtons::YesNoCancel, PromptResult::Yes);
            // A dismissed prompt counts as Cancel; "No" skips that side without saving, and a
            // failed save on "Yes" keeps the tab open.
            if (answer == PromptResult::Cancel || answer == PromptResult::None)
                return false;
            if (answer == PromptResult::Yes && !m_diff->SaveSide(side))
                return false;
        }
        return true;
    }

private:
    TDiffEditor *m_diff;
    bool m_folders;
    IUserPrompt &m_prompt;
    QMetaObject::Connection m_watch;
};

class TDiffTabs : public ITabFactory
{
public:
    TDiffTabs(QString settingsFile, bool folders, IUserPrompt &prompt)
        : m_settingsFile(std::move(settingsFile)), m_folders(folders), m_prompt(prompt)
    {
    }
    QString Kind() const override { return m_folders ? kFolderDiffTabKind : kFileDiffTabKind; }
    // The tab opens without a file; the files or folders are chosen later with the editor's own
    // commands.
    bool NeedsNoFile() const override { return true; }
    std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *) override
    {
        // The editor is parented to the requested widget; the content keeps only a plain pointer
        // and never deletes it.
        auto *diff = new TDiffEditor(m_settingsFile, m_prompt, request.parent);
        // A folder tab starts on the folder view; a file tab starts on the file pair view.
        if (m_folders)
            diff->ShowFolderView(true);
        return std::make_unique<TDiffContent>(diff, m_folders, m_prompt);
    }

private:
    QString m_settingsFile;
    bool m_folders;
    IUserPrompt &m_prompt;
};

} // namespace

// Registers two factories, one with folders off and one with folders on, so each tab kind gets the
// matching factory.
void TDiffTool::Initialise(IWorkbench &bench)
{
    bench.AddTabFactory(std::make_unique<TDiffTabs>(bench.SettingsFileName(), false, bench.Prompt()));
    bench.AddTabFactory(std::make_unique<TDiffTabs>(bench.SettingsFileName(), true, bench.Prompt()));
    // The actions capture bench by reference, so the workbench must outlive them; an empty file
    // name plus the kind asks for a new empty comparison tab.
    bench.Actions().Add(cmd::FileCompare, QCoreApplication::translate("TDiffTool", "Comparar arquivos..."), QKeySequence(),
                        [&bench] { bench.OpenFile(QString(), kFileDiffTabKind); });
    bench.Actions().Add(cmd::FileCompareFolders, QCoreApplication::translate("TDiffTool", "Comparar pastas..."), QKeySequence(),
                        [&bench] { bench.OpenFile(QString(), kFolderDiffTabKind); });
}

} // namespace vorn
