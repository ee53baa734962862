#include "textutils/ui/masterkeywords.h"

#include "textutils/keywords.h"

namespace vorn {

namespace {
bool g_masterLoaded = false;
}

TSynAnySyn &MasterHighlighter()
{
    static TSynAnySyn master = [] {
        TSynAnySyn syn;
        syn.ConfigureForProgram();
        return syn;
    }();
    return master;
}

bool LoadMasterKeywords()
{
    g_masterLoaded = true;
    return LoadProgramKeywords(MasterHighlighter());
}

bool SaveKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
                     QString *error)
{
    if (!WriteKeywordFile(commands, constants, functions, error))
        return false;
    LoadMasterKeywords();
    return true;
}

const TSynAnySyn &MasterKeywords()
{
    if (!g_masterLoaded)
        LoadMasterKeywords();
    return MasterHighlighter();
}

void LoadKeywordLists(TSynAnySyn &highlighter)
{
    const TSynAnySyn &master = MasterKeywords();
    if (&highlighter != &master)
        highlighter.CopyListsFrom(master);
}

} // namespace vorn
