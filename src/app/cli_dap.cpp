// vorn dap: the debugger as a Debug Adapter Protocol server on standard
// input and output, for editors that speak it. The server is the protocol
// layer's (protocol/dapserver.h); here it gets the program's services: the
// user's prompt, folders and presets for the projects `launch` builds.
// Nothing but protocol messages goes to standard output.
#include "app/clicommands.h"

#include "protocol/dapproject.h"
#include "protocol/dapserver.h"

namespace vorn::cli {

namespace {

int dapCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    TDapProjectHost host(*c.prompt, c.folders, MessageRowText);
    TDapServer server(0, 1, host);
    // Frames that cannot be read are skipped, said on standard error: the
    // editor goes on.
    server.onDiagnostic = [&c](const QString &text) {
        c.err << "dap: " << text << '\n';
        c.err.flush();
    };
    return server.Run();
}

const CommandRegistration registration{
    "dap",
    "  dap                             the debugger as a Debug Adapter Protocol server on standard\n"
    "                                  input and output (launch: project, preset, args, stopOnEntry)\n",
    dapCommand};

} // namespace

} // namespace vorn::cli
