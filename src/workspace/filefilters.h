#pragma once
// The file-type filters of the open and save dialogs, in the program's order.

#include <QStringList>

namespace vorn {

// The twelve "caption|patterns" pairs.
const QStringList &FileFilterPairs();
// The twelve pairs, each followed by "|", then "All files (*.*)| *.*".
QString FullFileFilter();

// C and C++ sources and headers (not xBase's .ch headers).
bool IsCSourceName(const QString &fileName);

} // namespace vorn
