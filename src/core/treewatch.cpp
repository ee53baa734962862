/*
 * Keeps one inotify descriptor watching folder trees and turns its events into one list of changed
 * paths, each path once. Watch opens the descriptor on first use and walks each folder breadth
 * first through addTree, which stores every watch in m_folders under its folder name with a
 * trailing "/". Read drains the non-blocking descriptor, maps each event's watch back to its
 * folder and hands the path to note, which keeps m_order and its index m_changeAt in step. Folders
 * made later are added from Read, and folders moved away are dropped by forget. Take hands out the
 * list and empties both.
 */
#include "core/treewatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace vorn {

namespace {

// Files made, written and closed, deleted, moved; folders going.
constexpr uint32_t kMask = IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
                           | IN_ONLYDIR | IN_DONT_FOLLOW;

bool Hidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

} // namespace

// A trailing "/" is added before sorting so a prefix test matches whole names only: "/a/b/" starts
// with "/a/", "/ab/" does not. After sorting, everything below a kept root follows it directly, so
// comparing with the last kept root is enough.
QStringList TTreeWatch::Roots(const QStringList &folders)
{
    QStringList clean;
    for (const QString &f : folders)
        if (!f.isEmpty())
            clean << QDir::cleanPath(f) + QLatin1Char('/');
    clean.sort();
    clean.removeDuplicates();
    QStringList roots;
    for (const QString &f : std::as_const(clean))
        if (roots.isEmpty() || !f.startsWith(roots.back()))
            roots << f;
    // Drops the "/" added above.
    for (QString &r : roots)
        if (r.size() > 1)
            r.chop(1);
    return roots;
}

TTreeWatch::~TTreeWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The descriptor outlives the call, so a later call adds trees to the same watch set, and folders
// watched earlier count against the new bound; m_full is reset, so the result and `why` speak of
// this call only.
bool TTreeWatch::Watch(const QStringList &folders, int maxFolders, QString *why)
{
    if (m_fd < 0) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            if (why)
                *why = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
    }
    m_maxFolders = maxFolders;
    m_full = false;
    for (const QString &folder : folders)
        addTree(QDir::cleanPath(folder), false);
    if (m_full && why)
        *why = QCoreApplication::translate("TTreeWatch", "Somente %1 pastas são observadas; mudanças nas demais não são vistas.").arg(m_maxFolders);
    // False also when no folder is watched at all, even if the bound was not reached.
    return !m_full && !m_folders.isEmpty();
}

void TTreeWatch::addTree(const QString &folder, bool tellFiles)
{
    // Breadth first, so a bound leaves the deepest folders out.
    QStringList queue{folder};
    for (qsizetype i = 0; i < queue.size(); ++i) {
        // Checked before every folder, so the number of watches never passes m_maxFolders; with a
        // bound of 0 nothing is watched and m_full is set.
        if (m_folders.size() >= m_maxFolders) {
            m_full = true;
            return;
        }
        const QString &dir = queue[i];
        // The kernel gives back the existing watch for a folder already watched, so insert then
        // only replaces its name.
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), kMask);
        if (wd < 0) {
            // The system's own bound (max_user_watches) counts as ours.
            if (errno == ENOSPC)
                m_full = true;
            // Any other failure (folder gone, no permission, a symbolic link refused by
            // IN_DONT_FOLLOW) leaves that folder and everything below it out without a word.
            continue;
        }
        const QString withSlash = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
        m_folders.insert(wd, withSlash);
        const QDir d(dir);
        for (const QString &sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            if (!Hidden(sub))
                queue << withSlash + sub;
        // A folder that came after the watch started may have files already
        // (moved in whole, or written before its watch was set).
        if (tellFiles)
            for (const QString &file : d.entryList(QDir::Files))
                note(withSlash + file, false, false);
    }
}

// A repeated path keeps its first place and takes the newest state: a file written then deleted
// ends as Gone at the place of the write.
void TTreeWatch::note(const QString &path, bool gone, bool folder)
{
    const auto it = m_changeAt.constFind(path);
    if (it != m_changeAt.constEnd()) {
        TChange &c = m_order[size_t(*it)];
        c.Gone = gone;
        c.Folder = folder;
        return;
    }
    m_changeAt.insert(path, int(m_order.size()));
    m_order.push_back({path, gone, folder});
}

bool TTreeWatch::Read()
{
    if (m_fd < 0)
        return false;
    // Aligned so the cast of each event below is valid.
    alignas(inotify_event) char buffer[32 * 1024];
    bool said = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the loop; `said` tells whether
        // any read returned data.
        if (n <= 0)
            return said; // EAGAIN: all read
        said = true;
        ssize_t pos = 0;
        // Each event is the fixed header plus `len` bytes of padded name; a partial event at the
        // end is left unread.
        while (pos + ssize_t(sizeof(inotify_event)) <= n) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buffer + pos);
            const ssize_t size = ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
            if (size > n - pos)
                break;
            pos += size;
            // The overflow event carries no folder; m_lost makes Take tell the reader to read the
            // folders again.
            if (ev->mask & IN_Q_OVERFLOW) {
                m_lost = true;
                continue;
            }
            // Sent when a watch ends (its folder deleted, or removed by forget), after which the
            // number may be reused.
            if (ev->mask & IN_IGNORED) {
                m_folders.remove(ev->wd);
                continue;
            }
            const auto folder = m_folders.constFind(ev->wd);
            if (folder == m_folders.constEnd())
                continue;
            // Drops the stored trailing "/"; the watch itself goes when IN_IGNORED follows.
            if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                // Told by its parent too (unless it was a watched top).
                note(folder->chopped(1), true, true);
                continue;
            }
            const QString name = ev->len ? QFile::decodeName(ev->name) : QString();
            if (name.isEmpty() || Hidden(name))
                continue;
            const QString path = *folder + name;
            const bool isFolder = ev->mask & IN_ISDIR;
            if (ev->mask & (IN_DELETE | IN_MOVED_FROM)) {
                note(path, true, isFolder);
                // A folder moved away keeps its watches, under names that
                // no longer hold: they go (moved back in, it is watched anew).
                if (isFolder && (ev->mask & IN_MOVED_FROM))
                    forget(path + QLatin1Char('/'));
            } else if (isFolder) {
                // tellFiles is true so files already inside the new folder are reported as made.
                if (ev->mask & (IN_CREATE | IN_MOVED_TO))
                    addTree(path, true);
            } else {
                // Made, written and closed, or moved in: present; a create followed by a
                // close-write still gives one entry.
                note(path, false, false);
            }
        }
    }
}

// Prefix test on names ending in "/": below "/p/old/" removes "/p/old/" and "/p/old/x/" but not
// "/p/older/".
void TTreeWatch::forget(const QString &below)
{
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it->startsWith(below)) {
            inotify_rm_watch(m_fd, it.key());
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<TTreeWatch::TChange> TTreeWatch::Take(bool *lost)
{
    if (lost)
        *lost = m_lost;
    m_lost = false;
    // Cleared together with m_order, since its values are places in that vector.
    m_changeAt.clear();
    return std::exchange(m_order, {});
}

} // namespace vorn
