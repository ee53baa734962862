// The one place that knows the tools: a new tool is one line here (and its
// library in this folder's CMakeLists.txt).
#include "workspace/ui/tools.h"

#include "debugger/ui/debuggertool.h"
#include "diff/ui/difftool.h"
#include "help/ui/browsertool.h"
#include "help/ui/helptool.h"
#include "table/ui/tabletool.h"
#include "templates/ui/templatestool.h"
#include "vcs/ui/vcstool.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/callhierarchytool.h"
#include "workspace/ui/codeinsighttool.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/findcommands.h"
#include "workspace/ui/navigationtool.h"
#include "workspace/ui/problemstool.h"
#include "workspace/ui/projecttool.h"
#include "workspace/ui/quickopentool.h"
#include "workspace/ui/symbolrefstool.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/toolsmenu.h"
#include "webdesign/ui/designertool.h"
#include "core/preferences.h"
#include "workspace/terminalrun.h"

namespace vorn {

std::vector<std::unique_ptr<IWorkbenchTool>> MakeTools(IWindowBench &bench)
{
    std::vector<std::unique_ptr<IWorkbenchTool>> tools;
    // The window's own.
    tools.push_back(std::make_unique<TSymbolsTool>(bench));
    tools.push_back(std::make_unique<TEditingTool>(bench));
    tools.push_back(std::make_unique<TFindCommands>(bench));
    tools.push_back(std::make_unique<TNavigationTool>(bench));
    tools.push_back(std::make_unique<TSymbolRefsTool>(bench));
    tools.push_back(std::make_unique<TProblemsTool>(bench));
    tools.push_back(std::make_unique<TCodeInsightTool>(bench));
    tools.push_back(std::make_unique<TCallHierarchyTool>(bench));
    auto buildTool = std::make_unique<TBuildTool>(bench);
    TBuildTool &build = *buildTool;
    tools.push_back(std::move(buildTool));
    tools.push_back(std::make_unique<TToolsMenu>(bench));
    tools.push_back(std::make_unique<TProjectTool>(bench));
    tools.push_back(std::make_unique<TQuickOpenTool>(bench));
    // Those of other folders.
    tools.push_back(std::make_unique<TDesignerTool>());
    tools.push_back(std::make_unique<TDiffTool>());
    tools.push_back(std::make_unique<TTableTool>());
    tools.push_back(std::make_unique<TBrowserTool>());
    tools.push_back(std::make_unique<TTemplatesTool>());
    tools.push_back(std::make_unique<TVcsTool>());
    // The Harbour reference follows the compiler of the project's preset.
    auto helpTool = std::make_unique<THelpTool>();
    THelpTool *help = helpTool.get();
    build.presetChanged = [help](const QString &harbour) { help->FollowHarbour(harbour); };
    tools.push_back(std::move(helpTool));
    // "Executar" builds the debug variant and runs it under the debugger.
    auto debugger = std::make_unique<TDebuggerTool>();
    TDebuggerTool *debug = debugger.get();
    // A program that draws on the terminal keeps it under the debugger too.
    build.runDebugged = [debug, &bench](const QString &program, const QStringList &arguments, const QString &folder) {
        QString error;
        const TVornPreferences &p = bench.Preferences();
        const QString terminal =
            p.RunInTerminal ? FindTerminal(p.TerminalCommand, QProcessEnvironment::systemEnvironment()) : QString();
        if (terminal.isEmpty()) {
            debug->Start({program, arguments, folder, {}, 15000}, &error);
            return;
        }
        const TerminalLaunch launch = TerminalLaunchFor(terminal, program, arguments, folder);
        // A terminal that cannot run (no display, a broken command) leaves
        // the program to the debugger's own output page.
        if (!debug->Start({launch.program, launch.arguments, folder, {}, 30000, true}, &error))
            debug->Start({program, arguments, folder, {}, 15000}, &error);
    };
    tools.push_back(std::move(debugger));
    return tools;
}

} // namespace vorn
