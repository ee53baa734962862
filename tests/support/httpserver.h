#pragma once
// An HTTP server on this machine for download tests: every request gets
// "200 OK" and `body`. It answers from the event loop, so the download
// under test (or a process the test waits for) must let that loop run.

#include <QTcpServer>
#include <QTcpSocket>

namespace vorn::test {

class HttpServer
{
public:
    explicit HttpServer(QByteArray body) : m_body(std::move(body))
    {
        m_listening = m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                              "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }
    bool Listening() const { return m_listening; }
    // http://127.0.0.1:<port>
    QByteArray Base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_body;
    bool m_listening = false;
};

} // namespace vorn::test
