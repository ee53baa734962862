#pragma once
// What the build needs from the open editors: the text of every document
// with unsaved changes, so it can build from a temporary copy of it.

#include <QByteArray>
#include <QString>
#include <vector>

namespace vorn {

struct UnsavedDocument
{
    QString fileName;
    QString text;
    // What saving the document would write (its encoding, byte-order mark
    // and every NUL kept); empty when only the text is known.
    QByteArray bytes;
};

class IUnsavedDocuments
{
public:
    virtual ~IUnsavedDocuments() = default;
    virtual std::vector<UnsavedDocument> ModifiedDocuments() const = 0;
};

} // namespace vorn
