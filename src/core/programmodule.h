#pragma once
// Modules of the program, loaded on first use. What only a few commands
// need and is costly to load (Qt Network brings Kerberos, the proxy
// library and GLib: milliseconds at every start of the command line) lives
// in a module of its own instead of being linked to the programs.
//
// A module <name>.so is looked for in <exe>/../lib/vornstudio/modules (an installed
// program and the build tree alike), then beside the executable. Once
// loaded it stays for the life of the process.

#include <QString>

namespace vorn {

// The function `symbol` of the module `name`; null when the module cannot be
// loaded or has no such function (`error`, when given, says why).
QFunctionPointer ProgramModuleFunction(const QString &name, const char *symbol, QString *error = nullptr);
// The folders searched for modules, in order.
QStringList ProgramModuleFolders();

} // namespace vorn
