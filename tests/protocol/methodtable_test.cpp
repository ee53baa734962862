// The method table's typed arguments and the endpoint's core, shown with
// JSON-RPC messages (the language server's shape): a bad argument answered
// with the path of its field, unknown methods, notifications, a long
// request on the worker cancelled with $/cancelRequest.
#include "protocol/endpoint.h"

#include <QJsonDocument>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vorn;

namespace {

// Holds one entry of the "items" list: "line" must be a whole number and "name" may be left out,
// keeping its empty default.
struct Item
{
    int line = 0;
    QString name;
};
// The chain stops at the first field that fails and yields false, so "line" is checked before
// "name" is looked at.
bool FromJson(const QJsonValue &v, Item &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("line", out.line).Optional("name", out.name);
}

// Covers a text, a list of objects, an optional logical and a list of texts; fields not named
// here, like "other" in the first case, are ignored.
struct Args
{
    QString file;
    std::vector<Item> items;
    std::optional<bool> flag;
    QStringList words;
};
bool FromJson(const QJsonValue &v, Args &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("file", out.file)
        .Optional("items", out.items)
        .Optional("flag", out.flag)
        .Optional("words", out.words);
}

// With no translator installed, QCoreApplication::translate returns the source text, so this
// builds e.g. "params.file: " plus the untranslated message.
QString Expected(const char *path, const char *what)
{
    return QLatin1String(path) + QStringLiteral(": ") + QCoreApplication::translate("TJsonPath", what);
}

// Each case sends its JSON as the arguments of method "m" and checks either a call of the handler
// or an InvalidParams reply naming the dotted and indexed path of the first bad field.
TEST(TypedArguments, TheFirstBadFieldIsNamedByItsPath)
{
    const struct
    {
        const char *json;
        const char *path; // nullptr: read
        const char *what;
    } cases[] = {
        {R"({"file":"a.prg","items":[{"line":1},{"line":2,"name":"x"}],"flag":true,"other":5})", nullptr, ""},
        {R"({"file":"a.prg","flag":null})", nullptr, ""},
        {R"({})", "params.file", "o campo é obrigatório e falta"},
        {R"({"file":7})", "params.file", "esperava-se um texto"},
        {R"({"file":"a","items":[{"line":1},{"line":2},{"line":"3"}]})", "params.items[2].line", "esperava-se um número"},
        {R"({"file":"a","items":[{"line":1.5}]})", "params.items[0].line", "esperava-se um número inteiro"},
        {R"({"file":"a","items":[{"line":1e300}]})", "params.items[0].line", "esperava-se um número inteiro"},
        {R"({"file":"a","items":[{}]})", "params.items[0].line", "o campo é obrigatório e falta"},
        {R"({"file":"a","items":[3]})", "params.items[0]", "esperava-se um objeto"},
        {R"({"file":"a","items":{"line":1}})", "params.items", "esperava-se uma lista"},
        {R"({"file":"a","flag":"yes"})", "params.flag", "esperava-se verdadeiro ou falso"},
        {R"({"file":"a","words":["a",2]})", "params.words[1]", "esperava-se um texto"},
        // The first failure is the one said, whatever follows.
        {R"({"file":1,"items":7})", "params.file", "esperava-se um texto"},
        {R"([1,2])", "params", "esperava-se um objeto"},
    };
    // The root name given here is the first part of every path in a reply, e.g.
    // "params.items[2].line".
    TMethodTable table(QStringLiteral("params"));
    int called = 0;
    // The counter shows whether the handler ran, so a bad argument can be shown to stop before it.
    table.Add<Args>(QStringLiteral("m"), [&called](const Args &a, const TRequest &) {
        ++called;
        return TReply::Ok(QJsonObject{{QStringLiteral("file"), a.file}, {QStringLiteral("items"), int(a.items.size())}});
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonDocument doc = QJsonDocument::fromJson(c.json);
        // A top-level array is passed on as it is, so the last case reaches the reader and fails
        // at the root path "params".
        const QJsonValue arguments = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        const int before = called;
        // Id 1 is only carried along; the call goes straight to the table without an endpoint.
        const TReply reply = table.Find(QStringLiteral("m"))->call(TRequest{QStringLiteral("m"), 1, arguments});
        if (!c.path) {
            EXPECT_TRUE(reply.ok) << reply.message.toStdString();
            EXPECT_EQ(called, before + 1);
            continue;
        }
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, TErrorCode::InvalidParams);
        EXPECT_EQ(reply.message, Expected(c.path, c.what));
        EXPECT_EQ(called, before) << "the handler saw a bad argument";
    }
    // Arguments left out are an empty object: the required field is named.
    EXPECT_EQ(table.Find(QStringLiteral("m"))->call(TRequest{QStringLiteral("m"), 1, QJsonValue()}).message,
              Expected("params.file", "o campo é obrigatório e falta"));
}

// The endpoint with JSON-RPC's shape, driven from this thread over a pipe.
class JsonRpcEndpoint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server side stays blocking, but the client side is non-blocking so answerTo can
        // drain it and stop when read fails on an empty pipe.
        ASSERT_EQ(pipe2(toServer, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(toClient, O_CLOEXEC | O_NONBLOCK), 0);
        transport = std::make_unique<TTransport>(toServer[0], toClient[1]);
        endpoint = std::make_unique<TEndpoint>(*transport, shape, table);
    }
    void TearDown() override
    {
        // The endpoint was built over *transport, so it goes first; the four descriptors are
        // closed only after both are gone.
        endpoint.reset();
        transport.reset();
        for (int fd : {toServer[0], toServer[1], toClient[0], toClient[1]})
            close(fd);
    }

    void send(const QJsonObject &message)
    {
        const QByteArray bytes = TFrameReader::Framed(message);
        // A short write would leave a cut frame in the pipe, so anything but the full byte count
        // fails the test.
        ASSERT_EQ(write(toServer[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    }

    // Pumps until the answer to `id` came (or the pumping gave up).
    std::optional<QJsonObject> answerTo(const QJsonValue &id)
    {
        // Gives up after 600 rounds of Pump(100) with nothing for `id`, returning nullopt instead
        // of hanging the test.
        for (int i = 0; i < 600; ++i) {
            // Answers to other ids stay queued for later calls; takeAt removes the match so each
            // answer is returned once.
            for (qsizetype k = 0; k < answers.size(); ++k)
                if (answers[k].value(QLatin1String("id")) == id)
                    return answers.takeAt(k);
            // Lets the endpoint read requests and write answers, then moves whatever reached the
            // client pipe into the frame reader.
            endpoint->Pump(100);
            char buffer[65536];
            ssize_t n;
            while ((n = read(toClient[0], buffer, sizeof buffer)) > 0)
                reader.Append(QByteArray(buffer, n));
            while (auto frame = reader.Next())
                answers << frame->message;
        }
        return std::nullopt;
    }

    int toServer[2] = {-1, -1};
    int toClient[2] = {-1, -1};
    TJsonRpcShape shape;
    // Members are built in declaration order, so `shape` must stay above `table`, which reads its
    // arguments root.
    TMethodTable table{shape.ArgumentsRoot()};
    std::unique_ptr<TTransport> transport;
    std::unique_ptr<TEndpoint> endpoint;
    TFrameReader reader;
    QList<QJsonObject> answers;
};

struct Sum
{
    int a = 0;
    int b = 0;
};
bool FromJson(const QJsonValue &v, Sum &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("a", out.a).Required("b", out.b);
}

struct CancelParams
{
    QJsonValue id;
};
bool FromJson(const QJsonValue &v, CancelParams &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("id", out.id);
}

QJsonObject Request(const QJsonValue &id, const QString &method, const QJsonObject &params = {})
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("id"), id},
            {QStringLiteral("method"), method},
            {QStringLiteral("params"), params}};
}

int CodeOf(const std::optional<QJsonObject> &answer)
{
    // A missing answer, a success or an error without a code all give 0, since toObject and toInt
    // fall back to empty and zero.
    return answer ? answer->value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt() : 0;
}

TEST_F(JsonRpcEndpoint, RequestsNotificationsAndCancel)
{
    table.Add<Sum>(QStringLiteral("sum"), [](const Sum &s, const TRequest &) { return TReply::Ok(s.a + s.b); });
    // Long work on the worker that ends only when cancelled.
    std::atomic<bool> started{false};
    // The handler polls its cancel flag every millisecond and runs on the worker, so the
    // endpoint's own thread stays free to answer the other requests.
    table.Add<TNoArguments>(
        QStringLiteral("wait"),
        [&started](const TNoArguments &, const TRequest &r) {
            started = true;
            while (!r.cancel->Cancelled())
                usleep(1000);
            return TReply::Fail(QStringLiteral("stopped"));
        },
        {.worker = true});
    int notified = 0;
    // Captures `this` because the endpoint is created in SetUp, after the table is filled in the
    // test body.
    table.Add<CancelParams>(QStringLiteral("$/cancelRequest"), [this](const CancelParams &p, const TRequest &) {
        endpoint->Cancel(p.id);
        return TReply::Ok();
    });
    table.Add<TNoArguments>(QStringLiteral("didSomething"), [&notified](const TNoArguments &, const TRequest &) {
        ++notified;
        return TReply::Ok();
    });

    // The long request goes on while others are answered; its cancel ends it.
    send(Request(QStringLiteral("w1"), QStringLiteral("wait")));
    // Sent while w1 is still running; the answer 5 shows the worker does not hold back other
    // requests.
    send(Request(1, QStringLiteral("sum"), {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}}));
    EXPECT_EQ(answerTo(1).value_or(QJsonObject()).value(QLatin1String("result")).toInt(), 5);
    // Has no id, so nothing is answered; its effect is checked only through `notified`.
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("didSomething")}});
    send(Request(2, QStringLiteral("sum"), {{QStringLiteral("a"), 2}}));
    const auto bad = answerTo(2);
    ASSERT_TRUE(bad);
    EXPECT_EQ(CodeOf(bad), int(TErrorCode::InvalidParams));
    EXPECT_EQ(bad->value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString(),
              Expected("params.b", "o campo é obrigatório e falta"));
    // Checked once request 2, sent after the notification, has been answered.
    EXPECT_EQ(notified, 1);
    send(Request(3, QStringLiteral("nothing")));
    EXPECT_EQ(CodeOf(answerTo(3)), int(TErrorCode::MethodNotFound));
    // The number 1 is not the text "1": each id is its own.
    send(Request(QStringLiteral("1"), QStringLiteral("sum"), {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 1}}));
    EXPECT_EQ(answerTo(QStringLiteral("1")).value_or(QJsonObject()).value(QLatin1String("result")).toInt(), 2);

    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("method"), QStringLiteral("$/cancelRequest")},
          {QStringLiteral("params"), QJsonObject{{QStringLiteral("id"), QStringLiteral("w1")}}}});
    // Although the handler returns "stopped", the endpoint answers the cancelled request with
    // RequestCancelled.
    const auto cancelled = answerTo(QStringLiteral("w1"));
    EXPECT_TRUE(started);
    EXPECT_EQ(CodeOf(cancelled), int(TErrorCode::RequestCancelled));
    // Every answer carries the protocol's version.
    EXPECT_EQ(cancelled.value_or(QJsonObject()).value(QLatin1String("jsonrpc")).toString(), QStringLiteral("2.0"));
}

} // namespace
