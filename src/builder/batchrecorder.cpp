/*
 * Records the commands a build runs as two scripts at once: every recorded entry keeps a batch
 * form and an sh form, plus flags saying which script takes it. StartRecording writes the header
 * and the environment gathered beforehand by AddEnvironmentLine. RecordCommand, RecordShellLine,
 * RecordFileCommand and RecordOutputFolder each append an origin entry from addOrigin and then
 * their lines; commands can also add a step label through addStep. BatchText numbers the steps in
 * the batch lines from Lines(), ShellText joins the sh forms, and SaveRecording writes both files
 * and ends the recording.
 */
#include "builder/batchrecorder.h"
#include "core/version.h"

#include "core/paths.h"
#include "core/text.h"
#include "core/quoting.h"
#include "process/compilestatus.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

namespace vorn {

namespace {
const QString kEol = QStringLiteral("\r\n");
const QString kStepMark = QStringLiteral("ECHO * ");
// untranslated: the batch file the build writes
const QString kEnvironmentBanner = QStringLiteral(
    "REM **************************************************************************\r\n"
    "REM * Setamos abaixo os PATHs necessarios para o correto funcionamento deste *\r\n"
    "REM * script. Se voce for executa-lo em  outra CPU, analise as proximas tres *\r\n"
    "REM * linhas abaixo para refletirem as corretas configuracoes de sua maquina *\r\n"
    "REM **************************************************************************\r\n");
} // namespace

namespace {

// The sh form of a header or environment line of the batch (empty for
// "@ECHO OFF", which sh has no need of).
QString shellOfBatchLine(const QString &line)
{
    // Translates a header or environment line into sh: REM becomes a comment, SET becomes an
    // export with ';' turned into ':' and the value quoted, and any other non-empty line is kept
    // only as a comment.
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("@ECHO OFF"), Qt::CaseInsensitive) == 0)
        return QString();
    if (t.startsWith(QLatin1String("REM"), Qt::CaseInsensitive))
        return u'#' + t.mid(3);
    if (t.startsWith(QLatin1String("SET "), Qt::CaseInsensitive)) {
        const QString assignment = t.mid(4);
        const QString name = assignment.section(u'=', 0, 0).trimmed().toUpper();
        QString value = assignment.section(u'=', 1);
        value.replace(u';', u':');
        return QStringLiteral("export ") + name + u'=' + QuoteShellArg(value);
    }
    return t.isEmpty() ? QString() : u'#' + t;
}

// Programs whose failure the batch checks right after them.
bool isCheckedProgram(const QString &program)
{
    // "/opt/hb/bin/harbour.exe" gives "HARBOUR", and the ';'-delimited search matches whole names
    // only, so "HARB" is not checked.
    QString name = ExtractFileName(program).toUpper();
    name.remove(QStringLiteral(".EXE")).remove(QStringLiteral(".COM"));
    return QStringLiteral(";HARBOUR;CLIPPER;RTLINK;BLINKER;TLIB;BCC32;ILINK32;BRC32;UPX;").contains(u';' + name + u';');
}

} // namespace

void TBatchRecorder::StartRecording()
{
    m_lines.clear();
    m_pendingEcho.clear();
    // m_madeFolders is cleared along with the lines, so each recording creates its output folders
    // again.
    m_madeFolders.clear();
    m_recording = true;
    QStringList header;
    header << QStringLiteral("@ECHO OFF");
    header << QStringLiteral("REM Gerado pela ") + ProgramTitleText() + QStringLiteral(" as ") +
                  QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy @ hh:mm:ss"));
    header << QStringLiteral("REM Compilador .: ") + (m_status ? m_status->CompilerName() : QString());
    header << QStringLiteral("REM Destino ....: ") + (m_status ? m_status->OutputFile() : QString());
    header << QStringLiteral("REM Perfil .....: Batch file (Relative Paths)");
    header << QString();
    for (const QString &line : header)
        m_lines.push_back({line, shellOfBatchLine(line), true, line != header.first()});
    if (!m_environment.isEmpty()) {
        QStringList shell;
        for (const QString &line : QString(m_environment).remove(u'\r').split(u'\n'))
            shell << shellOfBatchLine(line);
        // The whole environment is one entry: its batch form keeps the banner's CRLFs, and its sh
        // form translates it line by line after dropping '\r'.
        m_lines.push_back({m_environment, shell.join(u'\n')});
    }
    // Cleared after use, so environment lines apply to this recording only and must be added
    // before it starts.
    m_environment.clear();
}

void TBatchRecorder::AddEnvironmentLine(const QString &line)
{
    if (m_environment.isEmpty())
        m_environment = kEnvironmentBanner + line;
    else
        m_environment += u'\n' + line;
}

void TBatchRecorder::SetNameReplacement(const QString &from, const QString &to)
{
    // Both values stay in force for later recordings until set again, since StartRecording leaves
    // them as they are.
    m_replaceFrom = from;
    m_replaceTo = to;
}

QString TBatchRecorder::replaceRoot(const QString &text, const QString &by) const
{
    QString out = text;
    if (!m_replaceFrom.isEmpty()) {
        // After the whole name, its file-name part is replaced too: from "/a/b/x.prg" to
        // "/a/b/y.prg" also turns a bare "x.prg" into "y.prg".
        out.replace(m_replaceFrom, m_replaceTo);
        out.replace(ExtractFileName(m_replaceFrom), ExtractFileName(m_replaceTo)); // status texts show the name
    }
    const QString root = ExcludeTrailingSeparator(FromStoredName(m_root));
    // An empty root or "/" would match nearly everything, so only the name replacement applies.
    if (root.isEmpty() || root == QLatin1String("/"))
        return out;
    // Only a whole folder: "/app" never turns "/apps/lib" into "./s/lib".
    QRegularExpression re(QRegularExpression::escape(root) + QStringLiteral("(?=[/\\\\\\s\"';]|$)"),
                          kPathCase == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                            : QRegularExpression::NoPatternOption);
    // With root "/home/u/app", "/home/u/app/src/a.prg" becomes "./src/a.prg", while the lookahead
    // leaves "/home/u/apps" alone.
    out.replace(re, by);
    return out;
}

void TBatchRecorder::SetStepLabels(const QString &action, const QString &status)
{
    // Once set, these labels replace the status object's action and status texts in every later
    // step; StartRecording doesn't reset them.
    m_labels = std::make_pair(action, status);
}

void TBatchRecorder::addOrigin(const std::optional<TRecordOrigin> &origin)
{
    // An empty entry comes before each recorded item, followed by a REM line naming the source and
    // line when an origin is given.
    m_lines.push_back({QString(), QString()});
    if (origin) {
        const QString line = QStringLiteral("REM - ") + ExtractFileName(origin->Source) + u'(' +
                             QString::number(origin->Line) + QStringLiteral(") @ ") +
                             QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
        m_lines.push_back({line, shellOfBatchLine(line)});
    }
}

void TBatchRecorder::addStep()
{
    // Labels from SetStepLabels win; otherwise the status object's texts are used, or empty ones
    // when there is neither.
    const QString action = m_labels ? m_labels->first : m_status ? m_status->ActionText() : QString();
    const QString status = m_labels ? m_labels->second : m_status ? m_status->StatusText() : QString();
    auto step = [this](const QString &text) {
        // The batch form escapes the text for ECHO, while the sh form quotes "* text" as a single
        // echo argument.
        m_lines.push_back({kStepMark + EscapeBatchEcho(text), QStringLiteral("echo ") + QuoteShellArg(QStringLiteral("* ") + text)});
    };
    // With pending "Compiling a.prg" and action "Compiling", only the title step is written; with
    // no pending text, only the action and status step is.
    if (!m_pendingEcho.contains(action))
        step(replaceRoot(action + u' ' + status, QStringLiteral(".")));
    if (!m_pendingEcho.isEmpty()) {
        step(replaceRoot(m_pendingEcho, QStringLiteral(".")));
        m_pendingEcho.clear();
    }
}

void TBatchRecorder::RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin,
                                   bool showStep)
{
    if (!m_recording)
        return;
    // "ECHO Vorn" directives record nothing themselves: "ECHO Vorn TITLE Linking" followed by
    // "ECHO Vorn FILE app" leaves "Linking app" for the next step.
    if (commandLine.left(10).trimmed().compare(QLatin1String("ECHO Vorn"), Qt::CaseInsensitive) == 0) {
        const QString rest = commandLine.mid(10).trimmed();
        if (rest.startsWith(QLatin1String("TITLE"), Qt::CaseInsensitive))
            m_pendingEcho = rest.mid(5).trimmed();
        else if (rest.startsWith(QLatin1String("FILE"), Qt::CaseInsensitive))
            m_pendingEcho += u' ' + rest.mid(4).trimmed();
        return;
    }
    addOrigin(origin);
    if (showStep)
        addStep();
    // The arguments the command ran with, each quoted for the file's shell:
    // no name can run a command or split one.
    const QStringList arguments = QProcess::splitCommand(commandLine);
    QString batch, shell;
    for (const QString &argument : arguments) {
        const QString a = replaceRoot(argument, QStringLiteral("."));
        batch += u' ' + BatchArgument(a);
        shell += u' ' + QuoteShellArg(a);
    }
    m_lines.push_back({batch, shell});
    // The ERRORLEVEL check goes to the batch alone; the sh script relies on set -e to stop at a
    // failing command.
    if (!arguments.isEmpty() && isCheckedProgram(arguments.first()))
        m_lines.push_back({QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM"), QString(), true, false});
}

void TBatchRecorder::RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin)
{
    if (!m_recording)
        return;
    addOrigin(origin);
    const QString text = replaceRoot(line, QStringLiteral("."));
    // The same text, after root replacement, goes to both scripts without any quoting.
    m_lines.push_back({text, text});
}

void TBatchRecorder::RecordFileCommand(const QString &batchLine, const QString &shellLine,
                                       const std::optional<TRecordOrigin> &origin)
{
    if (!m_recording)
        return;
    addOrigin(origin);
    // No batch line: what only sh needs (cmd's own commands do it themselves).
    m_lines.push_back({replaceRoot(batchLine, QStringLiteral(".")), replaceRoot(shellLine, QStringLiteral(".")),
                       !batchLine.isEmpty(), !shellLine.isEmpty()});
}

void TBatchRecorder::RecordOutputFolder(const QString &folder)
{
    // Each folder is recorded once per recording. The mkdir goes to the sh script only, after the
    // empty entry that addOrigin adds even without an origin.
    if (!m_recording || m_madeFolders.contains(folder))
        return;
    m_madeFolders.insert(folder);
    RecordFileCommand(QString(), QStringLiteral("mkdir -p ") + QuoteShellArg(folder), std::nullopt);
}

QStringList TBatchRecorder::Lines() const
{
    QStringList out;
    // Returns the batch forms of the entries meant for the batch; BatchText starts from this list.
    for (const Line &l : m_lines)
        if (l.inBatch)
            out << l.batch;
    return out;
}

QString TBatchRecorder::BatchText() const
{
    QStringList lines = Lines();
    // Packing steps read "Compactando" and lose the line before them.
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        // A step "ECHO * UPX" plus the rest becomes "ECHO * Compactando" plus the same rest. The
        // line above it is removed, and --i keeps the loop from skipping the line that follows.
        if (t.startsWith(kStepMark) && t.left(10).compare(QLatin1String("ECHO * UPX"), Qt::CaseInsensitive) == 0) {
            lines[i] = QStringLiteral("ECHO * Compactando ") + t.mid(10);
            if (i > 0) {
                lines.removeAt(i - 1);
                --i;
            }
        }
    }
    int total = 0;
    for (const QString &l : lines)
        if (l.trimmed().startsWith(kStepMark))
            ++total;
    // The step count sets the width: with 12 steps the third becomes "ECHO * (03/12) text",
    // preceded by an extra ECHO line of its own.
    const int width = QString::number(total).size();
    int n = 0;
    for (QString &l : lines) {
        if (!l.trimmed().startsWith(kStepMark))
            continue;
        ++n;
        l = QStringLiteral("ECHO .") + QChar(0x08) + QChar(0xFF) + kEol + l.left(7) + u'(' +
            QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + u'/' +
            QStringLiteral("%1").arg(total, width, 10, QLatin1Char('0')) + QStringLiteral(") ") + l.mid(7);
    }
    // untranslated: the batch file the build writes
    lines << QString() << QStringLiteral(":FIM") << QStringLiteral(" ECHO Fim do script de compilacao!");
    return lines.join(kEol) + kEol;
}

QString TBatchRecorder::ShellText() const
{
    QStringList out{QStringLiteral("#!/bin/sh"), QStringLiteral("# The same commands as the .bat beside it, for sh."),
                    QStringLiteral("set -e")};
    for (const Line &l : m_lines)
        if (l.inShell)
            out << QString(l.shell).remove(u'\r');
    // untranslated: the shell script the build writes
    out << QStringLiteral("echo 'Fim do script de compilacao!'");
    return out.join(u'\n') + u'\n';
}

void TBatchRecorder::SaveRecording(const QString &fileName)
{
    if (!m_recording)
        return;
    // The batch is written in Windows-1252 unless EncodingForWriting picks another encoding for
    // its text; the .sh file beside it is written in UTF-8.
    WriteTextFile(fileName, BatchText(), EncodingForWriting(BatchText(), TextEncoding::Windows1252));
    WriteTextFile(ChangeFileExt(fileName, QStringLiteral(".sh")), ShellText(), TextEncoding::Utf8);
    m_recording = false;
}

void TBatchRecorder::DiscardRecording()
{
    m_recording = false;
    m_lines.clear();
}

QString PresetBatchText(const QString &name, const QString &path, const QString &include, const QString &lib,
                        const QString &obj, const QString &defines, const QString &compiler)
{
    // Each SET appends the preset's folders to the variable's current value, while DEFINES and
    // COMPILER are replaced outright; the lines are joined by CRLF with none after the last.
    return QStringLiteral("REM Preset: ") + name + kEol + QStringLiteral("SET PATH=%PATH%;") + path + kEol +
           QStringLiteral("SET Include=%Include%;") + include + kEol + QStringLiteral("SET Lib=%Lib%;") + lib + kEol +
           QStringLiteral("SET Obj=%Obj%;") + obj + kEol + QStringLiteral("SET DEFINES=") + defines + kEol +
           QStringLiteral("SET COMPILER=") + compiler;
}

} // namespace vorn
