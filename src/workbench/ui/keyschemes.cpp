#include "workbench/ui/keyschemes.h"
#include "workbench/commandids.h"

#include <QCoreApplication>

namespace vorn {

TKeyScheme KeySchemeFromName(const QString &name)
{
    return name.compare(QLatin1String("VSCode"), Qt::CaseInsensitive) == 0 ? TKeyScheme::VSCode : TKeyScheme::Classic;
}

QString KeySchemeName(TKeyScheme scheme)
{
    return scheme == TKeyScheme::VSCode ? QStringLiteral("VSCode") : QStringLiteral("Classic");
}

QString KeySchemeCaption(TKeyScheme scheme)
{
    return scheme == TKeyScheme::VSCode ? QStringLiteral("VS Code") // a name: the same in every language
                                        : QCoreApplication::translate("TKeyScheme", "Clássico");
}

QHash<QString, QList<QKeySequence>> KeySchemeKeys(TKeyScheme scheme)
{
    QHash<QString, QList<QKeySequence>> keys;
    if (scheme != TKeyScheme::VSCode)
        return keys;
    auto set = [&keys](QLatin1StringView name, std::initializer_list<QKeySequence> list) { keys.insert(QString(name), list); };
    // Debugging.
    set(cmd::DebugContinue, {QKeySequence(Qt::Key_F5)});
    set(cmd::DebugStop, {QKeySequence(Qt::SHIFT | Qt::Key_F5)});
    set(cmd::DebugToggleBreakpoint, {QKeySequence(Qt::Key_F9)});
    set(cmd::DebugStepOver, {QKeySequence(Qt::Key_F10)});
    set(cmd::DebugStepIn, {QKeySequence(Qt::Key_F11)});
    set(cmd::DebugStepOut, {QKeySequence(Qt::SHIFT | Qt::Key_F11)});
    // Running without the debugger, where the breakpoint's key was.
    set(cmd::RunCompileAndRun, {QKeySequence(Qt::CTRL | Qt::Key_F5)});
    // Symbols.
    set(cmd::SearchFindDeclaration, {QKeySequence(Qt::Key_F12)});
    set(cmd::SearchFindReferences, {QKeySequence(Qt::SHIFT | Qt::Key_F12)});
    set(cmd::SearchRenameSymbol, {QKeySequence(Qt::Key_F2)});
    // Finding: Ctrl+F opens the find bar; the dialog keeps the full options.
    set(cmd::SearchFindBar, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    set(cmd::SearchFind, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)});
    set(cmd::SearchReplace, {QKeySequence(Qt::CTRL | Qt::Key_H)});
    set(cmd::SearchFindInFiles, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    // Tabs and editing.
    set(cmd::FileClose, {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    set(cmd::EditComplete, {QKeySequence(Qt::CTRL | Qt::Key_Space)});
    set(cmd::SearchQuickOpen, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    set(cmd::ViewCommandPalette, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    set(cmd::SearchGotoWorkspaceSymbol, {QKeySequence(Qt::CTRL | Qt::Key_T)});
    // Ctrl+. opens the fixes at the caret (the column selection, which has
    // it in the classic keys, keeps its menu entry).
    set(cmd::EditQuickFix, {QKeySequence(Qt::CTRL | Qt::Key_Period)});
    return keys;
}

} // namespace vorn
