#pragma once
// The comparison as a tool of the workbench: "Comparar arquivos..." and
// "Comparar pastas..." open an empty comparison tab; its files or folders
// come from its own commands.

#include "workbench/ui/workbench.h"

namespace vorn {

inline const QString kFileDiffTabKind = QStringLiteral("diff");
inline const QString kFolderDiffTabKind = QStringLiteral("diff-folders");

class TDiffTool : public IWorkbenchTool
{
public:
    void Initialise(IWorkbench &bench) override;
};

} // namespace vorn
