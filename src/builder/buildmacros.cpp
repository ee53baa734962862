/*
 * Turns a compiler's COMPILER text and a project's output name into a case-insensitive table of
 * "name=value" macros, expands "(name)" references with it, and derives -D options for every
 * listed compiler version up to the current one. SetBuildMacros clears and refills the table
 * through SetMacro, then sorts it; ExpandMacros and Value only read it. CompilerDefines reads the
 * version list, gets the options from CompilerDefineOptions and either returns them or writes them
 * through CompilerHeaderText into a header.
 */
#include "builder/buildmacros.h"
#include "core/version.h"

#include "core/paths.h"
#include "core/text.h"
#include "core/truth.h"
#include "project/project.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace vorn {


QString CompilerVersionName(const QString &compilerText)
{
    // Trace for "HB build 0.99.2 (Simplex)": it becomes "HB build 0.99.2 (Simplex) (", then
    // "HB_0.99.2 (Simplex) (", then "HB_0992 (Simplex) ("; cutting at the first "(" and trimming
    // gives "HB_0992". The appended " (" gives the cut a point even without a parenthesis.
    QString t = compilerText.trimmed() + QStringLiteral(" (");
    t.remove(QStringLiteral("(R)"), Qt::CaseInsensitive);
    // Two passes shrink runs of blanks such as the one left where "(R)" was removed: "Clipper (R)
    // 5.2" ends as "Clipper 52".
    for (int i = 0; i < 2; ++i)
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.replace(QStringLiteral(" build "), QStringLiteral("_"), Qt::CaseInsensitive);
    t.remove(u'.');
    t = t.left(t.indexOf(u'('));
    return t.trimmed();
}

namespace {
QString firstWord(const QString &text) { return text.trimmed().section(u' ', 0, 0); }

bool harbourKind(const QString &kind)
{
    return SameText(kind, QStringLiteral("HB")) || SameText(kind, QStringLiteral("xHB"));
}

QString outputOf(const TProject &project, const TBuildMacros &macros)
{
    return project.OutputFolder() + macros.ExpandMacros(project.OutputFileName(), nullptr);
}
} // namespace

bool IsHarbourCompilerText(const QString &compilerText)
{
    return harbourKind(firstWord(compilerText));
}

QString BuildCompilerText(const QString &presetText, const QString &found)
{
    // Only a Harbour-family preset gives way, and only when the version names differ; preset "HB
    // build 0.99.2" with found "HB build 1.0.0" gives the found text.
    if (found.isEmpty() || !IsHarbourCompilerText(presetText))
        return presetText;
    return SameText(CompilerVersionName(found), CompilerVersionName(presetText)) ? presetText : found;
}

void TBuildMacros::SetMacro(const QString &nameIn, const QString &value)
{
    // An existing entry of the same name, compared case-insensitively, is dropped first, so each
    // name has at most one entry; an empty value only deletes the macro.
    const QString name = nameIn.trimmed();
    if (name.isEmpty())
        return;
    for (int i = 0; i < m_table.size(); ++i)
        if (SameText(m_table.at(i).section(u'=', 0, 0), name)) {
            m_table.removeAt(i);
            break;
        }
    if (!value.isEmpty())
        m_table << name + u'=' + value;
}

QString TBuildMacros::Value(const QString &name) const
{
    // Everything after the first "=" is the value, so values may hold "="; an unknown name gives
    // empty text.
    for (const QString &entry : m_table)
        if (SameText(entry.section(u'=', 0, 0), name.trimmed()))
            return entry.section(u'=', 1);
    return QString();
}

void TBuildMacros::SetBuildMacros(const QString &compilerText, const TProject *project)
{
    // Clearing first also drops any macro set by hand before this call.
    m_table.clear();
    const QString kind = firstWord(compilerText);
    const QString version = CompilerVersionName(compilerText);
    SetMacro(QStringLiteral("$hV"), version);
    SetMacro(QStringLiteral("$j"), kind);
    // The part after the first underscore, e.g. "0992" from "HB_0992"; "Clipper 52" has none, so
    // no ($v) entry is made.
    SetMacro(QStringLiteral("$v"), version.contains(u'_') ? version.section(u'_', 1) : QString());
    if (harbourKind(kind))
        SetMacro(QStringLiteral("$h"), QStringLiteral("HARBOUR"));
    else if (SameText(kind, QStringLiteral("CLIPPER")))
        SetMacro(QStringLiteral("$h"), QStringLiteral("CLIPPER"));
    // For folder "out/" and file "app.exe": ($*) "out/app.exe", ($*1) "out/app", ($*2) "app.exe",
    // ($*3) "app", ($*4) "exe".
    if (project) {
        const QString output = outputOf(*project, *this);
        const QString name = ExtractFileName(output);
        SetMacro(QStringLiteral("$*"), output);
        SetMacro(QStringLiteral("$*1"), ChangeFileExt(output, QString()));
        SetMacro(QStringLiteral("$*2"), name);
        SetMacro(QStringLiteral("$*3"), FileNameWithoutExt(name));
        SetMacro(QStringLiteral("$*4"), ExtractFileExt(output).mid(1));
    }
    std::sort(m_table.begin(), m_table.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

QString TBuildMacros::ExpandMacros(const QString &text, const TProject *project,
                                  const std::function<QString(const QString &)> &quote) const
{
    const auto value = [&quote](const QString &v) { return quote ? quote(v) : v; };
    QString out = text;
    // Each entry replaces "(name)" case-insensitively, walking the sorted table from its last
    // entry; the closing parenthesis keeps "($*)" from matching inside "($*1)".
    for (qsizetype i = m_table.size() - 1; i >= 0; --i) {
        const QString &entry = m_table.at(i);
        const qsizetype eq = entry.indexOf(u'=');
        out.replace(u'(' + entry.left(eq) + u')', value(entry.mid(eq + 1)), Qt::CaseInsensitive);
    }
    if (project) {
        out.replace(QStringLiteral("($)"), value(project->Root()));
        out.replace(QStringLiteral("(!)"), value(project->OutputFolder()));
    }
    return out;
}

QString CompilerDefineOptions(const QString &compilerText, const QStringList &versionList)
{
    const QString kind = firstWord(compilerText);
    // Four spellings of the current version match a list line: for "HB_0992", b is "HB_992"; c and
    // d are b and a with one trailing non-digit removed, so "HB_100B" also matches "HB_100".
    const QString a = CompilerVersionName(compilerText.toUpper());
    QString b = a;
    b.replace(QStringLiteral("_0"), QStringLiteral("_"));
    auto dropNonDigitEnd = [](QString s) {
        if (!s.isEmpty() && !s.back().isDigit())
            s.chop(1);
        return s;
    };
    const QString c = dropNonDigitEnd(b);
    const QString d = dropNonDigitEnd(a);
    QString result;
    if (SameText(kind, QStringLiteral("HB")))
        result = QStringLiteral(" -DHB ");
    else if (SameText(kind, QStringLiteral("xHB")))
        result = QStringLiteral(" -DxHB ");
    else if (SameText(kind, QStringLiteral("CLIPPER")))
        result = QStringLiteral(" -D__CLIPPER__");
    if (kind.isEmpty())
        return result;
    int start = -1, end = -1;
    // start is the first line beginning with the kind, end the last line equal to a spelling; list
    // HB_0990, HB_0991, HB_0992, HB_0993 with current HB_0992 gives " -DHB  -DHB_0990 -DHB_0991
    // -DHB_0992".
    for (int i = 0; i < versionList.size(); ++i) {
        const QString line = versionList.at(i).trimmed();
        if (line.left(kind.size()).compare(kind, Qt::CaseInsensitive) != 0)
            continue;
        if (start < 0)
            start = i;
        if (SameText(line, a) || SameText(line, b) || SameText(line, c) || SameText(line, d))
            end = i;
    }
    // Every line in the range counts, even one not starting with the kind; blank and "#" lines are
    // skipped. Without a match only the kind's own define is returned.
    if (start >= 0 && end >= start)
        for (int i = start; i <= end; ++i) {
            const QString line = versionList.at(i).trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                result += QStringLiteral(" -D") + line;
        }
    return result;
}

QString CompilerHeaderText(const QString &compilerText, const QString &defineOptions, const QString &stamp,
                           const QString &presetText)
{
    // The guard keeps only what a preprocessor name may hold.
    QString guard = CompilerVersionName(compilerText).toUpper() + u'_' + QString::number(FileIdOf(stamp));
    // For example "Clipper 52" with the number 123 becomes "CLIPPER_52_123".
    guard.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    const QString eol = QStringLiteral("\r\n");
    QString out;
    // untranslated: the header file the build writes
    out += QStringLiteral("/*") + eol;
    out += QStringLiteral(" * Este arquivo foi gerado automaticamente pela VornStudio e contem diversas") + eol;
    out += QStringLiteral(" * diretrivas de processamento indicando detalhes do compilador/linker usado") + eol;
    out += QStringLiteral(" * para gerar o arquivo final deste projeto.") + eol;
    out += QStringLiteral(" *") + eol;
    out += QStringLiteral(" * ") + stamp + eol;
    out += QStringLiteral(" */") + eol + eol;
    out += QStringLiteral("#ifndef _XINC_") + guard + eol;
    out += QStringLiteral("   #define _XINC_") + guard + eol + eol;
    out += QStringLiteral("   #define VORN_TITLE   \"Vorn Studio\"") + eol;
    out += QStringLiteral("   #define VORN_VER     \"") + QLatin1String(kProgramVersion) + u'"' + eol;
    out += QStringLiteral("   #define VORN_RELEASE \"Abril/2008\"") + eol;
    out += QStringLiteral("   #define VORN_PRESET  \"") + (presetText.isEmpty() ? compilerText : presetText) + u'"' + eol;
    // Every define starts with a line break: an empty line comes first.
    for (const QString &option : defineOptions.split(QStringLiteral("-D"), Qt::SkipEmptyParts)) {
        // Splitting " -DHB  -DHB_0990" on "-D" gives a blank first piece, skipped here, then "HB"
        // and "HB_0990" after trimming.
        if (option.trimmed().isEmpty())
            continue;
        out += eol + QStringLiteral("   #define ") + option.trimmed();
    }
    out += eol + QStringLiteral("#endif") + eol;
    return out;
}

namespace {
// The preferences' date and time formats (dd/mm/yyyy, hh:nn:ss) in Qt's words.
QString qtFormat(QString format)
{
    format.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
    return format;
}
} // namespace

QString CompilerDefines(const QString &versionListFile, const QString &compilerText, const TProject *project,
                        const QString &dateFormat, const QString &timeFormat, QString *error, const QString &presetText)
{
    DecodedText decoded;
    if (versionListFile.isEmpty() || !ReadTextFile(versionListFile, decoded) || decoded.text.trimmed().isEmpty())
        return QString();
    const QString options = CompilerDefineOptions(compilerText, NormalizeLineEnds(decoded.text, LineEnd::Lf).split(u'\n'));
    // The options go back for the command line only without a project or when it asks for no
    // header; otherwise they go into the header and the return is empty.
    if (!project || !project->MakesIncFile())
        return options;
    QString dateFmt = dateFormat;
    // In Qt formats "mm" is minutes and "MM" the month, so "dd/mm/yyyy" becomes "dd/MM/yyyy".
    dateFmt.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(dateFmt) + QStringLiteral(" - ") + now.toString(qtFormat(timeFormat));
    const QString header = ResolveAgainstRoot(QStringLiteral("xCOMPILES.CH"), project->Root());
    // A write failure is reported only through `error`; the return stays empty either way.
    WriteTextFile(header, CompilerHeaderText(compilerText, options, stamp, presetText), TextEncoding::Windows1252, error);
    return QString();
}

} // namespace vorn
