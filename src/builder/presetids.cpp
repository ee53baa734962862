#include "builder/presetids.h"

#include "builder/compilerlist.h"
#include "core/truth.h"

namespace vorn {

QString NewPresetID(const QString &definitionFile, const QString &presetName, const QSet<QString> &taken)
{
    qint64 id = FileIdOf(definitionFile + u'\\' + presetName);
    // The same name always gives the same number, unless another preset took it.
    while (taken.contains(QString::number(id)) || id == 0)
        id = id >= 2147483647 ? 1 : id + 1;
    return QString::number(id);
}

QSet<QString> PresetIDsInUse(const TCompilerList &list)
{
    QSet<QString> ids;
    for (int i = 0; i < list.Count(); ++i)
        for (const TCompilerPreset &p : list.Items(i)->ParsedPresets())
            if (!p.ID.trimmed().isEmpty())
                ids.insert(p.ID.trimmed());
    return ids;
}

} // namespace vorn
