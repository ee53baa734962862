#pragma once
// How the output lines of child processes are decoded: UTF-8 with the
// Windows-1252 fallback (the tools of this platform), or IBM850 for DOS tools
// when a setting asks for it. The rest of what child processes share lives in
// the process context of the build that runs them.

#include "core/text.h"

#include <QString>

namespace vorn {

enum class ChildOutputEncoding { Utf8OrAnsi, Oem };
QString DecodeChildOutput(const QByteArray &line, ChildOutputEncoding encoding);

} // namespace vorn
