/*
 * Fetches the version page into the version file: Start checks the address and sends the request,
 * a readyRead handler gathers the body into m_bytes and aborts past MaxBytes, and done, run on
 * finished, checks the answer and only then writes the file. The caller learns the result through
 * the finished signal.
 */
#include "workspace/versionfetch.h"

#include "core/text.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vorn {

TVersionFetch::TVersionFetch(QNetworkAccessManager *network, const QUrl &address, const QString &fileName,
                             QObject *parent)
    : QObject(parent), m_network(network), m_address(address), m_fileName(fileName)
{
}

void TVersionFetch::Start()
{
    if (m_address.scheme() != QLatin1String("https") || m_address.host().isEmpty()) {
        // Queued, so the refusal comes from the event loop after Start returns, as a network
        // answer would.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT finished(false, tr("O endereço de atualização deve ser https.")); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_address);
    // Redirects are followed except to a less safe scheme; done still checks the final address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VornStudio/0.70"));
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // m_reply is a QPointer: once the reply is deleted this reads as null and the handler does
        // nothing.
        if (!m_reply)
            return;
        m_bytes += m_reply->readAll();
        // Stops at the first read that passes the limit (65537 bytes of 64 KiB); abort ends the
        // reply and done sees m_tooLarge.
        if (m_bytes.size() > MaxBytes) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &TVersionFetch::done);
}

void TVersionFetch::done()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    if (!m_tooLarge)
        m_bytes += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error;
    if (m_tooLarge || m_bytes.size() > MaxBytes)
        error = tr("A resposta do servidor é grande demais.");
    else if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else if (status != 200)
        error = tr("O servidor respondeu %1.").arg(status);
    else if (reply->url().scheme() != QLatin1String("https"))
        error = tr("O endereço de atualização deve ser https.");
    else {
        // A length announced and not reached is a cut-off answer.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Say 1000 bytes announced and 900 received: refused.
        if (length.isValid() && length.toLongLong() != m_bytes.size())
            error = tr("A resposta do servidor chegou incompleta.");
    }
    if (!error.isEmpty()) {
        Q_EMIT finished(false, error);
        return;
    }
    QString writeError;
    if (!WriteFileAtomically(m_fileName, m_bytes, &writeError)) {
        Q_EMIT finished(false, writeError);
        return;
    }
    Q_EMIT finished(true, QString());
}

} // namespace vorn
