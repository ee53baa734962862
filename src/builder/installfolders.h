#pragma once
// Where an xBase compiler's installation keeps its headers and libraries,
// found from the compiler's own place: a user with Harbour on PATH builds
// with no folders set. <prefix> is the folder above the executable's bin/.

#include <QString>

namespace vorn {

// <prefix>/include or <prefix>/include/harbour (xharbour): the first that
// holds the compiler's API header; empty when none does.
QString IncludeBesideCompiler(const QString &executable);
// <prefix>/lib, <prefix>/lib/harbour (xharbour), or <prefix>/lib/<platform>/<compiler>:
// the first that holds the compiler's libraries; empty when none does.
QString LibBesideCompiler(const QString &executable);
// The same installation built for another platform ("win"), kept beside it
// as tools/setup-harbour --windows makes it: <prefix>-win64/include and
// <prefix>-win64/lib/win/mingw64 (Harbour's own layout for a cross build);
// else lib/win/<compiler> of the installation itself. Empty when none holds
// the libraries.
QString CrossIncludeBesideCompiler(const QString &executable, const QString &platform);
QString CrossLibBesideCompiler(const QString &executable, const QString &platform);

} // namespace vorn
