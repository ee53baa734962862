// vorn diff A B [--ignore-case] [--ignore-blanks] [--report]: two files
// compared line by line, one line per change record "<A|D|M> <Pos1> <Pos2>
// <Count>" (nothing when they are equal), or with --report the difference
// report. Two folders: the folder comparison (cli_difffolders.cpp).
#include "app/cli_diff.h"

#include "core/text.h"
#include "diff/diff.h"
#include "diff/diffreport.h"

#include <QFileInfo>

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

// The file's text and its lines (views into the text).
bool ReadLines(Context &c, const QString &fileName, QString &text, std::vector<QStringView> &lines)
{
    DecodedText decoded;
    QString error;
    if (QFileInfo(fileName).isDir()) {
        error = QStringLiteral("é uma pasta");
    } else if (ReadTextFile(fileName, decoded, &error)) {
        text = std::move(decoded.text);
        lines = DiffTextLineViews(text);
        return true;
    }
    c.err << "Não foi possível ler " << fileName << ": " << error << '\n';
    return false;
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
    DiffArgs parsed;
    if (!ParseArgs(args, parsed))
        return (c.err << Usage(), 2);
    if (QFileInfo(parsed.files.at(0)).isDir() && QFileInfo(parsed.files.at(1)).isDir())
        return DiffFoldersCommand(c, args);
    return DiffFilesCommand(c, args);
}

const CommandRegistration registration{
    "diff",
    "  diff A B [--ignore-case] [--ignore-blanks] [--report]\n"
    "                                  two files compared line by line: one line per block\n"
    "                                  '<A|D|M> <line in A> <line in B> <count>' (0-based; nothing\n"
    "                                  when equal), or with --report the difference report\n"
    "                                  (dated SOURCE_DATE_EPOCH when set); two folders: the\n"
    "                                  folder comparison\n",
    diffCommand};

} // namespace

int DiffFilesCommand(Context &c, const QStringList &args)
{
    DiffArgs parsed;
    if (!ParseArgs(args, parsed))
        return (c.err << Usage(), 2);
    QString text1, text2;
    std::vector<QStringView> lines1, lines2;
    if (!ReadLines(c, parsed.files.at(0), text1, lines1) || !ReadLines(c, parsed.files.at(1), text2, lines2))
        return 1;
    TDiff diff;
    {
        const TLineIds ids = MakeLineIds(lines1, lines2, parsed.ignoreCase, parsed.ignoreBlanks);
        if (!diff.CompareHashes(ids.a.data(), ids.b.data(), int(ids.a.size()), int(ids.b.size()))) {
            c.err << "A comparação falhou: arquivos grandes demais\n";
            return 1;
        }
    }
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
    QString out;
    for (const TDiffChange &change : diff.Changes())
        out += QLatin1Char(KindLetter(change.Kind)) + QLatin1Char(' ') + QString::number(change.Pos1) +
               QLatin1Char(' ') + QString::number(change.Pos2) + QLatin1Char(' ') + QString::number(change.Count) +
               QLatin1Char('\n');
    c.out << out;
    return 0;
}

} // namespace vorn::cli
