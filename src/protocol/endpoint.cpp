/*
 * TEndpoint reads framed messages from a transport, turns each into a request, notification or
 * response through a message shape (DAP or JSON-RPC), and answers it through a method table. Pump
 * is the read loop: it waits on the transport, runs work posted from other threads, looks over
 * everything read, and then dispatches it in order. Short handlers answer on the loop. Long ones
 * run on per-lane worker threads, and their replies come back through Post so that Respond sends
 * them from the loop. m_lock guards the posted queue and the lanes, while m_pending maps each
 * request id's key to its cancel token.
 */
#include "protocol/endpoint.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <algorithm>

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
        // A request whose command is not a string comes back with no kind set, and nothing else is
        // read from it.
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
        // The whole response, including its success and body fields, goes on as the arguments for
        // whoever handles it.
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
        // An undefined, null or empty-object body is left out, so a reply with body {} gives a
        // response with no "body" key.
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
    // Pre-increment: each sent message gets a seq one above the one before it.
    message.insert(QStringLiteral("seq"), ++m_seq);
}

QString TDapShape::Unknown(const QString &method) const
{
    return QCoreApplication::translate("TEndpoint", "Pedido desconhecido: %1").arg(method);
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
        // Only the presence of "id" decides, so "id": null still makes a request and not a
        // notification.
        in.kind = message.contains(QLatin1String("id")) ? TIncoming::Request : TIncoming::Notification;
        in.arguments = message.value(QLatin1String("params"));
    } else if (message.contains(QLatin1String("result")) || message.contains(QLatin1String("error"))) {
        in.kind = TIncoming::Response;
        in.arguments = message;
    } else {
        // No method and no answer: an invalid request, answered as one
        // (with no id when it gave none, as JSON-RPC asks).
        in.kind = TIncoming::Request;
        // A message that had an id keeps it for the error answer.
        if (!message.contains(QLatin1String("id")))
            in.id = QJsonValue(QJsonValue::Null);
    }
    return in;
}

QJsonObject TJsonRpcShape::Response(const TRequest &request, const TReply &reply, bool cancelled) const
{
    // JSON-RPC needs "result" on success, so an undefined body becomes null.
    if (reply.ok)
        return {{QStringLiteral("id"), request.id},
                {QStringLiteral("result"), reply.body.isUndefined() ? QJsonValue(QJsonValue::Null) : reply.body}};
    // A cancelled request always answers with RequestCancelled, whatever code the handler gave.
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

QString TJsonRpcShape::Unknown(const QString &method) const
{
    return QCoreApplication::translate("TEndpoint", "Método desconhecido: %1").arg(method);
}

// --- The endpoint ----------------------------------------------------------------------

TEndpoint::TEndpoint(TTransport &transport, IMessageShape &shape, TMethodTable &table)
    : m_transport(transport), m_shape(shape), m_table(table)
{
}

// Workers wake and still run every job left in their lane before they see m_stopping with an empty
// queue, so each join waits for that queue to finish.
TEndpoint::~TEndpoint()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wakeWorker.notify_all();
    for (const auto &lane : m_lanes)
        if (lane->thread.joinable())
            lane->thread.join();
}

// Wrapping the id in an array lets any JSON value serialise: id 1 gives "[1]" and id "1" gives
// "[\"1\"]".
QString TEndpoint::keyOf(const QJsonValue &id)
{
    // 1 and "1" are different ids in JSON-RPC.
    return QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
}

bool TEndpoint::Send(const QJsonObject &message)
{
    // The shape stamps the message (seq or "jsonrpc") inside the transport's send, just before it
    // is written.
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
    // The entry is erased only when it holds this request's own token, so a later request that
    // reused the id keeps its entry.
    if (it != m_pending.end() && it->second == request.cancel)
        m_pending.erase(it);
    // The cancelled wording applies only to a failed reply whose token was cancelled, and then
    // runs only after the answer is sent.
    Send(m_shape.Response(request, reply, !reply.ok && request.cancel->Cancelled()));
    if (reply.then)
        reply.then();
}

bool TEndpoint::RespondWith(const TRequest &request, const std::function<bool(int fd)> &write)
{
    const bool ok = m_transport.SendWith(write);
    // The pending entry is dropped through Post, so the map is changed by the read loop rather
    // than by the caller.
    Post([this, request] {
        const auto it = m_pending.find(keyOf(request.id));
        if (it != m_pending.end() && it->second == request.cancel)
            m_pending.erase(it);
    });
    return ok;
}

bool TEndpoint::Cancel(const QJsonValue &id, bool early)
{
    const QString key = keyOf(id);
    const auto it = m_pending.find(key);
    if (it == m_pending.end()) {
        // Not read yet, or answered already (a late cancel is no fault).
        if (early && std::find(m_earlyCancels.begin(), m_earlyCancels.end(), key) == m_earlyCancels.end()) {
            m_earlyCancels.push_back(key);
            if (m_earlyCancels.size() > kMaxEarlyCancels)
                m_earlyCancels.pop_front();
        }
        return false;
    }
    // The return value is true only when a pending request's token was cancelled here.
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
    // Waking the transport makes a pending Wait in Pump return, so the posted work runs soon.
    m_transport.Wake();
}

bool TEndpoint::idle() const
{
    // Callers hold m_lock. A lane counts as busy while a job runs or while jobs wait in it.
    for (const auto &lane : m_lanes)
        if (lane->working || !lane->jobs.empty())
            return false;
    return true;
}

bool TEndpoint::WorkerBusy() const
{
    std::lock_guard lock(m_lock);
    return !idle();
}

void TEndpoint::Drain()
{
    {
        std::unique_lock lock(m_lock);
        // Drain blocks until every lane is empty and none is running, then sends the replies those
        // jobs posted.
        m_idle.wait(lock, [this] { return idle(); });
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
            // Only one item is taken per pass, and the lock is released while it runs. Work may
            // therefore Post more, and this same call picks it up.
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
    // Everything read so far, first looked over: each request gets its
    // token now, and early notifications (cancels) run at once, so a
    // cancel read with its request is seen before the request runs.
    struct Read
    {
        std::optional<TFrameReader::Frame> frame;
        TIncoming message;
        std::shared_ptr<TCancelToken> token;
        bool done = false;
    };
    std::vector<Read> batch;
    // A frame with a read error keeps an empty message and is reported later, in its place in the
    // order.
    while (auto frame = m_transport.Next()) {
        Read r;
        if (frame->error.isEmpty())
            r.message = m_shape.Read(frame->message);
        r.frame = std::move(frame);
        batch.push_back(std::move(r));
    }
    for (Read &r : batch) {
        // A request with an empty method gets no token, and dispatch answers it with
        // InvalidRequest.
        if (r.message.kind == TIncoming::Request && !r.message.method.isEmpty()) {
            r.token = std::make_shared<TCancelToken>();
            const QString key = keyOf(r.message.id);
            if (const auto early = std::find(m_earlyCancels.begin(), m_earlyCancels.end(), key); early != m_earlyCancels.end()) {
                m_earlyCancels.erase(early);
                r.token->Cancel();
            }
            // A repeated id overwrites the earlier entry, so a cancel reaches only the newest
            // request.
            m_pending[key] = r.token;
        } else if (r.message.kind == TIncoming::Notification) {
            const TMethodTable::Method *method = m_table.Find(r.message.method);
            if (method && method->options.early) {
                // An early notification runs with no token and is marked done so the second pass
                // skips it.
                dispatch(r.message, nullptr);
                r.done = true;
            }
        }
    }
    for (Read &r : batch) {
        // Once the endpoint is stopped, the rest of the batch is dropped without being dispatched.
        if (m_stopped)
            break;
        if (r.done)
            continue;
        if (!r.frame->error.isEmpty()) {
            // Skipped; the peer goes on.
            if (onFrameError)
                onFrameError(r.frame->error);
            continue;
        }
        dispatch(r.message, r.token);
        // Posted replies are sent after each message, so answers from the worker interleave with
        // the batch in read order.
        runPosted();
        if (m_transport.Broken())
            return false;
    }
    return !m_stopped && woke != TTransport::Woke::Ended && !m_transport.Broken();
}

void TEndpoint::dispatch(const TIncoming &message, std::shared_ptr<TCancelToken> token)
{
    if (message.kind == TIncoming::Invalid)
        return;
    if (message.kind != TIncoming::Request) {
        if (message.kind == TIncoming::Notification) {
            // A notification the table knows runs as a request whose
            // answer nobody wants.
            if (const TMethodTable::Method *method = m_table.Find(message.method)) {
                // The notification's failure goes to onNotificationFailed, since there is no peer
                // waiting to read it.
                TRequest request{message.method, message.id, message.arguments};
                const TReply reply = method->call(request);
                if (!reply.ok && onNotificationFailed)
                    onNotificationFailed(request, reply);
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
    if (token)
        request.cancel = std::move(token);
    else
        m_pending[keyOf(request.id)] = request.cancel;
    // From here every answer goes through Respond, which forgets the
    // request. One cancelled before it ran is not run.
    if (request.cancel->Cancelled()) {
        // The message is empty because both shapes supply their own text for a cancelled answer:
        // DAP writes "cancelled", and JSON-RPC uses its translated default.
        Respond(request, TReply::Fail(QString(), TErrorCode::RequestCancelled));
        return;
    }
    // The gate runs before the method lookup, so it can refuse even methods the table does not
    // know.
    if (gate) {
        if (std::optional<TReply> refused = gate(request)) {
            Respond(request, std::move(*refused));
            return;
        }
    }
    const TMethodTable::Method *method = m_table.Find(message.method);
    if (!method) {
        Respond(request, TReply::Fail(m_shape.Unknown(message.method), TErrorCode::MethodNotFound));
        return;
    }
    // The arguments are read here, on the loop: a bad one is answered at
    // once, also for long work.
    auto bound = method->bind(request);
    if (auto *refused = std::get_if<TReply>(&bound)) {
        Respond(request, std::move(*refused));
        return;
    }
    std::function<TReply()> work = std::move(std::get<std::function<TReply()>>(bound));
    // Admit is checked only for worker methods, and only after their arguments have bound.
    if (method->options.worker && method->options.admit) {
        if (std::optional<TReply> refused = method->options.admit(request)) {
            Respond(request, std::move(*refused));
            return;
        }
    }
    if (!method->options.worker) {
        TReply reply = work();
        // A deferred reply means the handler will answer later itself, through Respond.
        if (!reply.deferred)
            Respond(request, std::move(reply));
        return;
    }
    // Long work: on the worker, answered from the read loop.
    queue(
        [this, work = std::move(work), request] {
            // Cancelled after it was queued, the handler still runs (it
            // may have things to settle) and sees its token cancelled.
            TReply reply = work();
            if (!reply.deferred)
                Post([this, request, reply = std::move(reply)]() mutable { Respond(request, std::move(reply)); });
        },
        method->options.lane);
}

void TEndpoint::Work(std::function<void()> job, int lane)
{
    queue(std::move(job), lane);
}

void TEndpoint::queue(std::function<void()> job, int lane)
{
    {
        std::lock_guard lock(m_lock);
        // A negative lane means lane 0. Lanes are created up to the index, so lane 2 on an empty
        // endpoint makes three, but only lane 2 starts a thread.
        const size_t index = size_t(std::max(0, lane));
        while (m_lanes.size() <= index)
            m_lanes.push_back(std::make_unique<Lane>());
        Lane &l = *m_lanes[index];
        l.jobs.push_back(std::move(job));
        if (!l.thread.joinable())
            l.thread = std::thread([this, &l] { workerLoop(l); });
    }
    m_wakeWorker.notify_all();
}

void TEndpoint::workerLoop(Lane &lane)
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wakeWorker.wait(lock, [this, &lane] { return m_stopping || !lane.jobs.empty(); });
        if (lane.jobs.empty())
            return; // stopping, nothing left
        std::function<void()> job = std::move(lane.jobs.front());
        lane.jobs.pop_front();
        // The working flag keeps idle() false while the job runs with the lock released, so Drain
        // cannot return early. m_idle is then notified to re-check it.
        lane.working = true;
        lock.unlock();
        job();
        lock.lock();
        lane.working = false;
        m_idle.notify_all();
    }
}

} // namespace vorn
