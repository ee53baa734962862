#include "builder/buildsetup.h"

#include "builder/compilerlist.h"
#include "scriptc/scriptcompile.h"

namespace vorn {

void LoadBuildEnvironment()
{
    TCompiler::SetScriptCompiler([](const QString &script) { return CompileScriptFile(script); });
    CompilerList().LoadDefinitions(ScriptsFolder());
    SetDefinitionCatalog(&CompilerList());
}

} // namespace vorn
