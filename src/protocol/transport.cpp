/*
 * Owns the read side's poll and the write side's lock for one pair of descriptors. Wait polls the
 * input, the wake pipe and the watched descriptors, and feeds input bytes into the frame reader.
 * Wake, from another thread, writes a byte that makes poll return. Once a write fails, m_broken
 * stays set and each later send returns false at once.
 */
#include "protocol/transport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vorn {

TTransport::TTransport(int in, int out) : m_in(in), m_out(out)
{
    // Without the pipe both ends are -1: Wake returns at once and poll skips the negative
    // descriptor.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

TTransport::~TTransport()
{
    for (int fd : m_wake)
        if (fd >= 0)
            close(fd);
}

bool TTransport::Send(QJsonObject message, const std::function<void(QJsonObject &)> &stamp)
{
    std::lock_guard lock(m_sendLock);
    if (m_broken)
        return false;
    if (stamp)
        stamp(message);
    if (!TFrameReader::WriteFramed(m_out, message))
        m_broken = true;
    return !m_broken;
}

bool TTransport::SendWith(const std::function<bool(int fd)> &write)
{
    std::lock_guard lock(m_sendLock);
    if (m_broken)
        return false;
    if (!write(m_out))
        m_broken = true;
    return !m_broken;
}

bool TTransport::Broken() const
{
    std::lock_guard lock(m_sendLock);
    return m_broken;
}

void TTransport::Wake()
{
    if (m_wake[1] < 0)
        return;
    const char byte = 1;
    // A full pipe already wakes the loop: the byte is not needed then.
    while (write(m_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
}

TTransport::Woke TTransport::Wait(int timeoutMs, const std::vector<int> &watched)
{
    // Once the input ended it is polled as -1, which poll skips, so Wait blocks instead of
    // returning at once.
    std::vector<pollfd> fds{{m_ended ? -1 : m_in, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (int fd : watched)
        fds.push_back({fd, POLLIN, 0});
    const int ready = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    if (ready < 0)
        return errno == EINTR ? Woke::Timeout : Woke::Ended;
    if (ready == 0)
        return Woke::Timeout;
    Woke woke = Woke::Watched;
    if (fds[1].revents & POLLIN) {
        char drain[256];
        // Every pending wake byte is read, so several Wake calls give one wakeup.
        while (read(m_wake[0], drain, sizeof drain) > 0) {
        }
        woke = Woke::Wake;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        char buffer[65536];
        // At most 64 KiB per Wait; a larger message comes in over several passes.
        const ssize_t n = read(m_in, buffer, sizeof buffer);
        if (n > 0) {
            m_frames.Append(QByteArray(buffer, n));
            return Woke::Input;
        }
        // A read of 0, or any other error, means the input ended.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return Woke::Timeout;
        m_ended = true; // the peer is gone
        return Woke::Ended;
    }
    return woke;
}

} // namespace vorn
