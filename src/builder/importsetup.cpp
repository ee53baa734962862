#include "builder/importsetup.h"

#include "builder/compilerlist.h"
#include "project/project.h"

namespace vorn {

namespace {

const TCompiler *harbourDefinition(const TCompilerList &compilers)
{
    return compilers.Items(compilers.IndexOfFileName(HarbourGccDefinitionFile()));
}

} // namespace

QString HarbourImportPreset(const TCompilerList &compilers)
{
    if (const TCompiler *definition = harbourDefinition(compilers))
        for (const TCompilerPreset &preset : definition->ParsedPresets())
            if (!preset.ID.trimmed().isEmpty())
                return preset.ID.trimmed();
    return QString();
}

ImportDefinition HarbourImportDefinition(TCompilerList &compilers, const TProject &project)
{
    compilers.SetItemIndex(compilers.IndexForProject(project));
    ImportDefinition definition;
    if (const TCompiler *harbour = harbourDefinition(compilers)) {
        definition.key = [harbour](const QString &key) { return harbour->GetKey(key); };
        if (harbour->IndexOfPresetID(project.Compiler()) >= 0)
            definition.presetId = project.Compiler().trimmed();
    }
    return definition;
}

} // namespace vorn
