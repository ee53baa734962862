#pragma once
// Running tools: captured (hidden, every output line handed to the message
// parser), visible (the tool's own window or terminal, optionally waited
// for), and a program file that must exist.

#include "process/processcontext.h"

#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class IMessageSink;

struct TCaptureOptions
{
    // Working folder of the child; empty: the current folder.
    QString folder;
    // Receives every decoded output line; empty: the context's message parser.
    std::function<void(const QString &line)> onLine;
    // Polled while the child runs; true ends it. Empty: the context's cancel request.
    std::function<bool()> cancelRequested;
    // Empty: the context's setting.
    std::optional<ChildOutputEncoding> encoding;
    // Error rows go here; null: the context's sink.
    IMessageSink *sink = nullptr;
};

// Runs a command line hidden and hands each output line to the parser. A
// start failure adds the error row "Erro: <message> (<command line>)" and
// then raises EChildProcessException (the script run ends); an exit code
// above 1 adds "Falha na execução, retornou: <code>". Sets LastExitCode and
// returns the exit code.
int RunCaptured(TProcessContext &context, const QString &commandLine, const TCaptureOptions &options = {});

// Wait modes of the visible runs.
enum : int { wmNoWait = 0, wmWaitForever = 1, wmWaitProcessing = 2 }; // any other value: milliseconds
// The exit code read while a child still runs.
constexpr int kStillActive = 259;

// Starts program + " " + parameters without a shell (its output goes where
// ours goes) in `folder` (blank: the program's own folder) and waits by
// `waitMode`, keeping the event loop running. Success clears LastErrorMessage
// and sets LastExitCode (259 while the child still runs). Failure sets
// LastExitCode 255 and LastErrorMessage, and returns false.
bool RunVisible(TProcessContext &context, const QString &program, const QString &parameters, int showMode,
                const QString &folder, int waitMode);
// As RunVisible, but a missing program raises "Unable to find application
// <file>", a start failure raises the system's message, and LastExitCode is
// left alone.
bool RunAndWait(TProcessContext &context, const QString &program, const QString &parameters, int showMode,
                const QString &folder, int waitMode);

} // namespace vorn
