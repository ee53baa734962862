#pragma once
// Build macros: short names such as ($*) or ($hV) that project settings and
// build scripts may use in names, from the preset's compiler version and
// the project's output; and the compiler defines of every known version up
// to the current one, optionally written as the header xCOMPILES.CH.

#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class TProject;

class TBuildMacros
{
public:
    // Rebuilds the table from a preset's COMPILER text ("HB build 0.99.2 (Simplex)").
    void SetBuildMacros(const QString &compilerText, const TProject *project);
    void SetMacro(const QString &name, const QString &value);
    QString Value(const QString &name) const;
    // ($name) for every macro; ($) the project's root, (!) its output folder.
    // `quote`, when given, is applied to every value put in (a shell line).
    QString ExpandMacros(const QString &text, const TProject *project,
                         const std::function<QString(const QString &)> &quote = {}) const;
    const QStringList &Table() const { return m_table; }
    void Clear() { m_table.clear(); }

private:
    QStringList m_table; // "name=value"
};


// "HB build 0.99.2 (Simplex)" gives "HB_0992".
QString CompilerVersionName(const QString &compilerText);

// The text names a compiler of the Harbour family (its first word is HB or xHB).
bool IsHarbourCompilerText(const QString &compilerText);

// The COMPILER text a build goes by: the preset's, unless the preset names a
// compiler of the Harbour family (HB, xHB) and the compiler the build finds
// says it is another version (`found`, as HarbourBannerVersion gives it):
// then the found one's, so that ($hV) and the version defines are those of
// the compiler that really builds. The preset's text when nothing was found.
QString BuildCompilerText(const QString &presetText, const QString &found);

// The define options (" -DHB  -DHB_0990 ...") for the versions listed in
// `versionList` (the lines of Compilers.txt) up to the current one.
QString CompilerDefineOptions(const QString &compilerText, const QStringList &versionList);
// As the build asks for them: read the version list `versionListFile`
// (CompilerVersionListFile); when the project asks for the header, write
// xCOMPILES.CH into its root and return empty text. `presetText` is the
// preset's own COMPILER text (VORN_PRESET in the header), when the version
// comes from elsewhere (BuildCompilerText).
QString CompilerDefines(const QString &versionListFile, const QString &compilerText, const TProject *project,
                        const QString &dateFormat, const QString &timeFormat, QString *error = nullptr,
                        const QString &presetText = QString());
// The header's text for these defines, stamped with `stamp`; VORN_PRESET is
// `presetText`, or `compilerText` when that is empty.
QString CompilerHeaderText(const QString &compilerText, const QString &defineOptions, const QString &stamp,
                           const QString &presetText = QString());

} // namespace vorn
