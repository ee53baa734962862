/*
 * Finds the Harbour definition in the loaded list by its definition file name, the Windows one or
 * the Harbour + GCC one, and hands it to an import as a preset identifier and a key reader.
 */
#include "builder/importsetup.h"

#include "builder/compilerlist.h"
#include "project/project.h"

namespace vorn {

namespace {

const TCompiler *harbourDefinition(const TCompilerList &compilers, bool windows)
{
    // Items gives nullptr when IndexOfFileName finds no such file and returns -1.
    return compilers.Items(compilers.IndexOfFileName(windows ? WindowsDefinitionFile() : HarbourGccDefinitionFile()));
}

} // namespace

QString HarbourImportPreset(const TCompilerList &compilers, bool windows)
{
    if (const TCompiler *definition = harbourDefinition(compilers, windows))
        for (const TCompilerPreset &preset : definition->ParsedPresets())
            if (!preset.ID.trimmed().isEmpty())
                return preset.ID.trimmed();
    return QString();
}

ImportDefinition HarbourImportDefinition(TCompilerList &compilers, const TProject &project, bool windows)
{
    // Becomes -1 when the project is bound to nothing, which makes Current() null.
    compilers.SetItemIndex(compilers.IndexForProject(project));
    ImportDefinition definition;
    if (windows) {
        definition.fileName = WindowsDefinitionFile();
        definition.platform = QStringLiteral("win");
    }
    if (const TCompiler *harbour = harbourDefinition(compilers, windows)) {
        // The reader holds a pointer into compilers, so it works only while that definition stays
        // loaded.
        definition.key = [harbour](const QString &key) { return harbour->GetKey(key); };
        // The project's preset is passed on only when this definition has it; otherwise presetId
        // stays empty.
        if (harbour->IndexOfPresetID(project.Compiler()) >= 0)
            definition.presetId = project.Compiler().trimmed();
    }
    return definition;
}

} // namespace vorn
