/*
 * Builds a debug executable from Harbour sources for the debugger's tests, shelling out to the
 * tools and stopping at the first failure. BuildDebugProgram finds the include and library folders
 * under the Harbour prefix and compiles each unit to C and then to an object. It then links the
 * objects with whichever Harbour libraries exist. RunTool runs every step and appends the failed
 * command and its output to the caller's log.
 */
#pragma once
// Debug builds of small programs for the debugger's tests: the real Harbour
// compiler with -b, gcc, the debugger's front end of data/debug and hbdebug,
// as the debug build of the Harbour + GCC toolchain links them.
#include "support/harbour.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace vorn::test {

namespace detail {

// Channels are merged, so the log holds stdout and stderr interleaved. A step fails on a 120 s
// timeout, a crash or a nonzero exit. `log` is dereferenced without a check, so it must not be
// null.
inline bool RunTool(const QString &program, const QStringList &args, QString *log)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *log += program + u' ' + args.join(u' ') + u'\n' + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

} // namespace detail

// Builds `sources` (absolute paths; the program is named after the first)
// into `folder`; the program's path, or empty with the tools' output in `log`.
inline QString BuildDebugProgram(const QStringList &sources, const QString &folder, QString *log)
{
    const QString bin = RealHarbourBin();
    // The prefix is the bin folder's parent: bin /opt/h/bin gives prefix /opt/h, where both the
    // include/harbour and the flat include layouts are tried.
    const QString prefix = QFileInfo(bin).path();
    const QString include = QFileInfo::exists(prefix + QStringLiteral("/include/harbour/hbapi.h"))
                                ? prefix + QStringLiteral("/include/harbour")
                                : prefix + QStringLiteral("/include");
    const QString lib = QFileInfo::exists(prefix + QStringLiteral("/lib/harbour/libhbvm.a"))
                            ? prefix + QStringLiteral("/lib/harbour")
                            : prefix + QStringLiteral("/lib");
    const QString harbour = bin + QStringLiteral("/harbour");
    const QString frontEnd = QStringLiteral(VORN_SOURCE_DIR "/data/debug/");
    struct Unit
    {
        QString prg;
        bool lines;
    };
    std::vector<Unit> units;
    for (const QString &source : sources)
        units.push_back({source, true});
    // vorndbg.prg is the only unit compiled without -b; the test sources and vorndbgerr.prg get
    // it.
    units.push_back({frontEnd + QStringLiteral("vorndbg.prg"), false});
    units.push_back({frontEnd + QStringLiteral("vorndbgerr.prg"), true});
    QStringList objects;
    for (const auto &unit : units) {
        // completeBaseName drops only the last suffix. Since -o points harbour at `folder`, gcc
        // expects `<base>.c` there.
        const QString base = folder + u'/' + QFileInfo(unit.prg).completeBaseName();
        QStringList args{unit.prg, QStringLiteral("-n"), QStringLiteral("-q0"), QStringLiteral("-I") + include,
                         QStringLiteral("-o") + folder + u'/'};
        if (unit.lines)
            args << QStringLiteral("-b");
        // The first unit that fails to compile ends the build with an empty path.
        if (!detail::RunTool(harbour, args, log) ||
            !detail::RunTool(QStringLiteral("gcc"), {QStringLiteral("-c"), QStringLiteral("-O2"),
                                                     QStringLiteral("-I") + include, base + QStringLiteral(".c"),
                                                     QStringLiteral("-o"), base + QStringLiteral(".o")},
                             log))
            return QString();
        objects << base + QStringLiteral(".o");
    }
    // The program is named after the first source: /src/t.prg gives folder/t.
    const QString program = folder + u'/' + QFileInfo(sources.value(0)).completeBaseName();
    QStringList args{QStringLiteral("-o"), program};
    // The group lets the linker resolve references among the Harbour libraries whatever their
    // order. Only libraries present as lib<name>.a are named.
    args << objects << QStringLiteral("-L") + lib << QStringLiteral("-Wl,--start-group");
    for (const char *name : {"hbextern", "hbdebug", "hbvm", "hbrtl", "hblang", "hbcpage", "gtcgi", "gtpca", "gtstd",
                             "gttrm", "hbrdd", "hbuddall", "hbusrrdd", "rddntx", "rddcdx", "rddnsx", "rddfpt",
                             "hbhsx", "hbsix", "hbmacro", "hbcplr", "hbpp", "hbcommon", "hbpcre", "hbzlib"})
        if (QFileInfo::exists(lib + QStringLiteral("/lib") + QLatin1String(name) + QStringLiteral(".a")))
            args << QStringLiteral("-l") + QLatin1String(name);
    args << QStringLiteral("-Wl,--end-group");
    // System zlib is linked only when Harbour's own hbzlib is absent.
    if (!QFileInfo::exists(lib + QStringLiteral("/libhbzlib.a")))
        args << QStringLiteral("-lz");
    args << QStringLiteral("-lm") << QStringLiteral("-ldl") << QStringLiteral("-lrt") << QStringLiteral("-lpthread");
    if (!detail::RunTool(QStringLiteral("gcc"), args, log))
        return QString();
    return program;
}

inline QString BuildDebugProgram(const QString &source, const QString &folder, QString *log)
{
    return BuildDebugProgram(QStringList{source}, folder, log);
}

} // namespace vorn::test
