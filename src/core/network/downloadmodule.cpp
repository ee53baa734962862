// The network module: the only code of the command line that links Qt
// Network, loaded by DownloadUrl on the first download.
#include "core/network/download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <type_traits>

extern "C" Q_DECL_EXPORT void vornDownload(const QString &url, int timeoutMs, QByteArray *data)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    data->clear();
    if (reply->error() == QNetworkReply::NoError)
        *data = reply->readAll();
    reply->deleteLater();
}

// The program's own type, checked against what the loader casts to.
static_assert(std::is_same_v<decltype(&vornDownload), vorn::DownloadFunction>);
