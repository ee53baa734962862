/*
 * Records the commands a build runs and turns them into a Windows batch file plus a matching sh
 * script. StartRecording writes a header and the environment lines gathered earlier by
 * AddEnvironmentLine. RecordCommand appends each command with its origin, step label and error
 * check. SaveRecording writes both scripts: BatchText numbers the steps, and ShellText translates
 * each recorded line into sh. Nothing is recorded outside the span from StartRecording to
 * SaveRecording or DiscardRecording.
 */
#include "build/batchrecorder.h"

#include "core/paths.h"
#include "core/text.h"
#include "process/compilestatus.h"

#include <QDateTime>
#include <QRegularExpression>

namespace vorn {

namespace {
const QString kEol = QStringLiteral("\r\n");
const QString kStepMark = QStringLiteral("ECHO * ");
const QString kEnvironmentBanner = QStringLiteral(
    "REM **************************************************************************\r\n"
    "REM * Setamos abaixo os PATHs necessarios para o correto funcionamento deste *\r\n"
    "REM * script. Se voce for executa-lo em  outra CPU, analise as proximas tres *\r\n"
    "REM * linhas abaixo para refletirem as corretas configuracoes de sua maquina *\r\n"
    "REM **************************************************************************\r\n");
} // namespace

void TBatchRecorder::StartRecording()
{
    m_lines.clear();
    m_pendingEcho.clear();
    m_recording = true;
    m_lines << QStringLiteral("@ECHO OFF");
    m_lines << QStringLiteral("REM Gerado pela Vorn Studio v0.70 as ") +
                   QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy @ hh:mm:ss"));
    m_lines << QStringLiteral("REM Compilador .: ") + (m_status ? m_status->CompilerName() : QString());
    m_lines << QStringLiteral("REM Destino ....: ") + (m_status ? m_status->OutputFile() : QString());
    m_lines << QStringLiteral("REM Perfil .....: Batch file (Relative Paths)");
    m_lines << QString();
    // The environment collected so far is written once and then dropped, so AddEnvironmentLine
    // calls must come before StartRecording to land in that recording.
    if (!m_environment.isEmpty())
        m_lines << m_environment;
    m_environment.clear();
}

void TBatchRecorder::AddEnvironmentLine(const QString &line)
{
    if (m_environment.isEmpty())
        m_environment = kEnvironmentBanner + line;
    else
        m_environment += u'\n' + line;
}

QString TBatchRecorder::replaceRoot(const QString &text, const QString &by) const
{
    const QString root = ExcludeTrailingSeparator(FromStoredName(m_root));
    // An empty root or "/" would match nearly every path, so the text is returned unchanged.
    if (root.isEmpty() || root == QLatin1String("/"))
        return text;
    // Only a whole folder: "/app" never turns "/apps/lib" into "./s/lib".
    QRegularExpression re(QRegularExpression::escape(root) + QStringLiteral("(?=[/\\\\\\s\"';]|$)"),
                          kPathCase == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                            : QRegularExpression::NoPatternOption);
    QString out = text;
    // With root "/home/u/app" and by ".", "/home/u/app/src/a.prg" becomes "./src/a.prg", while the
    // lookahead leaves "/home/u/apps" alone.
    out.replace(re, by);
    return out;
}

void TBatchRecorder::RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin,
                                   bool showStep)
{
    if (!m_recording)
        return;
    // Lines starting "ECHO Vorn" are not recorded. "ECHO Vorn TITLE Compiling" sets the pending
    // step to "ECHO * Compiling", and "ECHO Vorn FILE a.prg" appends " a.prg"; the next shown step
    // prints the result.
    if (commandLine.left(10).trimmed().compare(QLatin1String("ECHO Vorn"), Qt::CaseInsensitive) == 0) {
        const QString rest = commandLine.mid(10).trimmed();
        if (rest.startsWith(QLatin1String("TITLE"), Qt::CaseInsensitive))
            m_pendingEcho = kStepMark + rest.mid(5).trimmed();
        else if (rest.startsWith(QLatin1String("FILE"), Qt::CaseInsensitive))
            m_pendingEcho += u' ' + rest.mid(4).trimmed();
        return;
    }
    m_lines << QString();
    if (origin)
        m_lines << QStringLiteral("REM - ") + ExtractFileName(origin->Source) + u'(' + QString::number(origin->Line) +
                       QStringLiteral(") @ ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
    if (showStep) {
        const QString action = m_status ? m_status->ActionText() : QString();
        // The action and status line is skipped when the pending title already names the action,
        // so one step isn't echoed twice.
        if (!m_pendingEcho.contains(action))
            m_lines << kStepMark + action + u' ' + (m_status ? m_status->StatusText() : QString());
        if (!m_pendingEcho.isEmpty()) {
            m_lines << replaceRoot(m_pendingEcho, QStringLiteral("."));
            m_pendingEcho.clear();
        }
    }
    m_lines << replaceRoot(commandLine, QStringLiteral("."));
    // The program: the first word; named by a full path too.
    const QString trimmed = commandLine.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    // A command with no space has no arguments here and gets no error check.
    if (blank > 0) {
        QString program = ExtractFileName(trimmed.left(blank).trimmed()).toUpper();
        // "/opt/hb/bin/harbour.exe", for example, gives "HARBOUR", which the list below matches,
        // so a failure of that program jumps to :FIM.
        program.remove(QStringLiteral(".EXE")).remove(QStringLiteral(".COM"));
        if (QStringLiteral(";HARBOUR;CLIPPER;RTLINK;BLINKER;TLIB;BCC32;ILINK32;BRC32;UPX;")
                .contains(u';' + program + u';'))
            m_lines << QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM");
    }
}

QString TBatchRecorder::BatchText() const
{
    QStringList lines = m_lines;
    // Packing steps read "Compactando" and lose the line before them.
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        // A step "ECHO * UPX" plus the rest becomes "ECHO * Compactando" plus the same rest. The
        // removed line is the one above it, and --i keeps the loop from skipping the line that
        // follows.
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
    // Checked commands jump to :FIM on failure, skipping the remaining steps and reaching only the
    // closing message.
    lines << QString() << QStringLiteral(":FIM") << QStringLiteral(" ECHO Fim do script de compilacao!");
    return lines.join(kEol) + kEol;
}

QString TBatchRecorder::ShellText() const
{
    QStringList out{QStringLiteral("#!/bin/sh"), QStringLiteral("# The same commands as the .bat beside it, for sh."),
                    QStringLiteral("set -e")};
    for (const QString &entry : m_lines) {
        // An entry can hold several lines, as the environment does, so each line is translated on
        // its own.
        for (const QString &line : QString(entry).remove(u'\r').split(u'\n')) {
            const QString t = line.trimmed();
            // "@ECHO OFF" has no sh meaning, and the ERRORLEVEL checks are dropped because set -e
            // already ends the script at a failing command.
            if (t.compare(QLatin1String("@ECHO OFF"), Qt::CaseInsensitive) == 0 ||
                t.startsWith(QLatin1String("IF ERRORLEVEL"), Qt::CaseInsensitive))
                continue;
            if (t.startsWith(QLatin1String("REM"), Qt::CaseInsensitive))
                out << u'#' + t.mid(3);
            else if (t.startsWith(QLatin1String("SET "), Qt::CaseInsensitive)) {
                const QString assignment = t.mid(4);
                const QString name = assignment.section(u'=', 0, 0).trimmed().toUpper();
                QString value = assignment.section(u'=', 1);
                value.replace(u';', u':');
                out << QStringLiteral("export ") + name + QStringLiteral("='") +
                           QString(value).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
            } else if (t.startsWith(kStepMark))
                out << QStringLiteral("echo '") + t.mid(5).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
            else
                out << line;
        }
    }
    out << QStringLiteral("echo 'Fim do script de compilacao!'");
    return out.join(u'\n') + u'\n';
}

void TBatchRecorder::SaveRecording(const QString &fileName)
{
    if (!m_recording)
        return;
    // The batch is written in Windows-1252 unless EncodingForWriting picks another encoding for
    // its text; the sh script beside it takes the .sh extension and is written in UTF-8.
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
