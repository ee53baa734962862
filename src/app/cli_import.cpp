// vorn project import FORMAT FOREIGN [P.Vorn] [--create] [--windows]: the
// files (and, of hbmk2 projects, the settings) of another tool's project added
// to a project, which --create makes first. Without P.Vorn it is the project
// beside the foreign file (X.hbp: X.Vorn), made when it is not there.
// --windows: the project's Windows program (an hbmk2 project read as for
// -plat=win, its settings kept for the Harbour + MinGW-w64 toolchain).
#include "app/cli_import.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/importsetup.h"
#include "core/paths.h"
#include "project/foreignimport.h"
#include "project/projectlist.h"

#include <QFile>
#include <QFileInfo>

namespace vorn::cli {

int ProjectImportCommand(Context &c, const QStringList &args)
{
    QStringList words;
    bool create = false, windows = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--create")) {
            create = true;
        } else if (a == QLatin1String("--windows")) {
            windows = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            c.err << Usage();
            return 2;
        } else {
            words << a;
        }
    }
    const std::optional<ForeignFormat> format = ForeignFormatFromName(words.value(0));
    if (!format || words.size() < 2 || words.size() > 3) {
        c.err << Usage();
        return 2;
    }
    const QString foreign = QFileInfo(words.at(1)).absoluteFilePath();
    if (!QFileInfo(foreign).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << words.at(1) << '\n';
        return 1;
    }
    const QString projectFile = words.size() == 3
                                    ? QFileInfo(words.at(2)).absoluteFilePath()
                                    : ChangeFileExt(foreign, QStringLiteral(".Vorn"));
    // Without a project named: the one beside the foreign file, made when
    // it is not there yet.
    if (words.size() == 2 && !QFileInfo::exists(projectFile))
        create = true;

    TCompilerList compilers;
    LoadBuildEnvironment(compilers, *c.prompt, c.folders);
    QString error;
    if (create && !CreateImportProjectFile(projectFile, HarbourImportPreset(compilers, windows), &error,
                                           windows ? WindowsDefinitionFile() : QString())) {
        c.err << error << '\n';
        return 1;
    }
    TProjectList list({c.prompt, c.messages, &compilers});
    if (!QFileInfo(projectFile).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << projectFile << '\n';
        return 1;
    }
    if (!OpenProject(list, projectFile))
        return 1;
    TProject &project = *list.Current();
    const ForeignImportResult result =
        ImportForeignProject(project, *format, foreign, HarbourImportDefinition(compilers, project, windows));
    auto shown = [&](const QString &name) { return ToStoredName(RelativeToRoot(name, project.Root())); };
    for (const QString &name : result.added)
        c.out << "added " << shown(name) << '\n';
    for (const QString &name : result.missing)
        c.out << "missing " << shown(name) << '\n';
    for (const QString &name : result.skipped)
        c.out << "skipped " << shown(name) << '\n';
    for (const QString &option : result.ignored)
        c.out << "ignored " << option << '\n';
    if (!result.Succeeded()) {
        c.err << result.error << '\n';
        // A project made for this import goes again: on disk it is still empty.
        if (create)
            QFile::remove(projectFile);
        return 1;
    }
    return 0;
}

} // namespace vorn::cli
