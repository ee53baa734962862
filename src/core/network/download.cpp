/*
 * Finds the network module's exported download function by name and calls it.
 */
#include "core/network/download.h"

#include "core/programmodule.h"

namespace vorn {

QByteArray DownloadUrl(const QString &url, int timeoutMs, QString *moduleError)
{
    const auto download = reinterpret_cast<DownloadFunction>(
        ProgramModuleFunction(QString::fromLatin1(kNetworkModule), kDownloadSymbol, moduleError));
    // The lookup failed, so the download returns empty data.
    if (!download)
        return {};
    QByteArray data;
    download(url, timeoutMs, &data);
    return data;
}

} // namespace vorn
