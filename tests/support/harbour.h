#pragma once
// The real Harbour compiler the tests may use: the one VORN_HARBOUR_PREFIX
// names (tools/setup-harbour builds one), else the one on PATH. Its bin
// folder, or empty when there is none (the tests then say they are skipped).
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace vorn::test {

inline QString RealHarbourBin()
{
    const QString prefix = qEnvironmentVariable("VORN_HARBOUR_PREFIX");
    if (!prefix.isEmpty() && QFileInfo(prefix + QStringLiteral("/bin/harbour")).isExecutable())
        return prefix + QStringLiteral("/bin");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("harbour"));
    return onPath.isEmpty() ? QString() : QFileInfo(onPath).absolutePath();
}

} // namespace vorn::test
