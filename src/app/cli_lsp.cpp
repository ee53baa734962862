// vorn lsp: the language server on standard input and output, for editors
// that speak the Language Server Protocol (lsp/lspserver.h). A project named
// at initialize (or the only .Vorn file of the workspace folder) gives the
// files, the compiler definition, the Harbour of its preset and its include
// folders and defines; without one, every source under the folders counts.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/compilerdefinition.h"
#include "builder/compilerlist.h"
#include "lsp/lspserver.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "project/unit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorn::cli {

namespace {

QStringList listOf(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

int lspCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty() && args != QStringList{QStringLiteral("--stdio")}) {
        c.err << Usage();
        return 2;
    }
    TCompilerList compilers;
    TProjectList projects({c.prompt, c.messages, &compilers});
    bool environmentLoaded = false;
    auto openProject = [&](const QString &file, TLspWorkspace &workspace, QString *error) {
        if (!environmentLoaded) {
            LoadBuildEnvironment(compilers, *c.prompt, c.folders);
            environmentLoaded = true;
        }
        if (!OpenProject(projects, file)) {
            *error = QStringLiteral("not a project file that can be read");
            return false;
        }
        const TProject &project = *projects.Current();
        const QString folder = QFileInfo(file).absolutePath();
        for (int i = 0; i < project.UnitCount(); ++i)
            workspace.projectFiles << QFileInfo(QDir(folder), project.UnitAt(i)->Filename()).absoluteFilePath();
        workspace.defines = listOf(project.Defines());
        const int index = compilers.IndexForProject(project);
        if (index < 0)
            return true; // its files are known; the compiler's settings are not
        const TCompiler *definition = compilers.Items(index);
        workspace.definitionFile = definition->FileName();
        workspace.harbour = PresetProgram(compilers, project, QStringLiteral("harbour"));
        const int presetIndex = definition->IndexOfPresetID(project.Compiler());
        if (presetIndex >= 0) {
            const TCompilerPreset preset = definition->ParsedPresets().at(size_t(presetIndex));
            workspace.includeFolders = listOf(preset.INCLUDE);
            workspace.defines << listOf(preset.DEFINES);
        }
        return true;
    };
#if defined(__GLIBC__)
    // A server that lives long and takes a large document now and then: the
    // blocks of a large text (its message, its UTF-8 copy for the parser)
    // go back to the system when freed, not kept in the heap for ever.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Standard output carries the protocol alone: nothing else may write there.
    c.out.flush();
    TLspServer server(STDIN_FILENO, STDOUT_FILENO, openProject);
    return server.Run();
}

const CommandRegistration registration{
    "lsp",
    "  lsp [--stdio]                   the language server (Language Server Protocol) on standard input and output\n",
    lspCommand};

} // namespace

} // namespace vorn::cli
