#pragma once
// Sending a source file by mail: the desktop's mail program opens a new
// message through xdg-email, with the file attached, with its text as the
// message, or with the text as coloured HTML attached. Subject, text and
// attachments reach xdg-email as separate arguments, never through a shell.
//
// Building a message and its arguments is separate from running it, so the
// forms can be checked without a mail program.

#include <QString>
#include <QStringList>

namespace vorn {

class TSynAnySyn;
struct TVornPreferences;

struct TMailMessage
{
    QString subject;
    QString body;            // none when empty
    QStringList attachments; // whole file names
};

// What to run: the program (empty when there is none) and its arguments.
struct TMailCommand
{
    QString program;
    QStringList arguments;
};

// The most text that goes as the message itself, in UTF-8 bytes: one
// argument of a program may hold 128 KiB at the most.
inline constexpr qsizetype kMailBodyLimit = 100 * 1024;

// `fileName` as the user should read it in the message (the file attached
// by that name). The file attached, with a note on attachments.
TMailMessage AttachmentMessage(const QString &fileName);
// The text as the message.
TMailMessage TextMessage(const QString &fileName, const QString &text);
// A file already written (the text as a .txt, or as HTML) attached instead.
TMailMessage AttachedTextMessage(const QString &fileName, const QString &attachment);
bool FitsInMailBody(const QString &text);

// --subject S [--body B] [--attach FILE]...
QStringList MailArguments(const TMailMessage &message);
// xdg-email found on PATH (empty program when it is not there).
TMailCommand MailCommand(const TMailMessage &message);

// Runs the command and waits for it up to `timeoutMs`. Empty when the mail
// program took the message; else the reason, in words for the user: no
// xdg-email, or its exit code and what it wrote to standard error. A mail
// program that stays open past the timeout is left running: the message
// is on the screen.
QString RunMailCommand(const TMailCommand &command, int timeoutMs = 15000);

// The three ways, from start to end (the error text as RunMailCommand's).
// A text too long for the message goes as a .txt attached; HTML is written
// with the colours of `prefs` and the word lists of `words`. The files go
// to a folder of this run, removed when the program ends.
QString MailFileAsAttachment(const QString &fileName);
QString MailFileAsText(const QString &fileName, const QString &text);
QString MailFileAsHtml(const QString &fileName, const QString &text, const TVornPreferences &prefs,
                       const TSynAnySyn &words);

} // namespace vorn
