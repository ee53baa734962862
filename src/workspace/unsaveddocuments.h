#pragma once
// What the build needs from the open editors: the text of every document
// with unsaved changes, so it can build from a temporary copy of it.

#include <QString>
#include <vector>

namespace vorn {

struct UnsavedDocument
{
    QString fileName;
    QString text;
};

class IUnsavedDocuments
{
public:
    virtual ~IUnsavedDocuments() = default;
    virtual std::vector<UnsavedDocument> ModifiedDocuments() const = 0;
};

} // namespace vorn
