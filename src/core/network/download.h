#pragma once
// Downloads over HTTP and HTTPS through the network module (see
// core/programmodule.h): Qt Network is loaded on the first download only.

#include <QByteArray>
#include <QString>

namespace vorn {

// The body of a GET of `url`, following redirects that do not lower the
// security (https to http is refused). Empty when the answer is an error,
// when no data comes for `timeoutMs`, or when the network module cannot be
// loaded; only the last sets `moduleError`.
QByteArray DownloadUrl(const QString &url, int timeoutMs, QString *moduleError = nullptr);

// What the module exports: DownloadUrl's work, under this name.
using DownloadFunction = void (*)(const QString &url, int timeoutMs, QByteArray *data);
inline constexpr char kDownloadSymbol[] = "vornDownload";
inline constexpr char kNetworkModule[] = "vorn-network";

} // namespace vorn
