// The compiler's -w3 warnings found on the syntax tree: a table of small
// sources, each with what the compiler says of it (line, code, text). Where
// a real Harbour is known (VORN_HARBOUR_PREFIX), the same sources go
// through it and what it says must be what the table says.
#include "codemodel/analysis.h"
#include "codemodel/warnings.h"
#include "support/harbour.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// One row of the table: Name labels failures through SCOPED_TRACE, Source is a whole program, and
// Expected lists its warnings.
struct TWarningCase
{
    const char *Name;
    const char *Source;
    // "line CODE text" of each warning, as the compiler prints them, in its order.
    std::vector<const char *> Expected;
};

const TWarningCase kCases[] = {
    {"unused local, parameter and routine STATIC",
     "FUNCTION Main( a, b )\n"
     "   LOCAL c, d := 1\n"
     "   STATIC s\n"
     "   ? a, d\n"
     "   RETURN NIL\n",
     {"6 W0003 Variable 'B' declared but not used in function 'MAIN(1)'",
      "6 W0003 Variable 'C' declared but not used in function 'MAIN(2)'",
      "6 W0003 Variable 'S' declared but not used in function 'MAIN(3)'"}},
    {"code-block parameter not used, in the routine that holds the block",
     "PROCEDURE Main()\n"
     "   LOCAL b := {| x, y | x + 1 }\n"
     "   Eval( b, 1 )\n"
     "   RETURN\n",
     {"2 W0004 Codeblock parameter 'Y' declared but not used in function 'MAIN'"}},
    {"ambiguous reference: undeclared names, not the declared ones; a PRIVATE is made at run time",
     "MEMVAR m\n"
     "FIELD f\n"
     "PROCEDURE Main()\n"
     "   PRIVATE p := 1\n"
     "   x := m + f + p + FIELD->q + M->r\n"
     "   ? y\n"
     "   RETURN\n",
     {"4 W0002 Ambiguous reference, assuming memvar 'P'", "5 W0001 Ambiguous reference 'P'",
      "5 W0001 Ambiguous reference 'X'", "6 W0001 Ambiguous reference 'Y'"}},
    {"a statement on several lines is named at its end",
     "PROCEDURE Main()\n"
     "   ? 1 + ;\n"
     "     z\n"
     "   RETURN\n",
     {"3 W0001 Ambiguous reference 'Z'"}},
    {"RETURN against the routine's kind, and a function without a final RETURN",
     "FUNCTION F1()\n"
     "   IF .T.\n"
     "      RETURN\n"
     "   ENDIF\n"
     "   ? 1\n"
     "PROCEDURE P1()\n"
     "   RETURN 1\n",
     {"3 W0005 RETURN statement with no return value in function",
      "6 W0007 Function 'F1' does not end with RETURN statement",
      "7 W0006 Procedure returns value"}},
    {"code after RETURN, EXIT and LOOP in the same run, once each run",
     "FUNCTION Main()\n"
     "   LOCAL i\n"
     "   FOR i := 1 TO 3\n"
     "      IF i == 2\n"
     "         LOOP\n"
     "         ? i\n"
     "         ? i\n"
     "      ENDIF\n"
     "      EXIT\n"
     "      ? i\n"
     "   NEXT\n"
     "   RETURN 1\n"
     "   ? 2\n",
     {"6 W0028 Unreachable code", "10 W0028 Unreachable code", "13 W0028 Unreachable code",
      "14 W0007 Function 'MAIN' does not end with RETURN statement"}},
    {"assigned but never read, read but never assigned (NIL and references apart)",
     "FUNCTION Main()\n"
     "   LOCAL a := 1, b, c, d, e := NIL, f\n"
     "   b := 2\n"
     "   ? c\n"
     "   Foo( @d )\n"
     "   f := {|| e }\n"
     "   RETURN f\n",
     {"8 W0033 Variable 'C' is never assigned in function 'MAIN(2)'",
      "8 W0032 Variable 'A' is assigned but not used in function 'MAIN(2)'",
      "8 W0032 Variable 'B' is assigned but not used in function 'MAIN(3)'"}},
    {"a stream assigned to a variable assigns it; TEXT's lines are not read as code",
     "PROCEDURE Main()\n"
     "   LOCAL cText, cOther\n"
     "#pragma __cstream|cText:=%s\n"
     "some text\n"
     "#pragma __endtext\n"
     "   TEXT\n"
     "cOther := 1\n"
     "   ENDTEXT\n"
     "   ? cText\n"
     "   RETURN\n",
     {"11 W0003 Variable 'COTHER' declared but not used in function 'MAIN(2)'"}},
    {"STATIC function never called; one called through @Name() is used",
     "PROCEDURE Main()\n"
     "   Eval( {|| Two() } )\n"
     "   ? @Three()\n"
     "   RETURN\n"
     "STATIC FUNCTION One()\n"
     "   RETURN 1\n"
     "STATIC FUNCTION Two()\n"
     "   RETURN 2\n"
     "STATIC FUNCTION Three()\n"
     "   RETURN 3\n",
     {"11 W0034 STATIC Function 'ONE' defined but never used"}},
    {"the translation functions' arguments are counted; the project's functions never are",
     "PROCEDURE Main( n )\n"
     "   ? hb_i18n_gettext(), hb_i18n_gettext( \"a\", \"ctx\" ), hb_i18n_gettext( \"a\", \"b\", \"c\" )\n"
     "   ? hb_i18n_ngettext( n ), hb_i18n_ngettext( n, \"a\", \"b\", \"c\" ), hb_i18n_ngettext( n, \"a\", \"b\" )\n"
     "   ? HB_I18N_GETTEXT_NOOP( \"a\", \"b\", \"c\", \"d\" ), hb_i18n_ngettext_noop()\n"
     "   ? hb_i18n_gettext_strict( \"a\", 1 ), hb_i18n_ngettext( \"x\", \"a\", \"b\", \"c\" )\n"
     "   ? One( 1, 2, 3 )\n"
     "   RETURN\n"
     "FUNCTION One( a )\n"
     "   RETURN a\n",
     {"2 W0016 Invalid number of parameters 0, expected 1 or 2",
      "2 W0016 Invalid number of parameters 3, expected 1 or 2",
      "3 W0016 Invalid number of parameters 1, expected 2 or 3",
      "3 W0016 Invalid number of parameters 4, expected 2 or 3",
      "4 W0016 Invalid number of parameters 4, expected 1 or 2",
      "4 W0016 Invalid number of parameters 0, expected 2 or 3"}},
    {"a method's Self, a class and its inline code give nothing",
     "#include \"hbclass.ch\"\n"
     "CREATE CLASS TFoo\n"
     "   VAR nA INIT 1\n"
     "   METHOD Show()\n"
     "   METHOD Twice() INLINE ::nA * 2\n"
     "ENDCLASS\n"
     "METHOD Show() CLASS TFoo\n"
     "   IF ::nA > 0\n"
     "      ? ::nA\n"
     "   ENDIF\n"
     "   RETURN Self\n",
     {}},
    {"extended block: its LOCALs are its own; a block may name its own variable",
     "PROCEDURE Main()\n"
     "   LOCAL bSelf := {| n | iif( n > 0, Eval( bSelf, n - 1 ), 0 ) }\n"
     "   LOCAL b := {| x |\n"
     "      LOCAL y := x * 2\n"
     "      RETURN y\n"
     "      }\n"
     "   ? Eval( b, 1 ), Eval( bSelf, 3 )\n"
     "   RETURN\n",
     {}},
};

// Builds a preprocessor whose CompilerInclude is the given folder, so the class case can find
// hbclass.ch. It analyses the source under the fixed name /w/t.prg with a fresh name table. Every
// diagnostic in m.Warnings is kept, whatever its level, so a case that also drew an error would
// fail against the table.
QStringList ModelWarnings(const QByteArray &source, const QString &include)
{
    TPPOptions o;
    o.CompilerInclude = include;
    const std::unique_ptr<TPreprocessor> pp = MakeAnalysisPreprocessor(o);
    TNameTable names;
    const TFileModel m = AnalyseSource(*pp, QStringLiteral("/w/t.prg"), source, names);
    QStringList out;
    for (const TCodeDiagnostic &d : m.Warnings)
        out << QStringLiteral("%1 %2 %3").arg(d.ReportLine).arg(QString::fromLatin1(d.Code), d.Message);
    return out;
}

// What `harbour -n -w3 -es0` says of the source, in its order.
QStringList CompilerWarnings(const QString &bin, const QByteArray &source)
{
    // The folder, with t.prg and whatever the compiler writes into it, is removed when this
    // function returns.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("t.prg")));
    // The one row "cannot write" matches no table entry, so a failed write shows as a mismatch
    // rather than as an empty, possibly passing, list.
    if (!f.open(QIODevice::WriteOnly))
        return {QStringLiteral("cannot write")};
    f.write(source);
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // -o sends the output into the temporary folder. -i points at the include folder beside the
    // binary, the same one the model is given in the test below. The file is named relatively
    // because the working directory is the temporary folder.
    p.start(bin + QStringLiteral("/harbour"),
            {QStringLiteral("-n"), QStringLiteral("-q0"), QStringLiteral("-w3"), QStringLiteral("-es0"),
             QStringLiteral("-o") + dir.path() + u'/', QStringLiteral("-i") + QFileInfo(bin + QStringLiteral("/../include")).absoluteFilePath(),
             QStringLiteral("t.prg")});
    // The wait is at most 60000 ms, and whatever was printed is read either way. Standard output
    // comes first, then standard error, so warnings on either stream are seen.
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Captures the line number, the W code and the text after two blanks. For example, "t.prg(6)
    // Warning W0003  Variable 'B' ..." becomes "6 W0003 Variable 'B' ...", the table's own form.
    static const QRegularExpression row(QStringLiteral("t\\.prg\\((\\d+)\\) Warning (W\\d+)  (.*)$"));
    QStringList out;
    for (QString line : text.split(u'\n')) {
        // A carriage return would otherwise stay at the end of the captured text and break the
        // comparison.
        line.remove(u'\r');
        const QRegularExpressionMatch m = row.match(line);
        // The types of arguments (W0017) are not modelled: a case may show
        // that the model stays silent where the compiler says it.
        if (m.hasMatch() && m.captured(2) != QLatin1String("W0017"))
            out << QStringLiteral("%1 %2 %3").arg(m.captured(1), m.captured(2), m.captured(3));
    }
    return out;
}

// Turns the table's UTF-8 pointers into strings, keeping the table's order.
QStringList Expected(const TWarningCase &c)
{
    QStringList out;
    for (const char *e : c.Expected)
        out << QString::fromUtf8(e);
    return out;
}

// Sorts a copy taken by value, so the caller's list keeps its order.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The model is always checked against the table. The compiler is run only when RealHarbourBin
// names a folder. Its output is compared unsorted, because the table keeps the compiler's order.
TEST(CompilerWarnings, TheModelWarnsAsTheCompilerDoes)
{
    const QString bin = test::RealHarbourBin();
    // With a real compiler, the model reads the same include folder the compiler will, so both see
    // the same hbclass.ch.
    const QString include = bin.isEmpty() ? HarbourIncludeFolder() : QFileInfo(bin + QStringLiteral("/../include")).absoluteFilePath();
    for (const TWarningCase &c : kCases) {
        SCOPED_TRACE(c.Name);
        // Without an include folder hbclass.ch cannot be read, so the class case is skipped for
        // both checks.
        if (QByteArray(c.Source).contains("hbclass.ch") && include.isEmpty())
            continue;
        // The model's order is the source's; the compiler's is its own.
        EXPECT_EQ(Sorted(ModelWarnings(c.Source, include)), Sorted(Expected(c)));
        if (!bin.isEmpty()) {
            EXPECT_EQ(CompilerWarnings(bin, c.Source), Expected(c)) << "the compiler disagrees with the table";
        }
    }
}

// Errors keep the place of the name itself: Line, Column and EndColumn, with columns starting at 1
// and the end one past the last character. In "   LOCAL a, b" the 'a' is at column 10, so the span
// is 10-11; "Main" in "FUNCTION Main()" spans 10-14.
TEST(CompilerWarnings, DuplicatesAndLateDeclarationsAreErrorsWithTheirPlaces)
{
    const QByteArray source = "FUNCTION Main( a )\n"
                              "   LOCAL a, b\n"
                              "   ? b\n"
                              "   LOCAL c\n"
                              "   RETURN b\n"
                              "FUNCTION Main()\n"
                              "   RETURN 1\n";
    TNameTable names;
    TPPOptions o;
    const std::unique_ptr<TPreprocessor> pp = MakeAnalysisPreprocessor(o);
    // No CompilerInclude is set, since this source includes nothing.
    const TFileModel m = AnalyseSource(*pp, QStringLiteral("/w/t.prg"), source, names);
    QStringList errors;
    // Only Error-level diagnostics are collected; any warnings the same source draws are left out.
    for (const TCodeDiagnostic &d : m.Warnings)
        if (d.Level == TCodeDiagnostic::Error)
            errors << QStringLiteral("%1:%2-%3 %4 %5").arg(d.Line).arg(d.Column).arg(d.EndColumn).arg(QString::fromLatin1(d.Code), d.Message);
    // The errors come in source order: LOCAL a repeats the parameter a, LOCAL c follows the
    // statement "? b", and the second FUNCTION Main redefines the first.
    EXPECT_EQ(errors, QStringList({QStringLiteral("2:10-11 E0003 Duplicate variable declaration 'A'"),
                                   QStringLiteral("4:10-11 E0004 LOCAL declaration follows executable statement"),
                                   QStringLiteral("6:10-14 E0002 Redefinition of procedure or function 'MAIN'")}));
}

TEST(CompilerWarnings, AWarningMarksTheNameItSpeaksOf)
{
    const QByteArray source = "FUNCTION Main( nUnused )\n"
                              "   RETURN 1\n";
    TNameTable names;
    const std::unique_ptr<TPreprocessor> pp = MakeAnalysisPreprocessor({});
    const TFileModel m = AnalyseSource(*pp, QStringLiteral("/w/t.prg"), source, names);
    // The unused parameter is the only diagnostic; "RETURN 1" draws none.
    ASSERT_EQ(m.Warnings.size(), 1u);
    const TCodeDiagnostic &d = m.Warnings.front();
    EXPECT_EQ(d.Level, TCodeDiagnostic::Warning);
    EXPECT_EQ(d.Line, 1);
    // Columns 16 to 23 cover exactly the seven letters of "nUnused", the end being one past the
    // last.
    EXPECT_EQ(d.Column, 16);
    EXPECT_EQ(d.EndColumn, 23);
    EXPECT_EQ(d.ReportLine, 3); // the compiler names the line after the routine
}
