// vorn diff FOLDER1 FOLDER2 [--content]: the rows of the folder comparison,
// one per line ("<=|A|D|M> <D|F> <name>"; a folder of both sides is M when
// anything below it differs), then the status text. With --content, files
// of equal size are compared by their bytes, not times.
#include "app/cli_diff.h"

#include "diff/folderscompare.h"

namespace vorn::cli {

namespace {

QChar rowKind(uint8_t status)
{
    switch (status) {
    case esAdded:
        return QLatin1Char('A');
    case esDeleted:
        return QLatin1Char('D');
    case esModified:
        return QLatin1Char('M');
    default:
        return QLatin1Char('=');
    }
}

} // namespace

int DiffFoldersCommand(Context &c, const QStringList &args)
{
    QStringList folders;
    TFolderCompareOptions options;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--content")) {
            options.CompareContents = true;
        } else if (arg == QLatin1String("--ignore-case") || arg == QLatin1String("--ignore-blanks") ||
                   arg == QLatin1String("--report")) {
            // options of the file comparison: nothing to do for folders
        } else if (arg.startsWith(QLatin1String("--"))) {
            c.err << Usage();
            return 2;
        } else {
            folders << arg;
        }
    }
    if (folders.size() != 2) {
        c.err << Usage();
        return 2;
    }

    TFolderList lists[2];
    for (int side = 0; side < 2; ++side) {
        QString error;
        if (!ListFolder(folders[side], lists[side], &error)) {
            c.err << error << '\n';
            return 1;
        }
    }
    const TFolderCounts counts = CompareFolderLists(lists[0], lists[1], folders[0], folders[1], options);
    for (size_t row = 0; row < lists[0].size(); ++row) {
        const TFolderRec &r1 = lists[0][row].Rec;
        const TFolderRec &r2 = lists[1][row].Rec;
        const TFolderRec &real = r1.IsPlaceholder() ? r2 : r1;
        c.out << rowKind(r1.EntryStatus) << ' ' << (real.IsFolder ? 'D' : 'F') << ' ' << real.EntryName << '\n';
    }
    c.out << FolderStatusText(counts) << '\n';
    return 0;
}

} // namespace vorn::cli
