/*
 * Renames a file within its own folder and, for a file the project holds, renames the matching
 * unit and saves the project. RenameFileOfProject runs RenameFileInFolder first and touches the
 * project only after the file has actually moved.
 */
#include "workspace/filerename.h"

#include "core/paths.h"
#include "project/project.h"
#include "project/unit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

RenameOutcome RenameFileInFolder(const QString &path, const QString &newName)
{
    RenameOutcome outcome;
    const QString name = newName.trimmed();
    const QFileInfo info(path);
    // This check runs before the name is validated and ignores case, so "Main.prg" for "main.prg"
    // reports SameName without touching the disk.
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
        outcome.result = RenameResult::SameName;
        return outcome;
    }
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        outcome.result = RenameResult::Refused;
        outcome.error = QCoreApplication::translate("FileRename", "O novo nome deve ser um nome de arquivo, sem \"/\" nem \"\\\": o arquivo fica na "
                                       "mesma pasta.");
        return outcome;
    }
    // The target always sits in the source's folder, because names with separators, ".", or ".."
    // were refused above.
    const QString target = info.dir().filePath(name);
    // QFile::rename never replaces an existing file.
    if (!info.isFile() || QFileInfo::exists(target) || !QFile::rename(path, target)) {
        outcome.result = RenameResult::Failed;
        outcome.error = QCoreApplication::translate("FileRename", "Operação falhou!");
        return outcome;
    }
    outcome.result = RenameResult::Renamed;
    outcome.newPath = target;
    return outcome;
}

RenameOutcome RenameFileOfProject(const QString &path, const QString &newName, TProject *project, QString *projectError)
{
    RenameOutcome outcome = RenameFileInFolder(path, newName);
    if (outcome.result != RenameResult::Renamed || !project)
        return outcome;
    // The unit is looked up by the old path, which the project still holds; a file outside the
    // project is renamed with no project change.
    if (const int index = project->IndexOfFile(path); index >= 0) {
        project->RenameUnitFile(*project->UnitAt(index), outcome.newPath);
        QString error;
        // A failed save leaves the rename done and reported as Renamed; only projectError tells of
        // the failure.
        if (!project->Save(&error) && projectError)
            *projectError = error;
    }
    return outcome;
}

} // namespace vorn
