#include "textutils/keywords.h"

#include "core/datafolders.h"
#include "core/text.h"

namespace vorn {

QString KeywordFileName()
{
    const QString edited = FindFileIgnoringCase(ConfigFolder(), QStringLiteral("KeyWords.txt"));
    if (!edited.isEmpty())
        return edited;
    return FindFileIgnoringCase(DataFolder(), QStringLiteral("KeyWords.txt"));
}

bool LoadProgramKeywords(TSynAnySyn &words) { return words.LoadKeywordFile(KeywordFileName()); }

bool WriteKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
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
    return WriteFileAtomically(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace vorn
