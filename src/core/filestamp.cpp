/*
 * Takes one stat of the path; an empty path or a failed stat leaves the default stamp: not
 * existing, size -1.
 */
#include "core/filestamp.h"

#include <QFile>
#include <sys/stat.h>

namespace vorn {

TFileStamp FileStampOf(const QString &path)
{
    TFileStamp stamp;
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.isFile = S_ISREG(info.st_mode);
    // For example, 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.size = qint64(info.st_size);
    return stamp;
}

} // namespace vorn
