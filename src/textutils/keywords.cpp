/*
 * Finds, loads and writes the keyword file. The copy in the configuration folder of `folders` is
 * preferred to the one in the data folder, and writing always produces that copy, so the next
 * lookup finds what was written.
 */
#include "textutils/keywords.h"

#include "core/datafolders.h"
#include "core/text.h"

namespace vorn {

QString KeywordFileName(const TProgramFolders &folders)
{
    const QString edited = folders.FindConfigFile(QStringLiteral("KeyWords.txt"));
    if (!edited.isEmpty())
        return edited;
    return FindFileIgnoringCase(DataFolder(), QStringLiteral("KeyWords.txt"));
}

bool LoadProgramKeywords(const TProgramFolders &folders, TSynAnySyn &words)
{
    return words.LoadKeywordFile(KeywordFileName(folders));
}

bool WriteKeywordFile(const TProgramFolders &folders, const QStringList &commands, const QStringList &constants,
                      const QStringList &functions, QString *error)
{
    QStringList lines;
    // Each section after the first is preceded by a blank line. Words are trimmed and upper-cased,
    // and blank ones are dropped.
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
    const QString file = folders.ConfigFile(QStringLiteral("KeyWords.txt"));
    // Lines end with CRLF, the last one included, and the text is written as UTF-8.
    return WriteFileAtomically(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace vorn
