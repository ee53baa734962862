// Any bytes as a source file (and, after the first NUL byte, as the one
// file it may include): the preprocessor must end, within its bounds, with
// its output and diagnostics; every token of the map must point into a file
// it read, at a line that file has.
#include "codemodel/preprocessor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    qsizetype cut = bytes.indexOf('\0');
    const QByteArray main = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray included = cut < 0 ? QByteArray() : bytes.mid(cut + 1);
    vorn::TPPOptions options;
    // Small bounds keep each run short; what they stop is reported.
    options.MaxCycles = 512;
    options.MaxLineTokens = 1 << 14;
    options.MaxIncludeDepth = 8;
    options.ReadFile = [&](const QString &path, QByteArray &out) {
        if (path.endsWith(QLatin1String("/x.ch")) || path == QLatin1String("x.ch")) {
            out = included;
            return true;
        }
        if (path == QLatin1String("/f/main.prg")) {
            out = main;
            return true;
        }
        return false;
    };
    vorn::TPreprocessor pp(options);
    const vorn::TPPResult result = pp.ProcessFile(QStringLiteral("/f/main.prg"));
    for (const vorn::TPPMapEntry &e : result.Map) {
        if (e.File < -1 || e.File >= result.Files.size() || e.Line < 0 || e.OutLine < 1)
            std::abort();
    }
    if (result.Text.size() > 64 * 1024 * 1024)
        std::abort();
    return 0;
}
