/*
 * Turns each captured output line into a classification, then acts on it. Classify removes the
 * root folder and splits the line into tokens. It recognises xBase compiler and linker command
 * lines and the build scripts' markers, and offers every other line to three matcher tables in
 * turn: Harbour, classic tools, current tools. HandleOutputLine passes labels and progress to the
 * optional progress object, and rows and log lines to the sink. The context given to SetContext is
 * read by root removal, by every matcher and by name resolution.
 */
#include "process/messageparser.h"

#include "core/messagesink.h"
#include "core/paths.h"
#include "process/buildprogress.h"
#include "process/classictoolmatcher.h"
#include "process/gccmessagematcher.h"
#include "process/harbourge1matcher.h"
#include "process/harbourmessagematcher.h"
#include "process/hbmk2messagematcher.h"
#include "process/ldmessagematcher.h"
#include "process/makemessagematcher.h"
#include "process/msvcmessagematcher.h"
#include "process/watcommessagematcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

namespace {

bool isPathSeparator(QChar c) { return c == u'/' || c == u'\\'; }

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u'~'; }

// The first matcher whose answer is not None decides. A LogOnly from an earlier matcher therefore
// hides any later matcher that would have made a row.
MatchResult firstMatch(const std::vector<std::unique_ptr<IMessageMatcher>> &table, const TMessageLine &line,
                       const TMessageParserContext &context, MessageRow &row)
{
    for (const auto &m : table) {
        const MatchResult r = m->Match(line, context, row);
        if (r != MatchResult::None)
            return r;
    }
    return MatchResult::None;
}

} // namespace

// Order inside each table matters because of firstMatch: a line that several current families
// accept is decided by the earliest of them, Harbour -ge1 first and Open Watcom last.
TMessageParser::TMessageParser()
{
    m_harbour.push_back(std::make_unique<THarbourMessageMatcher>());
    m_classic.push_back(std::make_unique<TClassicToolMatcher>());
    m_current.push_back(std::make_unique<THarbourGe1Matcher>());
    m_current.push_back(std::make_unique<THbmk2MessageMatcher>());
    m_current.push_back(std::make_unique<TGccMessageMatcher>());
    m_current.push_back(std::make_unique<TLdMessageMatcher>());
    m_current.push_back(std::make_unique<TMakeMessageMatcher>());
    m_current.push_back(std::make_unique<TMsvcMessageMatcher>());
    m_current.push_back(std::make_unique<TWatcomMessageMatcher>());
}

TMessageParser::~TMessageParser() = default;

QString TMessageParser::RemoveRootFolder(const QString &line, const QString &root)
{
    QString r = root;
    // Trailing separators are dropped, so "/p/" and "/p" act the same. A root that is empty, or
    // made only of separators, leaves the line unchanged.
    while (!r.isEmpty() && isPathSeparator(r.back()))
        r.chop(1);
    if (r.isEmpty())
        return line;
    QString out;
    qsizetype from = 0;
    for (;;) {
        // Letter case follows kPathCase, and each search starts after the previous occurrence, so
        // every occurrence is handled once.
        const qsizetype at = line.indexOf(r, from, kPathCase);
        if (at < 0)
            break;
        const qsizetype end = at + r.size();
        // Take root "/home/u/proj". In "/home/u/proj/src/a.prg" the root and its separator go,
        // leaving "src/a.prg". In "/home/u/proj2/x" the match is copied through and the search
        // resumes after it. At the end of the line, or before another character such as a quote,
        // only the root goes.
        if (end < line.size() && isPathSeparator(line.at(end))) {
            out += QStringView(line).mid(from, at - from);
            from = end + 1;
        } else if (end < line.size() && isNameChar(line.at(end))) {
            // "/home/u/proj2" is not below the root "/home/u/proj"
            out += QStringView(line).mid(from, end - from);
            from = end;
        } else {
            out += QStringView(line).mid(from, at - from);
            from = end;
        }
    }
    out += QStringView(line).mid(from);
    return out;
}

QString TMessageParser::resolvedName(const QString &file) const
{
    // A tool run in another folder (hbmk2 in its work folder, a script's
    // chosen folder) prints names relative to that folder.
    if (file.isEmpty() || m_context.workingFolder.isEmpty() || IsAbsoluteName(file))
        return file;
    // With working folder "/r/build", the file "../src/a.c" becomes "/r/src/a.c", and with root
    // "/r" it becomes "src/a.c". A name that does not exist there is returned as it was printed.
    const QString candidate = QDir::cleanPath(QDir(m_context.workingFolder).filePath(file));
    if (!QFileInfo::exists(candidate))
        return file;
    return RemoveRootFolder(candidate, m_context.root);
}

MatchResult TMessageParser::MatchHarbourMessage(const TMessageLine &line, MessageRow &row) const
{
    return firstMatch(m_harbour, line, m_context, row);
}

MatchResult TMessageParser::MatchToolMessage(const TMessageLine &line, MessageRow &row) const
{
    return firstMatch(m_classic, line, m_context, row);
}

MatchResult TMessageParser::MatchCurrentToolMessage(const TMessageLine &line, MessageRow &row) const
{
    return firstMatch(m_current, line, m_context, row);
}

TLineClassification TMessageParser::Classify(const QString &rawLine) const
{
    TLineClassification c;
    // The root is removed before tokenizing, so markers, matchers and the log line all see
    // root-relative names.
    const QString line = RemoveRootFolder(rawLine, m_context.root);
    const TMessageLine parsed(line);
    const TMessageTokens &t = parsed.tokens;
    // A line with no tokens stays Dropped and is neither logged nor classified. Examples are a
    // blank line or one holding only "()".
    if (t.Count() == 0)
        return c;

    // The command lines of the xBase compilers and linkers name what is being built.
    static const char *const compilers[] = {"clipper", "clipper.exe", "harbour", "harbour.exe",
                                            "hb",      "hb.exe",      "xhb",     "xhb.exe"};
    static const char *const linkers[] = {"blinker", "blinker.exe", "blinker.com", "rtlink", "rtlink.exe"};
    auto oneOf = [&](const auto &words) {
        for (const char *w : words)
            if (t.Is(0, w))
                return true;
        return false;
    };
    // A compiler command line needs a .PRG name, case ignored, as its second token and a '/' in
    // some token. Command lines are not markers: they fall through, are logged and are still
    // offered to the matchers.
    if (oneOf(compilers) && t[1].toUpper().contains(QLatin1String(".PRG"))
        && std::any_of(t.Tokens().begin(), t.Tokens().end(), [](const QString &s) { return s.contains(u'/'); })) {
        c.setsAction = c.setsStatus = true;
        c.action = QStringLiteral("Compilando");
        c.status = t[1];
    } else if (oneOf(linkers)) {
        c.setsAction = c.setsStatus = true;
        c.action = QStringLiteral("Linkando");
        // The joined tokens include the five empty ones. For "blinker" and "@prog.lnk" the text
        // after the '@' is "prog.lnk" followed by six line breaks, all stripped. Several tokens
        // after the '@' stay separated by line breaks.
        const QString written = t.Tokens().join(u'\n') + u'\n';
        const qsizetype at = written.indexOf(u'@');
        // The label shows what follows the "@", less the breaks of the empty tokens.
        c.status = at < 0 ? QString() : written.mid(at + 1);
        while (c.status.endsWith(u'\n'))
            c.status.chop(1);
    }

    // Markers echoed by the build scripts.
    const bool echo = t.Is(0, "ECHO") && t.Is(1, "Vorn");
    const bool bare = t.Is(0, "Vorn");
    if (echo && t.Is(2, "STEP:")) {
        c.outcome = TLineClassification::Marker;
        bool ok = false;
        // A step that does not read as an integer gives 0, which leaves the progress bar where it
        // is.
        const int v = t[3].toInt(&ok);
        c.progress = ok ? v : 0;
        return c;
    }
    if ((echo && t.Is(2, "TITLE")) || (bare && t.Is(1, "TITLE"))) {
        c.outcome = TLineClassification::Marker;
        c.setsAction = true;
        // Only one token is taken, so an unquoted title with blanks shows its first word. A
        // missing title is empty because of the empty tail.
        c.action = t[echo ? 3 : 2];
        return c;
    }
    if ((echo && (t.Is(2, "UNIT") || t.Is(2, "FILE"))) || (bare && (t.Is(1, "UNIT") || t.Is(1, "FILE")))) {
        c.outcome = TLineClassification::Marker;
        c.setsStatus = true;
        c.status = t[echo ? 3 : 2];
        return c;
    }

    c.logLine = line;
    // LogOnly from any table ends the search as Logged; only a Row keeps what the matcher wrote
    // into c.row.
    MatchResult r = MatchHarbourMessage(parsed, c.row);
    if (r == MatchResult::None)
        r = MatchToolMessage(parsed, c.row);
    if (r == MatchResult::None)
        r = MatchCurrentToolMessage(parsed, c.row);
    c.outcome = r == MatchResult::Row ? TLineClassification::Row : TLineClassification::Logged;
    // Only a matched row's file is resolved against the working folder.
    if (c.outcome == TLineClassification::Row)
        c.row.file = resolvedName(c.row.file);
    return c;
}

void TMessageParser::HandleOutputLine(const QString &line, IMessageSink &sink, IBuildProgress *progress) const
{
    // Classify has no side effects; this applies its result. Progress comes first, then for a Row
    // the row is added before its log line.
    const TLineClassification c = Classify(line);
    if (c.outcome == TLineClassification::Dropped)
        return;
    if (progress) {
        if (c.setsAction)
            progress->SetActionText(c.action);
        if (c.setsStatus)
            progress->SetStatusText(c.status);
        // Progress 0 means "no change", so a step of 0 is never passed on.
        if (c.progress != 0)
            progress->SetProgressPosition(c.progress);
    }
    if (c.outcome == TLineClassification::Marker)
        return;
    if (c.outcome == TLineClassification::Row)
        sink.AddClassifiedRow(c.row);
    sink.AddLogLine(c.logLine);
}


} // namespace vorn
