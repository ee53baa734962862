#pragma once
// Editing one preset of a compiler definition: finding its toolchain along
// the preset's folders and naming it, the include/lib/obj subfolders taken
// in, the name made unique, and the checks before a preset is accepted.
// The dialogs and `vorn presets detect` share these.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vorn {

class TCompiler;

// The fields of a preset as edited.
struct PresetFields
{
    QString name;
    QString path;    // SET PATH
    QString include; // SET INCLUDE
    QString lib;     // SET LIB
    QString obj;     // SET OBJ
    QString defines;
};

// The version of a GUI library whose headers lie in one of the ";"-separated
// folders: fivewin.ch (FWVERSION, "FWHX" read as "FW"), guilib.ch
// ("HwGui " + HWG_VERSION), minigui.ch (from Source/h_error.prg beside its
// folder's parent). The first header that gives a text wins; empty when none.
QString GuiLibraryVersion(const QString &includeFolders);
// The MiniGUI version from the text of h_error.prg; empty when it holds none.
QString MiniGuiVersion(const QString &errorSourceText);

struct PresetDetection
{
    bool needed = false;   // the definition names a compiler
    QString compiler;      // its full name; empty when not found on SET PATH
    QString linker;        // the first known linker on SET PATH; may be empty
    QString version;       // "HB build 3.0.0 (Simplex) & GCC 12.2.0 & HwGui 2.17"; empty when not found
};

// Looks for the definition's compiler along `fields.path` (an empty field
// finds nothing) and composes the version text: the compiler's own version
// (a C compiler such as gcc gives "GCC <n>"; a status such as
// "(Arquivos de versão não encontrados)" is left out), the linker's, the GUI
// library's from `fields.include`, joined by " & ".
PresetDetection DetectPreset(const TCompiler &definition, const PresetFields &fields);

// "O aplicativo necessário \"<compiler>\" não foi encontrado nas pastas ..."
QString CompilerNotFoundMessage(const QString &compiler);

// The subfolders include, lib, lib/psdk and obj of the compiler's folder and
// of its parent, appended to SET INCLUDE / SET LIB / SET OBJ when they exist
// and the list lacks them; empty items and a leading ";" are removed.
void AddToolchainSubfolders(const QString &compilerFile, PresetFields &fields);

// `base`, or `base(1)`, `base(2)`, ... while `taken` has it (ignoring case,
// trimmed). A status in parentheses ("(arquivo não encontrado!)") or an
// empty text gives an empty name.
QString UniquePresetName(const QString &base, const QStringList &taken);

// The first failing check of a preset about to be accepted, in order:
// empty name, a name another preset has, the compiler not detected, a "|"
// in the name, a path field or the defines. `field` names the field to
// focus: "name", "path", "include", "lib", "obj", "defines".
struct PresetProblem
{
    QString field;
    QString message;
};
std::optional<PresetProblem> CheckPreset(const PresetFields &fields, const QStringList &otherNames,
                                         const PresetDetection &detection, const QString &compilerKey);

} // namespace vorn
