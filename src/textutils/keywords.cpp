#include "textutils/keywords.h"

#include "core/datafolders.h"

namespace vorn {

namespace {
bool g_masterLoaded = false;
}

QString KeywordFileName()
{
    const QString edited = FindFileIgnoringCase(ConfigFolder(), QStringLiteral("KeyWords.txt"));
    if (!edited.isEmpty())
        return edited;
    return FindFileIgnoringCase(DataFolder(), QStringLiteral("KeyWords.txt"));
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
    return MasterHighlighter().LoadKeywordFile(KeywordFileName());
}

void LoadKeywordLists(TSynAnySyn &highlighter)
{
    if (!g_masterLoaded)
        LoadMasterKeywords();
    if (&highlighter != &MasterHighlighter())
        highlighter.CopyListsFrom(MasterHighlighter());
}

} // namespace vorn
