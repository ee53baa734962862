#pragma once
// The comparison's words for the find and replace dialog and for the
// question before each replacement (the dialogs are the ones every text
// view shares).

#include "search/ui/confirmreplacedialog.h"
#include "search/ui/findreplacedialog.h"

namespace vorn {

TFindDialogLook ComparisonFindLook();
// "Replace ...": replace this match, skip it, replace all, or stop.
TConfirmReplaceLook ComparisonConfirmLook();

} // namespace vorn
