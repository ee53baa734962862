#pragma once
// Reports changes in a folder: names created, deleted or moved, files
// written in place, attributes. Built on inotify read through a socket
// notifier, so OnChange always runs on the thread that owns the watch (the
// user interface's); QFileSystemWatcher would miss writes into files of the
// watched folder.
//
// A burst of changes is reported once: a report follows 100 ms after the
// last change, but at the latest 500 ms after the first unreported one, so
// a folder that keeps changing is still reported while it does.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace vorn {

class TDirectoryWatch : public QObject
{
    Q_OBJECT
public:
    enum TNotifyFilter {
        nfFilename = 0x01,
        nfDirname = 0x02,
        nfAttrib = 0x04,
        nfSize = 0x08,
        nfLastWrite = 0x10,
        nfSecurity = 0x20,
    };
    static constexpr int DefaultFilters = nfFilename | nfDirname | nfLastWrite;
    static constexpr int QuietMs = 100;   // a change is reported once this long passes without another
    static constexpr int LatestMs = 500;  // ... or this long after the first unreported change

    explicit TDirectoryWatch(QObject *parent = nullptr);
    ~TDirectoryWatch() override;

    // With a trailing "/". Setting it empty makes the watch inactive;
    // another value must name an existing folder, else VornError
    // "Pasta inválida: " + path and nothing changes. A running watch
    // moves to the new folder.
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &path);

    // Activating needs an existing Directory (else VornError and the watch
    // stays inactive).
    bool Active() const { return m_active; }
    void SetActive(bool active);

    int NotifyFilters() const { return m_filters; }
    void SetNotifyFilters(int filters);
    bool WatchSubDirs() const { return m_subDirs; }
    void SetWatchSubDirs(bool on);

    // Whether the system is notifying now. An active watch whose folder
    // vanished or could not be watched is not (it waits for a new
    // Directory); LastError() says why.
    bool Watching() const { return m_fd >= 0 && !m_wds.isEmpty(); }
    QString LastError() const { return m_error; }

    std::function<void()> OnChange;

private:
    void start();
    void stop();
    void addWatch(const QString &path, bool recurse);
    void readEvents();
    void noteChange();
    void report();
    uint32_t systemMask() const;

    QString m_directory;
    int m_filters = DefaultFilters;
    bool m_subDirs = false;
    bool m_active = false;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_wds; // watch descriptor -> folder
    QString m_error;
    QTimer m_quiet;  // restarted by each change
    QTimer m_latest; // started by the first unreported change
};

} // namespace vorn
