#pragma once
// The user's own tools ("Configurar Ferramentas..."): programs the
// Ferramentas menu starts with arguments made from the editor's state.
// An argument template is split into arguments first (blanks separate them,
// double quotes group them) and the macros are replaced in each argument
// afterwards, so a file name with blanks or quotes stays one argument; a
// shell the user starts reads the names quoted for it.

#include <QString>
#include <QStringList>
#include <vector>

namespace vorn {

class PrivateProfile;

enum class TToolOutput { Page, Terminal, Detached };

struct TExternalTool
{
    QString name;      // as the menu shows it ("&" marks its access key)
    QString program;   // a path, or a name looked for on PATH
    QString arguments; // the template
    QString folder;    // the working folder (a template too); empty: the file's folder
    TToolOutput output = TToolOutput::Page;
    bool saveFirst = true; // the modified tabs are saved before the tool starts
    bool operator==(const TExternalTool &) const = default;
};

// What the macros stand for when a tool starts.
struct TToolContext
{
    QString file;        // the active tab's file (absolute), empty without one
    int line = 0;        // 1-based caret position
    int column = 0;
    QString word;        // at the caret
    QString selection;
    QString projectFile; // the current project's file
    QString projectRoot;
    QString program;     // the project's built program
};

// The macros, with what each stands for (for the dialog's help).
struct TToolMacro
{
    const char *name;        // "$(FILE)"
    const char *description; // in the interface's language
};
const std::vector<TToolMacro> &ToolMacros();

// One text with its macros replaced (letter case of the names ignored);
// an unknown $(...) stays as it is.
QString ExpandToolText(const QString &text, const TToolContext &context);
// The template split into arguments, then expanded; an argument that
// expands to nothing is dropped unless it was quoted. A file name macro that
// is a whole argument and starts with "-" is given as "./-name". When
// `program` is a shell (sh, bash, dash, zsh), the argument it runs as
// commands (after -c) gets the macros' values quoted for it, so a file
// name holding ";", "$(...)" or a line feed is never read as a command.
QStringList ToolArguments(const QString &arguments, const TToolContext &context, const QString &program = QString());

// The tools kept in the settings (section "ExternalTools"), in order.
std::vector<TExternalTool> ReadExternalTools(const PrivateProfile &settings);
void WriteExternalTools(PrivateProfile &settings, const std::vector<TExternalTool> &tools);

} // namespace vorn
