#pragma once
// The environment given to captured children: the process environment merged
// with the overrides that build scripts set (host function PutEnv).

#include <QString>
#include <QStringList>

namespace vorn {

// The entry every captured child sees when no override was set.
QString VornEnvironmentEntry(); // "VORN=Vorn Studio v0.70"

// Sets NAME=value in a list of overrides, replacing an entry of the same
// name (letter case ignored). An entry without a name is ignored.
void PutEnvironmentOverride(QStringList &overrides, const QString &entry);

// The environment of a child: with `includeCurrent`, the entries of `current`
// in their order; then each override replaces the first entry of the same
// name (letter case ignored) or is appended. A replaced entry keeps the name
// it had, so `Path=x` sets the value of PATH on a case-sensitive platform
// instead of adding a second variable. Overrides without a name are ignored.
// On this platform the list variables PATH, INCLUDE, LIB and OBJ are named in
// capitals and their `;` separators become the platform's separator. The
// result is sorted, letter case ignored.
QStringList BuildEnvironmentBlock(const QStringList &overrides, bool includeCurrent,
                                  const QStringList &current);
// The byte size of the block as the platform would hold it: every entry with
// a terminating zero, plus a final zero.
int EnvironmentBlockSize(const QStringList &block);

} // namespace vorn
