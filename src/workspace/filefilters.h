#pragma once
// The file-type filters of the open and save dialogs, in the program's order.

#include <QStringList>

namespace vorn {

// The twelve "caption|patterns" pairs.
const QStringList &FileFilterPairs();
// "Todos os arquivos (*.*)": the last entry of the dialogs' lists.
QString AllFilesCaption();
// The twelve pairs, each followed by "|", then AllFilesCaption() + "| *.*".
QString FullFileFilter();

// The explorer's type box: the twelve captions, then AllFilesCaption(),
// each with the mask its patterns give ("*.prg;*.ch"; "*.*" for every name).
struct ExplorerFilter
{
    QString caption;
    QString mask;
};
const QList<ExplorerFilter> &ExplorerFilters();
// The masks of a "a;b" text, trimmed, empty ones dropped; "*.*" (and "*")
// stand for every name, with or without a dot.
QStringList ExplorerMaskPatterns(const QString &mask);
// Whether a file name matches a mask, ignoring case.
bool MatchesExplorerMask(const QString &fileName, const QString &mask);

// C and C++ sources and headers (not xBase's .ch headers).
bool IsCSourceName(const QString &fileName);

} // namespace vorn
