#pragma once
#include "app/clicommands.h"

namespace vorn::cli {
// vorn project recompile P.Vorn --preset ID... [--defines T] [--prepare CMD] [--finalize CMD]
int ProjectRecompileCommand(Context &c, const QStringList &args);
}
