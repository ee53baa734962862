#pragma once
// Program-wide state shared by the child-process layer and the script's host
// functions: the last exit code and error message, the cancel request of the
// running build, and how the output of tools is decoded.

#include "core/text.h"

#include <QString>

namespace vorn {

// The exit code of the last captured or visible run (host function errorlevel).
int LastExitCode();
void SetLastExitCode(int code);
// The text of the last failed visible start (host function errormessage).
QString LastErrorMessage();
void SetLastErrorMessage(const QString &message);

// A cancel asked for by the user (the compile window's button). Captured runs
// end their child when they see it; scripts read it to stop on their own.
// Safe to set from any thread.
void RequestProcessCancel();
void ResetProcessCancel();
bool ProcessCancelRequested();

// How the output lines of child processes are decoded: UTF-8 with the
// Windows-1252 fallback (the tools of this platform), or IBM850 for DOS tools
// when a setting asks for it.
enum class ChildOutputEncoding { Utf8OrAnsi, Oem };
ChildOutputEncoding ChildOutputEncodingSetting();
void SetChildOutputEncoding(ChildOutputEncoding encoding);
QString DecodeChildOutput(const QByteArray &line, ChildOutputEncoding encoding);

} // namespace vorn
