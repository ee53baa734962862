#pragma once
#include "app/clicommands.h"

namespace vorn::cli {
// vorn project import med|mymake|xbuild|xmate|hbmk2 FOREIGN [P.Vorn] [--create]
int ProjectImportCommand(Context &c, const QStringList &args);
}
