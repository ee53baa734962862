#pragma once
// The IDE's start, from the command line to the main window shown: what
// `vornstudio` runs, and what its start-up benchmark measures.

#include "core/programfolders.h"

#include <QString>

#include <functional>
#include <optional>

namespace vorn {

class TDesktop;

struct TIdeStart
{
    // The user's folders; none: those the environment gives.
    std::optional<TProgramFolders> folders;
    // The single-instance socket; empty: the user's.
    QString socketName;
    // Ends as soon as the window is shown (the start-up benchmark).
    bool quitWhenShown = false;
    // Runs once the window is shown (a test drives the real start this way).
    std::function<void(TDesktop &)> whenShown;
};

// Makes the application object and runs the IDE; the program's exit code.
int RunVornStudio(int argc, char **argv, const TIdeStart &start = {});

} // namespace vorn
