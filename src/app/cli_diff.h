#pragma once
// vorn diff: two files (the change records or the report), two folders (the
// rows after comparing).

#include "app/clicommands.h"

namespace vorn::cli {

int DiffFilesCommand(Context &c, const QStringList &args);
int DiffFoldersCommand(Context &c, const QStringList &args);

} // namespace vorn::cli
