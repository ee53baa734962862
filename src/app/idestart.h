#pragma once
// The IDE's start, from the command line to the main window shown: what
// `vornstudio` runs, and what its start-up benchmark measures.

#include "core/programfolders.h"

#include <QString>

#include <optional>

namespace vorn {

struct TIdeStart
{
    // The user's folders; none: those the environment gives.
    std::optional<TProgramFolders> folders;
    // The single-instance socket; empty: the user's.
    QString socketName;
    // Ends as soon as the window is shown (the start-up benchmark).
    bool quitWhenShown = false;
};

// Makes the application object and runs the IDE; the program's exit code.
int RunVornStudio(int argc, char **argv, const TIdeStart &start = {});

} // namespace vorn
