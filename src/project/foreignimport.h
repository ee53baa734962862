#pragma once
// Importing the files of another build tool's project into a project: MED
// projects (.mpj), MyMake files (.mmk), xBuild projects (.xbp), xMate
// projects (.xhp), and hbmk2 projects (.hbp, .hbm), of which also the
// folders, libraries, defines, output and the Harbour options are taken.
//
// The readers are pure: text in, names out. The import resolves every name
// against the foreign file's folder, adds what the project lacks with the
// standard properties, and saves the project.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vorn {

class TProject;

enum class ForeignFormat { Med, MyMake, XBuild, XMate, Hbmk2 };

// "med", "mymake", "xbuild", "xmate" or "hbmk2" (any case); none for others.
std::optional<ForeignFormat> ForeignFormatFromName(const QString &name);

// The text's lines, split at CR LF, LF or CR, without their line ends.
QStringList SplitForeignLines(const QString &text);

// A file name as written in a foreign project, as the project keeps it:
// relative names lie below `folder` (never the current folder), `\` reads
// as a separator; a name with a drive letter stays as written.
QString ResolveForeignName(const QString &name, const QString &folder);

// The file names a foreign project lists, in order, as written there.
QStringList ReadMedNames(const QString &text);
QStringList ReadMyMakeNames(const QString &text);
QStringList ReadXBuildNames(const QString &text);
QStringList ReadXMateNames(const QString &text);

// What an hbmk2 project reads besides its own file: nested .hbm and .hbc
// files, folder listings for wildcards, environment variables for ${NAME}.
struct Hbmk2Access
{
    // A file's text; none when it cannot be read.
    std::function<std::optional<QString>(const QString &path)> readFile;
    // The names of the files in a folder.
    std::function<QStringList(const QString &folder)> listFolder;
    std::function<QString(const QString &name)> environment;
    // The platform the project is read for: hbmk2's -plat= ("win" reads it
    // as for win/mingw64); empty: this one (linux/gcc).
    QString platform;
};
// The disk and the process's environment.
Hbmk2Access Hbmk2DiskAccess();

// What an hbmk2 project file asks for, as this program can keep it. Paths
// are absolute: relative ones lie below the folder of the file naming them.
struct Hbmk2Project
{
    QStringList sources;
    QStringList includePaths;   // -i, -incpath=, incpaths= of .hbc files
    QStringList libraryPaths;   // -L, libpaths=
    QStringList libraries;      // -l, libs= (names without "lib")
    QStringList excludedLibraries; // -l-NAME: not linked, also not from the default list
    QStringList defines;        // -d: NAME or NAME=value (for the Harbour compiler only)
    QStringList harbourLevels;  // -w<n>, -es<n>, -gc<n> (-w is -w1, -es -es0, -gc -gc0)
    QStringList harbourFlags;   // the other switches of the Harbour compiler, as written (-kmo, -l, -i-)
    QStringList prgFlags;       // -prgflag=, prgflags=
    QStringList cFlags;         // -cflag=, -cflag+=, cflags=
    QStringList ldFlags;        // -ldflag=, -ldflag+=, ldflags=
    QString mainFunction;       // -main=: where the program starts (empty: its first function)
    QString virtualMachine;     // -mt: "hbvmmt", -st: "hbvm"; the last one given (empty: none)
    std::optional<bool> nulRdd; // -nulrdd, -nulrdd-: linked without database drivers
    QString outputName;         // -o: the name part (empty when none)
    QString outputFolder;       // -o: the folder part, absolute (empty when none)
    QString targetType;         // "hbexe", "hblib" or "hbdyn": the first one given
    // Read for Windows only (else ignored, as on this platform):
    std::optional<bool> gui;    // -gui, -std: a program with windows only, or a console one
    QStringList terminals;      // -gt<name>: terminal drivers linked (gtwvg, gtwvt...)
    QStringList ignored;        // options and lines this program does not keep
    QString error;              // the project file itself cannot be read
};

// Reads an hbmk2 project (.hbp or .hbm) with its nested files, each read
// once; a package file (.hbc) given itself is read as one (its libraries,
// folders and flags). Targets this platform: the filters {linux}, {unix},
// {gcc} and {allgcc} hold, every other one fails; with access.platform
// "win", {win}, {allwin}, {mingw64}, {allmingw} and {allgcc} hold instead.
// Nothing is run.
Hbmk2Project ReadHbmk2Project(const QString &fileName, const Hbmk2Access &access = Hbmk2DiskAccess());

// Whether the Harbour compiler itself takes `option` (as its command line
// reads switches: "-kmo", "-w3", "-es2", "-gc3", "-l", "-u", "-dNAME",
// "-i-", several in one as "-q0-w3"); hbmk2 hands such options to it.
bool IsHarbourCompilerSwitch(const QString &option);

struct ForeignImportResult
{
    QStringList added;   // full names of files added that exist
    QStringList missing; // full names of files added that do not exist
    QStringList skipped; // full names of files the project already had
    QStringList ignored; // what the foreign project asks for that is not kept
    QString error;       // the foreign file cannot be read, or the project not saved

    bool Succeeded() const { return error.isEmpty(); }
};

// What the hbmk2 import knows of the Harbour + GCC definition, from the
// loaded definitions (the project model does not read them itself).
struct ImportDefinition
{
    // The definition's file: Harbour.xCompiler, HarbourMinGW.xCompiler for
    // a Windows program (then the project is read as for Windows).
    QString fileName = QStringLiteral("Harbour.xCompiler");
    QString platform; // its target platform ("win"); empty: this one
    // A parameter set the import makes enables this preset (none: no preset).
    QString presetId;
    // The definition's keys, as ".hbwarnings.select"; without it the options
    // -w, -es and -gc, which the project keeps as the definition's choices,
    // are ignored.
    std::function<QString(const QString &key)> key;
};

// Imports a foreign project into `project` and saves it. A missing file is
// added all the same and reported to the project's message sink as
// "Arquivo não encontrado " + its name as written. When the foreign file
// cannot be read the project is left as it was.
//
// hbmk2's settings go to the project (PathCH, PathLib, OutPutName,
// OutPutPath, TargetType) and to its parameter set of the Harbour + GCC
// definition (made when missing): -w, -es and -gc, -mt/-st ("hbvm") and
// -nulrdd ("hbrdd") as the definition's choices; the other Harbour compiler
// switches, -prgflag= and the defines (which hbmk2 gives the Harbour
// compiler only) to "hbflags"; -main= to "hbmain"; -cflag= to "cflags";
// -ldflag= and the libraries as -l<name> to "ldflags" (the definition's
// "libs" would replace the Harbour libraries, where hbmk2 adds to them);
// -l-NAME to "hbnolibs". What the definition has no parameter for is
// reported as ignored.
ForeignImportResult ImportForeignProject(TProject &project, ForeignFormat format, const QString &foreignFile,
                                         const ImportDefinition &definition = {});

// The file name of the Harbour + GCC definition, the name of its parameter
// set in a project.
QString HarbourGccDefinitionFile();
// The definition of Windows programs built here (Harbour + MinGW-w64).
QString WindowsDefinitionFile();

// Makes and saves a new project for imported files: named after the file,
// its root the file's folder, a program of this platform (no extension),
// built with `presetId` of the Harbour + GCC definition, what the build makes
// on the way in "obj". Refuses a file that exists.
// `definitionFile`: the toolchain whose parameters the project gets
// (Harbour.xCompiler when empty).
bool CreateImportProjectFile(const QString &fileName, const QString &presetId, QString *error = nullptr,
                             const QString &definitionFile = QString());

} // namespace vorn
