#pragma once
// The compiler message parser: every output line of a captured tool comes
// here. Marker lines of the build scripts move the compile window's labels
// and progress bar; other lines are classified by the tables of the tool
// families into rows of the message list, and go to the compiler log.

#include "process/messagematcher.h"

#include <memory>
#include <vector>

namespace vorn {

class IBuildProgress;
class IMessageSink;

// The outcome of one line, without side effects.
struct TLineClassification
{
    enum Outcome {
        Dropped, // no tokens: neither logged nor classified
        Marker,  // a script marker: labels or progress, not logged
        Logged,  // logged, no row
        Row,     // logged, and `row` is added
    };
    Outcome outcome = Dropped;
    MessageRow row;
    QString logLine;     // the line as it goes to the log (root folder removed)
    // Labels and progress the line sets (markers and tool command lines).
    bool setsAction = false;
    QString action;
    bool setsStatus = false;
    QString status;
    int progress = 0;    // 0: the progress bar stays
};

class TMessageParser
{
public:
    TMessageParser();
    ~TMessageParser();
    TMessageParser(TMessageParser &&) noexcept = default;
    TMessageParser &operator=(TMessageParser &&) noexcept = default;

    void SetContext(const TMessageParserContext &context) { m_context = context; }
    const TMessageParserContext &Context() const { return m_context; }

    TLineClassification Classify(const QString &line) const;
    // Classifies the line and acts on it: labels and progress through
    // `progress` (may be null), rows and the log through `sink`.
    void HandleOutputLine(const QString &line, IMessageSink &sink, IBuildProgress *progress) const;

    // The rules of the Harbour family, then those of the classic C tools
    // (Borland, Pelles C, Blinker, TLIB), then those of today's compilers
    // (GCC, Clang, GNU ld, MSVC, Open Watcom, Harbour -ge1, hbmk2).
    MatchResult MatchHarbourMessage(const TMessageLine &line, MessageRow &row) const;
    MatchResult MatchToolMessage(const TMessageLine &line, MessageRow &row) const;
    MatchResult MatchCurrentToolMessage(const TMessageLine &line, MessageRow &row) const;

    // The line with every occurrence of the root folder removed together with
    // the separator that follows it, so names below the root stay relative.
    static QString RemoveRootFolder(const QString &line, const QString &root);

private:
    QString resolvedName(const QString &file) const;

    TMessageParserContext m_context;
    std::vector<std::unique_ptr<IMessageMatcher>> m_harbour;
    std::vector<std::unique_ptr<IMessageMatcher>> m_classic;
    std::vector<std::unique_ptr<IMessageMatcher>> m_current;
};

} // namespace vorn
