#pragma once
// What the project model needs of the compiler definitions, kept small so the
// model builds and is tested without them. The definitions themselves
// implement these interfaces; whoever opens a project gives it the catalog
// (TProjectContext).

#include <QString>

namespace vorn {

class TUnit;

class IProjectDefinition
{
public:
    virtual ~IProjectDefinition() = default;
    // Adds to a file entry the per-file properties the definition declares
    // for the entry's extension.
    virtual void AddUnitProperties(TUnit &unit) const = 0;
    // The file that compiling `fileName` produces; empty when none.
    virtual QString OutputNameOf(const QString &fileName) const = 0;
};

class IDefinitionCatalog
{
public:
    virtual ~IDefinitionCatalog() = default;
    // The current definition of the list, or none.
    virtual IProjectDefinition *CurrentDefinition() = 0;
    // Whether `compiler` names a loaded definition or one of their presets.
    virtual bool IsCompilerKnown(const QString &compiler) = 0;
};

} // namespace vorn
