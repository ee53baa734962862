/*
 * Implements the "project" command. projectCommand dispatches on the first argument to show,
 * resave, convert and rename here, and to the recompile, options and import handlers declared in
 * the included headers. show, resave and rename load through loadProject, which first loads the
 * compiler definitions into a CommandProject and then opens the project into its list, giving the
 * list a pointer to those definitions. convert works on the files directly, without loading any
 * definitions. Each handler returns 0 on success, 1 when a file or the project fails and 2 on
 * wrong arguments.
 */
#include "app/clicommands.h"
#include "app/cli_import.h"
#include "app/cli_recompile.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/messagesink.h"
#include "core/userprompt.h"
#include "project/projectfile.h"
#include "project/projectlist.h"
#include "project/project.h"
#include "workspace/filerename.h"

#include <QFileInfo>

namespace vorn::cli {

namespace {

// Prints each non-empty property of a unit or parameter set, indented by two spaces, with its name
// lower-cased. skipFileName drops the "filename" property in any letter case, because show already
// prints the file name on the unit's own line.
void printEntries(QTextStream &out, const TUnit &unit, bool skipFileName)
{
    for (int i = 0; i < unit.PropertyCount(); ++i) {
        const TUnitProperty *p = unit.PropertyAt(i);
        if (skipFileName && p->Name.compare(QLatin1String("filename"), Qt::CaseInsensitive) == 0)
            continue;
        if (!p->Value.isEmpty())
            out << "  " << p->Name.toLower() << '=' << p->Value << '\n';
    }
}

// A project a command reads, with the compiler definitions it is read with.
struct CommandProject
{
    // Declared before list, so it is built first and destroyed last: the list is given a pointer
    // to it in loadProject.
    TCompilerList compilers;
    TProjectList list;
};

// Returns 0 with loaded.list holding the opened project. Returns 1 when the path is not a regular
// file or OpenProject fails; only the first case prints a message here.
int loadProject(Context &c, const QString &file, CommandProject &loaded)
{
    if (!QFileInfo(file).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << file << '\n';
        return 1;
    }
    // The compiler definitions, as a build has them: the project's compiler
    // is then reported only when it really is unknown (a build would fail).
    LoadBuildEnvironment(loaded.compilers, *c.prompt, c.folders);
    // The reader shows its errors through the prompt (standard error here).
    loaded.list.SetContext({c.prompt, c.messages, &loaded.compilers});
    // The absolute path is passed, so the opened project's file name does not depend on the
    // working directory.
    if (!OpenProject(loaded.list, QFileInfo(file).absoluteFilePath()))
        return 1;
    return 0;
}

// Takes exactly one file. It prints the general properties as lowercase name=value lines, then
// each compiler parameter set with its presets name and entries, then each unit with its main
// value and entries.
int projectShow(Context &c, const QStringList &args)
{
    if (args.size() != 1) {
        c.err << Usage();
        return 2;
    }
    CommandProject loaded;
    if (int rc = loadProject(c, args.at(0), loaded))
        return rc;
    const TProject &project = *loaded.list.Current();
    for (const QString &name : project.GetPropertyNames())
        c.out << name.toLower() << '=' << project.GetValue(name) << '\n';
    const TCompilerParamsList &params = project.CompilerParamsList();
    for (int i = 0; i < params.Count(); ++i) {
        const TCompilerParam &param = *params.Items(i);
        c.out << "compilerparam " << param.Name() << '\n';
        if (!param.PresetsName().isEmpty())
            c.out << "  presetsname=" << param.PresetsName() << '\n';
        printEntries(c.out, param, false);
    }
    for (int i = 0; i < project.UnitCount(); ++i) {
        const TUnit &unit = *project.UnitAt(i);
        c.out << "unit " << unit.Filename() << '\n';
        if (!unit.Main().isEmpty())
            c.out << "  main=" << unit.Main() << '\n';
        printEntries(c.out, unit, true);
    }
    return 0;
}

int projectResave(Context &c, const QStringList &args)
{
    if (args.size() != 2) {
        c.err << Usage();
        return 2;
    }
    CommandProject loaded;
    if (int rc = loadProject(c, args.at(0), loaded))
        return rc;
    QString error;
    // The loaded project is written under the absolute output path. On failure SaveAs's error text
    // is printed and the exit code is 1.
    if (!loaded.list.Current()->SaveAs(QFileInfo(args.at(1)).absoluteFilePath(), &error)) {
        c.err << error << '\n';
        return 1;
    }
    return 0;
}

// Only checks that the input file exists. ConvertOldProjectFile reads OLD and writes NEW without
// loading any compiler definitions.
int projectConvert(Context &c, const QStringList &args)
{
    if (args.size() != 2) {
        c.err << Usage();
        return 2;
    }
    if (!QFileInfo(args.at(0)).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << args.at(0) << '\n';
        return 1;
    }
    QString error;
    if (!ConvertOldProjectFile(args.at(0), args.at(1), &error)) {
        c.err << error << '\n';
        return 1;
    }
    return 0;
}

int projectRename(Context &c, const QStringList &args)
{
    if (args.size() != 3) {
        c.err << Usage();
        return 2;
    }
    CommandProject loaded;
    if (int rc = loadProject(c, args.at(0), loaded))
        return rc;
    TProject *project = loaded.list.Current();
    // A relative path is resolved against the current directory so that it can match the project's
    // file list. IndexOfFile gives a negative index for a file the project does not contain.
    const QString file = QFileInfo(args.at(1)).isAbsolute() ? args.at(1) : QFileInfo(args.at(1)).absoluteFilePath();
    const int index = project->IndexOfFile(file);
    if (index < 0) {
        c.err << tr("O arquivo não faz parte do projeto: ") << args.at(1) << '\n';
        return 1;
    }
    // The unit's stored file name is used as the old name, rather than the argument as typed, both
    // for the rename and for the printed lines.
    const QString old = project->UnitAt(index)->Filename();
    QString projectError;
    // projectError collects a problem with updating the project in addition to the outcome of the
    // rename. It is reported only in the Renamed case.
    const RenameOutcome outcome = RenameFileOfProject(old, args.at(2), project, &projectError);
    switch (outcome.result) {
    case RenameResult::SameName:
        c.out << "unchanged " << old << '\n';
        return 0;
    case RenameResult::Refused:
    case RenameResult::Failed:
        c.err << outcome.error << '\n';
        return 1;
    case RenameResult::Renamed:
        break;
    }
    // The rename line is printed before projectError is checked, so it appears even when the exit
    // code then becomes 1.
    c.out << "renamed " << old << " -> " << outcome.newPath << '\n';
    if (!projectError.isEmpty()) {
        c.err << projectError << '\n';
        return 1;
    }
    return 0;
}

// args.value(0) gives an empty string when there are no arguments. An empty verb matches nothing
// and leads to the usage text and exit code 2.
int projectCommand(Context &c, const QStringList &args)
{
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("show"))
        return projectShow(c, rest);
    if (verb == QLatin1String("resave"))
        return projectResave(c, rest);
    if (verb == QLatin1String("convert"))
        return projectConvert(c, rest);
    if (verb == QLatin1String("rename"))
        return projectRename(c, rest);
    if (verb == QLatin1String("recompile"))
        return ProjectRecompileCommand(c, rest);
    if (verb == QLatin1String("options"))
        return ProjectOptionsCommand(c, rest);
    if (verb == QLatin1String("import"))
        return ProjectImportCommand(c, rest);
    c.err << Usage();
    return 2;
}

const CommandRegistration registration{
    "project",
    "  project show FILE.Vorn          print a project's settings, parameter sets and files\n"
    "  project resave FILE.Vorn OUT    load a project and save it under a new name\n"
    "  project convert OLD NEW.Vorn    convert a project file of the older format\n"
    "  project rename FILE.Vorn FILE NEWNAME\n"
    "                                  rename one of the project's files in its folder\n"
    "  project recompile FILE.Vorn --preset ID... [--defines T] [--prepare CMD] [--finalize CMD]\n"
    "                                  rebuild once per preset, with a task before and after each\n"
    "  project import med|mymake|xbuild|xmate|hbmk2 FOREIGN [FILE.Vorn] [--create] [--windows]\n"
    "                                  add the files (of hbmk2 also the settings) of another tool's project\n"
    "                                  (--windows: for the Windows program, hbmk2's -plat=win)\n"
    "  project options FILE.Vorn [--tick ID] [--untick ID] [--dev ID] [--add F] [--remove F]\n"
    "                  [--set NAME=VALUE]...  change the project's options, save, show\n"
    "                                  (NAME: a general option, or a compiler parameter as hbflags\n"
    "                                  or Harbour.xCompiler.hbflags)\n",
    projectCommand};

} // namespace

} // namespace vorn::cli
