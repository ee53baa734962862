#pragma once
// Framed JSON messages over two descriptors: standard input and output for
// `vorn dap` and `vorn lsp`, a pipe pair in the tests. One thread reads
// (the server's read loop); any thread may send: a message is written whole
// under a lock, so the events a worker sends never cut into a response of
// the read loop. Other threads wake the read loop with Wake() when they left
// it something to do.

#include "protocol/framing.h"

#include <QJsonObject>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vorn {

class TTransport
{
public:
    // The descriptors stay the caller's: they are not closed here.
    TTransport(int in, int out);
    ~TTransport();
    TTransport(const TTransport &) = delete;
    TTransport &operator=(const TTransport &) = delete;

    // Sends `message` whole, after `stamp` (run under the lock, so numbers
    // it gives go out in order) changed it; false once nobody reads.
    bool Send(QJsonObject message, const std::function<void(QJsonObject &)> &stamp = {});
    // A message too large to hold whole: `write` puts it on the output
    // descriptor (framing included) under the same lock; false when it
    // failed.
    bool SendWith(const std::function<bool(int fd)> &write);
    bool Broken() const;

    enum class Woke { Input, Wake, Watched, Timeout, Ended };
    // Waits at most `timeoutMs` (-1: for ever) for input, a Wake() or one of
    // `watched`, and reads the input that came. Ended: the peer closed its
    // side (or the descriptor failed); frames read before stay readable.
    Woke Wait(int timeoutMs, const std::vector<int> &watched = {});
    // The next whole frame read (a skipped one carries its reason).
    std::optional<TFrameReader::Frame> Next() { return m_frames.Next(); }
    bool InputEnded() const { return m_ended; }

    // From any thread: the read loop's Wait returns.
    void Wake();

private:
    int m_in;
    int m_out;
    int m_wake[2] = {-1, -1};
    bool m_ended = false;
    TFrameReader m_frames;
    mutable std::mutex m_sendLock;
    bool m_broken = false;
};

} // namespace vorn
