#include "protocol/framing.h"

#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

namespace vorn {

std::optional<TFrameReader::Frame> TFrameReader::Next()
{
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (m_buffer.size() > kMaxHeader) {
            m_buffer.clear();
            return Frame{{}, QStringLiteral("a header longer than %1 bytes was dropped").arg(kMaxHeader)};
        }
        return std::nullopt;
    }
    qsizetype length = -1;
    for (const QByteArray &line : m_buffer.left(headerEnd).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.toLower().startsWith("content-length:")) {
            bool ok = false;
            length = l.mid(15).trimmed().toLongLong(&ok);
            if (!ok || length < 0 || length > kMaxBody)
                length = -1;
        }
    }
    if (length < 0) {
        m_buffer.remove(0, headerEnd + 4);
        return Frame{{}, QStringLiteral("a message without a valid Content-Length was skipped")};
    }
    if (m_buffer.size() - (headerEnd + 4) < length)
        return std::nullopt;
    const QByteArray body = m_buffer.mid(headerEnd + 4, length);
    m_buffer.remove(0, headerEnd + 4 + length);
    const QJsonDocument document = QJsonDocument::fromJson(body);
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
