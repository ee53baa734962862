#pragma once
// The update check's fetch: the version page over HTTPS into the version
// file (workspace/updatecheck.h reads it). Part of the IDE only: the
// command line does not link Qt Network.

#include "workspace/updatecheck.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorn {

// Fetches the version page in the background. The file is replaced only by a
// complete answer with status 200 of at most 64 KiB, all at once; anything
// else (no HTTPS, an error page, a cut-off answer, too much) keeps the file
// that was there.
class TVersionFetch : public QObject
{
    Q_OBJECT
public:
    TVersionFetch(QNetworkAccessManager *network, const QUrl &address, const QString &fileName,
                  QObject *parent = nullptr);
    void Start();
    static constexpr qint64 MaxBytes = kMaxVersionFileBytes;

Q_SIGNALS:
    // `stored`: the file now holds the fetched page; else `error` says why not.
    void finished(bool stored, const QString &error);

private:
    void done();

    QNetworkAccessManager *m_network;
    QUrl m_address;
    QString m_fileName;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_bytes;
    bool m_tooLarge = false;
};

} // namespace vorn
