#pragma once
// The steps of a change to a table, its memo file and its indexes. Each
// change is ordered so that a process killed between two writes leaves every
// file readable (the record old or new, each index tree whole); the data a
// later write depends on is made durable first (fdatasync), so the order
// holds through a power loss too.
//
// For the tests of that order, VORN_TABLE_KILL_AT=n makes the process kill
// itself (SIGKILL, as a crash) before its n-th write of a table, memo or
// index file; counting up from 1 until the change finishes visits every
// point between two writes.

#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace vorn::tablewrite {

inline void BeforeWrite()
{
    static const qint64 killAt = qEnvironmentVariableIntValue("VORN_TABLE_KILL_AT");
    static std::atomic<qint64> writes{0};
    if (killAt > 0 && ++writes == killAt)
        std::raise(SIGKILL);
}

// What was written to `file` on the disk before anything that points at it.
inline bool Sync(QFile &file) { return file.flush() && ::fdatasync(file.handle()) == 0; }

} // namespace vorn::tablewrite
