// Writes a project of about a million source lines for the symbol rebuild
// benchmark (bench/tags-processes): xBase sources with every declaration
// form (abbreviations, STATIC, headers continued with ";", block comments,
// classes with inline and implemented methods, #define, #xtranslate, C
// between BEGINDUMP and ENDDUMP), headers and C files, its .Vorn, and the
// option file that teaches universal-ctags the same declarations.
//   build/bench/bench_tags --generate FOLDER [lines]
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

// Truncates any existing file, and succeeds only if it opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray n(int i) { return QByteArray::number(i); }

// About 1,000 lines of xBase with `file` in every name.
QByteArray prgFile(int file)
{
    // The per-file prefix keeps names unique across the project, e.g. file 3 declares F3_Fn0,
    // F3_Window and F3_LIMIT.
    const QByteArray f = "F" + n(file) + "_";
    QByteArray t = "/*\n * Module " + n(file) + " of the benchmark project.\n */\n#include \"bench.ch\"\n\n";
    t += "#define " + f + "LIMIT 100\n#define " + f + "MAX( a, b ) iif( a > b, a, b )\n";
    t += "#xtranslate " + f + "Say( <x> ) => QOut( <x> )\n\n";
    // The class has one INLINE method and one declared-only method, implemented after ENDCLASS.
    t += "CREATE CLASS " + f + "Window\n   VAR nTop, nLeft\n   METHOD New( nTop, nLeft ) INLINE ::nTop := nTop, Self\n"
         "   METHOD Paint( hDC )\nENDCLASS\n\n";
    t += "METHOD Paint( hDC ) CLASS " + f + "Window\n   LOCAL n := 0\n   RETURN n\n\n";
    int k = 0;
    // The newlines are counted again on each pass, and the loop stops at the first total of 940 or
    // more, so the length varies a little by prefix width.
    while (t.count('\n') < 940) {
        const QByteArray name = f + "Fn" + n(k);
        // Five declaration forms in turn: full FUNCTION with a default parameter, STATIC FUNC with
        // parameters continued by ";", PROCEDURE, STATIC PROC with no parentheses after a block
        // comment that holds a FUNCTION line, and lowercase function.
        switch (k % 5) {
        case 0: t += "FUNCTION " + name + "( cText, nLen := 10 )\n"; break;
        case 1: t += "STATIC FUNC " + name + "( a, ;\n                  b, c )\n"; break;
        case 2: t += "PROCEDURE " + name + "()\n"; break;
        case 3: t += "/* FUNCTION Hidden" + n(k) + "()\n   is in a comment */\nSTATIC PROC " + name + "\n"; break;
        default: t += "function " + name + "( x, y )\n"; break;
        }
        t += "   LOCAL nCount := 0, cName := \"value\" // a comment\n"
             "   IF nCount > " + f + "LIMIT\n      nCount := " + f + "MAX( nCount, 1 )\n   ENDIF\n"
             "   FOR nCount := 1 TO 10\n      cName += Str( nCount )\n   NEXT\n"
             "   * an old-style comment line\n   DO WHILE .F.\n      EXIT\n   ENDDO\n"
             "   " + f + "Say( cName )\n   RETURN nCount\n\n";
        ++k;
    }
    // The C section's static function uses the lowercased prefix, e.g. f3_add.
    t += "#pragma BEGINDUMP\n#include <hbapi.h>\n\nHB_FUNC( " + f + "CSIDE )\n{\n   hb_retni( 1 );\n}\n\n"
         "static int " + f.toLower() + "add( int a, int b )\n{\n   if ( a > b ) {\n      return a;\n   }\n"
         "   return a + b;\n}\n#pragma ENDDUMP\n";
    return t;
}

// One comment line plus 200 #define and 200 #xtranslate lines, 401 lines in all.
QByteArray chFile(int file)
{
    QByteArray t = "/* Header " + n(file) + " */\n";
    for (int k = 0; k < 200; ++k)
        t += "#define H" + n(file) + "_K" + n(k) + " " + n(k) + "\n#xtranslate H" + n(file) + "_T" + n(k) +
             "( <a> ) => Max( <a>, 0 )\n";
    return t;
}

QByteArray cFile(int file)
{
    QByteArray t = "#include <stdio.h>\n\n";
    int k = 0;
    // Each C function adds ten lines, appended until the file holds at least 960.
    while (t.count('\n') < 960) {
        t += "static int c" + n(file) + "_f" + n(k) + "( int a, char *b )\n{\n    int i;\n"
             "    for ( i = 0; i < a; i++ ) {\n        b[ i ] = 'x';\n    }\n    return a;\n}\n\n";
        ++k;
    }
    return t;
}

bool generate(const QString &root, int lines)
{
    QDir().mkpath(root + QStringLiteral("/src"));
    QByteArray units;
    int written = 0;
    int file = 0;
    // bench.ch is written first from chFile(0); every .prg includes it, and its lines stay out of
    // the written count.
    if (!writeFile(root + QStringLiteral("/src/bench.ch"), chFile(0)))
        return false;
    units += "   <unit filename=\"src/bench.ch\" compile=\"Sim\">\r\n";
    while (written < lines) {
        QByteArray text;
        QString name;
        // Within each run of 20 files, index 19 is a C file and index 9 is a header; the other 18
        // are .prg modules.
        if (file % 20 == 19) {
            name = QStringLiteral("c%1.c").arg(file);
            text = cFile(file);
        } else if (file % 20 == 9) {
            name = QStringLiteral("h%1.ch").arg(file);
            text = chFile(file);
        } else {
            name = QStringLiteral("m%1.prg").arg(file);
            text = prgFile(file);
        }
        if (!writeFile(root + QStringLiteral("/src/") + name, text))
            return false;
        units += "   <unit filename=\"src/" + name.toUtf8() + "\" compile=\"Sim\">\r\n";
        // Lines are counted by newlines, and generation stops once the total reaches the request,
        // so it overshoots by part of one file.
        written += int(text.count('\n'));
        ++file;
    }
    // The project lists bench.ch and then each generated unit, all with CR LF line ends.
    const QByteArray project = "<project>\r\n   <option compiler=\"2\">\r\n   <option outputname=\"bench\">\r\n"
                               "   <option outputpath=\"($)\">\r\n   <option root=\"($)\">\r\n"
                               "   <option pathtooutput=\"obj\">\r\n" +
                               units + "</project>\r\n";
    // The same declarations for universal-ctags, as regular expressions.
    const QByteArray ctags =
        "--langdef=xbase\n"
        "--langmap=xbase:.prg.ch.ppo\n"
        "--regex-xbase=/^[ \\t]*(stat(i|ic)?[ \\t]+)?func(t|ti|tio|tion)?[ \\t]+([a-z_][a-z0-9_]*)/\\4/f,function/i\n"
        "--regex-xbase=/^[ \\t]*(stat(i|ic)?[ \\t]+)?proc(e|ed|edu|edur|edure)?[ \\t]+([a-z_][a-z0-9_]*)/\\4/p,procedure/i\n"
        "--regex-xbase=/^[ \\t]*meth(o|od)?[ \\t]+([a-z_][a-z0-9_]*)/\\2/m,method/i\n"
        "--regex-xbase=/^[ \\t]*#[ \\t]*define[ \\t]+([a-z_][a-z0-9_]*)/\\1/d,define/i\n"
        "--regex-xbase=/^[ \\t]*#[ \\t]*x?tran(s|sl|sla|slat|slate)?[ \\t]+([a-z_][a-z0-9_]*)/\\2/t,translate/i\n"
        "--regex-xbase=/^[ \\t]*hb_func(_static)?[ \\t]*\\([ \\t]*([a-z_][a-z0-9_]*)/\\2/h,hbfunc/i\n";
    // Both totals add bench.ch, e.g. with a requested count of 0 this prints "1 files, 401 lines".
    std::printf("%d files, %d lines\n", file + 1, written + int(chFile(0).count('\n')));
    // The project and the ctags options are written last; if either write fails, the result is
    // false and the exit code is 1.
    return writeFile(root + QStringLiteral("/bench.Vorn"), project) && writeFile(root + QStringLiteral("/xbase.ctags"), ctags);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a count the target is 1,000,000 lines; a non-numeric count parses to 0.
    if (argc >= 3 && QByteArray(argv[1]) == "--generate")
        return generate(QString::fromLocal8Bit(argv[2]), argc > 3 ? QByteArray(argv[3]).toInt() : 1000000) ? 0 : 1;
    std::fprintf(stderr, "usage: bench_tags --generate FOLDER [lines]\n");
    return 2;
}
