#pragma once
// What version of a toolchain an executable belongs to, as the compiler
// options show it: "HB build 3.0.0 (Simplex)", "xHB build 1.2.3 (...)",
// "Clipper (R) 5.2e", "Blinker 7.0", "GCC 12.2.0".

#include <QString>

namespace vorn {

QString HarbourVersion(const QString &executable);
QString LinkerVersion(const QString &executable);

// The value of `#define NAME value` in a header's text: the rest of the line,
// cut before the first "/", trimmed, without double quotes; empty when none.
QString HeaderDefine(const QString &headerText, const QString &name);

} // namespace vorn
