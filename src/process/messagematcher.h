#pragma once
// One family of tools whose output lines the parser recognises. Each family
// is an ordered table of rules; the first matching rule makes the row.

#include "core/messagesink.h"
#include "process/messagetokens.h"

#include <QString>

namespace vorn {

// What the parser knows about the build the line comes from.
struct TMessageParserContext
{
    QString root;       // the project's root folder; empty without a project
    QString outputFile; // the project's output file with its macros expanded (linker errors name it)
    // The folder the tool ran in: names it prints relative to it are found there.
    QString workingFolder;
};

// A line as the rules see it: the text (root folder removed, tabs as blanks,
// trimmed) and its tokens.
struct TMessageLine
{
    explicit TMessageLine(const QString &line);
    QString text;
    TMessageTokens tokens;
};

enum class MatchResult {
    None,    // not this family's line
    Row,     // the row is filled in
    LogOnly, // this family's line, but it only goes to the log (notes, context lines)
};

class IMessageMatcher
{
public:
    virtual ~IMessageMatcher() = default;
    virtual MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                              MessageRow &row) const = 0;
};

// Fills a row; used by every family.
MessageRow MakeMessageRow(const char *tag, int kind, const QString &file, int line, const QString &text,
                          bool toolFlag);

} // namespace vorn
