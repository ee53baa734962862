#pragma once
// A network for tests: every request gets the status and body set here
// (an announced length longer than the body is a cut-off answer).

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace vorn::test {

// A reply that hands over `body` with `status`; `announced` bytes in its
// header (more than the body: a cut-off answer).
class FakeReply : public QNetworkReply
{
public:
    FakeReply(const QNetworkRequest &request, int status, const QByteArray &body, qint64 announced, QObject *parent)
        : QNetworkReply(parent), m_body(body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        setHeader(QNetworkRequest::ContentLengthHeader, announced);
        if (status >= 400)
            setError(QNetworkReply::ContentNotFoundError, QStringLiteral("Not found"));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QTimer::singleShot(0, this, [this] {
            Q_EMIT metaDataChanged();
            Q_EMIT readyRead();
            setFinished(true);
            Q_EMIT finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_at + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_body.size() - m_at);
        memcpy(data, m_body.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_at = 0;
};

class FakeNetwork : public QNetworkAccessManager
{
public:
    int status = 200;
    QByteArray body;
    qint64 announced = -1;
    int requests = 0;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        ++requests;
        return new FakeReply(request, status, body, announced < 0 ? body.size() : announced, this);
    }
};

} // namespace vorn::test
