#pragma once
// Long comparisons run on a thread of their own while the window stays
// alive: it repaints, timers fire and watches report, but mouse clicks and
// keys do nothing until the work ends (no second command can start and no
// window closes under it), except Escape, which asks the work to stop.

#include <functional>

namespace vorn {

// Runs `work` on another thread and returns when it has ended. `cancel` is
// called on this thread when the user presses Escape meanwhile; it must make
// `work` end soon (set the flag the work checks).
void RunBesideTheWindow(const std::function<void()> &work, const std::function<void()> &cancel);

} // namespace vorn
