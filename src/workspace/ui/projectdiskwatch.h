#pragma once
// The folders of the current project's files, watched for changes made on
// the disk by other programs (a checkout, a generator, another editor): a
// burst is told once, after a pause of kQuietMs or at the latest kLatestMs
// after its first change, so a checkout of a thousand files costs one pass.

#include "core/treewatch.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace vorn {

class TProjectDiskWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 200;
    static constexpr int kLatestMs = 1000;
    static constexpr int kMaxFolders = 8192;

    explicit TProjectDiskWatch(QObject *parent = nullptr);
    ~TProjectDiskWatch() override;

    // Watches the folders the files are in (and those below them); the
    // last watch ends. Empty: nothing is watched.
    void Watch(const QStringList &files);
    // The changes of a burst (`lost`: the system dropped some; whatever the
    // files hold may have changed).
    std::function<void(const std::vector<TTreeWatch::TChange> &changes, bool lost)> OnChanges;

    // Whether the folders are watched now (the listing done).
    bool Watching() const { return m_watch != nullptr; }

private:
    void install(const std::shared_ptr<TTreeWatch> &watch);
    void read();
    void tell();

    std::shared_ptr<TTreeWatch> m_watch;
    quint64 m_generation = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_quiet;
    QTimer m_latest;
};

} // namespace vorn
