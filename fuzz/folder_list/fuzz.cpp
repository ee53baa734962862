// Any bytes as a folder list field's text: reading ends, every folder read is
// absolute and without a trailing separator (a root keeps its own), and
// confirming what was read and reading it again gives the same list. The
// first byte picks the base folder; past the fixed ones the first line of
// the input is the base.
#include "core/paths.h"
#include "core/folderlist.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const bases[] = {"/p", "/", "C:\\", "C:\\Work\\x\\", "/home/u/proj/", "c:/a", "//p//"};
    const size_t nBases = sizeof bases / sizeof *bases;
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    QString base;
    if (data[0] % 16 < nBases) {
        base = QString::fromUtf8(bases[data[0] % 16]);
    } else {
        const qsizetype end = text.indexOf(u'\n');
        base = text.left(end < 0 ? text.size() : end);
        text = end < 0 ? QString() : text.mid(end + 1);
        if (!IsAbsoluteName(base))
            base.prepend(u'/');
    }
    const QString withSeparator = BaseWithSeparator(base);
    check(BaseWithSeparator(withSeparator) == withSeparator);

    const QStringList read = ReadFolderList(text, base);
    for (const QString &folder : read) {
        check(IsAbsoluteName(folder));
        check(ExcludeTrailingSeparator(folder) == folder);
    }
    const QString written = WriteFolderList(read, base);
    // A base holding the macro or a separator of the list cannot be written
    // back faithfully by any text; for every other the list survives.
    const bool plainBase = !base.contains(QStringLiteral("($)")) && !base.contains(u';') && !base.contains(u',') &&
                           !base.contains(u'\r');
    if (plainBase) {
        for (const QString &folder : read)
            check(!folder.contains(u';') && !folder.contains(u',') && !folder.contains(u'\n') && !folder.contains(u'\r'));
        check(ReadFolderList(written, base) == read);
        check(WriteFolderList(ReadFolderList(written, base), base) == written);
    }

    // The edit box and the buttons on the same text, without the disk.
    const QString typed = EditBoxFolder(text, base);
    check(typed.isEmpty() == text.trimmed().isEmpty());
    const TFolderButtons b = FolderButtonStates(read, static_cast<int>(size % 7) - 1, typed);
    check(b.delInvalid == !read.isEmpty());
    check(!b.add || !ContainsFolder(read, typed));
    const QStringList kept = DeleteMissingFolders(read, [](const QString &f) { return f.size() % 2 == 0; });
    check(kept.size() <= read.size());
    QStringList moved = read;
    MoveFolder(moved, static_cast<int>(size % 5), data[0] % 2 ? 1 : -1);
    check(moved.size() == read.size());
    return 0;
}
