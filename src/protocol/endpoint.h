#pragma once
// The common core of the protocol servers: a read loop over a transport
// that reads messages through a protocol's shape (a debug adapter's
// request/response/event, or JSON-RPC's request/notification/response),
// looks requests up in a method table and answers them; handlers marked
// `worker` run on a lane of the worker (a thread each), so the read loop
// keeps answering (disconnect, cancel, pause, a hover) while a build, a
// wait or a compile goes on. Answers of the worker go out from the read
// loop, in the order the loop sees them.
//
//     transport -> shape.Read -> gate -> table -> handler (loop or worker)
//                                                    -> shape.Response -> transport

#include "protocol/methodtable.h"
#include "protocol/transport.h"

#include <QJsonObject>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

namespace vorn {

// A message as the core sees it, whatever protocol it came in.
struct TIncoming
{
    enum Kind { Request, Notification, Response, Invalid } kind = Invalid;
    QString method;
    QJsonValue id;
    QJsonValue arguments; // a request's or notification's; a response's whole message
};

// How one protocol's messages look.
class IMessageShape
{
public:
    virtual ~IMessageShape() = default;
    // "arguments" or "params": how error paths start.
    virtual QString ArgumentsRoot() const = 0;
    virtual TIncoming Read(const QJsonObject &message) const = 0;
    // The answer to `request`; `cancelled`: it failed because it was cancelled.
    virtual QJsonObject Response(const TRequest &request, const TReply &reply, bool cancelled) const = 0;
    // Every message on its way out, under the transport's lock (numbering).
    virtual void Stamp(QJsonObject &message) = 0;
    // The answer's text for a method the table does not have.
    virtual QString Unknown(const QString &method) const = 0;
};

// Debug adapter: {seq, type: "request", command, arguments} in;
// {seq, type: "response", request_seq, command, success, message?, body?} out.
class TDapShape : public IMessageShape
{
public:
    QString ArgumentsRoot() const override;
    TIncoming Read(const QJsonObject &message) const override;
    QJsonObject Response(const TRequest &request, const TReply &reply, bool cancelled) const override;
    void Stamp(QJsonObject &message) override;
    QString Unknown(const QString &method) const override;

private:
    int m_seq = 0;
};

// JSON-RPC 2.0: requests carry an id, notifications none; errors carry a code.
class TJsonRpcShape : public IMessageShape
{
public:
    QString ArgumentsRoot() const override;
    TIncoming Read(const QJsonObject &message) const override;
    QJsonObject Response(const TRequest &request, const TReply &reply, bool cancelled) const override;
    void Stamp(QJsonObject &message) override;
    QString Unknown(const QString &method) const override;
};

class TEndpoint
{
public:
    TEndpoint(TTransport &transport, IMessageShape &shape, TMethodTable &table);
    ~TEndpoint(); // waits for the worker's current request
    TEndpoint(const TEndpoint &) = delete;
    TEndpoint &operator=(const TEndpoint &) = delete;

    // One pass of the read loop: waits at most `timeoutMs` for input, the
    // worker or `watched`, then handles every whole message that came and
    // what the worker left. False once the input ended or nobody reads.
    bool Pump(int timeoutMs, const std::vector<int> &watched = {});

    // From any thread: an event or notification (stamped on its way).
    bool Send(const QJsonObject &message);
    // The answer of a request that was answered later (its handler returned
    // Deferred()); on the read loop.
    void Respond(const TRequest &request, TReply reply);
    // A handler's reply that says "answered later, with Respond".
    static TReply Deferred();
    // From any thread: the answer of a request (whose handler returned
    // Deferred()) written by `write` on the output under the transport's
    // lock, for an answer too large to hold whole; the request is then
    // forgotten on the read loop.
    bool RespondWith(const TRequest &request, const std::function<bool(int fd)> &write);
    // Long work that answers no request (a notification's), on a lane of
    // the worker.
    void Work(std::function<void()> job, int lane = 0);

    // Cancels the pending request `id`: its handler sees it (one on the
    // worker's queue sees it when it starts), and a failure it answers then
    // is said as cancelled. False when none is pending; with `early`, an
    // id not read yet is kept (a few at most, the oldest go), so that its
    // request, when it comes, is answered as cancelled.
    bool Cancel(const QJsonValue &id, bool early = false);
    void CancelAll();
    // The requests kept for cancels: pending ones and early cancels.
    size_t CancelBookkeeping() const { return m_pending.size() + m_earlyCancels.size(); }
    // Runs `work` on the read loop at its next pass (from any thread).
    void Post(std::function<void()> work);
    // Waits until the worker has nothing left (on the read loop: what it
    // posted runs too).
    void Drain();
    bool WorkerBusy() const;
    // No further message is read: what came after (a disconnect's
    // followers) is left unanswered.
    void Stop() { m_stopped = true; }

    // Asked before every request: a reply refuses it (a handshake first).
    std::function<std::optional<TReply>(const TRequest &)> gate;
    // Notifications and responses to the server's own requests.
    std::function<void(const TIncoming &)> onOther;
    // A notification of the table that failed (its arguments, mostly):
    // nobody is answered, a person may be told.
    std::function<void(const TRequest &, const TReply &)> onNotificationFailed;
    // Frames that could not be read, said where a person reads (standard error).
    std::function<void(const QString &)> onFrameError;

    static constexpr size_t kMaxEarlyCancels = 32;

private:
    struct Lane
    {
        std::deque<std::function<void()>> jobs;
        bool working = false;
        std::thread thread;
    };

    void dispatch(const TIncoming &message, std::shared_ptr<TCancelToken> token);
    void runPosted();
    void queue(std::function<void()> job, int lane);
    void workerLoop(Lane &lane);
    bool idle() const; // under m_lock
    static QString keyOf(const QJsonValue &id);

    TTransport &m_transport;
    IMessageShape &m_shape;
    TMethodTable &m_table;
    // Requests received and not answered yet, by id.
    std::map<QString, std::shared_ptr<TCancelToken>> m_pending;
    std::deque<QString> m_earlyCancels; // ids of requests not read yet, oldest first

    mutable std::mutex m_lock; // the lanes' queues, the posted work
    std::condition_variable m_wakeWorker;
    std::condition_variable m_idle;
    std::deque<std::unique_ptr<Lane>> m_lanes;
    std::deque<std::function<void()>> m_posted;
    bool m_stopped = false;
    bool m_stopping = false;
};

} // namespace vorn
