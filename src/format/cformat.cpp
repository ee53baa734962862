#include "format/cformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vorn {

namespace {

// How long a tool may take over one file.
constexpr int kToolTimeoutMs = 60000;

QString tr(const char *text) { return QCoreApplication::translate("vorn::CFormat", text); }

// The first of `names` (or of *.ucf when `ucf`) in the folder or above it.
QString FindUpward(const QString &fileName, const QStringList &names, bool ucf)
{
    QDir dir = QFileInfo(fileName).absoluteDir();
    // The walk stops after 64 levels or at the filesystem root, whichever comes first.
    for (int depth = 0; depth < 64; ++depth) {
        for (const QString &name : names)
            if (QFileInfo(dir.filePath(name)).isFile())
                return dir.filePath(name);
        // At each level the exact `names` are tried before any *.ucf, which is looked for in the
        // folder and then in its bin subfolder; sorting by QDir::Name makes the alphabetically
        // first one win when several exist.
        if (ucf)
            for (const QString &folder : {dir.path(), dir.filePath(QStringLiteral("bin"))}) {
                const QStringList found = QDir(folder).entryList({QStringLiteral("*.ucf")}, QDir::Files, QDir::Name);
                if (!found.isEmpty())
                    return QDir(folder).filePath(found.first());
            }
        if (!dir.cdUp())
            break;
    }
    return QString();
}

// Splits after each '\n' so every line keeps its own ending; a last line without '\n' is kept as
// is, and empty text gives no lines. Example: "a\nb" gives "a\n" and "b".
QList<QByteArray> LinesKeepingEnds(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == '\n') {
            lines << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

bool IsCFormatSource(const QString &fileName)
{
    static const QStringList suffixes{QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("cpp"), QStringLiteral("cc"),
                                      QStringLiteral("cxx"), QStringLiteral("hpp")};
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

std::vector<TFormatEdit> WholeLineEdits(const QByteArray &before, const QByteArray &after)
{
    std::vector<TFormatEdit> edits;
    if (before == after)
        return edits;
    const QList<QByteArray> a = LinesKeepingEnds(before), b = LinesKeepingEnds(after);
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    TFormatEdit edit;
    edit.FirstLine = int(head);
    edit.LineCount = int(a.size() - head - tail);
    for (qsizetype i = head; i < b.size() - tail; ++i)
        edit.Text += b[i];
    edits.push_back(std::move(edit));
    return edits;
}

TCFormatResult FormatCSource(const QString &fileName, const QByteArray &bytes)
{
    TCFormatResult out;
    out.Result.Text = bytes;
    QString program;
    QStringList arguments;
    // Both style lookups and both PATH lookups run up front, so the Note can tell a missing style
    // from a missing program.
    const QString clangStyle = FindUpward(fileName, {QStringLiteral(".clang-format"), QStringLiteral("_clang-format")}, false);
    const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    const QString ucfStyle =
        FindUpward(fileName, {QStringLiteral("uncrustify.cfg"), QStringLiteral(".uncrustify.cfg")}, true);
    const QString uncrustify = QStandardPaths::findExecutable(QStringLiteral("uncrustify"));
    if (!clangStyle.isEmpty() && !clang.isEmpty()) {
        program = clang;
        out.Tool = QStringLiteral("clang-format");
        arguments = {QStringLiteral("--style=file:") + clangStyle, QStringLiteral("--assume-filename=") + fileName};
    } else if (!ucfStyle.isEmpty() && !uncrustify.isEmpty()) {
        program = uncrustify;
        out.Tool = QStringLiteral("uncrustify");
        arguments = {QStringLiteral("-c"), ucfStyle, QStringLiteral("-q"), QStringLiteral("-l"),
                     QFileInfo(fileName).suffix().toLower() == QLatin1String("c") || QFileInfo(fileName).suffix().toLower() == QLatin1String("h")
                         ? QStringLiteral("C")
                         : QStringLiteral("CPP")};
    } else {
        if (clangStyle.isEmpty() && ucfStyle.isEmpty())
            out.Note = tr("arquivo C deixado como está: nenhum estilo (.clang-format ou .ucf) encontrado");
        else
            out.Note = tr("arquivo C deixado como está: %1 não está instalado")
                           .arg(!clangStyle.isEmpty() ? QStringLiteral("clang-format") : QStringLiteral("uncrustify"));
        return out;
    }
    QProcess tool;
    tool.setWorkingDirectory(QFileInfo(fileName).absolutePath());
    tool.start(program, arguments);
    if (!tool.waitForStarted(kToolTimeoutMs)) {
        out.Note = tr("%1 não pôde ser iniciado: %2").arg(out.Tool, tool.errorString());
        out.Tool.clear();
        return out;
    }
    // Closing the write channel after the whole input lets the tool see end of input and finish,
    // which waitForFinished needs.
    tool.write(bytes);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        // After a kill, at most one more second is spent reaping the process before returning.
        tool.waitForFinished(1000);
        out.Note = tr("%1 não terminou em %2 s; o arquivo fica como está").arg(out.Tool).arg(kToolTimeoutMs / 1000);
        out.Tool.clear();
        return out;
    }
    const QByteArray formatted = tool.readAllStandardOutput();
    // Empty output from non-empty input counts as failure even with exit code 0, so a tool that
    // printed nothing cannot blank the file. Standard error is trimmed and cut to 300 characters
    // for the note.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0 || (formatted.isEmpty() && !bytes.isEmpty())) {
        out.Note = tr("%1 falhou (%2); o arquivo fica como está: %3")
                       .arg(out.Tool)
                       .arg(tool.exitCode())
                       .arg(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed().left(300));
        out.Tool.clear();
        return out;
    }
    out.Result.Text = formatted;
    out.Result.Edits = WholeLineEdits(bytes, formatted);
    return out;
}

} // namespace vorn
