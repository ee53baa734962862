/*
 * Exercises TBatchRecorder, which writes nothing until StartRecording and then turns each recorded
 * command into batch lines. Those lines are a header taken from the attached TCompileStatus, an
 * ECHO step line built from the status's action and status texts, the command with the root folder
 * made relative, and an error-level check when asked for. SaveRecording writes the .bat and a
 * matching .sh beside it and ends the recording, while DiscardRecording drops the lines so the
 * earlier files stay. The .sh is run under /bin/sh to show that quoted names come through
 * unchanged and that output folders exist before anything is compiled into them.
 */
#include "builder/batchrecorder.h"
#include "core/quoting.h"
#include "process/compilestatus.h"

#include <QFileInfo>
#include <QProcess>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(BatchRecorder, CommandsStepsAndErrorLevels)
{
    TCompileStatus status;
    status.Prepare(QStringLiteral("hello"), QStringLiteral("GCC 12"), QStringLiteral("/app/hello"), 3);
    TBatchRecorder recorder;
    recorder.SetStatus(&status);
    recorder.SetRootFolder(QStringLiteral("/app"));
    recorder.RecordCommand(QStringLiteral(" gcc -c x.c"), std::nullopt, false); // not recording: nothing
    recorder.AddEnvironmentLine(QStringLiteral(" SET PATH=/usr/bin"));
    recorder.StartRecording();
    status.SetActionText(QStringLiteral("Compilando"));
    status.SetStatusText(QStringLiteral("main.prg"));
    // TRecordOrigin names the script and line that produced the command. It is written as a REM
    // line holding the script's file name and line, two rows above the command. The true flag asks
    // for an IF ERRORLEVEL line after the command.
    recorder.RecordCommand(QStringLiteral(" harbour /app/main.prg -o/app/obj/"), TRecordOrigin{QStringLiteral("/s/hb.prg"), 12}, true);
    // /apps begins with the text /app but is another folder, so nothing in this command is
    // rewritten to ./.
    recorder.RecordCommand(QStringLiteral(" /usr/local/bin/harbour.exe /apps/lib/x.prg"), std::nullopt, true);
    recorder.RecordCommand(QStringLiteral(" cp /app/a /app/b"), std::nullopt, false);
    // These ECHO Vorn lines do not appear as they stand. The TITLE and FILE they carry come out as
    // an extra ECHO step line just before the next checked command.
    recorder.RecordCommand(QStringLiteral(" ECHO Vorn TITLE Linking"), std::nullopt, false);
    recorder.RecordCommand(QStringLiteral(" ECHO Vorn FILE /app/hello"), std::nullopt, false);
    status.SetActionText(QStringLiteral("Linkando"));
    recorder.RecordCommand(QStringLiteral(" gcc -o /app/hello /app/obj/main.o"), std::nullopt, true);
    const QStringList lines = recorder.Lines();
    EXPECT_EQ(lines.at(0), QStringLiteral("@ECHO OFF"));
    EXPECT_EQ(lines.at(2), QStringLiteral("REM Compilador .: GCC 12"));
    EXPECT_EQ(lines.at(3), QStringLiteral("REM Destino ....: /app/hello"));
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("REM ****")));
    EXPECT_TRUE(lines.at(6).endsWith(QStringLiteral(" SET PATH=/usr/bin")));
    // The root /app becomes . in both the source path and the -o folder.
    const int harbour = lines.indexOf(QStringLiteral(" harbour ./main.prg -o./obj/"));
    ASSERT_GT(harbour, 0);
    EXPECT_TRUE(lines.at(harbour - 2).startsWith(QStringLiteral("REM - hb.prg(12) @ ")));
    EXPECT_EQ(lines.at(harbour - 1), QStringLiteral("ECHO * Compilando main.prg"));
    EXPECT_EQ(lines.at(harbour + 1), QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM"));
    // A whole folder only; a program named by its full path is still known.
    const int full = lines.indexOf(QStringLiteral(" /usr/local/bin/harbour.exe /apps/lib/x.prg"));
    ASSERT_GT(full, 0);
    EXPECT_EQ(lines.at(full + 1), QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM"));
    const int copy = lines.indexOf(QStringLiteral(" cp ./a ./b"));
    ASSERT_GT(copy, 0);
    // A command recorded with false gets no error-level check after it. value() gives an empty
    // string when the copy is the last line.
    EXPECT_NE(lines.value(copy + 1), QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM"));
    // The pending title replaces the window's step line.
    const int link = lines.indexOf(QStringLiteral(" gcc -o ./hello ./obj/main.o"));
    EXPECT_EQ(lines.at(link - 1), QStringLiteral("ECHO * Linking ./hello"));
    EXPECT_EQ(lines.at(link - 2), QStringLiteral("ECHO * Linkando main.prg")); // the status label as it stands
}

TEST(BatchRecorder, StepsAreNumberedAndTheFilesWritten)
{
    TCompileStatus status;
    TBatchRecorder recorder;
    recorder.SetStatus(&status);
    recorder.StartRecording();
    // Twelve checked commands, each with its own status text. No Prepare call gives a total here,
    // and the steps come out numbered from 01 to 12 with two digits.
    for (int i = 0; i < 12; ++i) {
        status.SetActionText(QStringLiteral("Step"));
        status.SetStatusText(QString::number(i));
        recorder.RecordCommand(QStringLiteral(" true"), std::nullopt, true);
    }
    const QString text = recorder.BatchText();
    // BatchText joins its lines with CRLF.
    EXPECT_TRUE(text.contains(QStringLiteral("ECHO .\u0008\u00FF\r\nECHO * (01/12) Step 0\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ECHO * (12/12) Step 11\r\n")));
    // The script ends with the FIM label that every error-level check jumps to.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n:FIM\r\n ECHO Fim do script de compilacao!\r\n")));

    QTemporaryDir dir;
    const QString bat = dir.filePath(QStringLiteral("Build_hello.bat"));
    // Saving the .bat also writes Build_hello.sh beside it, under the same base name, and stops
    // the recording.
    recorder.SaveRecording(bat);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(QFile::exists(bat));
    QFile sh(dir.filePath(QStringLiteral("Build_hello.sh")));
    ASSERT_TRUE(sh.open(QIODevice::ReadOnly));
    const QString shell = QString::fromUtf8(sh.readAll());
    // The shell script uses LF line ends and keeps each command's text as it was recorded.
    EXPECT_TRUE(shell.startsWith(QStringLiteral("#!/bin/sh\n")));
    EXPECT_TRUE(shell.contains(QStringLiteral("\n true\n")));

    // A failed build writes nothing over a good batch.
    recorder.StartRecording();
    recorder.RecordCommand(QStringLiteral(" false"), std::nullopt, false);
    // DiscardRecording drops the lines, so the SaveRecording that follows has nothing new to write
    // and the .bat from before stays.
    recorder.DiscardRecording();
    recorder.SaveRecording(bat);
    QFile kept(bat);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kept.readAll().contains(" false"));
}

// Hostile names reach the recorded sh script as plain arguments: running the
// script prints each name back unchanged and runs nothing else.
TEST(BatchRecorder, NamesInTheShellScriptAreQuoted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList names = {
        QStringLiteral("src/$(touch injected).c"), QStringLiteral("`touch injected`.c"), QStringLiteral("a;touch injected"),
        QStringLiteral("it's a name.c"),           QStringLiteral("x | touch injected"), QStringLiteral("%PATH% & del"),
        QStringLiteral("\"quoted\" name"),         QStringLiteral("-Dx=\"1\""),          QStringLiteral("$HOME"),
        QStringLiteral("tab\there"),
    };
    TCompileStatus status;
    TBatchRecorder recorder;
    recorder.SetStatus(&status);
    recorder.StartRecording();
    for (const QString &name : names) {
        status.SetActionText(QStringLiteral("Compilando"));
        status.SetStatusText(name);
        // QuoteCommandArg makes each name one argument. The printf format is given bare here, and
        // the .bat checks below show it written quoted with its % doubled.
        recorder.RecordCommand(QStringLiteral(" printf %s\\n ") + QuoteCommandArg(name), std::nullopt, true);
    }
    const QString bat = dir.filePath(QStringLiteral("Build_x.bat"));
    recorder.SaveRecording(bat);

    QProcess sh;
    sh.setWorkingDirectory(dir.path());
    // The script runs in the temporary folder, so any touch that got out of its quoting would
    // leave a file named injected there.
    sh.start(QStringLiteral("/bin/sh"), {dir.filePath(QStringLiteral("Build_x.sh"))});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    QStringList printed;
    // Step lines echo as '* ...' and the closing line starts with 'Fim '. What remains is printf's
    // output, one line per name, since no name holds a newline.
    for (const QString &line : QString::fromUtf8(sh.readAllStandardOutput()).split(u'\n'))
        if (!line.startsWith(QLatin1String("* ")) && !line.isEmpty() && !line.startsWith(QLatin1String("Fim ")))
            printed << line;
    EXPECT_EQ(printed, names);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("injected"))));

    // The .bat: every such name is one quoted word, "%" doubled.
    QFile file(bat);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString batch = QString::fromLatin1(file.readAll());
    // In the .bat, each % is doubled so that cmd does not expand it, and each argument becomes one
    // double-quoted word.
    EXPECT_TRUE(batch.contains(QStringLiteral(" printf \"%%s\\n\" \"%%PATH%% & del\"\r\n"))) << batch.toStdString();
    EXPECT_TRUE(batch.contains(QStringLiteral(" \"a;touch injected\"\r\n"))) << batch.toStdString();
    EXPECT_TRUE(batch.contains(QStringLiteral("ECHO * (01/10) Compilando src/$(touch injected).c\r\n")));
    // In an ECHO line the pipe is escaped with ^ so that cmd prints it instead of piping. $ and
    // parentheses are left as they are.
    EXPECT_TRUE(batch.contains(QStringLiteral("ECHO * (05/10) Compilando x ^| touch injected\r\n")));
}

// Each file records its output folder before its compile line; the helpers
// of a parallel build hand their lines over in any order, so the folder is
// made by the first line that arrives, once, and before any compile into it.
TEST(Recorder, AnOutputFolderIsMadeOnceBeforeTheFirstCompileIntoIt)
{
    QTemporaryDir dir;
    TBatchRecorder recorder;
    recorder.StartRecording();
    for (const char *file : {"b", "a", "c"}) {
        // The same folder is recorded before each of three files, as the helpers of a parallel
        // build would record it.
        recorder.RecordOutputFolder(QStringLiteral("obj/src"));
        recorder.RecordCommand(QStringLiteral(" touch obj/src/%1.o").arg(QLatin1String(file)), std::nullopt, false);
    }
    recorder.SaveRecording(dir.filePath(QStringLiteral("Build_x.bat")));
    QFile sh(dir.filePath(QStringLiteral("Build_x.sh")));
    ASSERT_TRUE(sh.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(sh.readAll());
    // Only one mkdir -p is written, and it comes before the first touch into that folder.
    EXPECT_EQ(script.count(QStringLiteral("mkdir -p obj/src")), 1) << script.toStdString();
    EXPECT_LT(script.indexOf(QStringLiteral("mkdir -p obj/src")), script.indexOf(QStringLiteral("touch obj/src/b.o")));

    // The script runs from a clean folder.
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(QStringLiteral("/bin/sh"), {sh.fileName()});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("obj/src/c.o"))));

    // A new recording makes its folders again.
    recorder.StartRecording();
    recorder.RecordOutputFolder(QStringLiteral("obj/src"));
    recorder.SaveRecording(dir.filePath(QStringLiteral("Build_y.bat")));
    QFile again(dir.filePath(QStringLiteral("Build_y.sh")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(again.readAll()).contains(QStringLiteral("mkdir -p obj/src")));
}
