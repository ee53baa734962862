// vorn diff A B [--ignore-case] [--ignore-blanks] [--report]: two files
// compared line by line, one line per change record "<A|D|M> <Pos1> <Pos2>
// <Count>" (nothing when they are equal), or with --report the difference
// report. Two folders: the folder comparison (cli_difffolders.cpp), which
// reads its own options.
#include "app/cli_diff.h"

#include "core/text.h"
#include "diff/diff.h"
#include "diff/diffreport.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdint>
#include <cstring>

namespace vorn::cli {

namespace {

struct DiffArgs
{
    QStringList files;
    bool ignoreCase = false;
    bool ignoreBlanks = false;
    bool report = false;
};

bool ParseArgs(const QStringList &args, DiffArgs &parsed)
{
    for (const QString &a : args) {
        if (a == QLatin1String("--ignore-case"))
            parsed.ignoreCase = true;
        else if (a == QLatin1String("--ignore-blanks"))
            parsed.ignoreBlanks = true;
        else if (a == QLatin1String("--report"))
            parsed.report = true;
        else if (!a.isEmpty() && !a.startsWith(u'-'))
            parsed.files.append(a);
        else
            return false;
    }
    return parsed.files.size() == 2;
}

// The file's bytes, or a message on standard error. A regular file is
// mapped rather than copied (`bytes` then refers to the mapping, which
// lives as long as `file`).
bool ReadBytes(Context &c, const QString &fileName, QFile &file, QByteArray &bytes)
{
    QString error;
    file.setFileName(fileName);
    const QFileInfo info(fileName);
    if (info.isDir()) {
        error = tr("é uma pasta");
    } else if (info.exists() && !info.isFile()) {
        // A device or a FIFO has no end to compare (or no writer to wait for).
        error = tr("não é um arquivo comum (dispositivo, FIFO ou socket)");
    } else if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const qint64 size = file.size();
        if (size > 0 && size < qint64(INT_MAX) && !file.isSequential()) {
            if (uchar *mapped = file.map(0, size)) {
                bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size));
                return true;
            }
        }
        bytes = file.readAll();
        // A read that fails half way is no text to compare.
        if (file.error() == QFileDevice::NoError)
            return true;
        error = file.errorString();
    }
    c.err << tr("Não foi possível ler ") << fileName << ": " << error << '\n';
    return false;
}

QByteArrayView WithoutBom(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    return bytes.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
}

char KindLetter(int32_t kind)
{
    switch (kind) {
    case dcAdded:
        return 'A';
    case dcDeleted:
        return 'D';
    default:
        return 'M';
    }
}

int diffCommand(Context &c, const QStringList &args)
{
    // Two folders: the folder comparison, which reads its own options.
    QStringList names;
    for (const QString &a : args)
        if (!a.isEmpty() && !a.startsWith(u'-'))
            names.append(a);
    if (names.size() == 2 && QFileInfo(names.at(0)).isDir() && QFileInfo(names.at(1)).isDir())
        return DiffFoldersCommand(c, args);
    return DiffFilesCommand(c, args);
}

const CommandRegistration registration{
    "diff",
    "  diff A B [--ignore-case] [--ignore-blanks] [--report]\n"
    "                                  two files compared line by line: one line per block\n"
    "                                  '<A|D|M> <line in A> <line in B> <count>' (0-based; a D\n"
    "                                  gives the line of B where the deleted lines would stand;\n"
    "                                  nothing when equal), or with --report the difference report\n"
    "                                  (dated SOURCE_DATE_EPOCH when set)\n"
    "  diff FOLDER1 FOLDER2 [--content]\n"
    "                                  the rows of the folder comparison, a folder M when anything\n"
    "                                  below it differs (--content: files of equal size compared\n"
    "                                  by their bytes, not times)\n",
    diffCommand};

} // namespace

int DiffFilesCommand(Context &c, const QStringList &args)
{
    DiffArgs parsed;
    if (!ParseArgs(args, parsed))
        return (c.err << Usage(), 2);
    QFile file1, file2;
    QByteArray bytes1, bytes2;
    if (!ReadBytes(c, parsed.files.at(0), file1, bytes1) || !ReadBytes(c, parsed.files.at(1), file2, bytes2))
        return 1;
    // The lines as the file view reads them (the project's reading rule:
    // UTF-8 when valid, else Windows-1252). When both files are UTF-8 and no
    // option applies, equal bytes are equal lines: the lines are compared
    // as bytes, with no decoding.
    QString text1, text2;
    std::vector<QStringView> lines1, lines2;
    TLineIds ids;
    if (!parsed.ignoreCase && !parsed.ignoreBlanks && !parsed.report && IsValidUtf8(bytes1) &&
        IsValidUtf8(bytes2)) {
        ids = MakeLineIds(DiffTextLineViews(WithoutBom(bytes1)), DiffTextLineViews(WithoutBom(bytes2)));
    } else {
        text1 = DecodeTextBytes(bytes1).text;
        bytes1 = {};
        text2 = DecodeTextBytes(bytes2).text;
        bytes2 = {};
        lines1 = DiffTextLineViews(text1);
        lines2 = DiffTextLineViews(text2);
        ids = MakeLineIds(lines1, lines2, parsed.ignoreCase, parsed.ignoreBlanks);
    }
    TDiff diff;
    if (ids.a.size() > size_t(INT_MAX) || ids.b.size() > size_t(INT_MAX) ||
        !diff.CompareHashes(ids.a.data(), ids.b.data(), int(ids.a.size()), int(ids.b.size()))) {
        c.err << tr("A comparação falhou: arquivos grandes demais\n");
        return 1;
    }
    ids = {};
    if (parsed.report) {
        const auto list = [](const std::vector<QStringView> &views) {
            QStringList lines;
            lines.reserve(qsizetype(views.size()));
            for (QStringView view : views)
                lines.append(view.toString());
            return lines;
        };
        const TDiffReportSide side1{parsed.files.at(0), QFileInfo(parsed.files.at(0)).lastModified(), list(lines1)};
        const TDiffReportSide side2{parsed.files.at(1), QFileInfo(parsed.files.at(1)).lastModified(), list(lines2)};
        c.out << DiffReport(side1, side2, diff.Changes(), DiffReportDate());
        return 0;
    }
    // A deletion has no line of B in the engine's record (0); the user is
    // given the line of B where it sits: its line in A moved by the lines
    // added and deleted before it.
    QString out;
    qint64 shift = 0;
    for (const TDiffChange &change : diff.Changes()) {
        const qint64 pos2 = change.Kind == dcDeleted ? change.Pos1 + shift : change.Pos2;
        out += QLatin1Char(KindLetter(change.Kind)) + QLatin1Char(' ') + QString::number(change.Pos1) +
               QLatin1Char(' ') + QString::number(pos2) + QLatin1Char(' ') + QString::number(change.Count) +
               QLatin1Char('\n');
        shift += change.Kind == dcAdded ? change.Count : change.Kind == dcDeleted ? -qint64(change.Count) : 0;
    }
    c.out << out;
    return 0;
}

} // namespace vorn::cli
