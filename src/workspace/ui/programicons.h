#pragma once
// Pictures of the program's commands: the desktop's icon theme when it has
// the picture, else one drawn here, so a bare system shows the same set.

#include <QIcon>

namespace vorn {

// The picture of a command by its action name ("actRunCompileOnly", ...);
// a null icon for commands without one.
QIcon CommandIcon(const QString &actionName);

} // namespace vorn
