#pragma once
// What a build asks of a file: whether it is there, when it last changed
// (to the nanosecond, no time zone involved) and how large it is, in one
// look at the file system.

#include <QString>
#include <QtGlobal>

namespace vorn {

struct TFileStamp
{
    bool exists = false;
    bool isFile = false;
    qint64 modifiedNs = 0; // since the epoch
    qint64 size = -1;

    bool operator==(const TFileStamp &) const = default;
};

TFileStamp FileStampOf(const QString &path);

} // namespace vorn
