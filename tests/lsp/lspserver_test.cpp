// The language server run in this process on sessions written in advance:
// the editor's messages in a file read to its end, the answers in another.
// What is kept for cancels stays small; changes read in a run give the
// answers they give one by one and the final text gives; a large document's
// outline and references are its parts' (as a small one gave them before
// they were made linear); a compile for diagnostics that runs too long, or
// outlives the editor, ends with everything it started.
#include "protocol/framing.h"
#include "lsp/lspserver.h"
#include "support/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vorn;

// Values shown as their JSON text when a comparison fails.
inline void PrintTo(const QJsonValue &value, std::ostream *out)
{
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// Thin local name for LspRangeJson, kept so that the tests read as edits of ranges.
QJsonObject rangeJson(int l1, int c1, int l2, int c2)
{
    return LspRangeJson(l1, c1, l2, c2);
}

// The textDocument and position pair that hover, completion, definition, references and the other
// position requests take.
QJsonObject positionJson(const QString &uri, int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}},
            {QStringLiteral("position"), LspPositionJson(line, character)}};
}

// The messages of one session, framed as an editor writes them.
class Session
{
public:
    // In a folder of its own, or in `folder`.
    explicit Session(const QString &folder = {}) : m_folder(folder.isEmpty() ? m_dir.path() : folder) {}

    // Files live in the session's folder: the temporary one, or the folder shared by several
    // sessions.
    QString Path(const QString &name) const { return QDir(m_folder).filePath(name); }
    // QUrl percent-encodes the path, so the URI is the one the server produces in its own answers
    // and can be compared as a string.
    QString Uri(const QString &name) const { return QUrl::fromLocalFile(Path(name)).toString(); }

    // Ids count up from 1 within a session, so the first request, the initialize that Initialize
    // sends, is always id 1. Tests read the capabilities with Result(1) for that reason. The
    // framed message is only buffered here; nothing reaches a server until Run.
    int Request(const QString &method, const QJsonValue &params = QJsonObject{})
    {
        Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), ++m_id},
               {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        return m_id;
    }
    // A notification carries no id, so the server never answers it.
    void Notify(const QString &method, const QJsonObject &params = {})
    {
        Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method},
               {QStringLiteral("params"), params}});
    }
    // Also used directly for messages that Request and Notify cannot make: hand-picked ids,
    // cancels, and malformed messages.
    void Write(const QJsonObject &message) { m_input += TFrameReader::Framed(message); }

    // rootUri makes the session's folder the workspace, so files written there before this call
    // are part of the project. The initialized notification follows immediately, as the handshake
    // requires.
    void Initialize(const QJsonObject &options = {})
    {
        QJsonObject params{{QStringLiteral("rootUri"), QUrl::fromLocalFile(m_folder).toString()},
                           {QStringLiteral("capabilities"), QJsonObject{}}};
        if (!options.isEmpty())
            params.insert(QStringLiteral("initializationOptions"), options);
        Request(QStringLiteral("initialize"), params);
        Notify(QStringLiteral("initialized"));
    }
    // Every opened document starts at version 1, and Change numbers its versions from 2 on, so
    // they always grow.
    void Open(const QString &name, const QString &text)
    {
        Notify(QStringLiteral("textDocument/didOpen"),
               {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), Uri(name)},
                                                            {QStringLiteral("languageId"), QStringLiteral("harbour")},
                                                            {QStringLiteral("version"), 1},
                                                            {QStringLiteral("text"), text}}}});
    }
    // Each call is one didChange. m_version is shared by all documents of the session, which still
    // leaves every document's versions increasing.
    void Change(const QString &name, const QJsonArray &events)
    {
        Notify(QStringLiteral("textDocument/didChange"),
               {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), Uri(name)}, {QStringLiteral("version"), ++m_version}}},
                {QStringLiteral("contentChanges"), events}});
    }

    // Serves the session to its end; the server is there for a look afterwards.
    void Run(const std::function<void(TLspServer &)> &after = {})
    {
        // The whole session is written to a file that the server reads to its end. Every message
        // is therefore there before the first answer, and requests, cancels and changes queue as
        // if the editor had sent them in one burst.
        const QString in = vorn::test::WriteFile(Path(QStringLiteral("session.in")), m_input);
        const QString out = Path(QStringLiteral("session.out"));
        const int inFd = ::open(QFile::encodeName(in).constData(), O_RDONLY);
        const int outFd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // ASSERT in a void member only returns from Run; the test then finds no messages.
        ASSERT_GE(inFd, 0);
        ASSERT_GE(outFd, 0);
        {
            // The server is destroyed at the end of this block, before the descriptors are closed
            // and its output is read back; `after` runs while it still exists, so its state can be
            // inspected.
            TLspServer server(inFd, outFd, {});
            server.Run();
            if (after)
                after(server);
        }
        ::close(inFd);
        ::close(outFd);
        // The output is read back from the file and split into frames. Every frame must parse, so
        // a server writing a broken header or body fails here.
        m_output = vorn::test::ReadFile(out);
        TFrameReader reader;
        reader.Append(m_output);
        while (auto frame = reader.Next()) {
            ASSERT_TRUE(frame->error.isEmpty()) << frame->error.toStdString();
            m_messages << frame->message;
        }
    }

    const QList<QJsonObject> &Messages() const { return m_messages; }
    const QByteArray &Output() const { return m_output; }
    // The answer to request `id` (empty when there is none).
    QJsonObject Answer(int id) const
    {
        for (const QJsonObject &m : m_messages)
            if (m.value(QLatin1String("id")) == QJsonValue(id))
                return m;
        return {};
    }
    // Counts every message carrying the id, so a request answered twice is caught where Answer
    // would hide it.
    int Answers(int id) const
    {
        int n = 0;
        for (const QJsonObject &m : m_messages)
            n += m.value(QLatin1String("id")) == QJsonValue(id) ? 1 : 0;
        return n;
    }
    // An undefined value when there is no answer or no result, as with an error answer.
    QJsonValue Result(int id) const { return Answer(id).value(QLatin1String("result")); }

private:
    // Created even when a folder is given, and removed with the Session along with the files
    // written into it.
    QTemporaryDir m_dir;
    QString m_folder;
    // Every framed message of the session, in the order it was written.
    QByteArray m_input;
    QByteArray m_output;
    QList<QJsonObject> m_messages;
    // The id of the last request; Request increments it before use.
    int m_id = 0;
    // Starts at 1, the version Open gives, so the first didChange carries 2.
    int m_version = 1;
};

// The id may be any JSON value, so cancels with string ids, and with ids the server has never
// seen, can be sent.
QJsonObject cancelOf(const QJsonValue &id)
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("method"), QStringLiteral("$/cancelRequest")},
            {QStringLiteral("params"), QJsonObject{{QStringLiteral("id"), id}}}};
}

// toInt on a missing field gives 0, so an answer without an error gives 0 rather than a JSON-RPC
// error code.
int errorCode(const QJsonObject &answer)
{
    return answer.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
}

// Cancels are remembered only for requests that wait or run: a flood of
// cancels for ids never sent (or answered long ago) keeps a few at most,
// while a request cancelled in the queue, or by a cancel that came just
// before it, is still answered "cancelled", and every request once.
TEST(LspServer, CancelsKeepNothingForUnknownRequests)
{
    Session s;
    s.Initialize();
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n   RETURN NIL\n"));
    const QJsonObject hover = positionJson(s.Uri(QStringLiteral("a.prg")), 0, 10);
    // Its cancel follows it directly in the input, so the request is still waiting when the cancel
    // arrives.
    const int queued = s.Request(QStringLiteral("textDocument/hover"), hover);
    s.Write(cancelOf(queued));
    const int answered = s.Request(QStringLiteral("textDocument/hover"), hover);
    // 20,000 cancels for ids never sent: odd i gives numbers from 100001 on, even i gives strings,
    // so both kinds of id are stored or ignored.
    for (int i = 0; i < 20000; ++i)
        s.Write(cancelOf(i % 2 ? QJsonValue(100000 + i) : QJsonValue(QStringLiteral("never-%1").arg(i))));
    s.Write(cancelOf(answered)); // late: the request was answered before
    s.Write(cancelOf(77));       // before its request
    // Written by hand because Request would take the next id from m_id; 77 must match the cancel
    // sent just before.
    s.Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 77},
             {QStringLiteral("method"), QStringLiteral("textDocument/hover")}, {QStringLiteral("params"), hover}});
    // A request after the flood still gets its answer: workspace/symbol finds the single function
    // Main.
    const int last = s.Request(QStringLiteral("workspace/symbol"), QJsonObject{{QStringLiteral("query"), QStringLiteral("Main")}});
    int kept = -1;
    // Read inside Run's callback, while the server is still alive and after it has read all of its
    // input.
    s.Run([&](TLspServer &server) { kept = server.CancelBookkeeping(); });

    // The bound: what the server keeps for cancels must not grow with cancels of unknown or
    // finished requests.
    EXPECT_LE(kept, 32) << "ids kept for cancels after 20,000 cancels of unknown requests";
    // -32800 is the protocol's RequestCancelled code, both for the request cancelled in the queue
    // and for id 77, whose cancel came before it.
    EXPECT_EQ(errorCode(s.Answer(queued)), -32800);
    EXPECT_EQ(errorCode(s.Answer(77)), -32800);
    // The late cancel changes nothing: the answer is the normal result, with no error.
    EXPECT_FALSE(s.Answer(answered).contains(QLatin1String("error")));
    EXPECT_EQ(s.Result(last).toArray().size(), 1);
    for (const int id : {queued, answered, 77, last})
        EXPECT_EQ(s.Answers(id), 1) << id;
}

// --- changes ---

QJsonObject edit(int l1, int c1, int l2, int c2, const QString &text)
{
    // The same range and text event as the documents test builds, here for whole sessions.
    return {{QStringLiteral("range"), rangeJson(l1, c1, l2, c2)}, {QStringLiteral("text"), text}};
}

// An event without "range" replaces the whole text.
QJsonObject wholeText(const QString &text) { return {{QStringLiteral("text"), text}}; }

// The text the old way: every position read from the text's start.
QString applied(QString text, const QJsonArray &events)
{
    // The reference for the final text: a whole-text event replaces everything; each range is read
    // from the current text's start, and a reversed range is swapped before the replacement.
    for (const QJsonValue &e : events) {
        const QJsonObject o = e.toObject();
        if (!o.contains(QLatin1String("range"))) {
            text = o.value(QLatin1String("text")).toString();
            continue;
        }
        const QJsonObject range = o.value(QLatin1String("range")).toObject();
        qsizetype a = LspOffsetOf(text, LspPositionFrom(range.value(QLatin1String("start")).toObject()));
        qsizetype b = LspOffsetOf(text, LspPositionFrom(range.value(QLatin1String("end")).toObject()));
        if (b < a)
            std::swap(a, b);
        text.replace(a, b - a, o.value(QLatin1String("text")).toString());
    }
    return text;
}

// Changes read in one run (applied as they come, parsed once when a
// request needs the symbols) give the answers that a parse after each
// change gives, and that the final text opened afresh gives.
TEST(LspServer, ChangesReadInARunAnswerAsOneByOne)
{
    const QString base = QStringLiteral("FUNCTION Main()\r\n"
                                        "   LOCAL nA := Total( 1 )\r\n"
                                        "   RETURN nA\r\n"
                                        "\r\n"
                                        "FUNCTION Total( n )\r\n"
                                        "   RETURN n * 2");
    QList<QJsonArray> typing;
    const QString typed = QStringLiteral("\r\nFUNCTION Más( x )\r\n   RETURN Total( x )");
    for (int i = 0, line = 5, column = 15; i < typed.size(); ++i) {
        typing << QJsonArray{edit(line, column, line, column, typed.mid(i, 1))};
        if (typed[i] == u'\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    // Each case is a list of didChange notifications, each holding one or more events applied in
    // order.
    const struct
    {
        const char *name;
        QList<QJsonArray> changes; // one didChange each
    } cases[] = {
        {"a function typed key by key", typing},
        {"accents and surrogate pairs, a pair cut in two",
         {{edit(1, 3, 1, 3, QStringLiteral("\U0001F600"))},
          {edit(1, 5, 1, 5, QStringLiteral("\u00e9 "))},
          {edit(1, 4, 1, 5, QString())},
          {edit(4, 9, 4, 14, QStringLiteral("T\u00f3tal\U0001F600"))},
          {edit(1, 22, 1, 27, QStringLiteral("T\u00f3tal\U0001F600"))}}},
        {"at the start, past line ends and past the text",
         {{edit(0, 0, 0, 0, QStringLiteral("#define K 1\n"))},
          {edit(2, 999, 2, 999, QStringLiteral(" // end"))},
          {edit(99, 5, 99, 5, QStringLiteral("\r\nPROCEDURE Last()"))},
          {edit(6, 1000, 200, 0, QStringLiteral("\r\n   RETURN"))}}},
        {"a whole text, then ranges, in one change",
         {{wholeText(QStringLiteral("FUNCTION A()\n   RETURN B()\n")), edit(2, 0, 2, 0, QStringLiteral("FUNCTION B()\n")),
           edit(3, 0, 3, 0, QStringLiteral("   RETURN 1\n"))},
          {edit(1, 10, 1, 11, QStringLiteral("C"))}}},
        {"lines taken out, a CR LF cut, a reversed range",
         {{edit(1, 0, 3, 0, QString())},
          {edit(0, 15, 1, 0, QStringLiteral("\r"))},
          {edit(1, 9, 0, 9, QStringLiteral("Ma"))},
          {edit(0, 0, 0, 0, QStringLiteral("\n"))}}},
        {"everything deleted, then typed again",
         {{edit(0, 0, 100, 0, QString())}, {edit(0, 0, 0, 0, QStringLiteral("FUNCTION Z( a )\n   RETURN a"))},
          {edit(1, 10, 1, 10, QStringLiteral(" + Z( 1 )"))}}},
    };
    // The same file name in every way, so URIs in the answers compare equal.
    const QString name = QStringLiteral("doc.prg");
    // One folder for all three sessions of a case, so paths and URIs are equal across the ways.
    const QTemporaryDir folder; // the same address in each way
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The final text as the reference builds it, which the third way opens directly.
        QString final = base;
        for (const QJsonArray &events : c.changes)
            final = applied(final, events);
        // Lines counted by LF, which CR LF also ends, so the positions asked cover every line of
        // the final text.
        const int lines = int(final.count(u'\n')) + 1;

        // The answers at the end: the outline, and at places over the text
        // hover, completion, definition and references.
        std::vector<QJsonValue> answers[3];
        // Three fresh sessions per case. Way 0 requests the outline after each change, which
        // forces a parse there; way 1 only sends the changes; way 2 opens the result. All then ask
        // the same questions.
        for (int way = 0; way < 3; ++way) {
            Session s(folder.path());
            s.Initialize();
            s.Open(name, way == 2 ? final : base);
            if (way < 2) {
                for (const QJsonArray &events : c.changes) {
                    s.Change(name, events);
                    // These intermediate outlines are not compared; they only make the server
                    // parse each intermediate text.
                    if (way == 0) // parsed after each change
                        s.Request(QStringLiteral("textDocument/documentSymbol"),
                                  QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(name)}}}});
                }
            }
            std::vector<int> ids;
            ids.push_back(s.Request(QStringLiteral("textDocument/documentSymbol"),
                                    QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(name)}}}}));
            // Four requests at three columns of every line, so each line of the final text is
            // probed in the middle and near its ends.
            for (int line = 0; line < lines; ++line) {
                for (const int character : {4, 12, 17}) {
                    const QJsonObject at = positionJson(s.Uri(name), line, character);
                    for (const char *method : {"textDocument/hover", "textDocument/completion", "textDocument/definition",
                                               "textDocument/references"})
                        ids.push_back(s.Request(QLatin1String(method), at));
                }
            }
            s.Run();
            // Answers are collected in request order; a missing answer gives an undefined value
            // and would differ from the other ways.
            for (const int id : ids)
                answers[way].push_back(s.Answer(id).value(QLatin1String("result")));
        }
        // Ways 0 and 1 must give the same number of answers as the fresh open before they are
        // compared one by one.
        ASSERT_EQ(answers[0].size(), answers[2].size());
        for (size_t i = 0; i < answers[2].size(); ++i) {
            EXPECT_EQ(answers[0][i], answers[2][i]) << "parsed after each change, answer " << i;
            EXPECT_EQ(answers[1][i], answers[2][i]) << "changes read in a run, answer " << i;
        }
        // Guards against a vacuous pass in which all three ways answer with nothing.
        EXPECT_FALSE(answers[2][0].toArray().isEmpty()) << "the final text has an outline";
    }
}

// --- a large document ---

// A part of a document: routines, a constant, a class with its methods,
// calls of Shared (in a string and a comment too) after accents and a
// surrogate pair; "%1" is the part's number in five digits.
const char *const kPart = "FUNCTION Fn%1( nA, nB )\n"
                          "   LOCAL nSum%1 := nA + nB\n"
                          "   nSum%1 += Shared( nSum%1 )\n"
                          "   RETURN nSum%1\n"
                          "\n"
                          "STATIC PROCEDURE Pr%1()\n"
                          "   ? \"\u00e9\U0001F600 Shared(\", Shared( 1 ) // Shared( in a comment\n"
                          "   RETURN\n"
                          "\n"
                          "#define K%1 10\n"
                          "\n"
                          "CLASS TCls%1\n"
                          "   VAR nVal\n"
                          "   METHOD Go( n )\n"
                          "   METHOD Stop() INLINE NIL\n"
                          "ENDCLASS\n"
                          "\n"
                          "METHOD Go( n ) CLASS TCls%1\n"
                          "   ::nVal := Shared( n ) + K%1\n"
                          "   RETURN Self";
// kPart has 20 lines and no final line end; parts joined with "\n" therefore begin every 20 lines:
// part i at line i × 20.
constexpr int kPartLines = 20;
// Shared is declared once, after every part; it is what each part calls.
const char *const kTail = "FUNCTION Shared( x )\n   RETURN x\n";

// What the server answered for one part and the tail before the outline
// and the references were made linear (recorded from that build).
const char *const kSmallOutline =
    R"j([{"detail":"(<nA>, <nB>)","kind":12,"name":"Fn00000","range":{"end":{"character":0,"line":4},"start":{"character":0,"line":0}},"selectionRange":{"end":{"character":16,"line":0},"start":{"character":9,"line":0}}},)j"
    R"j({"kind":12,"name":"Pr00000","range":{"end":{"character":0,"line":8},"start":{"character":0,"line":5}},"selectionRange":{"end":{"character":24,"line":5},"start":{"character":17,"line":5}}},)j"
    R"j({"kind":14,"name":"K00000","range":{"end":{"character":0,"line":10},"start":{"character":0,"line":9}},"selectionRange":{"end":{"character":14,"line":9},"start":{"character":8,"line":9}}},)j"
    R"j({"children":[{"detail":"(<n>)","kind":6,"name":"Go","range":{"end":{"character":17,"line":13},"start":{"character":0,"line":13}},"selectionRange":{"end":{"character":12,"line":13},"start":{"character":10,"line":13}}},)j"
    R"j({"kind":6,"name":"Stop","range":{"end":{"character":27,"line":14},"start":{"character":0,"line":14}},"selectionRange":{"end":{"character":14,"line":14},"start":{"character":10,"line":14}}},)j"
    R"j({"detail":"(<n>)","kind":6,"name":"Go","range":{"end":{"character":30,"line":17},"start":{"character":0,"line":17}},"selectionRange":{"end":{"character":9,"line":17},"start":{"character":7,"line":17}}}],)j"
    R"j("kind":5,"name":"TCls00000","range":{"end":{"character":14,"line":19},"start":{"character":0,"line":11}},"selectionRange":{"end":{"character":15,"line":11},"start":{"character":6,"line":11}}},)j"
    R"j({"detail":"(<x>)","kind":12,"name":"Shared","range":{"end":{"character":0,"line":22},"start":{"character":0,"line":20}},"selectionRange":{"end":{"character":15,"line":20},"start":{"character":9,"line":20}}}])j";
// References of Shared (asked at 2:20) and of nSum00000 (at 1:10).
const char *const kSmallSharedUses =
    R"j([{"range":{"end":{"character":22,"line":2},"start":{"character":16,"line":2}},"uri":"URI"},{"range":{"end":{"character":26,"line":6},"start":{"character":20,"line":6}},"uri":"URI"},)j"
    R"j({"range":{"end":{"character":19,"line":18},"start":{"character":13,"line":18}},"uri":"URI"},{"range":{"end":{"character":15,"line":20},"start":{"character":9,"line":20}},"uri":"URI"}])j";
// Every "uri" in these arrays is rewritten by moved to the document's own URI. Together with the
// lines, it is the only thing that changes from the recorded one-part answer.
const char *const kSmallLocalUses =
    R"j([{"range":{"end":{"character":18,"line":1},"start":{"character":9,"line":1}},"uri":"URI"},{"range":{"end":{"character":12,"line":2},"start":{"character":3,"line":2}},"uri":"URI"},)j"
    R"j({"range":{"end":{"character":33,"line":2},"start":{"character":24,"line":2}},"uri":"URI"},{"range":{"end":{"character":19,"line":3},"start":{"character":10,"line":3}},"uri":"URI"}])j";

// Parts numbered with five digits, zero-padded, so every part's names have the same width. Their
// columns then match the one-part recording exactly, and only lines and names differ.
QString document(int parts)
{
    QStringList out;
    for (int i = 0; i < parts; ++i)
        out << QString::fromUtf8(kPart).replace(QLatin1String("%1"), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    return out.join(u'\n') + u'\n' + QLatin1String(kTail);
}

// `value` with its lines moved by `lines` and "00000" in names made `part`'s number.
QJsonValue moved(const QJsonValue &value, int lines, int part, const QString &uri)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(moved(v, lines, part, uri));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject o = value.toObject();
    for (auto i = o.begin(); i != o.end(); ++i) {
        if (i.key() == QLatin1String("line"))
            out.insert(i.key(), i.value().toInt() + lines);
        else if (i.key() == QLatin1String("name"))
            out.insert(i.key(), i.value().toString().replace(QLatin1String("00000"), QStringLiteral("%1").arg(part, 5, 10, QLatin1Char('0'))));
        else if (i.key() == QLatin1String("uri"))
            out.insert(i.key(), uri);
        else
            out.insert(i.key(), moved(i.value(), lines, part, uri));
    }
    return out;
}

// The outline and the references of a document of 1,500 parts are the
// parts' own, as one part gave them before: each symbol in its part, the
// uses of a function called in every part, a local's in its routine. The
// answers are the text QJsonDocument writes for them.
TEST(LspServer, ALargeDocumentIsItsParts)
{
    // 1,500 parts of 20 lines give 30,000 lines.
    constexpr int kParts = 1500;
    constexpr int kAsked = 1234; // the part asked about
    Session s;
    s.Initialize();
    s.Open(QStringLiteral("big.prg"), document(kParts));
    const QString uri = s.Uri(QStringLiteral("big.prg"));
    const int outline = s.Request(QStringLiteral("textDocument/documentSymbol"),
                                  QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}});
    const int shared = s.Request(QStringLiteral("textDocument/references"), positionJson(uri, kAsked * kPartLines + 2, 20));
    const int local = s.Request(QStringLiteral("textDocument/references"), positionJson(uri, kAsked * kPartLines + 1, 10));
    s.Run();

    const QJsonArray small = QJsonDocument::fromJson(kSmallOutline).array();
    const QJsonArray sharedUses = QJsonDocument::fromJson(kSmallSharedUses).array();
    QJsonArray expectedOutline, expectedShared;
    const int tailShift = (kParts - 1) * kPartLines;
    for (int part = 0; part < kParts; ++part) {
        // Each part repeats every recorded entry but the last, which belongs to the tail and is
        // added once after the loop.
        for (qsizetype i = 0; i + 1 < small.size(); ++i)
            expectedOutline.append(moved(small[i], part * kPartLines, part, uri));
        for (qsizetype i = 0; i + 1 < sharedUses.size(); ++i)
            expectedShared.append(moved(sharedUses[i], part * kPartLines, part, uri));
    }
    expectedOutline.append(moved(small.last(), tailShift, 0, uri));
    expectedShared.append(moved(sharedUses.last(), tailShift, 0, uri));
    // A local's uses stay in its routine, so only part kAsked's four uses are expected, moved to
    // that part's lines.
    const QJsonValue expectedLocal = moved(QJsonDocument::fromJson(kSmallLocalUses).array(), kAsked * kPartLines, kAsked, uri);

    const QJsonArray gotOutline = s.Result(outline).toArray();
    // The sizes first, then ASSERT on each symbol: the first mismatch stops the test instead of
    // thousands of failures piling up.
    ASSERT_EQ(gotOutline.size(), expectedOutline.size());
    for (qsizetype i = 0; i < gotOutline.size(); ++i)
        ASSERT_EQ(gotOutline[i], expectedOutline[i]) << "symbol " << i;
    EXPECT_EQ(s.Result(shared), QJsonValue(expectedShared));
    EXPECT_EQ(s.Result(local), expectedLocal);

    // The answers' text, word for word as QJsonDocument writes them.
    for (const int id : {outline, shared, local}) {
        const QByteArray body = QJsonDocument(s.Answer(id)).toJson(QJsonDocument::Compact);
        const QByteArray frame = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        EXPECT_TRUE(s.Output().contains(frame)) << id;
    }
}

// --- compiles for diagnostics ---

// Whether a process of the group is left, its orphans reaped first (this
// process takes them in: the machine's first process may not).
bool groupAlive(pid_t group)
{
    // Reaps every exited member of the group that is this process's child, orphans included since
    // this process is a subreaper. Exited but unreaped members would otherwise still count as
    // alive.
    while (::waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    // Signal 0 only checks existence. Success, or any error other than ESRCH (EPERM for instance),
    // means a member of the group still exists.
    return ::kill(-group, 0) == 0 || errno != ESRCH;
}

// A compiler that starts a child of its own and waits; neither ends on
// SIGTERM, so only a kill of the whole group ends them. It names its
// group in a file beside it.
const char *const kStubbornCompiler = "#!/bin/sh\n"
                                      "trap '' TERM\n"
                                      "echo $$ > \"$(dirname \"$0\")/group.tmp\"\n"
                                      "mv \"$(dirname \"$0\")/group.tmp\" \"$(dirname \"$0\")/group\"\n"
                                      "sleep 1000 &\n"
                                      "wait\n"
                                      "wait\n";

// A compile that takes too long, and one the editor leaves (its input
// ends, or it says exit), ends with every process it started: gcc's cc1
// with gcc.
TEST(LspServer, ACompileEndsWithItsWholeProcessGroup)
{
    // Orphans of the compile, such as the script's `sleep` once its shell is killed, are
    // reparented to this process, so groupAlive can reap them and see them gone.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The three ways the compile must end: its time runs out, the editor's input ends, or the
    // editor sends exit.
    enum class End { Timeout, InputEnds, Exit };
    for (const End end : {End::Timeout, End::InputEnds, End::Exit}) {
        SCOPED_TRACE(int(end));
        QTemporaryDir dir;
        // The script is named harbour and given to the server through
        // initializationOptions.harbour below; the script itself pays no attention to its
        // arguments.
        const QString compiler = vorn::test::WriteExecutable(dir.filePath(QStringLiteral("harbour")), kStubbornCompiler);
        vorn::test::WriteFile(dir.filePath(QStringLiteral("main.prg")), "PROCEDURE Main()\n   RETURN\n");
        // (Not inherited by the compiler: an editor's end of the pipe is
        // no descriptor of the server's.)
        int in[2], out[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        // ASSERT inside the lambda only returns from the lambda; the failure is still recorded.
        const auto send = [&](const QJsonObject &m) {
            const QByteArray bytes = TFrameReader::Framed(m);
            ASSERT_EQ(::write(in[1], bytes.constData(), size_t(bytes.size())), bytes.size());
        };
        // The server runs on its own thread. Closing out[1] after Run gives the reading thread end
        // of file, so it can be joined.
        std::thread serving([&] {
            TLspServer server(in[0], out[1], {});
            if (end == End::Timeout)
                server.SetCompileTimeout(300);
            server.Run();
            ::close(out[1]);
        });
        QByteArray answers;
        // Drains everything the server writes, so it never blocks on a full pipe while the test
        // waits.
        std::thread reading([&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
                answers.append(buffer, n);
        });
        send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1}, {QStringLiteral("method"), QStringLiteral("initialize")},
              {QStringLiteral("params"), QJsonObject{{QStringLiteral("rootUri"), QUrl::fromLocalFile(dir.path()).toString()},
                                                     {QStringLiteral("initializationOptions"), QJsonObject{{QStringLiteral("harbour"), compiler}}}}}});
        // Saving main.prg is what starts the compile for diagnostics.
        send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("textDocument/didSave")},
              {QStringLiteral("params"), QJsonObject{{QStringLiteral("textDocument"),
                                                      QJsonObject{{QStringLiteral("uri"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("main.prg"))).toString()}}}}}});
        // The compile runs: its group is known.
        const QString groupFile = dir.filePath(QStringLiteral("group"));
        QElapsedTimer clock;
        clock.start();
        // The script writes its pid to group.tmp and renames it to group, so the file appears only
        // once it is complete. Reading the pid as a group id holds when the server starts the
        // compiler as the leader of a new group.
        while (!QFileInfo::exists(groupFile) && clock.elapsed() < 30000)
            QThread::msleep(10);
        const pid_t group = pid_t(vorn::test::ReadFile(groupFile).trimmed().toInt());
        ASSERT_GT(group, 0);
        EXPECT_TRUE(groupAlive(group));
        // Exit without a shutdown, while the compile still runs.
        if (end == End::Exit)
            send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("exit")}});
        // The group must die from the timeout alone, with the server still running. Shutdown and
        // exit then end the session so the server's thread can be joined.
        if (end == End::Timeout) {
            // The server still reads its input while the group ends.
            clock.restart();
            while (groupAlive(group) && clock.elapsed() < 30000)
                QThread::msleep(10);
            EXPECT_FALSE(groupAlive(group)) << "the compile's group outlived its time";
            send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 2}, {QStringLiteral("method"), QStringLiteral("shutdown")}});
            send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("exit")}});
        }
        // End of file on the server's input is the editor going away.
        if (end == End::InputEnds)
            ::close(in[1]);
        serving.join();
        reading.join();
        // In the InputEnds case this end was already closed above.
        if (end != End::InputEnds)
            ::close(in[1]);
        ::close(in[0]);
        ::close(out[0]);
        // The server's compile is over: nothing of its group is left (the
        // last killed may need a moment to be gone).
        clock.restart();
        // A last grace of 10 seconds for members killed a moment ago to be reaped.
        while (groupAlive(group) && clock.elapsed() < 10000)
            QThread::msleep(10);
        EXPECT_FALSE(groupAlive(group)) << "a process of the compile's group is left";
        if (end == End::Timeout) {
            // Shutdown, sent after the timeout, still gets its answer: the server kept serving.
            EXPECT_TRUE(answers.contains("\"id\":2")) << answers.toStdString();
            // "type":2 is the protocol's Warning message type: the timed-out compile is reported
            // to the editor.
            EXPECT_TRUE(answers.contains("\"type\":2")) << "the time out is told: " << answers.toStdString();
        }
    }
}

} // namespace

namespace {

// --- arguments ---

// A request's arguments of the wrong type get InvalidParams naming the
// field by its path, before the handler runs; a notification's are told in
// the log; the server goes on. The capabilities follow the handlers.
// A message that is neither a request, a notification nor an answer is an
// invalid request: answered with no id (JSON-RPC), and the server goes on.
TEST(LspServer, AMessageWithoutMethodIsAnsweredAsInvalid)
{
    Session s;
    s.Initialize();
    // Neither method nor id: not a request, notification or answer. It is answered -32600 with a
    // null id, as JSON-RPC requires when the id is unknown.
    s.Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}});
    // An id but no method, result or error: the same error, this time answered with id 77.
    s.Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 77}});
    // A null params value: shutdown takes none and must still be answered.
    const int shutdown = s.Request(QStringLiteral("shutdown"), QJsonValue());
    s.Notify(QStringLiteral("exit"));
    s.Run();
    int invalid = 0;
    QList<QJsonValue> ids;
    for (const QJsonObject &m : s.Messages())
        if (m.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt() == -32600) {
            ++invalid;
            ids << m.value(QLatin1String("id"));
        }
    EXPECT_EQ(invalid, 2);
    EXPECT_TRUE(ids.contains(QJsonValue(QJsonValue::Null)));
    EXPECT_TRUE(ids.contains(QJsonValue(77)));
    // After the two invalid messages the server still answers the requests that follow.
    EXPECT_TRUE(s.Answer(shutdown).contains(QLatin1String("result")));
}

TEST(LspServer, WrongArgumentsAreNamedByTheirPath)
{
    Session s;
    const QString uri = s.Uri(QStringLiteral("a.prg"));
    const QJsonObject document{{QStringLiteral("uri"), uri}};
    // Before the handshake: initialize's own arguments.
    const int badInitialize = s.Request(QStringLiteral("initialize"),
                                        QJsonObject{{QStringLiteral("workspaceFolders"), QJsonArray{QJsonObject{{QStringLiteral("uri"), 1}}}}});
    // Id 2. With initialize refused, this hover gets -32002, the protocol's ServerNotInitialized
    // code.
    const int notInitialized = s.Request(QStringLiteral("textDocument/hover"), positionJson(uri, 0, 0));
    // The valid initialize is the third request, hence id 3 below.
    s.Initialize();
    const int initialize = 3;
    // A notification with a text that is a number has no answer to carry the error; it goes to
    // window/logMessage instead.
    s.Notify(QStringLiteral("textDocument/didOpen"),
             {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("text"), 5}}}});
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n   RETURN Main()\n"));
    const struct
    {
        const char *method;
        QJsonObject params;
        const char *path; // the field named in the answer
    } cases[] = {
        {"textDocument/hover",
         {{QStringLiteral("textDocument"), document},
          {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), QStringLiteral("x")}, {QStringLiteral("character"), 0}}}},
         "params.position.line"},
        {"textDocument/completion", {{QStringLiteral("textDocument"), document}}, "params.position"},
        {"textDocument/definition", {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), true}}}, {QStringLiteral("position"), LspPositionJson(0, 0)}},
         "params.textDocument.uri"},
        {"textDocument/signatureHelp",
         {{QStringLiteral("textDocument"), document},
          {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), 0}, {QStringLiteral("character"), 1.5}}}},
         "params.position.character"},
        {"textDocument/documentSymbol", {{QStringLiteral("textDocument"), QStringLiteral("a.prg")}}, "params.textDocument"},
        {"textDocument/references",
         {{QStringLiteral("textDocument"), document}, {QStringLiteral("position"), LspPositionJson(0, 10)},
          {QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), QStringLiteral("yes")}}}},
         "params.context.includeDeclaration"},
        {"textDocument/rename",
         {{QStringLiteral("textDocument"), document}, {QStringLiteral("position"), LspPositionJson(0, 10)}, {QStringLiteral("newName"), 5}},
         "params.newName"},
        {"textDocument/prepareRename", {{QStringLiteral("position"), LspPositionJson(0, 10)}}, "params.textDocument"},
        {"workspace/symbol", {{QStringLiteral("query"), 3}}, "params.query"},
    };
    // All the malformed requests in one burst; each must be answered on its own.
    std::vector<int> ids;
    for (const auto &c : cases)
        ids.push_back(s.Request(QLatin1String(c.method), c.params));
    // The same requests well formed are answered.
    const int hover = s.Request(QStringLiteral("textDocument/hover"), positionJson(uri, 0, 10));
    QJsonObject rename = positionJson(uri, 0, 10);
    rename.insert(QStringLiteral("newName"), QStringLiteral("Start"));
    // Renames Main to Start.
    const int renamed = s.Request(QStringLiteral("textDocument/rename"), rename);
    s.Run();

    EXPECT_EQ(errorCode(s.Answer(badInitialize)), -32602);
    EXPECT_TRUE(s.Answer(badInitialize).value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString()
                    .startsWith(QLatin1String("params.workspaceFolders[0].uri: ")));
    // -32002 after the refused initialize: a refused initialize leaves the server uninitialized.
    EXPECT_EQ(errorCode(s.Answer(notInitialized)), -32002) << "a refused initialize initializes nothing";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].method);
        const QJsonObject error = s.Answer(ids[i]).value(QLatin1String("error")).toObject();
        // -32602 is JSON-RPC's InvalidParams code.
        EXPECT_EQ(error.value(QLatin1String("code")).toInt(), -32602);
        // The message must start with the field's path and ": ", for instance
        // "params.position.line: ".
        EXPECT_TRUE(error.value(QLatin1String("message")).toString().startsWith(QLatin1String(cases[i].path) + QLatin1String(": ")))
            << error.value(QLatin1String("message")).toString().toStdString();
    }
    // Scans every message for a log entry naming the didOpen's text field.
    bool told = false;
    for (const QJsonObject &m : s.Messages())
        told = told || (m.value(QLatin1String("method")).toString() == QLatin1String("window/logMessage") &&
                        m.value(QLatin1String("params")).toObject().value(QLatin1String("message")).toString()
                            .startsWith(QLatin1String("params.textDocument.text: ")));
    EXPECT_TRUE(told) << "a didOpen without its text is told in the log";
    EXPECT_TRUE(s.Result(hover).isObject());
    // Two edits in this file's changes: the declaration and the call of Main.
    EXPECT_EQ(s.Result(renamed).toObject().value(QLatin1String("changes")).toObject().value(uri).toArray().size(), 2);

    // What the handlers give, with the options some carry.
    const QJsonObject expected = QJsonDocument::fromJson(R"j({
        "positionEncoding": "utf-16",
        "textDocumentSync": {"openClose": true, "change": 2, "save": {"includeText": false}},
        "completionProvider": {"triggerCharacters": [":"]},
        "signatureHelpProvider": {"triggerCharacters": ["(", ","]},
        "hoverProvider": true, "definitionProvider": true, "declarationProvider": true, "documentSymbolProvider": true,
        "workspaceSymbolProvider": true, "referencesProvider": true,
        "renameProvider": {"prepareProvider": true},
        "documentFormattingProvider": true, "documentRangeFormattingProvider": true,
        "documentOnTypeFormattingProvider": {"firstTriggerCharacter": "\n"},
        "diagnosticProvider": {"interFileDependencies": true, "workspaceDiagnostics": false},
        "foldingRangeProvider": true, "documentHighlightProvider": true,
        "semanticTokensProvider": {"legend": {
            "tokenTypes": ["function", "method", "class", "parameter", "variable", "property", "macro"],
            "tokenModifiers": ["declaration", "static", "readonly"]}, "full": {"delta": true}},
        "callHierarchyProvider": true, "typeHierarchyProvider": true,
        "codeActionProvider": {"codeActionKinds": ["quickfix", "refactor.rewrite", "refactor.extract"]},
        "selectionRangeProvider": true, "inlayHintProvider": true, "codeLensProvider": {"resolveProvider": false}})j").object();
    EXPECT_EQ(QJsonValue(s.Result(initialize).toObject().value(QLatin1String("capabilities"))), QJsonValue(expected));
}

// --- the read loop during a compile ---

// A compiler that names its group, compiles for ten seconds and reports an
// error on the file's second line.
const char *const kSlowCompiler = "#!/bin/sh\n"
                                  "echo $$ > \"$(dirname \"$0\")/group.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/group.tmp\" \"$(dirname \"$0\")/group\"\n"
                                  "for last; do :; done\n"
                                  "sleep 10 &\n"
                                  "wait\n"
                                  "echo \"$last(2) Error E0030  Syntax error \\\"syntax error at 'X'\\\"\"\n";

// A server over pipes, its output read as it comes.
class PipeSession
{
public:
    // Two pipes, both close-on-exec. The serving thread runs the server on them; the reading
    // thread parses what it writes as it comes. The server's exit code is kept for End and Join.
    PipeSession()
    {
        EXPECT_EQ(::pipe2(m_in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(m_out, O_CLOEXEC), 0);
        m_serving = std::thread([this] {
            TLspServer server(m_in[0], m_out[1], {});
            // Written on the serving thread; read only after that thread is joined.
            m_exitCode = server.Run();
            ::close(m_out[1]);
        });
        m_reading = std::thread([this] {
            char buffer[4096];
            // A read may hold part of a frame or several frames; TFrameReader keeps the remainder
            // until the rest arrives.
            for (ssize_t n; (n = ::read(m_out[0], buffer, sizeof buffer)) > 0;) {
                std::lock_guard lock(m_lock);
                m_frames.Append(QByteArray(buffer, n));
                while (auto frame = m_frames.Next())
                    m_messages << frame->message;
            }
            // Set under the lock after end of file, so WaitFor sees every message parsed before it
            // gives up.
            std::lock_guard lock(m_lock);
            m_ended = true;
        });
    }
    // Joins the threads even when an ASSERT leaves the test early, so no thread outlives the
    // PipeSession.
    ~PipeSession() { End(); }

    // The write end is blocking; a short write fails the ASSERT, which returns only from Send.
    void Send(const QJsonObject &m)
    {
        const QByteArray bytes = TFrameReader::Framed(m);
        ASSERT_EQ(::write(m_in[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    void Request(int id, const QString &method, const QJsonObject &params)
    {
        Send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("method"), method},
              {QStringLiteral("params"), params}});
    }
    void Notify(const QString &method, const QJsonObject &params = {})
    {
        Send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }
    // The index of the first message `match` takes, waiting for it (-1 when
    // the server ended first).
    int WaitFor(const std::function<bool(const QJsonObject &)> &match)
    {
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                for (qsizetype i = 0; i < m_messages.size(); ++i)
                    if (match(m_messages[i]))
                        return int(i);
                if (m_ended)
                    return -1;
            }
            QThread::msleep(10);
        }
    }
    // QList::value gives an empty object for -1 or any index out of range, so a failed wait reads
    // as an empty message.
    QJsonObject Message(int i)
    {
        std::lock_guard lock(m_lock);
        return m_messages.value(i);
    }
    // Matches the id as a JSON number, the way Request sends it.
    int WaitForAnswer(int id)
    {
        return WaitFor([id](const QJsonObject &m) { return m.value(QLatin1String("id")) == QJsonValue(id); });
    }
    // Ends the input; the server's exit code.
    int End()
    {
        if (m_in[1] >= 0) {
            ::close(m_in[1]);
            m_in[1] = -1;
        }
        if (m_serving.joinable())
            m_serving.join();
        if (m_reading.joinable())
            m_reading.join();
        for (int *fd : {&m_in[0], &m_out[0]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        return m_exitCode;
    }
    // The server ends by itself (exit): its reading ends with it.
    int Join()
    {
        if (m_serving.joinable())
            m_serving.join();
        return End();
    }

private:
    int m_in[2] = {-1, -1};
    int m_out[2] = {-1, -1};
    std::thread m_serving;
    std::thread m_reading;
    std::mutex m_lock;
    TFrameReader m_frames;
    QList<QJsonObject> m_messages;
    bool m_ended = false;
    // Stays -1 when Run never returned.
    int m_exitCode = -1;
};

// While a compile for diagnostics takes ten seconds, hover and completion
// are answered (before the compile's diagnostics come); an exit during a
// compile ends its whole process group.
TEST(LspServer, RequestsAreAnsweredWhileACompileRuns)
{
    // As in the process group test, orphans of the compile come to this process so groupAlive can
    // reap them.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QTemporaryDir dir;
    const QString compiler = vorn::test::WriteExecutable(dir.filePath(QStringLiteral("harbour")), kSlowCompiler);
    const QString text = QStringLiteral("FUNCTION Main()\n   X\n   RETURN Total( 1 )\n\nFUNCTION Total( n )\n   RETURN n\n");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("main.prg")), text.toUtf8());
    const QString uri = QUrl::fromLocalFile(dir.filePath(QStringLiteral("main.prg"))).toString();
    const QString groupFile = dir.filePath(QStringLiteral("group"));
    // Waits without a time limit for the script to name its group.
    const auto compileGroup = [&] {
        while (!QFileInfo::exists(groupFile))
            QThread::msleep(10);
        return pid_t(vorn::test::ReadFile(groupFile).trimmed().toInt());
    };

    PipeSession s;
    s.Request(1, QStringLiteral("initialize"),
              {{QStringLiteral("rootUri"), QUrl::fromLocalFile(dir.path()).toString()},
               {QStringLiteral("initializationOptions"), QJsonObject{{QStringLiteral("harbour"), compiler}}}});
    s.Notify(QStringLiteral("initialized"));
    s.Notify(QStringLiteral("textDocument/didOpen"),
             {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                                                          {QStringLiteral("text"), text}}}});
    s.Notify(QStringLiteral("textDocument/didSave"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}});
    const pid_t first = compileGroup();
    ASSERT_GT(first, 0);
    // The compile runs; the requests come now.
    s.Request(2, QStringLiteral("textDocument/hover"), positionJson(uri, 2, 11));
    s.Request(3, QStringLiteral("textDocument/completion"), positionJson(uri, 2, 12));
    // Both answers are awaited while the 10-second compile is still running.
    const int hover = s.WaitForAnswer(2);
    const int completion = s.WaitForAnswer(3);
    // The compile's diagnostics (the code model publishes its own besides).
    const int diagnostics = s.WaitFor([](const QJsonObject &m) {
        if (m.value(QLatin1String("method")).toString() != QLatin1String("textDocument/publishDiagnostics"))
            return false;
        for (const QJsonValue &d : m.value(QLatin1String("params")).toObject().value(QLatin1String("diagnostics")).toArray())
            if (d.toObject().value(QLatin1String("source")).toString() == QLatin1String("harbour"))
                return true;
        return false;
    });
    ASSERT_GE(hover, 0);
    ASSERT_GE(completion, 0);
    ASSERT_GE(diagnostics, 0);
    // Indexes are arrival order: the answers must come before the compile's diagnostics.
    EXPECT_LT(hover, diagnostics) << "the hover waited for the compile";
    EXPECT_LT(completion, diagnostics) << "the completion waited for the compile";
    // The compile's own answer, on the line it names.
    const QJsonArray found = s.Message(diagnostics).value(QLatin1String("params")).toObject().value(QLatin1String("diagnostics")).toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt(), 1);
    // Removed so that the next compileGroup waits for the second compile's own file.
    QFile::remove(groupFile);

    // A second compile, and exit while it runs: its group ends, the run too.
    s.Notify(QStringLiteral("textDocument/didSave"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}});
    const pid_t second = compileGroup();
    ASSERT_GT(second, 0);
    EXPECT_TRUE(groupAlive(second));
    s.Notify(QStringLiteral("exit"));
    // exit without a prior shutdown makes Run return 1.
    EXPECT_EQ(s.Join(), 1) << "exit without shutdown";
    QElapsedTimer clock;
    clock.start();
    while (groupAlive(second) && clock.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_FALSE(groupAlive(second)) << "a process of the compile's group is left";
}

// What the code model finds is published as the user types: an unused
// LOCAL (with the compiler's code and text, on its name), nothing once it
// is used, the parser's error on a broken line.
TEST(LspServer, DiagnosticsFollowTheTyping)
{
    // The file is never written to disk: the code model works on the text the editor opened.
    QTemporaryDir dir;
    const QString uri = QUrl::fromLocalFile(dir.filePath(QStringLiteral("main.prg"))).toString();
    // A publication for main.prg whose diagnostics pass `test`.
    const auto published = [&](const QJsonObject &m, const std::function<bool(const QJsonArray &)> &test) {
        if (m.value(QLatin1String("method")).toString() != QLatin1String("textDocument/publishDiagnostics"))
            return false;
        const QJsonObject params = m.value(QLatin1String("params")).toObject();
        return params.value(QLatin1String("uri")).toString() == uri && test(params.value(QLatin1String("diagnostics")).toArray());
    };
    const auto withCode = [](const char *code) {
        return [code](const QJsonArray &found) {
            for (const QJsonValue &d : found)
                if (d.toObject().value(QLatin1String("code")).toString() == QLatin1String(code))
                    return true;
            return false;
        };
    };
    // Each change replaces the whole text and carries the version given.
    const auto change = [&](PipeSession &s, int version, const QString &text) {
        s.Notify(QStringLiteral("textDocument/didChange"),
                 {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
                  {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("text"), text}}}}});
    };

    PipeSession s;
    s.Request(1, QStringLiteral("initialize"), {{QStringLiteral("rootUri"), QUrl::fromLocalFile(dir.path()).toString()}});
    s.Notify(QStringLiteral("initialized"));
    s.Notify(QStringLiteral("textDocument/didOpen"),
             {{QStringLiteral("textDocument"),
               QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                           {QStringLiteral("text"), QStringLiteral("FUNCTION Main()\n   LOCAL nUnused\n   RETURN 1\n")}}}});
    // W0003 is the code the server gives this unused-variable warning.
    const int unused = s.WaitFor([&](const QJsonObject &m) { return published(m, withCode("W0003")); });
    ASSERT_GE(unused, 0);
    const QJsonArray found = s.Message(unused).value(QLatin1String("params")).toObject().value(QLatin1String("diagnostics")).toArray();
    ASSERT_EQ(found.size(), 1);
    const QJsonObject warning = found[0].toObject();
    // "   LOCAL " is 9 units, so "nUnused" spans 1:9 to 1:16.
    EXPECT_EQ(warning.value(QLatin1String("range")), QJsonValue(rangeJson(1, 9, 1, 16)));
    // Severity 2 is the protocol's Warning.
    EXPECT_EQ(warning.value(QLatin1String("severity")).toInt(), 2);
    EXPECT_EQ(warning.value(QLatin1String("message")).toString(), QStringLiteral("Variable 'NUNUSED' declared but not used in function 'MAIN(2)'"));

    // Version 2 declares a LOCAL that is used, so an empty publication must follow.
    change(s, 2, QStringLiteral("FUNCTION Main()\n   LOCAL nUsed := 1\n   RETURN nUsed\n"));
    EXPECT_GE(s.WaitFor([&](const QJsonObject &m) { return published(m, [](const QJsonArray &d) { return d.isEmpty(); }); }), 0);

    // "x := * 2" does not parse; severity 1, the protocol's Error, is what the wait below looks
    // for.
    change(s, 3, QStringLiteral("FUNCTION Main()\n   x := * 2\n   RETURN 1\n"));
    const int broken = s.WaitFor([&](const QJsonObject &m) {
        return published(m, [](const QJsonArray &found) {
            for (const QJsonValue &d : found)
                if (d.toObject().value(QLatin1String("severity")).toInt() == 1)
                    return true;
            return false;
        });
    });
    ASSERT_GE(broken, 0);
    // A shutdown before exit, so Run returns 0.
    s.Request(2, QStringLiteral("shutdown"), {});
    s.Notify(QStringLiteral("exit"));
    EXPECT_EQ(s.Join(), 0);
}

// The client may ask for a file's diagnostics: the model's, as up to date
// as the last change.
TEST(LspServer, DiagnosticsAreAnsweredWhenAsked)
{
    Session s;
    s.Initialize();
    // Opened only, never saved: no compile runs, and the items come from the code model.
    s.Open(QStringLiteral("a.prg"), QStringLiteral("PROCEDURE Main()\n   ? x\n   RETURN 1\n"));
    const int asked = s.Request(QStringLiteral("textDocument/diagnostic"),
                                QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(QStringLiteral("a.prg"))}}}});
    s.Run();
    const QJsonObject result = s.Result(asked).toObject();
    // A full report, not an unchanged one: this is the first time the client asks.
    EXPECT_EQ(result.value(QLatin1String("kind")).toString(), QStringLiteral("full"));
    QStringList got;
    for (const QJsonValue &d : result.value(QLatin1String("items")).toArray()) {
        const QJsonObject o = d.toObject();
        const QJsonObject start = o.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
        got << QStringLiteral("%1:%2 %3").arg(start.value(QLatin1String("line")).toInt()).arg(start.value(QLatin1String("character")).toInt())
                   .arg(o.value(QLatin1String("code")).toString());
    }
    // Sorted because the order of the items is not what is tested.
    got.sort();
    EXPECT_EQ(got, QStringList({QStringLiteral("1:5 W0001"), QStringLiteral("2:3 W0006")}));
}

// Folds: comment runs, routines, statement blocks and #if sections; the
// capability is given.
TEST(LspServer, FoldingRangesOfAFile)
{
    Session s;
    s.Initialize();
    s.Open(QStringLiteral("a.prg"), QStringLiteral("// one\n"
                                                   "// two\n"
                                                   "FUNCTION Main()\n"
                                                   "   LOCAL i\n"
                                                   "   FOR i := 1 TO 3\n"
                                                   "      ? i\n"
                                                   "   NEXT\n"
                                                   "#ifdef X\n"
                                                   "   ? 1\n"
                                                   "#endif\n"
                                                   "   RETURN 1\n"
                                                   "\n"
                                                   "FUNCTION Two()\n"
                                                   "   RETURN 2\n"));
    const int asked = s.Request(QStringLiteral("textDocument/foldingRange"),
                                QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(QStringLiteral("a.prg"))}}}});
    s.Run();
    // Result(1) is the initialize answer, since Initialize sends the session's first request.
    EXPECT_TRUE(s.Result(1).toObject().value(QLatin1String("capabilities")).toObject().value(QLatin1String("foldingRangeProvider")).toBool());
    QStringList got;
    for (const QJsonValue &f : s.Result(asked).toArray()) {
        const QJsonObject o = f.toObject();
        got << QStringLiteral("%1-%2 %3").arg(o.value(QLatin1String("startLine")).toInt()).arg(o.value(QLatin1String("endLine")).toInt())
                   .arg(o.value(QLatin1String("kind")).toString());
    }
    EXPECT_EQ(got, QStringList({QStringLiteral("0-1 comment"), QStringLiteral("2-10 "), QStringLiteral("4-5 "),
                                QStringLiteral("7-9 region"), QStringLiteral("12-13 ")}));
}

// The uses of a LOCAL in its routine, its declaration marked as a store;
// the same name in another routine is another variable.
TEST(LspServer, DocumentHighlightsAreTheSymbolsUses)
{
    Session s;
    s.Initialize();
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n"
                                                   "   LOCAL n := 1\n"
                                                   "   n := n + 1\n"
                                                   "   RETURN n\n"
                                                   "FUNCTION Two( n )\n"
                                                   "   RETURN n\n"));
    // "   n := n + 1": column 8 is the n read on the right of :=.
    const int asked = s.Request(QStringLiteral("textDocument/documentHighlight"), positionJson(s.Uri(QStringLiteral("a.prg")), 2, 8));
    s.Run();
    QStringList got;
    for (const QJsonValue &h : s.Result(asked).toArray()) {
        const QJsonObject o = h.toObject();
        const QJsonObject range = o.value(QLatin1String("range")).toObject();
        const QJsonObject start = range.value(QLatin1String("start")).toObject();
        got << QStringLiteral("%1:%2-%3 %4").arg(start.value(QLatin1String("line")).toInt()).arg(start.value(QLatin1String("character")).toInt())
                   .arg(range.value(QLatin1String("end")).toObject().value(QLatin1String("character")).toInt())
                   .arg(o.value(QLatin1String("kind")).toInt());
    }
    got.sort();
    EXPECT_EQ(got, QStringList({QStringLiteral("1:9-10 3"), QStringLiteral("2:3-4 2"), QStringLiteral("2:8-9 2"), QStringLiteral("3:10-11 2")}));
}

} // namespace

// --- formatting ---

// The text `edits` (whole-line replacements and insertions, in order, not
// overlapping) make of `text`.
QString withEdits(const QString &text, const QJsonArray &edits)
{
    // Edits are applied from the last to the first, so the ranges of earlier edits still point at
    // unchanged text. Each range is read from the current text's start.
    QString out = text;
    for (qsizetype i = edits.size() - 1; i >= 0; --i) {
        const QJsonObject e = edits.at(i).toObject();
        const QJsonObject range = e.value(QLatin1String("range")).toObject();
        const qsizetype a = LspOffsetOf(out, LspPositionFrom(range.value(QLatin1String("start")).toObject()));
        const qsizetype b = LspOffsetOf(out, LspPositionFrom(range.value(QLatin1String("end")).toObject()));
        out.replace(a, b - a, e.value(QLatin1String("newText")).toString());
    }
    return out;
}

// The document, a range of its lines (the rest as written) and the line
// ended by Enter (a block's end back in its block's column, the new line
// indented for its place); nothing for a file that is no Harbour source.
TEST(LspServer, FormattingTheDocumentARangeAndOnType)
{
    Session s;
    s.Initialize();
    const QString text = QStringLiteral("function main()\nlocal x:=1\nif x==1\n? x+1\n? x+2\n   endif\n\nreturn nil\n");
    s.Open(QStringLiteral("f.prg"), text);
    s.Open(QStringLiteral("f.c"), QStringLiteral("int main(){return 0;}\n"));
    const QJsonObject doc{{QStringLiteral("uri"), s.Uri(QStringLiteral("f.prg"))}};
    const QJsonObject tabs{{QStringLiteral("tabSize"), 3}, {QStringLiteral("insertSpaces"), true}};
    const int whole = s.Request(QStringLiteral("textDocument/formatting"), QJsonObject{{QStringLiteral("textDocument"), doc}, {QStringLiteral("options"), tabs}});
    const int range = s.Request(QStringLiteral("textDocument/rangeFormatting"),
                                QJsonObject{{QStringLiteral("textDocument"), doc}, {QStringLiteral("range"), rangeJson(3, 0, 4, 0)},
                                            {QStringLiteral("options"), tabs}});
    // The position 6:0 is the empty line after "   endif", just ended by Enter. The edits
    // capitalize ENDIF in its block's column and indent the new line by 3.
    const int onType = s.Request(QStringLiteral("textDocument/onTypeFormatting"),
                                 QJsonObject{{QStringLiteral("textDocument"), doc}, {QStringLiteral("position"), LspPositionJson(6, 0)},
                                             {QStringLiteral("ch"), QStringLiteral("\n")}, {QStringLiteral("options"), tabs}});
    // A .c file is no Harbour source: formatting gives an empty list.
    const int c = s.Request(QStringLiteral("textDocument/formatting"),
                            QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(QStringLiteral("f.c"))}}},
                                        {QStringLiteral("options"), tabs}});
    s.Run();

    EXPECT_EQ(withEdits(text, s.Result(whole).toArray()),
              QStringLiteral("FUNCTION main()\n   LOCAL x := 1\n   IF x == 1\n      ? x + 1\n      ? x + 2\n   ENDIF\n\n   RETURN nil\n"));
    EXPECT_EQ(withEdits(text, s.Result(range).toArray()),
              QStringLiteral("function main()\nlocal x:=1\nif x==1\n      ? x + 1\n? x+2\n   endif\n\nreturn nil\n"));
    EXPECT_EQ(withEdits(text, s.Result(onType).toArray()),
              QStringLiteral("function main()\nlocal x:=1\nif x==1\n? x+1\n? x+2\n   ENDIF\n   \nreturn nil\n"));
    EXPECT_TRUE(s.Result(c).toArray().isEmpty());
}

// --- what the code model gives beyond one name ---

namespace {

QJsonObject documentJson(const QString &uri)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}};
}

// "line:character-line:character" of a range.
QString rangeText(const QJsonValue &range)
{
    const QJsonObject start = range.toObject().value(QLatin1String("start")).toObject();
    const QJsonObject end = range.toObject().value(QLatin1String("end")).toObject();
    return QStringLiteral("%1:%2-%3:%4")
        .arg(start.value(QLatin1String("line")).toInt())
        .arg(start.value(QLatin1String("character")).toInt())
        .arg(end.value(QLatin1String("line")).toInt())
        .arg(end.value(QLatin1String("character")).toInt());
}

// The packed semantic tokens read back: "line:character length type modifiers".
QStringList tokenTexts(const QJsonArray &data, const QJsonObject &legend)
{
    const QJsonArray types = legend.value(QLatin1String("tokenTypes")).toArray();
    const QJsonArray modifiers = legend.value(QLatin1String("tokenModifiers")).toArray();
    QStringList out;
    int line = 0, start = 0;
    // Stops at the last complete group of five.
    for (qsizetype i = 0; i + 4 < data.size(); i += 5) {
        const int dl = data[i].toInt();
        start = dl ? data[i + 1].toInt() : start + data[i + 1].toInt();
        line += dl;
        QStringList mods;
        // Bit k of the fifth integer selects legend modifier k.
        for (int bit = 0; bit < modifiers.size(); ++bit)
            if (data[i + 4].toInt() & (1 << bit))
                mods << modifiers[bit].toString();
        out << QStringLiteral("%1:%2 %3 %4 %5").arg(line).arg(start).arg(data[i + 2].toInt()).arg(types[data[i + 3].toInt()].toString(),
                                                                                                   mods.join(u','));
    }
    return out;
}

// Applies a delta's edits from the last to the first, so each start still indexes the original
// array; the edits must be sorted and must not overlap. Inserting the new values backwards at
// `start` keeps their order.
QJsonArray withDataEdits(QJsonArray data, const QJsonArray &edits)
{
    for (qsizetype i = edits.size() - 1; i >= 0; --i) {
        const QJsonObject e = edits[i].toObject();
        const int start = e.value(QLatin1String("start")).toInt();
        for (int n = e.value(QLatin1String("deleteCount")).toInt(); n > 0; --n)
            data.removeAt(start);
        const QJsonArray insert = e.value(QLatin1String("data")).toArray();
        for (qsizetype k = insert.size() - 1; k >= 0; --k)
            data.insert(start, insert[k]);
    }
    return data;
}

// Tests that need the compiler's hbclass.ch or other headers run only when VORN_HARBOUR_PREFIX
// names a prefix that holds them.
bool harbourHeaders()
{
    const QString prefix = qEnvironmentVariable("VORN_HARBOUR_PREFIX");
    return !prefix.isEmpty() && QFileInfo::exists(prefix + QStringLiteral("/include/hbclass.ch"));
}

} // namespace

// Each name coloured by what it is: the #define where declared and where
// written (not in a string), a file-wide STATIC, parameters, LOCALs, calls
// of this file's STATIC function. After an edit the delta from the last
// result gives what a full answer gives; a stale result id gets the full data.
TEST(LspServer, SemanticTokensAndTheirDelta)
{
    Session s;
    s.Initialize();
    const QString uri = s.Uri(QStringLiteral("a.prg"));
    s.Open(QStringLiteral("a.prg"), QStringLiteral("#define LIMIT 10\n"
                                                   "STATIC s_n := 0\n"
                                                   "FUNCTION Main( nArg )\n"
                                                   "   LOCAL x := LIMIT\n"
                                                   "   x := Helper( x, nArg ) + Len( \"LIMIT\" )\n"
                                                   "   RETURN x\n"
                                                   "STATIC FUNCTION Helper( a, b )\n"
                                                   "   RETURN a + b + s_n\n"));
    // The delta request below gives "1" as the previous result id, so the server is expected to
    // number this first result "1".
    const int full = s.Request(QStringLiteral("textDocument/semanticTokens/full"), documentJson(uri));
    // "   RETURN x": column 10 is x, which becomes nArg, Main's parameter.
    s.Change(QStringLiteral("a.prg"), QJsonArray{QJsonObject{{QStringLiteral("range"), rangeJson(5, 10, 5, 11)},
                                                             {QStringLiteral("text"), QStringLiteral("nArg")}}});
    QJsonObject deltaArgs = documentJson(uri);
    deltaArgs.insert(QStringLiteral("previousResultId"), QStringLiteral("1"));
    const int delta = s.Request(QStringLiteral("textDocument/semanticTokens/full/delta"), deltaArgs);
    const int after = s.Request(QStringLiteral("textDocument/semanticTokens/full"), documentJson(uri));
    // An id the server never gave: the answer must be the full data, not edits.
    deltaArgs.insert(QStringLiteral("previousResultId"), QStringLiteral("stale"));
    const int stale = s.Request(QStringLiteral("textDocument/semanticTokens/full/delta"), deltaArgs);
    s.Run();

    // Token types and modifiers are read from the legend of the initialize answer, which has id 1.
    const QJsonObject legend = s.Result(1).toObject().value(QLatin1String("capabilities")).toObject()
                                   .value(QLatin1String("semanticTokensProvider")).toObject().value(QLatin1String("legend")).toObject();
    const QJsonObject first = s.Result(full).toObject();
    EXPECT_EQ(tokenTexts(first.value(QLatin1String("data")).toArray(), legend),
              QStringList({"0:8 5 macro declaration,readonly", "1:7 3 variable declaration,static",
                           "2:9 4 function declaration", "2:15 4 parameter declaration",
                           "3:9 1 variable declaration", "3:14 5 macro readonly",
                           "4:3 1 variable ", "4:8 6 function static", "4:16 1 variable ", "4:19 4 parameter ", "4:28 3 function ",
                           "5:10 1 variable ",
                           "6:16 6 function declaration,static", "6:24 1 parameter declaration", "6:27 1 parameter declaration",
                           "7:10 1 parameter ", "7:14 1 parameter ", "7:18 3 variable static"}));
    const QJsonObject changed = s.Result(delta).toObject();
    // Edits, not full data, for the result id the server gave last.
    ASSERT_TRUE(changed.contains(QLatin1String("edits"))) << "the delta from the last result";
    EXPECT_NE(changed.value(QLatin1String("resultId")), first.value(QLatin1String("resultId")));
    // The old data with the delta's edits applied must equal the full answer for the new text.
    EXPECT_EQ(withDataEdits(first.value(QLatin1String("data")).toArray(), changed.value(QLatin1String("edits")).toArray()),
              s.Result(after).toObject().value(QLatin1String("data")).toArray());
    // The renamed use is now a 4-unit parameter token at 5:10.
    EXPECT_TRUE(tokenTexts(s.Result(after).toObject().value(QLatin1String("data")).toArray(), legend).contains("5:10 4 parameter "));
    EXPECT_EQ(s.Result(stale).toObject().value(QLatin1String("data")), s.Result(after).toObject().value(QLatin1String("data")));
}

// Who calls a routine and whom it calls, across files: a STATIC function
// is called from its file alone, a public one from anywhere; calls of
// functions the project does not declare are left out.
TEST(LspServer, CallHierarchyAcrossFiles)
{
    Session s;
    // Written before Initialize, so the workspace read finds b.prg with its public Helper and
    // Other.
    vorn::test::WriteFile(s.Path(QStringLiteral("b.prg")), "FUNCTION Other()\n"
                                                           "   Helper()\n"
                                                           "   RETURN Main()\n"
                                                           "FUNCTION Helper()\n"
                                                           "   RETURN 2\n");
    s.Initialize();
    const QString a = s.Uri(QStringLiteral("a.prg"));
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n"
                                                   "   Helper( 1 )\n"
                                                   "   QOut( Helper( 2 ) )\n"
                                                   "   RETURN Other()\n"
                                                   "STATIC FUNCTION Helper( n )\n"
                                                   "   RETURN n\n"));
    // "   Helper( 1 )": column 4 is inside the call, which resolves to this file's STATIC Helper.
    const int prepared = s.Request(QStringLiteral("textDocument/prepareCallHierarchy"), positionJson(a, 1, 4));
    const int nothing = s.Request(QStringLiteral("textDocument/prepareCallHierarchy"), positionJson(a, 2, 4));
    // Each item carries only a uri, a name and an empty selection range at the routine's name; the
    // answers below depend on these positions.
    const auto item = [&](const QString &uri, int line, int character) {
        return QJsonObject{{QStringLiteral("item"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("name"), QStringLiteral("x")},
                                                                {QStringLiteral("selectionRange"), rangeJson(line, character, line, character)}}}};
    };
    // 4:16 is the name of this file's STATIC Helper.
    const int intoHelper = s.Request(QStringLiteral("callHierarchy/incomingCalls"), item(a, 4, 16));
    const int intoMain = s.Request(QStringLiteral("callHierarchy/incomingCalls"), item(a, 0, 9));
    const int fromMain = s.Request(QStringLiteral("callHierarchy/outgoingCalls"), item(a, 0, 9));
    s.Run();

    const QJsonArray items = s.Result(prepared).toArray();
    ASSERT_EQ(items.size(), 1);
    const QJsonObject helper = items[0].toObject();
    EXPECT_EQ(helper.value(QLatin1String("name")).toString(), QStringLiteral("Helper"));
    EXPECT_EQ(helper.value(QLatin1String("uri")).toString(), a) << "this file's STATIC one";
    EXPECT_EQ(rangeText(helper.value(QLatin1String("selectionRange"))), QStringLiteral("4:16-4:22"));
    EXPECT_TRUE(s.Result(nothing).isNull()) << "QOut is not the project's";

    const auto calls = [&](int id, const char *end) {
        QStringList out;
        for (const QJsonValue &c : s.Result(id).toArray()) {
            const QJsonObject o = c.toObject().value(QLatin1String(end)).toObject();
            QStringList ranges;
            for (const QJsonValue &r : c.toObject().value(QLatin1String("fromRanges")).toArray())
                ranges << rangeText(r);
            out << QStringLiteral("%1 %2 %3").arg(o.value(QLatin1String("name")).toString(),
                                                  QFileInfo(QUrl(o.value(QLatin1String("uri")).toString()).toLocalFile()).fileName(),
                                                  ranges.join(u' '));
        }
        out.sort();
        return out;
    };
    // Only Main in a.prg calls the STATIC Helper. b.prg's call at 1:3 reaches its own public
    // Helper and does not appear here.
    EXPECT_EQ(calls(intoHelper, "from"), QStringList({"Main a.prg 1:3-1:9 2:9-2:15"}));
    EXPECT_EQ(calls(intoMain, "from"), QStringList({"Other b.prg 2:10-2:14"}));
    // QOut is left out; Helper is listed once, with both call ranges.
    EXPECT_EQ(calls(fromMain, "to"), QStringList({"Helper a.prg 1:3-1:9 2:9-2:15", "Other b.prg 3:10-3:15"}));
}

// A class's parents (INHERIT and FROM, several) and the classes that
// inherit from it, from a call of the class's function.
TEST(LspServer, TypeHierarchyOfClasses)
{
    if (!harbourHeaders())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    Session s;
    vorn::test::WriteFile(s.Path(QStringLiteral("base.prg")), "#include \"hbclass.ch\"\n"
                                                              "CREATE CLASS TBase\n"
                                                              "ENDCLASS\n");
    s.Initialize();
    const QString uri = s.Uri(QStringLiteral("a.prg"));
    s.Open(QStringLiteral("a.prg"), QStringLiteral("#include \"hbclass.ch\"\n"
                                                   "CREATE CLASS TMid INHERIT TBase\n"
                                                   "ENDCLASS\n"
                                                   "CLASS TLeaf FROM TMid, TBase\n"
                                                   "ENDCLASS\n"
                                                   "PROCEDURE Main()\n"
                                                   "   ? TLeaf():New()\n"
                                                   "   RETURN\n"));
    // "   ? TLeaf():New()": column 6 is inside TLeaf.
    const int leaf = s.Request(QStringLiteral("textDocument/prepareTypeHierarchy"), positionJson(uri, 6, 6));
    // "PROCEDURE Main()": column 12 is inside Main, which is no class.
    const int none = s.Request(QStringLiteral("textDocument/prepareTypeHierarchy"), positionJson(uri, 5, 12));
    const auto item = [&](const QString &file, int line, int character) {
        return QJsonObject{{QStringLiteral("item"), QJsonObject{{QStringLiteral("uri"), s.Uri(file)},
                                                                {QStringLiteral("selectionRange"), rangeJson(line, character, line, character)}}}};
    };
    // The item sits on TLeaf's name in "CLASS TLeaf FROM TMid, TBase".
    const int leafParents = s.Request(QStringLiteral("typeHierarchy/supertypes"), item(QStringLiteral("a.prg"), 3, 6));
    // "CREATE CLASS TBase": column 13 is the start of TBase.
    const int baseChildren = s.Request(QStringLiteral("typeHierarchy/subtypes"), item(QStringLiteral("base.prg"), 1, 13));
    const int baseParents = s.Request(QStringLiteral("typeHierarchy/supertypes"), item(QStringLiteral("base.prg"), 1, 13));
    s.Run();

    const auto names = [&](int id) {
        QStringList out;
        for (const QJsonValue &i : s.Result(id).toArray())
            out << i.toObject().value(QLatin1String("name")).toString() + QLatin1Char(' ') + rangeText(i.toObject().value(QLatin1String("selectionRange")));
        return out;
    };
    EXPECT_EQ(names(leaf), QStringList({"TLeaf 3:6-3:11"}));
    EXPECT_TRUE(s.Result(none).isNull()) << "Main is no class";
    // Parents come in the order written: FROM TMid, then TBase.
    EXPECT_EQ(names(leafParents), QStringList({"TMid 1:13-1:17", "TBase 1:13-1:18"}));
    QStringList children = names(baseChildren);
    // Sorted because the order of the subtypes is not what is tested.
    children.sort();
    EXPECT_EQ(children, QStringList({"TLeaf 3:6-3:11", "TMid 1:13-1:17"}));
    EXPECT_TRUE(names(baseParents).isEmpty()) << "HBObject, which hbclass.ch adds, is no class of the source";
}

// The quick fixes of the compiler's warnings and the STATIC a function
// only its file calls can be, each applied to its text.
TEST(LspServer, CodeActionsEditTheSource)
{
    // Titles are compared word for word with the server's Portuguese titles. An empty `fixed`
    // means no action at all is expected on that line.
    const struct
    {
        const char *text;
        int line; // asked for
        const char *title;
        const char *fixed; // empty: no action
    } cases[] = {
        {"FUNCTION Main()\n   LOCAL a := 1\n   b := a\n   RETURN b\n", 2, "Declarar LOCAL b",
         "FUNCTION Main()\n   LOCAL a := 1\n   LOCAL b\n   b := a\n   RETURN b\n"},
        {"FUNCTION Main( x, ;\n      y )\n\n  ? x + y + z\n   RETURN 1\n", 3, "Declarar LOCAL z",
         "FUNCTION Main( x, ;\n      y )\n  LOCAL z\n\n  ? x + y + z\n   RETURN 1\n"},
        {"PROCEDURE Main()\n   PRIVATE cName := \"x\"\n   ? cName\n   RETURN\n", 1, "Declarar MEMVAR cName",
         "PROCEDURE Main()\n   MEMVAR cName\n   PRIVATE cName := \"x\"\n   ? cName\n   RETURN\n"},
        {"FUNCTION Main()\n   LOCAL a, b, c := 1\n   RETURN a + c\n", 1, "Remover a variável não usada b",
         "FUNCTION Main()\n   LOCAL a, c := 1\n   RETURN a + c\n"},
        {"FUNCTION Main()\n   LOCAL a := 1, b // b\n   RETURN a\n", 1, "Remover a variável não usada b",
         "FUNCTION Main()\n   LOCAL a := 1 // b\n   RETURN a\n"},
        {"FUNCTION Main()\n   LOCAL b\n   RETURN 1\n", 1, "Remover a variável não usada b", "FUNCTION Main()\n   RETURN 1\n"},
        {"FUNCTION Main()\n   RETURN Helper()\n\nfunction Helper()\n   RETURN 2\n", 3, "Tornar Helper STATIC",
         "FUNCTION Main()\n   RETURN Helper()\n\nSTATIC function Helper()\n   RETURN 2\n"},
        // Called from another file, or by nobody: it stays as it is.
        {"FUNCTION Main()\n   RETURN Shared()\nFUNCTION Shared()\n   RETURN 2\n", 2, "", ""},
        {"FUNCTION Main()\n   RETURN 1\n", 0, "", ""},
    };
    Session s;
    // other.prg calls Shared, so Shared in its case is called from another file and is not offered
    // as STATIC.
    vorn::test::WriteFile(s.Path(QStringLiteral("other.prg")), "PROCEDURE Other()\n   ? Shared()\n   RETURN\n");
    s.Initialize();
    std::vector<int> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = QStringLiteral("c%1.prg").arg(i);
        s.Open(name, QString::fromUtf8(cases[i].text));
        QJsonObject args = documentJson(s.Uri(name));
        // An empty range at the start of the line asked about.
        args.insert(QStringLiteral("range"), rangeJson(cases[i].line, 0, cases[i].line, 0));
        // No diagnostics are passed: the server finds the warnings on that line itself.
        args.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("diagnostics"), QJsonArray()}});
        ids.push_back(s.Request(QStringLiteral("textDocument/codeAction"), args));
    }
    s.Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const QJsonArray actions = s.Result(ids[i]).toArray();
        if (!*cases[i].fixed) {
            EXPECT_TRUE(actions.isEmpty()) << actions.size();
            continue;
        }
        ASSERT_EQ(actions.size(), 1);
        const QJsonObject action = actions[0].toObject();
        EXPECT_EQ(action.value(QLatin1String("title")).toString(), QString::fromUtf8(cases[i].title));
        const QJsonObject changes = action.value(QLatin1String("edit")).toObject().value(QLatin1String("changes")).toObject();
        // The edit must touch this case's file only.
        ASSERT_EQ(changes.keys(), QStringList({s.Uri(QStringLiteral("c%1.prg").arg(i))}));
        EXPECT_EQ(withEdits(QString::fromUtf8(cases[i].text), changes.begin()->toArray()), QString::fromUtf8(cases[i].fixed));
    }
}

// A selection of whole statements becomes a STATIC function after its
// routine: what it reads comes in as parameters, one variable it stores and
// the rest reads comes back as the result (more go by reference), LOCALs
// declared in it move with it. What cannot move says why.
TEST(LspServer, ExtractFunctionFromASelection)
{
    const struct
    {
        const char *name;
        const char *text;
        int first, last; // whole lines selected
        const char *fixed; // empty: refused
        const char *reason;
    } cases[] = {
        {"one result, two parameters",
         "FUNCTION Main()\n   LOCAL a := 1, b := 2, c\n   c := a + b\n   ? c\n   RETURN NIL\n", 2, 2,
         "FUNCTION Main()\n   LOCAL a := 1, b := 2, c\n   c := NewFunc( a, b )\n   ? c\n   RETURN NIL\n"
         "\nSTATIC FUNCTION NewFunc( a, b )\n   LOCAL c\n\n   c := a + b\n\n   RETURN c\n",
         ""},
        {"a loop: its counter a local of the new function, the sum in and out",
         "PROCEDURE Main( n )\n   LOCAL x := 0\n   LOCAL i\n   FOR i := 1 TO n\n      x += i\n   NEXT\n   ? x\n   RETURN\n", 3, 5,
         "PROCEDURE Main( n )\n   LOCAL x := 0\n   LOCAL i\n   x := NewFunc( n, x )\n   ? x\n   RETURN\n"
         "\nSTATIC FUNCTION NewFunc( n, x )\n   LOCAL i\n\n   FOR i := 1 TO n\n      x += i\n   NEXT\n\n   RETURN x\n",
         ""},
        {"two results go by reference",
         "PROCEDURE Main()\n   LOCAL a, b\n   a := 1\n   b := 2\n   ? a, b\n   RETURN\n", 2, 3,
         "PROCEDURE Main()\n   LOCAL a, b\n   NewFunc( @a, @b )\n   ? a, b\n   RETURN\n"
         "\nSTATIC FUNCTION NewFunc( a, b )\n   a := 1\n   b := 2\n\n   RETURN NIL\n",
         ""},
        {"a LOCAL declared in the selection moves with it",
         "PROCEDURE Main()\n   LOCAL t := 5\n   ? t * 2\n   RETURN\nPROCEDURE Other()\n   RETURN\n", 1, 2,
         "PROCEDURE Main()\n   NewFunc()\n   RETURN\n"
         "\nSTATIC FUNCTION NewFunc()\n   LOCAL t := 5\n\n   ? t * 2\n\n   RETURN NIL\n"
         "PROCEDURE Other()\n   RETURN\n",
         ""},
        {"a RETURN leaves the routine",
         "FUNCTION Main( a )\n   IF a\n      RETURN 1\n   ENDIF\n   RETURN 2\n", 1, 3, "", "A seleção tem um RETURN"},
        {"half an IF",
         "PROCEDURE Main( a )\n   IF a\n      ? 1\n   ENDIF\n   RETURN\n", 1, 2, "", "A seleção não é feita de comandos inteiros"},
        {"a LOCAL of the selection used after it",
         "PROCEDURE Main()\n   LOCAL t := 5\n   ? t\n   ? t + 1\n   RETURN\n", 1, 2, "",
         "A variável t, declarada na seleção, é usada depois dela"},
        {"outside a routine", "#define X 1\nPROCEDURE Main()\n   RETURN\n", 0, 0, "", "Selecione comandos inteiros dentro de uma rotina"},
    };
    Session s;
    s.Initialize();
    std::vector<int> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = QStringLiteral("x%1.prg").arg(i);
        s.Open(name, QString::fromUtf8(cases[i].text));
        QJsonObject args = documentJson(s.Uri(name));
        // From the start of the first line to the start of the line after the last, so exactly
        // whole lines are selected.
        args.insert(QStringLiteral("range"), rangeJson(cases[i].first, 0, cases[i].last + 1, 0));
        // `only` restricts the answer to extract actions, so any quick fixes on the same lines
        // stay out of it.
        args.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("diagnostics"), QJsonArray()},
                                                           {QStringLiteral("only"), QJsonArray{QStringLiteral("refactor.extract")}}});
        ids.push_back(s.Request(QStringLiteral("textDocument/codeAction"), args));
    }
    s.Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonArray actions = s.Result(ids[i]).toArray();
        // Exactly one action even when refused: then it carries a disabled reason and no edit.
        ASSERT_EQ(actions.size(), 1);
        const QJsonObject action = actions[0].toObject();
        EXPECT_EQ(action.value(QLatin1String("kind")).toString(), QStringLiteral("refactor.extract"));
        if (!*cases[i].fixed) {
            EXPECT_EQ(action.value(QLatin1String("disabled")).toObject().value(QLatin1String("reason")).toString(),
                      QString::fromUtf8(cases[i].reason));
            EXPECT_FALSE(action.contains(QLatin1String("edit")));
            continue;
        }
        const QJsonObject changes = action.value(QLatin1String("edit")).toObject().value(QLatin1String("changes")).toObject();
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(withEdits(QString::fromUtf8(cases[i].text), changes.begin()->toArray()), QString::fromUtf8(cases[i].fixed));
    }
}

// A constant or command an #include of the compiler's headers defines: the
// line goes after the file's last #include, else at the top; a header
// already included is not offered again.
TEST(LspServer, AddTheIncludeThatDefinesAName)
{
    if (!harbourHeaders())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    const struct
    {
        const char *text;
        int line;
        const char *title;
        const char *fixed; // empty: none offered
    } cases[] = {
        {"PROCEDURE Main()\n   IF Inkey( 0 ) == K_ESC\n      QUIT\n   ENDIF\n   RETURN\n", 1,
         "Adicionar #include \"inkey.ch\" (define K_ESC)",
         "#include \"inkey.ch\"\nPROCEDURE Main()\n   IF Inkey( 0 ) == K_ESC\n      QUIT\n   ENDIF\n   RETURN\n"},
        {"#include \"box.ch\"\n// keys\nPROCEDURE Main()\n   ? K_ENTER\n   RETURN\n", 3,
         "Adicionar #include \"inkey.ch\" (define K_ENTER)",
         "#include \"box.ch\"\n#include \"inkey.ch\"\n// keys\nPROCEDURE Main()\n   ? K_ENTER\n   RETURN\n"},
        {"#include \"inkey.ch\"\nPROCEDURE Main()\n   ? K_ESC\n   RETURN\n", 2, "", ""},
        {"PROCEDURE Main( x )\n   ? Nothing_Defines_This + x\n   RETURN\n", 1, "", ""},
    };
    Session s;
    s.Initialize();
    std::vector<int> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = QStringLiteral("i%1.prg").arg(i);
        s.Open(name, QString::fromUtf8(cases[i].text));
        QJsonObject args = documentJson(s.Uri(name));
        args.insert(QStringLiteral("range"), rangeJson(cases[i].line, 0, cases[i].line, 0));
        args.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("diagnostics"), QJsonArray()}});
        ids.push_back(s.Request(QStringLiteral("textDocument/codeAction"), args));
    }
    s.Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        // Other actions may come on the same line; the include action is picked out by its title.
        QJsonObject include;
        for (const QJsonValue &a : s.Result(ids[i]).toArray())
            if (a.toObject().value(QLatin1String("title")).toString().startsWith(QLatin1String("Adicionar #include")))
                include = a.toObject();
        if (!*cases[i].fixed) {
            EXPECT_TRUE(include.isEmpty());
            continue;
        }
        EXPECT_EQ(include.value(QLatin1String("title")).toString(), QString::fromUtf8(cases[i].title));
        const QJsonObject changes = include.value(QLatin1String("edit")).toObject().value(QLatin1String("changes")).toObject();
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(withEdits(QString::fromUtf8(cases[i].text), changes.begin()->toArray()), QString::fromUtf8(cases[i].fixed));
    }
}

// What the whole project tells of an open file comes with its other
// diagnostics: too many arguments for a function of another file (W0016),
// a function nothing calls (a hint, severity 4).
TEST(LspServer, ProjectDiagnosticsArePublished)
{
    Session s;
    // On disk before Initialize: Two takes two parameters, so a.prg's call with three is reported.
    vorn::test::WriteFile(s.Path(QStringLiteral("lib.prg")), "FUNCTION First()\n   RETURN NIL\nFUNCTION Two( a, b )\n   RETURN a + b\n");
    s.Initialize();
    s.Open(QStringLiteral("a.prg"), QStringLiteral("PROCEDURE Main()\n   ? Two( 1, 2, 3 )\n   RETURN\nFUNCTION Alone()\n   RETURN 1\n"));
    const int asked = s.Request(QStringLiteral("textDocument/diagnostic"),
                                QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), s.Uri(QStringLiteral("a.prg"))}}}});
    s.Run();
    QStringList got;
    for (const QJsonValue &d : s.Result(asked).toObject().value(QLatin1String("items")).toArray()) {
        const QJsonObject o = d.toObject();
        const QJsonObject start = o.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
        got << QStringLiteral("%1:%2 %3 %4 %5")
                   .arg(start.value(QLatin1String("line")).toInt())
                   .arg(start.value(QLatin1String("character")).toInt())
                   .arg(o.value(QLatin1String("severity")).toInt())
                   .arg(o.value(QLatin1String("code")).toString(), o.value(QLatin1String("message")).toString());
    }
    // Alone's hint has no code, which leaves two spaces between the severity 4 and its message.
    got.sort();
    EXPECT_EQ(got, QStringList({QStringLiteral("1:5 2 W0016 Invalid number of parameters 3, expected 0 to 2"),
                                QStringLiteral("3:9 4  Nada no projeto chama 'Alone'")}));
}

// From the word out: the expression, the call, the statement, the IF
// block, the routine; each range holds the one before.
TEST(LspServer, SelectionRangesGrowOutward)
{
    Session s;
    s.Initialize();
    const QString uri = s.Uri(QStringLiteral("a.prg"));
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n"
                                                   "   LOCAL x := 1\n"
                                                   "   IF x > 0\n"
                                                   "      x := Foo( x + 1 )\n"
                                                   "   ENDIF\n"
                                                   "   RETURN x\n"));
    QJsonObject args = documentJson(uri);
    // 3:16 is the x in "x + 1", inside Foo's call; 5:3 is the start of RETURN.
    args.insert(QStringLiteral("positions"), QJsonArray{LspPositionJson(3, 16), LspPositionJson(5, 3)});
    const int asked = s.Request(QStringLiteral("textDocument/selectionRange"), args);
    s.Run();
    // Follows the parent links until an empty object, from the smallest range out to the largest.
    const auto chain = [](QJsonObject range) {
        QStringList out;
        for (; !range.isEmpty(); range = range.value(QLatin1String("parent")).toObject())
            out << rangeText(range.value(QLatin1String("range")));
        return out;
    };
    const QJsonArray found = s.Result(asked).toArray();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(chain(found[0].toObject()), QStringList({"3:16-3:17", "3:16-3:21", "3:11-3:23", "3:6-3:23", "2:3-4:8", "0:0-5:11"}));
    EXPECT_EQ(chain(found[1].toObject()), QStringList({"5:3-5:9", "5:3-5:11", "0:0-5:11"}));
}

// The parameters' names before the arguments of the project's functions;
// none for a variable of the parameter's name, for arguments beyond the
// list, for functions the project does not declare. Above each routine,
// the count of its references.
TEST(LspServer, InlayHintsAndReferenceLenses)
{
    Session s;
    s.Initialize();
    const QString uri = s.Uri(QStringLiteral("a.prg"));
    s.Open(QStringLiteral("a.prg"), QStringLiteral("FUNCTION Main()\n"
                                                   "   LOCAL nCount := 2\n"
                                                   "   Show( \"é\", nCount, 3 )\n"
                                                   "   QOut( Show( nCount + 1 ) )\n"
                                                   "   RETURN NIL\n"
                                                   "FUNCTION Show( cText, nCount )\n"
                                                   "   RETURN NIL\n"));
    QJsonObject args = documentJson(uri);
    args.insert(QStringLiteral("range"), rangeJson(0, 0, 6, 0));
    const int hints = s.Request(QStringLiteral("textDocument/inlayHint"), args);
    const int lenses = s.Request(QStringLiteral("textDocument/codeLens"), documentJson(uri));
    s.Run();
    QStringList got;
    for (const QJsonValue &h : s.Result(hints).toArray()) {
        const QJsonObject o = h.toObject();
        const QJsonObject at = o.value(QLatin1String("position")).toObject();
        got << QStringLiteral("%1:%2 %3").arg(at.value(QLatin1String("line")).toInt()).arg(at.value(QLatin1String("character")).toInt())
                   .arg(o.value(QLatin1String("label")).toString());
    }
    got.sort();
    // Only cText gets hints. The argument nCount is named like the parameter, 3 is beyond the
    // list, and QOut is not the project's.
    EXPECT_EQ(got, QStringList({"2:9 cText:", "3:15 cText:"}));
    got.clear();
    for (const QJsonValue &l : s.Result(lenses).toArray()) {
        const QJsonObject o = l.toObject();
        // The first word of the lens title is the reference count.
        got << rangeText(o.value(QLatin1String("range"))) + QLatin1Char(' ')
                   + o.value(QLatin1String("command")).toObject().value(QLatin1String("title")).toString().section(u' ', 0, 0);
    }
    // Main is referenced nowhere, Show twice.
    EXPECT_EQ(got, QStringList({"0:9-0:13 0", "5:9-5:13 2"}));
}

namespace {

// The names workspace/symbol finds for `query` (request ids from `id` on).
QStringList symbolNames(PipeSession &s, int id, const QString &query)
{
    // Waits for the answer with no limit of its own; if the server ended first, the list is empty.
    s.Request(id, QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), query}});
    const int at = s.WaitForAnswer(id);
    QStringList names;
    if (at < 0)
        return names;
    for (const QJsonValue &v : s.Message(at).value(QLatin1String("result")).toArray())
        names << v.toObject().value(QLatin1String("name")).toString();
    names.sort();
    return names;
}

// Asks until the answer is `expected` or ten seconds pass; the last answer.
QStringList symbolNamesSettle(PipeSession &s, int &id, const QString &query, const QStringList &expected)
{
    // Each try is a new request with a new id. `id` is taken by reference so the caller goes on
    // numbering after the last one used.
    QElapsedTimer t;
    t.start();
    QStringList names;
    do {
        names = symbolNames(s, ++id, query);
        if (names == expected)
            break;
        QThread::msleep(50);
    } while (t.elapsed() < 10000);
    return names;
}

} // namespace

// Files made, rewritten, deleted and moved in on the disk reach the
// workspace's symbols: seen by the server's own watch when the editor does
// not watch, told by the editor when it registers for it.
TEST(LspServer, TheWorkspaceFollowsTheDisk)
{
    // The same disk changes under both ways: the server's own watch, and events sent by an editor
    // that registered for them.
    for (const bool editorWatches : {false, true}) {
        SCOPED_TRACE(editorWatches ? "told by the editor" : "the server's watch");
        // `outside` holds a folder that is later moved into the workspace.
        QTemporaryDir dir, outside;
        const QString root = dir.path();
        test::WriteFile(root + QStringLiteral("/a.prg"), "FUNCTION OldName()\n   RETURN 1\n");
        test::WriteFile(root + QStringLiteral("/sub/b.prg"), "FUNCTION KeptName()\n   RETURN 2\n");
        test::WriteFile(root + QStringLiteral("/sub/c.prg"), "FUNCTION GoneName()\n   RETURN 3\n");
        test::WriteFile(outside.path() + QStringLiteral("/lib/d.prg"), "FUNCTION MovedName()\n   RETURN 4\n");
        PipeSession s;
        QJsonObject capabilities;
        // Declaring dynamic registration for watched files makes the server ask the editor to
        // watch instead of watching itself.
        if (editorWatches)
            capabilities = {{QStringLiteral("workspace"),
                             QJsonObject{{QStringLiteral("didChangeWatchedFiles"), QJsonObject{{QStringLiteral("dynamicRegistration"), true}}}}}};
        s.Request(1, QStringLiteral("initialize"),
                  {{QStringLiteral("rootUri"), QUrl::fromLocalFile(root).toString()}, {QStringLiteral("capabilities"), capabilities}});
        s.Notify(QStringLiteral("initialized"));
        int id = 1;
        // Waits for the first workspace read; every function named "…Name" on disk is found.
        EXPECT_EQ(symbolNamesSettle(s, id, QStringLiteral("Name"), {"GoneName", "KeptName", "OldName"}),
                  QStringList({"GoneName", "KeptName", "OldName"}));
        // Without an editor watch the predicate is true for any message, so the wait returns at
        // once.
        const int registered = s.WaitFor([&](const QJsonObject &m) {
            return m.value(QLatin1String("method")) == QLatin1String("client/registerCapability") || !editorWatches;
        });
        if (editorWatches) {
            ASSERT_GE(registered, 0);
            const QJsonObject r = s.Message(registered).value(QLatin1String("params")).toObject().value(QLatin1String("registrations")).toArray()[0].toObject();
            EXPECT_EQ(r.value(QLatin1String("method")), QJsonValue(QStringLiteral("workspace/didChangeWatchedFiles")));
            // The editor answers it.
            s.Send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), s.Message(registered).value(QLatin1String("id"))},
                    {QStringLiteral("result"), QJsonValue::Null}});
        }

        test::WriteFile(root + QStringLiteral("/a.prg"), "FUNCTION NewName()\n   RETURN 1\n");
        test::WriteFile(root + QStringLiteral("/made.prg"), "FUNCTION MadeName()\n   RETURN 5\n");
        ASSERT_TRUE(QFile::remove(root + QStringLiteral("/sub/c.prg")));
        ASSERT_TRUE(QDir().rename(outside.path() + QStringLiteral("/lib"), root + QStringLiteral("/lib")));
        if (editorWatches) {
            const auto event = [&](const QString &name, int type) {
                return QJsonObject{{QStringLiteral("uri"), QUrl::fromLocalFile(root + name).toString()}, {QStringLiteral("type"), type}};
            };
            // Types 2, 1 and 3 are the protocol's changed, created and deleted. The folder moved
            // in is reported as its file created.
            s.Notify(QStringLiteral("workspace/didChangeWatchedFiles"),
                     {{QStringLiteral("changes"), QJsonArray{event(QStringLiteral("/a.prg"), 2), event(QStringLiteral("/made.prg"), 1),
                                                             event(QStringLiteral("/sub/c.prg"), 3), event(QStringLiteral("/lib/d.prg"), 1)}}});
        }
        const QStringList after{"KeptName", "MadeName", "MovedName", "NewName"};
        EXPECT_EQ(symbolNamesSettle(s, id, QStringLiteral("Name"), after), after);

        // A folder removed takes its files along.
        ASSERT_TRUE(QDir(root + QStringLiteral("/sub")).removeRecursively());
        if (editorWatches)
            s.Notify(QStringLiteral("workspace/didChangeWatchedFiles"),
                     {{QStringLiteral("changes"),
                       QJsonArray{QJsonObject{{QStringLiteral("uri"), QUrl::fromLocalFile(root + QStringLiteral("/sub")).toString()},
                                              {QStringLiteral("type"), 3}}}}});
        const QStringList last{"MadeName", "MovedName", "NewName"};
        EXPECT_EQ(symbolNamesSettle(s, id, QStringLiteral("Name"), last), last);
        // The shutdown answer is awaited before exit, so Run returns 0.
        s.Request(++id, QStringLiteral("shutdown"), {});
        s.WaitForAnswer(id);
        s.Notify(QStringLiteral("exit"));
        EXPECT_EQ(s.Join(), 0);
    }
}

// The files a workspace reads are bounded by a setting the editor may give
// (initializationOptions.maxFiles); the bound is said.
TEST(LspServer, TheWorkspacesFileBoundIsASetting)
{
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        test::WriteFile(dir.path() + QStringLiteral("/f%1.prg").arg(i), "FUNCTION Bounded" + QByteArray::number(i) + "()\n   RETURN 0\n");
    PipeSession s;
    s.Request(1, QStringLiteral("initialize"),
              {{QStringLiteral("rootUri"), QUrl::fromLocalFile(dir.path()).toString()},
               {QStringLiteral("initializationOptions"), QJsonObject{{QStringLiteral("maxFiles"), 3}}}});
    s.Notify(QStringLiteral("initialized"));
    // The bound is reported in the log, by a message that names maxFiles.
    const int said = s.WaitFor([](const QJsonObject &m) {
        return m.value(QLatin1String("method")) == QLatin1String("window/logMessage")
               && m.value(QLatin1String("params")).toObject().value(QLatin1String("message")).toString().contains(QLatin1String("maxFiles"));
    });
    EXPECT_GE(said, 0);
    int id = 1;
    // Only three of the five files are read, so three functions are found.
    EXPECT_EQ(symbolNames(s, ++id, QStringLiteral("Bounded")).size(), 3);
    s.Request(++id, QStringLiteral("shutdown"), {});
    s.WaitForAnswer(id);
    s.Notify(QStringLiteral("exit"));
    EXPECT_EQ(s.Join(), 0);
}

// A long list of completions is cut after the first 300 by name (each name
// and kind once, though two files declare it) and says it is incomplete.
TEST(LspServer, ALongCompletionListIsItsFirstRowsByName)
{
    QTemporaryDir dir;
    QByteArray many, again;
    // Declared in an order other than the names' own.
    for (int i = 400; i >= 1; --i)
        many += "FUNCTION Zeta" + QByteArray::number(i).rightJustified(3, '0') + "()\n   RETURN " + QByteArray::number(i) + "\n";
    // ZETA001 to ZETA005 in another file: the same names in other case, which must be listed once.
    for (int i = 1; i <= 5; ++i)
        again += "FUNCTION ZETA" + QByteArray::number(i).rightJustified(3, '0') + "()\n   RETURN 0\n";
    test::WriteFile(dir.path() + QStringLiteral("/many.prg"), many);
    test::WriteFile(dir.path() + QStringLiteral("/again.prg"), again);
    // "   ? Ze": column 7 is just after "Ze", the prefix to complete.
    const QString text = QStringLiteral("PROCEDURE Main()\n   ? Ze\n   RETURN\n");
    const QString uri = QUrl::fromLocalFile(test::WriteFile(dir.path() + QStringLiteral("/main.prg"), text.toUtf8())).toString();
    PipeSession s;
    s.Request(1, QStringLiteral("initialize"), {{QStringLiteral("rootUri"), QUrl::fromLocalFile(dir.path()).toString()}});
    s.Notify(QStringLiteral("initialized"));
    s.Notify(QStringLiteral("textDocument/didOpen"),
             {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), text}}}});
    // The first asks after the workspace is read (workspace/symbol waits for it).
    s.Request(2, QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QStringLiteral("Zeta")}});
    s.WaitForAnswer(2);
    s.Request(3, QStringLiteral("textDocument/completion"), positionJson(uri, 1, 7));
    const QJsonObject result = s.Message(s.WaitForAnswer(3)).value(QLatin1String("result")).toObject();
    EXPECT_TRUE(result.value(QLatin1String("isIncomplete")).toBool());
    const QJsonArray items = result.value(QLatin1String("items")).toArray();
    // 300 of the 400 names, in order from ZETA001 to ZETA300, compared in upper case.
    ASSERT_EQ(items.size(), 300);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].toObject().value(QLatin1String("label")).toString().toUpper(),
                  QStringLiteral("ZETA%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    s.Request(4, QStringLiteral("shutdown"), {});
    s.WaitForAnswer(4);
    s.Notify(QStringLiteral("exit"));
    EXPECT_EQ(s.Join(), 0);
}
