#include "builder/importsetup.h"

#include "builder/compilerlist.h"
#include "project/project.h"

namespace vorn {

namespace {

const TCompiler *harbourDefinition()
{
    return CompilerList().Items(CompilerList().IndexOfFileName(HarbourGccDefinitionFile()));
}

} // namespace

QString HarbourImportPreset()
{
    if (const TCompiler *definition = harbourDefinition())
        for (const TCompilerPreset &preset : definition->ParsedPresets())
            if (!preset.ID.trimmed().isEmpty())
                return preset.ID.trimmed();
    return QString();
}

ImportDefinition HarbourImportDefinition(const TProject &project)
{
    CompilerList().SetItemIndex(CompilerList().IndexForProject(project));
    ImportDefinition definition;
    if (const TCompiler *harbour = harbourDefinition()) {
        definition.key = [harbour](const QString &key) { return harbour->GetKey(key); };
        if (harbour->IndexOfPresetID(project.Compiler()) >= 0)
            definition.presetId = project.Compiler().trimmed();
    }
    return definition;
}

} // namespace vorn
