#pragma once
// A POSIX lock of a range of a file's bytes, as Harbour's drivers place them
// (fcntl, never waiting): a record, a table's header, an index.

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace vorn {

// `type`: F_RDLCK, F_WRLCK or F_UNLCK. False when another process holds the bytes.
inline bool FcntlLock(int fd, qint64 start, qint64 length, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(start);
    lock.l_len = off_t(length);
    int result;
    do {
        result = fcntl(fd, F_SETLK, &lock);
    } while (result == -1 && errno == EINTR);
    return result == 0;
}

} // namespace vorn
