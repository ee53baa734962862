#pragma once
// The real reference of the Harbour snapshot (its doc/en folder) for tests:
// the one tools/setup-harbour installed into VORN_HARBOUR_PREFIX, else
// extracted once per test program from harbour-doc-*.tar.xz beside the
// checkout. `folder` is empty (and `why` says why) when neither is there.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace vorn::test {

class RealHarbourDoc
{
public:
    static RealHarbourDoc &Get()
    {
        static RealHarbourDoc d;
        return d;
    }
    QString folder;
    QString why;

private:
    RealHarbourDoc()
    {
        const QString prefix = qEnvironmentVariable("VORN_HARBOUR_PREFIX");
        if (!prefix.isEmpty() && QFileInfo::exists(prefix + QStringLiteral("/doc/en/string.txt"))) {
            folder = prefix + QStringLiteral("/doc/en");
            return;
        }
        const QStringList archives = QDir(QStringLiteral(VORN_SOURCE_DIR "/../shared"))
                                         .entryList({QStringLiteral("harbour-doc-*.tar.xz")}, QDir::Files, QDir::Name);
        if (archives.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("tar")).isEmpty()) {
            why = QStringLiteral("no doc/en in VORN_HARBOUR_PREFIX and no harbour-doc archive beside the checkout");
            return;
        }
        QProcess tar;
        tar.setWorkingDirectory(m_dir.path());
        tar.start(QStringLiteral("tar"),
                  {QStringLiteral("-xJf"), QStringLiteral(VORN_SOURCE_DIR "/../shared/") + archives.last()});
        if (!tar.waitForFinished(120000) || tar.exitCode() != 0) {
            why = QStringLiteral("tar failed: ") + QString::fromUtf8(tar.readAllStandardError());
            return;
        }
        QDirIterator it(m_dir.path(), {QStringLiteral("string.txt")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String("/doc/en/string.txt")))
                folder = QFileInfo(file).absolutePath();
        }
        if (folder.isEmpty())
            why = QStringLiteral("the archive holds no doc/en");
    }
    QTemporaryDir m_dir;
};


} // namespace vorn::test
