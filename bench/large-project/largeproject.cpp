/*
 * Writes a synthetic project under root: shared and per-unit include files, Harbour and C sources
 * in folders of kPerFolder units, a project file listing every unit, and a build.ninja that
 * mirrors the same dependencies. Unit names, include picks and cross-unit calls all come from the
 * unit's index, so two runs with the same counts write identical files. Include files are written
 * first, then each unit with its project line and ninja steps, then the project file and
 * build.ninja. Any failed write returns a default TLargeProject, whose root is empty.
 */
#include "largeproject.h"

#include <QDir>
#include <QFile>

namespace vorn::bench {

namespace {

// There are 100 gNNN.ch and 100 hNNN.h files, so the three-digit names from num(i, 3) run from 000
// to 099.
constexpr int kHeaders = 100; // of each kind
// Sets the folder of a unit: unit 250 lands in m02, because 250 / 100 = 2.
constexpr int kPerFolder = 100;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate makes a rerun over the same root replace old content. A short write counts as
    // failure, just like a failed open.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Zero-pads to the width, so num(7) gives "0007" and num(3, 3) gives "003". A number wider than
// the width keeps all its digits.
QByteArray num(int n, int width = 4) { return QByteArray::number(n).rightJustified(width, '0'); }

// A fixed spread of "random" picks, the same on every run.
int pick(int unit, int k, int range) { return int((unsigned(unit) * 2654435761u + unsigned(k) * 40503u) % unsigned(range)); }

// For example, i = 1234 gives "src/prg/m12/p1234.prg".
QByteArray prgName(int i) { return "src/prg/m" + num(i / kPerFolder, 2) + "/p" + num(i) + ".prg"; }
// For example, i = 5 gives "src/c/m00/c0005.c".
QByteArray cName(int i) { return "src/c/m" + num(i / kPerFolder, 2) + "/c" + num(i) + ".c"; }
// Drops the extension: "src/c/m00/c0005.c" becomes "src/c/m00/c0005", which is then placed under
// out/ to name the build outputs.
QByteArray withoutExt(const QByteArray &name) { return name.left(name.lastIndexOf('.')); }

} // namespace

TLargeProject GenerateLargeProject(const QString &root, int prg, int c)
{
    TLargeProject p;
    const QByteArray r = root.toUtf8();
    // The include folder must exist before the header files below are written into it.
    QDir().mkpath(root + QStringLiteral("/include"));
    // Include files: common.ch and base.h everybody reads; gNNN.ch and hNNN.h
    // a few units each; every tenth one reads another.
    if (!writeFile(root + QStringLiteral("/include/common.ch"),
                   "#ifndef COMMON_CH\n#define COMMON_CH\n#define APP_NAME \"large\"\n#define APP_LIMIT 1000\n"
                   "#xtranslate DOUBLE( <x> ) => ( ( <x> ) * 2 )\n#endif\n") ||
        !writeFile(root + QStringLiteral("/include/base.h"),
                   "#ifndef BASE_H\n#define BASE_H\n#include <stddef.h>\ntypedef struct { int id; long value; } record_t;\n"
                   "#define BASE_LIMIT 1000\n#endif\n"))
        return {};
    for (int i = 0; i < kHeaders; ++i) {
        QByteArray ch = "#ifndef G" + num(i, 3) + "_CH\n#define G" + num(i, 3) + "_CH\n#include \"common.ch\"\n";
        // Headers 9, 19, …, 99 each include their predecessor, so g019.ch reads g018.ch. The
        // nesting stops at one level, because a predecessor ends in 8 and includes nothing
        // further.
        if (i % 10 == 9)
            ch += "#include \"g" + num(i - 1, 3) + ".ch\"\n";
        ch += "#define G" + num(i, 3) + "_LIMIT " + QByteArray::number(i + 1) + "\n#endif\n";
        QByteArray h = "#ifndef H" + num(i, 3) + "_H\n#define H" + num(i, 3) + "_H\n#include \"base.h\"\n";
        if (i % 10 == 9)
            h += "#include \"h" + num(i - 1, 3) + ".h\"\n";
        h += "#define H" + num(i, 3) + "_LIMIT " + QByteArray::number(i + 1) + "\n#endif\n";
        // Padding with arg keeps these file names equal to the num(i, 3) names used in the include
        // lines.
        if (!writeFile(root + QStringLiteral("/include/g%1.ch").arg(i, 3, 10, QLatin1Char('0')), ch) ||
            !writeFile(root + QStringLiteral("/include/h%1.h").arg(i, 3, 10, QLatin1Char('0')), h))
            return {};
    }

    QByteArray units, ninja;
    // Each step only touches its output, so a ninja run measures graph handling rather than
    // compiling.
    ninja = "rule touch\n  command = touch $out\n";
    QByteArray objects;
    for (int i = 0; i < prg; ++i) {
        const QByteArray name = prgName(i);
        // Creates the unit's folder, which is the name up to its last '/'.
        QDir().mkpath(root + u'/' + QString::fromUtf8(name.left(name.lastIndexOf('/'))));
        QByteArray code = "/* Unit " + num(i) + " of the generated project. */\n\n#include \"common.ch\"\n";
        QByteArray deps = " include/common.ch";
        // Three picks per unit use k = 0..2. Picks can coincide, and the same header is then
        // included and listed twice.
        for (int k = 0; k < 3; ++k) {
            const int g = pick(i, k, kHeaders);
            code += "#include \"g" + num(g, 3) + ".ch\"\n";
            deps += " include/g" + num(g, 3) + ".ch";
            // Repeats the nesting from the header loop, so the step also depends on the header
            // that the picked one reads.
            if (g % 10 == 9)
                deps += " include/g" + num(g - 1, 3) + ".ch";
        }
        // Equals the k = 0 pick above, so the G limit used below always comes from a header this
        // unit includes.
        const int g0 = pick(i, 0, kHeaders);
        // Only unit 0 gets Main, which calls its own P0000_A; this matches the main="true" marker
        // in its project line.
        if (i == 0)
            code += "\nPROCEDURE Main()\n   ? APP_NAME, P0000_A( 1 )\n   RETURN\n";
        for (int f = 0; f < 3; ++f) {
            const QByteArray fn = "P" + num(i) + "_" + char('A' + f);
            // The callee is a unit picked with k = 7..9, and its letter rotates A→B, B→C, C→A. It
            // can be the same unit.
            const QByteArray callee = "P" + num(pick(i, f + 7, prg)) + "_" + char('A' + (f + 1) % 3);
            code += "\n/* " + fn + ": the value scaled and checked against the limits. */\n"
                    "FUNCTION " + fn + "( nValue )\n"
                    "   LOCAL nResult := DOUBLE( nValue ) + G" + num(g0, 3) + "_LIMIT\n"
                    "   IF nResult > APP_LIMIT\n"
                    "      nResult := " + callee + "( nResult - APP_LIMIT )\n"
                    "   ENDIF\n"
                    "   RETURN nResult\n";
        }
        if (!writeFile(root + u'/' + QString::fromUtf8(name), code))
            return {};
        units += "   <unit filename=\"" + name + "\"" + (i == 0 ? " main=\"true\"" : "") + " compile=\"Sim\">\r\n";
        p.prgUnits << QString::fromUtf8(name);
        const QByteArray out = "out/" + withoutExt(name);
        // Headers sit after "|" as implicit inputs, so touching one makes the .c out of date; the
        // .o depends only on that .c.
        ninja += "build " + out + ".c: touch " + name + " |" + deps + "\n";
        ninja += "build " + out + ".o: touch " + out + ".c\n";
        objects += " " + out + ".o";
    }
    for (int i = 0; i < c; ++i) {
        const QByteArray name = cName(i);
        QDir().mkpath(root + u'/' + QString::fromUtf8(name.left(name.lastIndexOf('/'))));
        QByteArray code = "/* Unit " + num(i) + " of the generated project. */\n\n#include \"base.h\"\n";
        QByteArray deps = " include/base.h";
        for (int k = 0; k < 4; ++k) {
            // Using k = 3..6 gives C units a different spread of headers than Harbour units with
            // the same index.
            const int h = pick(i, k + 3, kHeaders);
            code += "#include \"h" + num(h, 3) + ".h\"\n";
            deps += " include/h" + num(h, 3) + ".h";
            if (h % 10 == 9)
                deps += " include/h" + num(h - 1, 3) + ".h";
        }
        for (int f = 0; f < 3; ++f) {
            const QByteArray fn = "c" + num(i) + "_" + char('a' + f);
            // A prototype is emitted before each function because the callee may live in another
            // unit.
            const QByteArray callee = "c" + num(pick(i, f + 11, c)) + "_" + char('a' + (f + 1) % 3);
            code += "\nint " + callee + "(record_t *r);\n\n"
                    "/* " + fn + ": the record's value checked against the limit. */\n"
                    "int " + fn + "(record_t *r)\n{\n"
                    "    if (r == NULL)\n        return 0;\n"
                    "    if (r->value > BASE_LIMIT) {\n        r->value -= BASE_LIMIT;\n        return " + callee + "(r);\n    }\n"
                    "    return r->id;\n}\n";
        }
        if (!writeFile(root + u'/' + QString::fromUtf8(name), code))
            return {};
        units += "   <unit filename=\"" + name + "\" compile=\"Sim\">\r\n";
        p.cUnits << QString::fromUtf8(name);
        const QByteArray out = "out/" + withoutExt(name);
        // A C source goes straight to its object, with its headers as implicit inputs.
        ninja += "build " + out + ".o: touch " + name + " |" + deps + "\n";
        objects += " " + out + ".o";
    }
    // The final step takes every object collected from both loops.
    ninja += "build out/large: touch" + objects + "\n";
    const QByteArray project = "<project>\r\n"
                               "   <option compiler=\"2\">\r\n"
                               "   <option outputname=\"large\">\r\n"
                               "   <option targettype=\"\">\r\n"
                               "   <option outputpath=\"($)\">\r\n"
                               "   <option root=\"($)\">\r\n"
                               "   <option pathch=\"include\">\r\n"
                               "   <option pathtooutput=\"obj\">\r\n"
                               "   <compilerparam name=\"Harbour.xCompiler\">\r\n"
                               "      <option presetsname=\"2\">\r\n"
                               "      <option hbflags=\"-Iinclude\">\r\n"
                               "      <option cflags=\"-Iinclude\">\r\n"
                               "   </compilerparam>\r\n" +
                               units + "</project>\r\n";
    // Root and projectFile are set only here, so every earlier failure returns an empty root.
    p.root = root;
    p.projectFile = root + QStringLiteral("/large.Vorn");
    if (!writeFile(p.projectFile, project) || !writeFile(root + QStringLiteral("/build.ninja"), ninja))
        return {};
    return p;
}

} // namespace vorn::bench
