#pragma once
// The key schemes a user chooses from: "Clássico", the keys the commands
// were made with, and "VS Code", the keys of that editor for debugging,
// going to definitions, finding and closing tabs. A scheme lists only the
// commands it gives other keys; the registry takes the rest from the
// commands themselves and drops a key the scheme gives another command.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

namespace vorn {

enum class TKeyScheme { Classic, VSCode };

// The scheme's stored name ("Classic", "VSCode"); anything else reads as Classic.
TKeyScheme KeySchemeFromName(const QString &name);
QString KeySchemeName(TKeyScheme scheme);
// What the preferences show.
QString KeySchemeCaption(TKeyScheme scheme);

// The keys the scheme gives, by command.
QHash<QString, QList<QKeySequence>> KeySchemeKeys(TKeyScheme scheme);

} // namespace vorn
