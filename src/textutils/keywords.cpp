#include "textutils/keywords.h"

#include "core/datafolders.h"
#include "core/text.h"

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

bool SaveKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
                     QString *error)
{
    QStringList lines;
    auto section = [&](const char *header, const QStringList &words) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QString::fromLatin1(header);
        for (const QString &w : words)
            if (!w.trimmed().isEmpty())
                lines << w.trimmed().toUpper();
    };
    section("[Commands]", commands);
    section("[Constants]", constants);
    section("[Functions]", functions);
    const QString file = ConfigFolder() + QStringLiteral("/KeyWords.txt");
    if (!WriteFileAtomically(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error))
        return false;
    LoadMasterKeywords();
    return true;
}

void LoadKeywordLists(TSynAnySyn &highlighter)
{
    if (!g_masterLoaded)
        LoadMasterKeywords();
    if (&highlighter != &MasterHighlighter())
        highlighter.CopyListsFrom(MasterHighlighter());
}

} // namespace vorn
