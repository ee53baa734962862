/*
 * Watches a folder through inotify and turns bursts of events into single OnChange calls. The
 * setters for folder, filters and recursion restart a running watch (stop, then start), so the
 * kernel masks always follow the current settings. start opens a nonblocking descriptor, adds a
 * watch per folder (each subfolder too when recursive), records them in m_wds and hangs a
 * QSocketNotifier on the descriptor. readEvents drains the queue, adds watches for new subfolders
 * and calls noteChange, whose two single-shot timers lead to one report, which runs OnChange only
 * while active. Losing the root folder closes the descriptor and sets LastError while Active stays
 * true.
 */
#include "diff/directorywatch.h"

#include "core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace vorn {

namespace {

// Keeps the stored Directory in one form, so "/a" and "/a/" compare equal when a setter checks for
// an unchanged value.
QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString invalidDirectory(const QString &path)
{
    return QCoreApplication::translate("TDirectoryWatch", "Pasta inválida: ") + path;
}

// SelfEvents go into every mask (see systemMask), so the removal or renaming of any watched folder
// is always seen, whatever the filters.
constexpr uint32_t NameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t SelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

// Both timers end in report, which stops both; whichever fires first closes the burst.
TDirectoryWatch::TDirectoryWatch(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    m_latest.setSingleShot(true);
    m_latest.setInterval(LatestMs);
    connect(&m_quiet, &QTimer::timeout, this, &TDirectoryWatch::report);
    connect(&m_latest, &QTimer::timeout, this, &TDirectoryWatch::report);
}

TDirectoryWatch::~TDirectoryWatch()
{
    stop();
}

// An empty path deactivates before clearing. A missing folder throws before m_directory changes,
// and an inactive watch only stores the new value.
void TDirectoryWatch::SetDirectory(const QString &path)
{
    if (path.isEmpty()) {
        SetActive(false);
        m_directory.clear();
        return;
    }
    const QString value = withSlash(path);
    if (value == m_directory)
        return;
    if (!QFileInfo(value).isDir())
        throw VornError(invalidDirectory(value));
    m_directory = value;
    if (m_active) {
        stop();
        start();
    }
}

void TDirectoryWatch::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (active) {
        // Checked before m_active is set, so a throw leaves the watch inactive and untouched.
        if (m_directory.isEmpty() || !QFileInfo(m_directory).isDir())
            throw VornError(invalidDirectory(m_directory));
        m_active = true;
        start();
    } else {
        m_active = false;
        stop();
    }
}

void TDirectoryWatch::SetNotifyFilters(int filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    if (m_active) {
        stop();
        start();
    }
}

void TDirectoryWatch::SetWatchSubDirs(bool on)
{
    if (on == m_subDirs)
        return;
    m_subDirs = on;
    if (m_active) {
        stop();
        start();
    }
}

// Maps the filters to inotify flags. Example: DefaultFilters (filename, dirname, last write) gives
// SelfEvents, NameEvents, IN_MODIFY, IN_CLOSE_WRITE and IN_ATTRIB.
uint32_t TDirectoryWatch::systemMask() const
{
    uint32_t mask = SelfEvents;
    if (m_filters & (nfFilename | nfDirname))
        mask |= NameEvents;
    if (m_filters & (nfAttrib | nfSecurity))
        mask |= IN_ATTRIB;
    if (m_filters & (nfSize | nfLastWrite))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (m_filters & nfLastWrite)
        mask |= IN_ATTRIB; // a time set by touch or a copy that keeps times
    // Added even when the name filters are off; readEvents then drops these events after using
    // them to watch new folders.
    if (m_subDirs)
        mask |= IN_CREATE | IN_MOVED_TO; // new folders get their own watch
    return mask;
}

// A failure here leaves m_fd at -1 and the reason in m_error, while m_active stays true;
// Watching() then reports false.
void TDirectoryWatch::start()
{
    m_error.clear();
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return;
    }
    addWatch(m_directory, m_subDirs);
    if (m_wds.isEmpty()) {
        // The folder cannot be watched (gone, no permission, out of
        // watches): wait for a new Directory.
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TDirectoryWatch::readEvents);
}

// Each step checks or resets its own state, so this runs harmlessly when nothing was started, as
// from the destructor or after a lost root.
void TDirectoryWatch::stop()
{
    m_quiet.stop();
    m_latest.stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_wds.clear();
}

void TDirectoryWatch::addWatch(const QString &path, bool recurse)
{
    const QByteArray native = QFile::encodeName(path);
    // IN_ONLYDIR makes the call fail when the path is not a folder. Only the first failure is kept
    // in m_error.
    const int wd = inotify_add_watch(m_fd, native.constData(), systemMask() | IN_ONLYDIR);
    if (wd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_wds.insert(wd, path);
    if (!recurse)
        return;
    // Symbolic links to folders are not entered. A subfolder that cannot be watched is skipped
    // without recording an error.
    QDirIterator it(path, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sub = it.next();
        const int subWd = inotify_add_watch(m_fd, QFile::encodeName(sub).constData(), systemMask() | IN_ONLYDIR);
        if (subWd >= 0)
            m_wds.insert(subWd, sub);
    }
}

void TDirectoryWatch::readEvents()
{
    // Events are variable-length records; a read returns whole records only.
    alignas(inotify_event) char buffer[16 * 1024];
    bool changed = false;
    bool lostRoot = false;
    for (;;) {
        // The descriptor is nonblocking, so a drained queue makes read return -1, which ends the
        // loop.
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        ssize_t pos = 0;
        // Each record is the fixed header plus ev->len bytes of name; a record that does not fit
        // in what was read is not parsed.
        while (pos + ssize_t(sizeof(inotify_event)) <= n) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buffer + pos);
            const ssize_t recordSize = ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
            if (pos + recordSize > n)
                break;
            pos += recordSize;
            const bool isDir = ev->mask & IN_ISDIR;
            // The kernel dropped events, so what changed is unknown; a change is reported anyway.
            if (ev->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            // A folder that was removed or moved away, or whose watch the kernel dropped, leaves
            // m_wds. Only a descriptor still known counts as a change, so the IN_IGNORED that
            // follows a removal adds nothing.
            if (ev->mask & (SelfEvents | IN_IGNORED)) {
                const QString folder = m_wds.take(ev->wd);
                if (!folder.isNull() && folder == m_directory)
                    lostRoot = true;
                changed = changed || !folder.isNull();
                continue;
            }
            if (ev->mask & NameEvents) {
                // A folder created or moved in gets its own recursive watch, so a folder moved in
                // with contents is watched all the way down.
                if (m_subDirs && isDir && (ev->mask & (IN_CREATE | IN_MOVED_TO)) && ev->len > 0) {
                    const QString name = QFile::decodeName(ev->name);
                    const QString parent = m_wds.value(ev->wd);
                    if (!parent.isEmpty())
                        addWatch(withSlash(parent) + name, true);
                }
                // Name events count only if the filter for their kind (folder or file) is set;
                // events that are in the mask only for recursion stop here.
                if (!(m_filters & (isDir ? nfDirname : nfFilename)))
                    continue;
            }
            changed = true;
        }
        // A read that fills less than half the buffer ends the loop; a fuller one is followed by
        // another read.
        if (size_t(n) < sizeof buffer / 2)
            break;
    }
    if (lostRoot) {
        // The folder went away: no more notifications until a new Directory.
        m_error = invalidDirectory(m_directory);
        delete m_notifier;
        m_notifier = nullptr;
        ::close(m_fd);
        m_fd = -1;
        m_wds.clear();
    }
    if (changed)
        noteChange();
}

// Example: with changes at 0, 80 and 160 ms and on every 80 ms after that, the quiet timer never
// runs out, but the latest timer started at 0 fires at 500. A lone change at 0 is reported at 100.
void TDirectoryWatch::noteChange()
{
    m_quiet.start();
    if (!m_latest.isActive())
        m_latest.start();
}

// Stopping both timers means the next change opens a new window with a fresh latest deadline.
void TDirectoryWatch::report()
{
    m_quiet.stop();
    m_latest.stop();
    if (m_active && OnChange)
        OnChange();
}

} // namespace vorn
