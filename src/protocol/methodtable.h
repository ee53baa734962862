#pragma once
// The method table of a protocol server: one typed handler per request. A
// handler takes its arguments as a plain struct (protocol/jsonargs.h), read
// before it is called: a bad argument is answered with the path of the
// field and never reaches the handler. The table also knows where a
// handler runs (the read loop, or the endpoint's worker for long work) and
// which capability it gives, so a server's capabilities follow from what it
// registered.

#include "protocol/jsonargs.h"

#include <QJsonValue>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace vorn {

// The error codes of JSON-RPC; a debug adapter's error responses carry only
// their message.
enum class TErrorCode {
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
    RequestFailed = -32803,
};

// A request's cancel, seen by its handler (Cancelled) and acted on at once
// by a hook the handler sets while it waits on something (ending a build's
// processes). Safe from any thread.
class TCancelToken
{
public:
    bool Cancelled() const { return m_cancelled.load(); }
    void Cancel();
    // Runs `hook` at the cancel (at once when already cancelled); an empty
    // hook removes it, and once that returned the old one never runs. A
    // hook must be short and must not call OnCancel.
    void OnCancel(std::function<void()> hook);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    std::function<void()> m_hook;
};

struct TRequest
{
    QString method;
    QJsonValue id; // a debug adapter's seq, a JSON-RPC id (number or string)
    QJsonValue arguments;
    std::shared_ptr<TCancelToken> cancel = std::make_shared<TCancelToken>();
};

struct TReply
{
    bool ok = true;
    QJsonValue body;
    QString message; // why it failed
    TErrorCode code = TErrorCode::InternalError;
    // Runs on the read loop right after the answer went out (the events that
    // must follow it: a debug adapter's "initialized" after launch).
    std::function<void()> then;
    // The handler answers later (TEndpoint::Respond), not with this reply.
    bool deferred = false;

    static TReply Ok(const QJsonValue &body = {}, std::function<void()> then = {})
    {
        return {true, body, {}, TErrorCode::InternalError, std::move(then), false};
    }
    static TReply Fail(const QString &message, TErrorCode code = TErrorCode::InternalError)
    {
        return {false, {}, message, code, {}, false};
    }
};

// Where a handler runs, and what it gives.
struct TMethodOptions
{
    // On the endpoint's worker, off the read loop: long work (a build, a
    // wait for a program). Workers' requests run one at a time, in order,
    // on their lane: a second lane keeps one kind of long work (a compile)
    // from holding up the rest.
    bool worker = false;
    int lane = 0;
    // For a notification: run as soon as it is read, ahead of the requests
    // read with it (a cancel overtakes the request it names).
    bool early = false;
    // The capability the handler gives (a debug adapter's
    // "supportsTerminateRequest"); empty: none of its own.
    QString capability;
    // For a worker's request: asked on the read loop once its arguments
    // were read, before it is queued; a reply refuses it at once (a second
    // launch while one builds is not left waiting behind it).
    std::function<std::optional<TReply>(const TRequest &)> admit;
};

class TMethodTable
{
public:
    // `argumentsRoot`: how error paths start ("arguments" for the debug
    // adapter, "params" for JSON-RPC).
    explicit TMethodTable(QString argumentsRoot) : m_root(std::move(argumentsRoot)) {}

    struct Method
    {
        QString name;
        TMethodOptions options;
        // Reads the arguments (on the read loop): the handler's work bound
        // to them, or the reply that refuses them.
        std::function<std::variant<TReply, std::function<TReply()>>(const TRequest &)> bind;

        // Reads and runs at once.
        TReply call(const TRequest &request) const
        {
            auto bound = bind(request);
            if (auto *refused = std::get_if<TReply>(&bound))
                return *refused;
            return std::get<std::function<TReply()>>(bound)();
        }
    };

    // A handler taking its arguments as `Args`.
    template <class Args>
    void Add(const QString &name, std::function<TReply(const Args &, const TRequest &)> handler,
             TMethodOptions options = {})
    {
        const QString root = m_root;
        m_methods[name] = Method{
            name, std::move(options),
            [root, handler = std::move(handler)](const TRequest &r) -> std::variant<TReply, std::function<TReply()>> {
                auto args = std::make_shared<Args>();
                TJsonPath path(root);
                // Arguments left out read as an empty object.
                const QJsonValue given =
                    r.arguments.isUndefined() || r.arguments.isNull() ? QJsonValue(QJsonObject()) : r.arguments;
                if (!FromJson(given, *args, path) || path.Failed())
                    return TReply::Fail(path.Error(), TErrorCode::InvalidParams);
                return std::function<TReply()>([handler, args, r] { return handler(*args, r); });
            }};
    }

    // A member of `server` as the handler: the argument struct is the
    // member's first parameter.
    template <class Server, class Args>
    void Add(const QString &name, Server *server, TReply (Server::*member)(const Args &, const TRequest &),
             TMethodOptions options = {})
    {
        Add<Args>(name, [server, member](const Args &a, const TRequest &r) { return (server->*member)(a, r); },
                  std::move(options));
    }

    const Method *Find(const QString &name) const;
    // The capabilities of the registered handlers.
    QStringList Capabilities() const;
    QStringList Names() const;

private:
    QString m_root;
    std::map<QString, Method> m_methods;
};

} // namespace vorn
