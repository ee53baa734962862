#pragma once
// A generated project of many units: Harbour sources (.prg) and C sources
// (.c) in folders of a hundred, with include files shared the way a large
// code base shares them (a few common ones everybody includes, many that a
// handful of units include, headers that include others), and functions
// that call functions of other units.

#include <QString>
#include <QStringList>

namespace vorn::bench {

struct TLargeProject
{
    QString root;
    QString projectFile;  // root/large.Vorn
    QStringList prgUnits; // relative to root
    QStringList cUnits;
};

// Writes the project (Harbour preset 2) with `prg` Harbour and `c` C units,
// and root/build.ninja: the same graph (each Harbour source to its C file
// and object, each C source to its object, every object to the program;
// every include file a unit reads an input of its step) with steps that
// only touch their outputs, for a no-op against ninja. Empty root on failure.
TLargeProject GenerateLargeProject(const QString &root, int prg, int c);

} // namespace vorn::bench
