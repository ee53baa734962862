#pragma once
// The user's editor and environment preferences and the fifteen colour
// items of the editors. They are read from the program settings file at
// start ([Preferences] and one [Preferences.<Key>] per colour item), edited
// in the preferences dialog, applied to every code editor and written back
// when the main window closes.

#include "core/fontstyle.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vorn {

class PrivateProfile;

// A colour of the preferences: a value, none, the editor's default, or a
// system colour (a palette role of the platform), kept apart.
struct TVornColor
{
    enum class Kind { Rgb, None, Default, System };
    Kind kind = Kind::None;
    uint32_t rgb = 0;  // 0xRRGGBB
    QString system;    // "clWindowText", "clHighlight" ...

    static TVornColor Rgb(uint32_t rgb) { return {Kind::Rgb, rgb, QString()}; }
    static TVornColor None() { return {Kind::None, 0, QString()}; }
    static TVornColor Default() { return {Kind::Default, 0, QString()}; }
    static TVornColor System(const char *name) { return {Kind::System, 0, QString::fromLatin1(name)}; }
    // "clTeal", "clWindowText", "clNone", "clDefault" or "$00BBGGRR"; none for
    // any other text.
    static bool FromText(const QString &text, TVornColor &out);
    QString ToText() const;
    bool operator==(const TVornColor &o) const
    {
        return kind == o.kind && (kind != Kind::Rgb || rgb == o.rgb) &&
               (kind != Kind::System || system.compare(o.system, Qt::CaseInsensitive) == 0);
    }
};


struct TVornColorItem
{
    QString Key;
    QString Text;
    TVornColor ForeColor;
    TVornColor BackColor;
    unsigned FontStyle = 0;
    bool NeedStyle = true;
    // "B", "I", "U" in that order.
    QString FontStyleText() const;
    static unsigned FontStyleFromText(const QString &text);
};

// The items in the dialog's order.
enum TVornColorKey {
    ciWhiteSpace, ciComment, ciReservedWords, ciIdentifier, ciSymbol, ciStrings, ciNumbers, ciConstants, ciFunctions,
    ciCurrentLine, ciErrorLine, ciHighlightBraces, ciSelectedText, ciGutter, ciLineNumber, kColorItemCount
};

struct TVornColorPrefs
{
    TVornColorPrefs();
    std::array<TVornColorItem, kColorItemCount> Items;
    TVornColorItem &operator[](TVornColorKey key) { return Items[size_t(key)]; }
    const TVornColorItem &operator[](TVornColorKey key) const { return Items[size_t(key)]; }
};

struct TVornPreferences
{
    QString ProjectPath;
    QString Organization; // "Organização": the templates' \%Z
    bool ShowProgress = false; // always reads false
    bool MinimizeOnRun = false;
    bool CreateBackup = false;
    int CreateMaxBackup = 0;
    QString TextFont = QStringLiteral("Courier New");
    int TextSize = 9;
    bool LeftMargin = true;
    bool RightMargin = true;
    int RightMarginSize = 80;
    bool ShowLineNumbers = true;
    bool ZeroLineNumbers = false;
    bool ShowRuler = false; // a column ruler above the editors
    bool HighlightBraces = true;
    int TabSize = 3;
    int BlockSize = 3;
    bool SmartHome = true;
    bool SmartTab = false;
    bool SmartEnd = false;
    // The completion list opens by itself once this many characters of a
    // name are typed, and after ":" and "::" (Ctrl+Space opens it always).
    bool AutoCompletion = true;
    int AutoCompletionChars = 3;
    bool SaveCursorPos = true;
    bool SaveBookmark = true;
    bool TrimLines = false;
    bool TabToSpaces = false;
    bool FindFromBeginDoc = false;
    bool ForceDOSOem = false;
    // Harbour sources formatted as they are saved ("Formatar ao salvar").
    bool FormatOnSave = false;
    QString DateFormat = QStringLiteral("dd/mm/yyyy");
    QString TimeFormat = QStringLiteral("hh:nn:ss");
    TVornColorPrefs Colors;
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
    // The program's language: empty for the system's (core/language.h),
    // "pt_BR" or "en". Read at the program's start.
    QString Language;
    // The compile launcher put in front of each compile (never the link):
    // "distcc" sends compiles to the machines of DISTCC_HOSTS, "ccache"
    // caches objects, "ccache distcc" both; blank: none.
    QString Launcher;
    // The keys of the commands: "Classic" (the program's own) or "VSCode".
    QString KeyScheme = QStringLiteral("Classic");
    // Which of the code model's diagnostics the editors and the
    // "Problemas" page show (errors always): the warnings, and among them
    // those of variables and parameters never used.
    bool ProblemWarnings = true;
    bool ProblemUnusedVariables = true;
    // The hints of the project as a whole (a function nothing calls, a call
    // of a function nobody declares), shown faintly.
    bool ProblemHints = true;
    // The editors colour names by what the code model says they are
    // (locals, statics, fields, memvars, parameters, rules, methods).
    bool SemanticColours = true;

    QString EditorFont() const { return TextFont.trimmed().isEmpty() ? QStringLiteral("Courier New") : TextFont; }
    void AssignFrom(const TVornPreferences &other) { *this = other; }

    // The stored properties of [Preferences], in the table's order, as text.
    QStringList StoredNames() const;
    QString StoredValue(const QString &name) const;
    // Sets a property from its stored text; false when the text does not
    // convert (or is a number out of range), leaving the value.
    bool SetStoredValue(const QString &name, const QString &text);
};

// The IDE's preferences, for its windows; engines are given the
// preferences they work with.
TVornPreferences &Preferences();

// Reads the preferences from a settings file (defaults for what is blank,
// missing or unreadable).
void LoadPreferences(const PrivateProfile &settings, TVornPreferences &preferences);
// Writes them (a blank value as an empty key, so clearing one sticks).
void SavePreferences(PrivateProfile &settings, const TVornPreferences &preferences);

} // namespace vorn
