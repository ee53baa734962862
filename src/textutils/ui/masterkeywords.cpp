/*
 * Keeps one process-wide master highlighter whose lists are loaded on first use, and copies those
 * lists, plus separately held reference function names, into other highlighters.
 */
#include "textutils/ui/masterkeywords.h"

#include "textutils/keywords.h"

namespace vorn {

namespace {
bool g_masterLoaded = false;
QStringList g_referenceFunctions;
}

TSynAnySyn &MasterHighlighter()
{
    static TSynAnySyn master = [] {
        TSynAnySyn syn;
        // The static is configured once, on first use, before any keyword list is loaded into it.
        syn.ConfigureForProgram();
        return syn;
    }();
    return master;
}

bool LoadMasterKeywords(const TProgramFolders &folders)
{
    // The flag is set even when loading fails, so MasterKeywords does not retry the load.
    g_masterLoaded = true;
    return LoadProgramKeywords(folders, MasterHighlighter());
}

bool SaveKeywordFile(const TProgramFolders &folders, const QStringList &commands, const QStringList &constants,
                     const QStringList &functions, QString *error)
{
    if (!WriteKeywordFile(folders, commands, constants, functions, error))
        return false;
    LoadMasterKeywords(folders);
    return true;
}

const TSynAnySyn &MasterKeywords()
{
    if (!g_masterLoaded)
        LoadMasterKeywords(TProgramFolders{});
    return MasterHighlighter();
}

void LoadKeywordLists(TSynAnySyn &highlighter)
{
    const TSynAnySyn &master = MasterKeywords();
    // Given the master itself, it returns without copying the lists onto themselves.
    if (&highlighter == &master)
        return;
    highlighter.CopyListsFrom(master);
    // An empty reference list leaves the copied objects exactly as the master's.
    if (!g_referenceFunctions.isEmpty())
        highlighter.SetObjects(master.Objects() + g_referenceFunctions);
}

void SetReferenceFunctions(const QStringList &names) { g_referenceFunctions = names; }

} // namespace vorn
