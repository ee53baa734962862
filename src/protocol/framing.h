#pragma once
// The framing both protocol servers share (debug adapter and language
// server): "Content-Length: N\r\n\r\n" and N bytes of JSON. Bytes come in
// as they arrive (a message may be split anywhere, several may come at
// once); whole messages come out. A frame
// that cannot be read is skipped with the reason, and nothing a peer sends
// makes the reader keep more than its limits.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace vorn {

class TFrameReader
{
public:
    static constexpr qsizetype kMaxHeader = 64 * 1024;
    static constexpr qsizetype kMaxBody = 64 * 1024 * 1024;

    struct Frame
    {
        QJsonObject message; // empty when the frame was skipped
        QString error;       // why it was skipped
    };

    void Append(const QByteArray &bytes);
    // The next whole frame; nothing while the next one is incomplete.
    std::optional<Frame> Next();
    qsizetype Pending() const { return m_buffer.size() - m_start; }

    // A message framed for sending.
    static QByteArray Framed(const QJsonObject &message);
    // The message framed and written whole to `fd`; false when nobody reads.
    static bool WriteFramed(int fd, const QJsonObject &message);

private:
    // Frames read are passed over, not cut off one by one: many small
    // frames in one read would move the rest of the buffer each time.
    QByteArray m_buffer;
    qsizetype m_start = 0;
};

} // namespace vorn
