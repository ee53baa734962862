/*
 * Turns a byte stream into whole JSON objects and back. Append adds bytes after the unread part,
 * and Next finds the header's end, reads Content-Length, waits for the whole body and parses it in
 * place. Next moves m_start past each frame instead of cutting the buffer, and gives at most one
 * frame per call even when one Append brought several. Framed and WriteFramed build and write the
 * same header for output.
 */
#include "protocol/framing.h"

#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

namespace vorn {

void TFrameReader::Append(const QByteArray &bytes)
{
    // Compacts only once at least half the buffer was read, so the copy never exceeds the bytes
    // passed over: size 100 with m_start 60 leaves 40 bytes at offset 0.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        // What is left, in a block of its size: the room a large message
        // took is given back.
        m_buffer = m_buffer.sliced(m_start);
        m_start = 0;
    }
    m_buffer += bytes;
}

std::optional<TFrameReader::Frame> TFrameReader::Next()
{
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n", m_start);
    if (headerEnd < 0) {
        // With no header end, the whole buffer is dropped past kMaxHeader unread bytes, so input
        // lacking "\r\n\r\n" cannot grow it without bound.
        if (Pending() > kMaxHeader) {
            m_buffer.clear();
            m_start = 0;
            return Frame{{}, QStringLiteral("a header longer than %1 bytes was dropped").arg(kMaxHeader)};
        }
        return std::nullopt;
    }
    qsizetype length = -1;
    // Lines are split at '\n' and trimmed, so "\r" endings pass; the match ignores case, and a
    // later Content-Length line replaces an earlier one.
    for (const QByteArray &line : m_buffer.sliced(m_start, headerEnd - m_start).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.toLower().startsWith("content-length:")) {
            bool ok = false;
            length = l.mid(15).trimmed().toLongLong(&ok);
            if (!ok || length < 0 || length > kMaxBody)
                length = -1;
        }
    }
    if (length < 0) {
        m_start = headerEnd + 4;
        return Frame{{}, QStringLiteral("a message without a valid Content-Length was skipped")};
    }
    // m_start stays before the header, so the header is parsed again once more bytes came.
    if (m_buffer.size() - (headerEnd + 4) < length) {
        // Room for the whole message at once, not grown piece by piece.
        m_buffer.reserve(headerEnd + 4 + length);
        return std::nullopt;
    }
    // Read in place: a large message is not copied before it is parsed.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(m_buffer.constData() + headerEnd + 4, length));
    // Advanced before the object check, so a frame that is valid JSON but no object is still
    // consumed.
    m_start = headerEnd + 4 + length;
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    if (!document.isObject())
        return Frame{{}, QStringLiteral("a message that is no JSON object was skipped")};
    return Frame{document.object(), {}};
}

QByteArray TFrameReader::Framed(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

bool TFrameReader::WriteFramed(int fd, const QJsonObject &message)
{
    const QByteArray bytes = Framed(message);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace vorn
