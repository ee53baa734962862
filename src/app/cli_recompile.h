#pragma once
#include "app/clicommands.h"

namespace vorn::cli {
// vorn project recompile P.Vorn --preset ID... [--defines T] [--prepare CMD] [--finalize CMD]
int ProjectRecompileCommand(Context &c, const QStringList &args);
// vorn project options P.Vorn [--tick ID] [--untick ID] [--dev ID] [--add F] [--remove F] [--set NAME=VALUE]
int ProjectOptionsCommand(Context &c, const QStringList &args);
}
