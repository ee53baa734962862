#pragma once
// The debugger as a Debug Adapter Protocol server over two descriptors
// (standard input and output for `vorn dap`, a pipe pair in the tests).
// `launch` has the host build the debug variant of a project, on the
// endpoint's worker, and starts it under a debug session
// (debugger/debugsession.h); meanwhile the read loop answers every other
// request: a disconnect ends the build and the adapter. Nothing but protocol
// messages goes to the output: the build's log and the program's output
// travel as output events.

#include "protocol/methodtable.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

// What `launch` asks for.
struct TDapLaunch
{
    QString project;
    QString preset; // empty: the project's own
    QStringList args;
    bool stopOnEntry = false;
    QString console; // "integratedTerminal", "externalTerminal" or the adapter's output
};
bool FromJson(const QJsonValue &v, TDapLaunch &out, TJsonPath &path);

// A debug variant that was built.
struct TDebugTarget
{
    QString program;
    QString workingFolder;
    // The project's sources by file name (lower case): the frames' paths.
    QMap<QString, QString> sources;
};

// What the adapter needs of the program around it: opening projects and
// building them with the user's presets.
class IDapHost
{
public:
    virtual ~IDapHost() = default;
    // Builds the debug variant of `launch.project`, on a worker thread; the
    // build's log line by line to `log` (from that thread). A cancel of
    // `cancel` ends the build's processes. Nothing, with the reason a user
    // reads, when it cannot.
    virtual std::optional<TDebugTarget> BuildForDebug(const TDapLaunch &launch,
                                                      const std::function<void(const QString &)> &log,
                                                      TCancelToken &cancel, QString *error) = 0;
};

class TDapServer
{
public:
    // The descriptors stay the caller's.
    TDapServer(int in, int out, IDapHost &host);
    ~TDapServer();

    // Serves until disconnect or the end of the input; a program still
    // debugged, or a build still running, ends with it.
    int Run();

    // What the adapter says to a person (frames it skipped): standard error.
    std::function<void(const QString &)> onDiagnostic;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vorn
