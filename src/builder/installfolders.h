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

} // namespace vorn
