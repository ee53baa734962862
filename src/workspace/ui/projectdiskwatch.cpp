#include "workspace/ui/projectdiskwatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QThreadPool>

namespace vorn {

TProjectDiskWatch::TProjectDiskWatch(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    m_latest.setSingleShot(true);
    m_latest.setInterval(kLatestMs);
    connect(&m_quiet, &QTimer::timeout, this, &TProjectDiskWatch::tell);
    connect(&m_latest, &QTimer::timeout, this, &TProjectDiskWatch::tell);
}

TProjectDiskWatch::~TProjectDiskWatch() = default;

void TProjectDiskWatch::Watch(const QStringList &files)
{
    delete m_notifier;
    m_notifier = nullptr;
    m_watch.reset();
    m_quiet.stop();
    m_latest.stop();
    const quint64 generation = ++m_generation;
    QStringList folders;
    for (const QString &file : files)
        folders << QFileInfo(file).absolutePath();
    const QStringList roots = TTreeWatch::Roots(folders);
    if (roots.isEmpty())
        return;
    // Listing a large tree's folders takes a while: on a thread of its own,
    // the window goes on (changes meanwhile wait in the watch). A bound
    // reached leaves some folders unwatched: their changes are seen when
    // their files are saved here or the project is opened again.
    auto watch = std::make_shared<TTreeWatch>();
    QPointer<TProjectDiskWatch> self(this);
    // (The application waits for the global pool's tasks before it ends.)
    QThreadPool::globalInstance()->start([watch, roots, self, generation] {
        watch->Watch(roots, kMaxFolders);
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [watch, self, generation] {
                    if (self && self->m_generation == generation)
                        self->install(watch);
                },
                Qt::QueuedConnection);
    });
}

void TProjectDiskWatch::install(const std::shared_ptr<TTreeWatch> &watch)
{
    if (watch->Descriptor() < 0)
        return;
    m_watch = watch;
    m_notifier = new QSocketNotifier(m_watch->Descriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TProjectDiskWatch::read);
    read(); // what came while the folders were listed
}

void TProjectDiskWatch::read()
{
    if (!m_watch)
        return;
    const bool had = m_watch->HasChanges();
    if (!m_watch->Read() || !m_watch->HasChanges())
        return;
    if (!had)
        m_latest.start();
    m_quiet.start();
}

void TProjectDiskWatch::tell()
{
    m_quiet.stop();
    m_latest.stop();
    if (!m_watch || !m_watch->HasChanges())
        return;
    bool lost = false;
    const std::vector<TTreeWatch::TChange> changes = m_watch->Take(&lost);
    if (OnChanges)
        OnChanges(changes, lost);
}

} // namespace vorn
