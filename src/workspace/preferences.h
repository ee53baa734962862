#pragma once
// The user's editor and environment preferences. The preferences dialog
// edits them; they are read and written with the program settings.

#include <QString>

namespace vorn {

struct TVornPreferences
{
    QString ProjectPath;
    bool MinimizeOnRun = false;
    bool CreateBackup = false;
    int CreateMaxBackup = 0;
    QString TextFont;             // "Courier New" when blank
    int TextSize = 9;
    bool LeftMargin = true;
    bool RightMargin = true;
    int RightMarginSize = 80;
    bool ShowLineNumbers = true;
    bool ZeroLineNumbers = false;
    bool HighlightBraces = true;
    int TabSize = 3;
    int BlockSize = 3;
    bool SmartHome = true;
    bool SmartTab = false;
    bool SmartEnd = false;
    bool SaveCursorPos = true;
    bool SaveBookmark = true;
    bool TrimLines = false;
    bool TabToSpaces = false;
    bool FindFromBeginDoc = false;
    bool ForceDOSOem = false;
    QString DateFormat = QStringLiteral("dd/mm/yyyy");
    QString TimeFormat = QStringLiteral("hh:nn:ss");
    // Console programs run in a terminal window; off, or with no terminal,
    // their output goes to the "Saída" page of the bottom panel.
    bool RunInTerminal = true;
    // The terminal to run them in (a program and its options); blank: found
    // from $TERMINAL, x-terminal-emulator and the common ones.
    QString TerminalCommand;
    // How many files of a build compile at once; 0: one per processor, 1:
    // one after another. Above the processors pays with a distributing
    // compiler (distcc).
    int Jobs = 0;

    QString EditorFont() const { return TextFont.trimmed().isEmpty() ? QStringLiteral("Courier New") : TextFont; }
};

// The process-wide preferences.
TVornPreferences &Preferences();

} // namespace vorn
