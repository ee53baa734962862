// Any bytes as a source file (and, after the first NUL byte, as the one
// file it may include): the preprocessor must end, within its bounds, with
// its output and diagnostics; every token of the map must point into a file
// it read, at a line that file has. Read again with the lines of its last
// run kept, after a change in its middle, it gives what a fresh read gives.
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
    options.MaxRuleCommands = 256;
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

    vorn::TPPOptions tokens = options;
    tokens.KeepTokens = tokens.TokensOnly = true;
    vorn::TPPOptions kept = tokens;
    kept.LineMemo = vorn::MakePPLineMemo();
    vorn::TPreprocessor memo(kept);
    const QString path = QStringLiteral("/f/main.prg");
    memo.ProcessText(path, main);
    memo.ProcessText(path, main);
    QByteArray edited = main;
    edited.insert(edited.size() / 2, main.size() % 2 ? "\n" : "x");
    const vorn::TPPResult again = memo.ProcessText(path, edited);
    const vorn::TPPResult fresh = vorn::TPreprocessor(tokens).ProcessText(path, edited);
    if (again.Tokens.size() != fresh.Tokens.size() || again.Diagnostics.size() != fresh.Diagnostics.size()
        || again.RuleUses.size() != fresh.RuleUses.size())
        std::abort();
    for (size_t i = 0; i < fresh.RuleUses.size(); ++i)
        if (again.RuleUses[i].Line != fresh.RuleUses[i].Line || again.RuleUses[i].Column != fresh.RuleUses[i].Column)
            std::abort();
    for (size_t i = 0; i < fresh.Tokens.size(); ++i) {
        const vorn::TPPOutToken &a = again.Tokens[i], &b = fresh.Tokens[i];
        if (a.Kind != b.Kind || a.File != b.File || a.Line != b.Line || a.Column != b.Column || a.Value != b.Value)
            std::abort();
    }
    return 0;
}
