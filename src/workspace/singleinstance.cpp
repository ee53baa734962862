/*
 * Lets a second start pass its parameters to the first through a QLocalSocket named per user and
 * display. The client side, HandOverToRunningInstance, sends a 4-byte length followed by the
 * EncodeHandOver payload and waits for a single "1". The server side, TSingleInstanceServer, keeps
 * each connection's bytes buffered until a whole block has arrived, decodes it, answers "1" and
 * emits handOver. Listen treats an address already in use as left behind, since a start only
 * listens after its hand-over found no answer.
 */
#include "workspace/singleinstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace vorn {

namespace {
// Parameters travel as one length-prefixed block of UTF-8 lines; the
// answer is the single byte '1'.
constexpr quint32 kMaxBlock = 1u << 20;
}

QString SingleInstanceSocketName()
{
    // Falls back to the temporary folder when no runtime folder is known.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One window per user and display: a start in a second desktop session
    // of the same user opens its own window, not the first session's.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        // ":0.0" and ":0" are one display; only the screen differs.
        if (const qsizetype colon = display.lastIndexOf(u':'), dot = display.lastIndexOf(u'.'); colon >= 0 && dot > colon)
            display.truncate(dot);
    }
    // Any character other than a letter, digit, "-" or "_" becomes "_", so ":0" turns into "_0"
    // and the name stays one plain file name.
    for (QChar &c : display)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    // For user id 1000 on ":0.0" this gives "<folder>/vornstudio-1000-_0.socket". With no display
    // at all, the name has no suffix.
    return folder + QStringLiteral("/vornstudio-%1%2.socket")
                        .arg(getuid())
                        .arg(display.isEmpty() ? QString() : u'-' + display);
}

namespace {
// A payload of this form starts with a NUL, which no parameter holds: an
// older instance's form (the parameters joined by line feeds) never does.
const QByteArray kLengthPrefixed("\0VH1", 4);
} // namespace

QByteArray EncodeHandOver(const QStringList &parameters)
{
    // The layout is the marker, the count, and then each parameter's byte length followed by its
    // raw UTF-8 bytes. QDataStream writes the numbers big-endian, so {"a"} takes 4 + 4 + 4 + 1 =
    // 13 bytes.
    QByteArray payload = kLengthPrefixed;
    QDataStream out(&payload, QIODevice::WriteOnly | QIODevice::Append);
    out << static_cast<quint32>(parameters.size());
    for (const QString &p : parameters) {
        const QByteArray bytes = p.toUtf8();
        out << static_cast<quint32>(bytes.size());
        out.writeRawData(bytes.constData(), int(bytes.size()));
    }
    return payload;
}

std::optional<QStringList> DecodeHandOver(const QByteArray &payload)
{
    // A payload without the marker is split on line feeds, and an empty payload gives an empty
    // list rather than one empty parameter.
    if (!payload.startsWith(kLengthPrefixed)) {
        // An older instance's form.
        const QString text = QString::fromUtf8(payload);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    QDataStream in(payload.sliced(kLengthPrefixed.size()));
    quint32 count = 0;
    in >> count;
    QStringList parameters;
    for (quint32 i = 0; i < count; ++i) {
        quint32 size = 0;
        in >> size;
        // The status check catches a count or length cut short. A length larger than the whole
        // payload is refused before anything is allocated.
        if (in.status() != QDataStream::Ok || size > quint32(payload.size()))
            return std::nullopt;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        // Fewer bytes than the length promised means the payload was cut short.
        if (in.readRawData(bytes.data(), int(size)) != int(size))
            return std::nullopt;
        parameters << QString::fromUtf8(bytes);
    }
    // Bytes left over after the last parameter make the whole payload invalid.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return parameters;
}

bool HandOverToRunningInstance(const QStringList &parameters, int timeoutMs, const QString &socketName)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray payload = EncodeHandOver(parameters);
    // The outer 4-byte length is what the server peeks at before it reads the block.
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << static_cast<quint32>(payload.size());
    block += payload;
    socket.write(block);
    // The write and the wait for the answer share one deadline of `timeoutMs`, which starts after
    // the connection is made.
    QDeadlineTimer deadline(timeoutMs);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired())
        socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    while (socket.bytesAvailable() < 1 && !deadline.hasExpired())
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
    // Nothing read, a closed socket or any other byte counts as not taken.
    return socket.read(1) == "1";
}

TSingleInstanceServer::TSingleInstanceServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Only the same user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Until all four length bytes are there nothing is consumed. peek leaves them
                // buffered, and readyRead runs again as more data arrives.
                if (socket->bytesAvailable() < 4)
                    return;
                QDataStream in(socket->peek(4));
                quint32 size = 0;
                in >> size;
                // A claimed size above kMaxBlock (1 MiB) closes the connection without buffering
                // the rest.
                if (size > kMaxBlock) {
                    socket->abort();
                    return;
                }
                if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
                    return;
                socket->read(4);
                const std::optional<QStringList> parameters = DecodeHandOver(socket->read(size));
                if (!parameters) {
                    // An undecodable payload gets no answer, so the sender returns false and
                    // starts on its own.
                    socket->abort();
                    return;
                }
                // The answer is sent before handOver is emitted.
                socket->write("1");
                socket->flush();
                Q_EMIT handOver(*parameters);
            });
        }
    });
}

bool TSingleInstanceServer::Listen(const QString &socketName)
{
    if (m_server->listen(socketName))
        return true;
    // Any other error is returned as failure. An address in use has its socket file removed, and
    // listening is tried once more.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it (we were asked to start), so it is stale.
        QLocalServer::removeServer(socketName);
        return m_server->listen(socketName);
    }
    return false;
}

QString TSingleInstanceServer::ErrorString() const { return m_server->errorString(); }

} // namespace vorn
