#pragma once
// A project's symbol list as the project model sees it: loaded and saved
// beside the project file, told when a file is renamed.

#include <QString>
#include <cstdint>

namespace vorn {

class ISymbolStore
{
public:
    virtual ~ISymbolStore() = default;
    virtual bool LoadFromFile(const QString &fileName) = 0;
    virtual bool SaveToFile(const QString &fileName) = 0;
    // Every symbol of the old file takes the new name and identity.
    virtual void RenameFile(int32_t oldId, const QString &oldName, int32_t newId, const QString &newName) = 0;
};

} // namespace vorn
