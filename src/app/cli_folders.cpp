// vorn folders BASE TEXT
// A folder list field's text as the folder list editor reads it: one absolute
// folder per line with "ok" or "missing", then "= " and the text that
// confirming the editor writes back.
#include "app/clicommands.h"
#include "core/paths.h"

#include "core/folderlist.h"

#include <QDir>

namespace vorn::cli {

namespace {

int foldersCommand(Context &c, const QStringList &args)
{
    if (args.size() != 2 || args.at(0).isEmpty() || (args.at(0).startsWith(u'-') && args.at(0).size() > 1))
        return (c.err << Usage(), 2);
    // The base as typed on the command line may be relative to where the
    // command runs; the folders then resolve against the base only.
    QString base = args.at(0);
    if (!IsAbsoluteName(base))
        base = QDir::cleanPath(QDir::current().absoluteFilePath(base));
    QString error;
    const QStringList folders = ReadFolderList(args.at(1), base, &error);
    if (!error.isEmpty())
        return (c.err << error << '\n', 1);
    for (const QString &folder : folders)
        c.out << folder << '\t' << (FolderExists(folder) ? "ok" : "missing") << '\n';
    c.out << "= " << WriteFolderList(folders, base) << '\n';
    return 0;
}

const CommandRegistration registration{
    "folders",
    "  folders BASE TEXT               a folder list field's text: folder<TAB>ok|missing per line,\n"
    "                                  then \"= \" and the text written back\n",
    foldersCommand};

} // namespace

} // namespace vorn::cli
