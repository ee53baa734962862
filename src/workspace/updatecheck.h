#pragma once
// The update check: the maker's version page fetched over HTTPS into
// "VornStudio.url" in the user's cache folder, and read back.

#include "core/version.h"
#include "workspace/toolcommands.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorn {

// <cache>/VornStudio.url
QString VersionFileName();
// The version file's entries; `ok` false when the file is missing or holds no version.
TVersionInfo ReadVersionFile(const QString &fileName, bool *ok);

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
    static constexpr qint64 MaxBytes = 64 * 1024;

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

// What the update check tells the user, from the version file after a fetch.
enum class TUpdateVerdict { Failed, Current, Newer };
// A fetch that failed keeps the earlier file, which is then what is read.
TUpdateVerdict UpdateVerdict(const TVersionInfo &info, bool fileOk, const QString &installed = QLatin1String(kProgramVersion));

} // namespace vorn
