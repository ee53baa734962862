/*
 * Hands a source file to the desktop mail program through xdg-email, either as an attachment, as
 * the message text, or as an attached .txt or HTML file. Each way builds a TMailMessage, turns it
 * into a TMailCommand through MailArguments and MailCommand, and runs it with RunMailCommand.
 * Texts that go as files are first written by writeRunFile into one temporary folder shared by the
 * whole run. The sending functions return an empty string on success, or else a message for the
 * user.
 */
#include "workspace/mailsend.h"
#include "core/version.h"

#include "core/text.h"
#include "workspace/exporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace vorn {

namespace {

// xdg-email is searched on PATH at each call; an empty result means it was not found.
QString mailProgram() { return QStandardPaths::findExecutable(QStringLiteral("xdg-email")); }

QString withErrors(const QString &head, const QString &errors)
{
    if (errors.isEmpty())
        return head;
    return head + u'\n' + errors;
}

QString notFoundText()
{
    return QCoreApplication::translate("MailSend", "Não foi possível enviar o email: o programa xdg-email não foi encontrado. "
                          "Instale o pacote xdg-utils.");
}

// The folder of this run's files to send, removed when the program ends.
QTemporaryDir &runFolder()
{
    // The folder is created on first use. Being a static QTemporaryDir, it is removed with its
    // files at program exit, which lets attachments outlive the call while the mail program still
    // reads them.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vornstudio-mail-XXXXXX"));
    return folder;
}

// Writes `bytes` to a new file of random name ending in `suffix` in the
// run's folder; its name, or empty with the reason.
QString writeRunFile(const QByteArray &bytes, const QString &suffix, QString &error)
{
    QTemporaryDir &folder = runFolder();
    if (!folder.isValid()) {
        error = QCoreApplication::translate("MailSend", "Não foi possível criar a pasta temporária do email: ") + folder.errorString();
        return QString();
    }
    QTemporaryFile file(folder.path() + QStringLiteral("/XXXXXX") + suffix);
    // The file stays on disk after the QTemporaryFile object goes out of scope, because the mail
    // program opens it after this function returns.
    file.setAutoRemove(false);
    if (!file.open()) {
        error = QCoreApplication::translate("MailSend", "Não foi possível criar o arquivo temporário do email: ") + file.errorString();
        return QString();
    }
    // A short write or a failed flush removes the partial file, so no truncated attachment is left
    // to be sent.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = QCoreApplication::translate("MailSend", "Não foi possível gravar o arquivo temporário do email: ") + file.errorString();
        file.remove();
        return QString();
    }
    file.close();
    return file.fileName();
}

QString sendAttached(const QString &fileName, const QByteArray &bytes, const QString &suffix)
{
    // The mail program is checked before writing, so no temporary file is created when nothing
    // could send it.
    if (mailProgram().isEmpty())
        return notFoundText();
    QString error;
    const QString attachment = writeRunFile(bytes, suffix, error);
    if (attachment.isEmpty())
        return error;
    return RunMailCommand(MailCommand(AttachedTextMessage(fileName, attachment)));
}

} // namespace

TMailMessage AttachmentMessage(const QString &fileName)
{
    TMailMessage message;
    message.subject = QCoreApplication::translate("MailSend", "Enviando arquivo: ") + fileName;
    message.body = QCoreApplication::translate("MailSend", "A mensagem está pronta para ser enviada com estes anexos de arquivo:") + u'\n' +
                   fileName + QStringLiteral("\n\n") +
                   QCoreApplication::translate("MailSend", "Observação: para se proteger de vírus de computador, os programas de email podem "
                                  "impedir o envio ou recebimento de alguns tipos de anexo de arquivo. Verifique as "
                                  "configurações de email para determinar como os anexos são manipulados.") +
                   u'\n' + ProgramTitleText();
    message.attachments << fileName;
    return message;
}

TMailMessage TextMessage(const QString &fileName, const QString &text)
{
    // There are no attachments here: the whole text travels as the --body argument.
    return {QCoreApplication::translate("MailSend", "Enviando conteúdo do arquivo: ") + fileName, text, {}};
}

TMailMessage AttachedTextMessage(const QString &fileName, const QString &attachment)
{
    return {QCoreApplication::translate("MailSend", "Enviando conteúdo do arquivo: ") + fileName, QString(), {attachment}};
}

// Example: 30,000 units times 3 is 90,000, within 102,400, so no encoding is done. At 40,000 units
// (120,000) the text is encoded and its real UTF-8 size is compared instead.
bool FitsInMailBody(const QString &text)
{
    // Each UTF-16 unit takes at most 3 bytes: short texts need no counting.
    return text.size() * 3 <= kMailBodyLimit || text.toUtf8().size() <= kMailBodyLimit;
}

QStringList MailArguments(const TMailMessage &message)
{
    QStringList arguments{QStringLiteral("--subject"), message.subject};
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    for (const QString &file : message.attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    return arguments;
}

TMailCommand MailCommand(const TMailMessage &message)
{
    return {mailProgram(), MailArguments(message)};
}

QString RunMailCommand(const TMailCommand &command, int timeoutMs)
{
    if (command.program.isEmpty())
        return notFoundText();
    // The process is held by unique_ptr so every early return destroys it, except the one path
    // below that releases it.
    auto process = std::make_unique<QProcess>();
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    // Standard input and output go to the null device; only standard error is read, for the error
    // text.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        return QCoreApplication::translate("MailSend", "Não foi possível iniciar %1: %2").arg(command.program, process->errorString());
    }
    // Both tests are needed, since waitForFinished also returns false for a process that has
    // already ended. Only one still running is left behind.
    if (!process->waitForFinished(timeoutMs) && process->state() != QProcess::NotRunning) {
        // Some mail programs keep xdg-email waiting while their window is
        // open. It goes on; the process ends with the program at the latest.
        QProcess *running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        // Parenting it to the application deletes it at exit if it never finishes; the finished
        // signal's deleteLater frees it sooner.
        running->setParent(QCoreApplication::instance());
        return QString();
    }
    // Only the last 2000 characters of standard error are kept, so a long output cannot swell the
    // user's message.
    const QString errors = DecodeOutsideText(process->readAllStandardError()).trimmed().right(2000);
    if (process->exitStatus() == QProcess::CrashExit)
        return withErrors(QCoreApplication::translate("MailSend", "O programa xdg-email terminou de forma anormal."), errors);
    if (process->exitCode() != 0)
        return withErrors(QCoreApplication::translate("MailSend", "O programa xdg-email terminou com o código %1.").arg(process->exitCode()),
                          errors);
    return QString();
}

QString MailFileAsAttachment(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return QCoreApplication::translate("MailSend", "Não foi possível enviar o email: o arquivo %1 não existe.").arg(fileName);
    return RunMailCommand(MailCommand(AttachmentMessage(fileName)));
}

QString MailFileAsText(const QString &fileName, const QString &text)
{
    // Example: a 200 KiB text exceeds kMailBodyLimit, so it goes as a .txt attachment with a
    // random name instead of as the body.
    if (!FitsInMailBody(text))
        return sendAttached(fileName, text.toUtf8(), QStringLiteral(".txt"));
    return RunMailCommand(MailCommand(TextMessage(fileName, text)));
}

QString MailFileAsHtml(const QString &fileName, const QString &text, const TVornPreferences &prefs,
                       const TSynAnySyn &words)
{
    // The HTML is always attached, whatever its size, and is never put in the body.
    return sendAttached(fileName, ExportAsHtml(text, QFileInfo(fileName).fileName(), prefs, fileName, words),
                        QStringLiteral(".html"));
}

} // namespace vorn
