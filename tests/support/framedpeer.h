/*
 * Runs a program and exchanges JSON objects with it over its standard input and output, each
 * message preceded by a Content-Length header and a blank line. Write and WriteRaw frame outgoing
 * messages. WaitFor polls standard output in 100 ms steps, and parse splits the bytes into whole
 * messages in m_messages. m_next is a cursor, so each message is offered to a match only once
 * until Rewind resets it.
 */
#pragma once
// A program the tests speak to as an editor speaks to a debug adapter or a
// language server: JSON messages framed with a Content-Length header on its
// standard input and output.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace vorn::test {

class FramedPeer
{
public:
    FramedPeer(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    // Closing standard input first lets the program see the end of its input and exit by itself;
    // after 5 s it is killed.
    ~FramedPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    FramedPeer(const FramedPeer &) = delete;
    FramedPeer &operator=(const FramedPeer &) = delete;

    void Write(const QJsonObject &message) { WriteRaw(QJsonDocument(message).toJson(QJsonDocument::Compact)); }
    // The header counts the bytes of the body: the body "{}" goes out as "Content-Length:
    // 2\r\n\r\n{}".
    void WriteRaw(const QByteArray &body)
    {
        m_process.write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        m_process.waitForBytesWritten(5000);
    }

    // The first message since the last match that `match` accepts.
    std::optional<QJsonObject> WaitFor(const std::function<bool(const QJsonObject &)> &match, int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // Messages already parsed are tried before anything more is read, so a reply that came
            // with an earlier read is not missed.
            while (m_next < m_messages.size()) {
                const QJsonObject m = m_messages.at(m_next++);
                if (match(m))
                    return m;
            }
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return std::nullopt;
            m_process.waitForReadyRead(100);
            m_buffer += m_process.readAllStandardOutput();
            parse();
        }
    }

    const QList<QJsonObject> &Messages() const { return m_messages; }
    QProcess &Process() { return m_process; }
    // Resumes the search from the first message again.
    void Rewind() { m_next = 0; }

private:
    // Takes as many whole messages as the buffer holds. For "Content-Length: 2\r\n\r\n{}", end is
    // 17 and the message needs 17 + 4 + 2 = 23 bytes; a partial one waits for the next read.
    void parse()
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray header = m_buffer.left(end);
            ASSERT_TRUE(header.startsWith("Content-Length: ")) << header.toStdString();
            // Skips "Content-Length: ", which is 16 characters.
            const qsizetype length = header.mid(16).toLongLong();
            if (m_buffer.size() < end + 4 + length)
                return;
            const QJsonDocument doc = QJsonDocument::fromJson(m_buffer.mid(end + 4, length));
            ASSERT_TRUE(doc.isObject());
            m_messages.append(doc.object());
            m_buffer.remove(0, end + 4 + length);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_messages;
    qsizetype m_next = 0;
};

} // namespace vorn::test
