#include "protocol/endpoint.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace vorn {

// --- Shapes --------------------------------------------------------------------------

QString TDapShape::ArgumentsRoot() const
{
    return QStringLiteral("arguments"); // untranslated: the protocol's field name in error paths
}

TIncoming TDapShape::Read(const QJsonObject &message) const
{
    const QString type = message.value(QLatin1String("type")).toString();
    TIncoming in;
    if (type == QLatin1String("request")) {
        const QJsonValue command = message.value(QLatin1String("command"));
        if (!command.isString())
            return in;
        in.kind = TIncoming::Request;
        in.method = command.toString();
        in.id = message.value(QLatin1String("seq"));
        in.arguments = message.value(QLatin1String("arguments"));
    } else if (type == QLatin1String("response")) {
        in.kind = TIncoming::Response;
        in.method = message.value(QLatin1String("command")).toString();
        in.id = message.value(QLatin1String("request_seq"));
        in.arguments = message;
    }
    return in;
}

QJsonObject TDapShape::Response(const TRequest &request, const TReply &reply, bool cancelled) const
{
    QJsonObject r{{QStringLiteral("type"), QStringLiteral("response")},
                  {QStringLiteral("request_seq"), request.id},
                  {QStringLiteral("command"), request.method},
                  {QStringLiteral("success"), reply.ok}};
    if (reply.ok) {
        if (!reply.body.isUndefined() && !reply.body.isNull() && !(reply.body.isObject() && reply.body.toObject().isEmpty()))
            r.insert(QStringLiteral("body"), reply.body);
    } else {
        // "cancelled" is the word the protocol gives a cancelled request's
        // answer; editors know it.
        r.insert(QStringLiteral("message"), cancelled ? QStringLiteral("cancelled") : reply.message); // untranslated: protocol value
    }
    return r;
}

void TDapShape::Stamp(QJsonObject &message)
{
    message.insert(QStringLiteral("seq"), ++m_seq);
}

QString TJsonRpcShape::ArgumentsRoot() const
{
    return QStringLiteral("params"); // untranslated: the protocol's field name in error paths
}

TIncoming TJsonRpcShape::Read(const QJsonObject &message) const
{
    TIncoming in;
    const QJsonValue method = message.value(QLatin1String("method"));
    in.id = message.value(QLatin1String("id"));
    if (method.isString()) {
        in.method = method.toString();
        in.kind = message.contains(QLatin1String("id")) ? TIncoming::Request : TIncoming::Notification;
        in.arguments = message.value(QLatin1String("params"));
    } else if (message.contains(QLatin1String("result")) || message.contains(QLatin1String("error"))) {
        in.kind = TIncoming::Response;
        in.arguments = message;
    } else if (message.contains(QLatin1String("id"))) {
        // A request without a method: answered as invalid.
        in.kind = TIncoming::Request;
    }
    return in;
}

QJsonObject TJsonRpcShape::Response(const TRequest &request, const TReply &reply, bool cancelled) const
{
    if (reply.ok)
        return {{QStringLiteral("id"), request.id},
                {QStringLiteral("result"), reply.body.isUndefined() ? QJsonValue(QJsonValue::Null) : reply.body}};
    const int code = int(cancelled ? TErrorCode::RequestCancelled : reply.code);
    return {{QStringLiteral("id"), request.id},
            {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code},
                                                  {QStringLiteral("message"), cancelled && reply.message.isEmpty()
                                                                                  ? QCoreApplication::translate("TEndpoint", "Cancelado.")
                                                                                  : reply.message}}}};
}

void TJsonRpcShape::Stamp(QJsonObject &message)
{
    message.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
}

// --- The endpoint ----------------------------------------------------------------------

TEndpoint::TEndpoint(TTransport &transport, IMessageShape &shape, TMethodTable &table)
    : m_transport(transport), m_shape(shape), m_table(table)
{
}

TEndpoint::~TEndpoint()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wakeWorker.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

QString TEndpoint::keyOf(const QJsonValue &id)
{
    // 1 and "1" are different ids in JSON-RPC.
    return QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
}

bool TEndpoint::Send(const QJsonObject &message)
{
    return m_transport.Send(message, [this](QJsonObject &m) { m_shape.Stamp(m); });
}

TReply TEndpoint::Deferred()
{
    TReply r;
    r.deferred = true;
    return r;
}

void TEndpoint::Respond(const TRequest &request, TReply reply)
{
    const auto it = m_pending.find(keyOf(request.id));
    if (it != m_pending.end() && it->second == request.cancel)
        m_pending.erase(it);
    Send(m_shape.Response(request, reply, !reply.ok && request.cancel->Cancelled()));
    if (reply.then)
        reply.then();
}

bool TEndpoint::Cancel(const QJsonValue &id)
{
    const auto it = m_pending.find(keyOf(id));
    if (it == m_pending.end())
        return false;
    it->second->Cancel();
    return true;
}

void TEndpoint::CancelAll()
{
    for (auto &[key, token] : m_pending)
        token->Cancel();
}

void TEndpoint::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_lock);
        m_posted.push_back(std::move(work));
    }
    m_transport.Wake();
}

bool TEndpoint::WorkerBusy() const
{
    std::lock_guard lock(m_lock);
    return m_working || !m_jobs.empty();
}

void TEndpoint::Drain()
{
    {
        std::unique_lock lock(m_lock);
        m_idle.wait(lock, [this] { return !m_working && m_jobs.empty(); });
    }
    runPosted();
}

void TEndpoint::runPosted()
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(m_lock);
            if (m_posted.empty())
                return;
            work = std::move(m_posted.front());
            m_posted.pop_front();
        }
        work();
    }
}

bool TEndpoint::Pump(int timeoutMs, const std::vector<int> &watched)
{
    const TTransport::Woke woke = m_transport.Wait(timeoutMs, watched);
    runPosted();
    while (!m_stopped) {
        auto frame = m_transport.Next();
        if (!frame)
            break;
        if (!frame->error.isEmpty()) {
            // Skipped; the peer goes on.
            if (onFrameError)
                onFrameError(frame->error);
            continue;
        }
        dispatch(m_shape.Read(frame->message));
        runPosted();
        if (m_transport.Broken())
            return false;
    }
    return !m_stopped && woke != TTransport::Woke::Ended && !m_transport.Broken();
}

void TEndpoint::dispatch(const TIncoming &message)
{
    if (message.kind == TIncoming::Invalid)
        return;
    if (message.kind != TIncoming::Request) {
        if (message.kind == TIncoming::Notification) {
            // A notification the table knows runs as a request whose
            // answer nobody wants.
            if (const TMethodTable::Method *method = m_table.Find(message.method)) {
                TRequest request{message.method, message.id, message.arguments};
                method->call(request);
                return;
            }
        }
        if (onOther)
            onOther(message);
        return;
    }
    TRequest request{message.method, message.id, message.arguments};
    if (message.method.isEmpty()) {
        Send(m_shape.Response(request, TReply::Fail(QCoreApplication::translate("TEndpoint", "Uma mensagem sem método."), TErrorCode::InvalidRequest), false));
        return;
    }
    if (gate) {
        if (std::optional<TReply> refused = gate(request)) {
            Send(m_shape.Response(request, *refused, false));
            return;
        }
    }
    const TMethodTable::Method *method = m_table.Find(message.method);
    if (!method) {
        Send(m_shape.Response(request, TReply::Fail(QCoreApplication::translate("TEndpoint", "Pedido desconhecido: %1").arg(message.method), TErrorCode::MethodNotFound),
                              false));
        return;
    }
    // The arguments are read here, on the loop: a bad one is answered at
    // once, also for long work.
    auto bound = method->bind(request);
    if (auto *refused = std::get_if<TReply>(&bound)) {
        Send(m_shape.Response(request, *refused, false));
        return;
    }
    std::function<TReply()> work = std::move(std::get<std::function<TReply()>>(bound));
    if (method->options.worker && method->options.admit) {
        if (std::optional<TReply> refused = method->options.admit(request)) {
            Send(m_shape.Response(request, *refused, false));
            return;
        }
    }
    m_pending[keyOf(request.id)] = request.cancel;
    if (!method->options.worker) {
        TReply reply = work();
        if (!reply.deferred)
            Respond(request, std::move(reply));
        return;
    }
    // Long work: on the worker, answered from the read loop.
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back([this, work = std::move(work), request] {
            // Cancelled before it started, the handler still runs (it may
            // have things to settle) and sees its token cancelled.
            TReply reply = work();
            if (!reply.deferred)
                Post([this, request, reply = std::move(reply)]() mutable { Respond(request, std::move(reply)); });
        });
        if (!m_worker.joinable())
            m_worker = std::thread([this] { workerLoop(); });
    }
    m_wakeWorker.notify_one();
}

void TEndpoint::workerLoop()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wakeWorker.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, nothing left
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_working = true;
        lock.unlock();
        job();
        lock.lock();
        m_working = false;
        m_idle.notify_all();
    }
}

} // namespace vorn
