#pragma once
// The program's name and version, as every window, file header, mail and
// child environment shows them.

#include <QString>

namespace vorn {

inline constexpr char kProgramVersion[] = "0.70";
// "Vorn Studio v0.70"
inline QString ProgramTitleText() { return QStringLiteral("Vorn Studio v") + QLatin1String(kProgramVersion); }

} // namespace vorn
