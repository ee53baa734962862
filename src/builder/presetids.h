#pragma once
// Numbers for presets that have none: the file-name hash of the definition
// file's path, a backslash and the preset's name, unless a preset of any
// definition has it already (two names can give the same hash); then the
// next free number.

#include <QSet>
#include <QString>

namespace vorn {

class TCompilerList;

QString NewPresetID(const QString &definitionFile, const QString &presetName, const QSet<QString> &taken);
// Every preset number in use, over all definitions.
QSet<QString> PresetIDsInUse(const TCompilerList &list);

} // namespace vorn
