// Any bytes as a source file: finding uses and planning a rename at a place
// the input chooses ends, and every use lies inside its line.
#include "core/text.h"
#include "textutils/symbolrefs.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int line = data[0] % 16, column = data[1] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    const QString text = vorn::DecodeTextBytes(bytes).text;
    const QString file = QStringLiteral("f.prg");
    const vorn::TFileTextSource source = [&](const QString &) { return text; };
    const vorn::TSymbolUses uses = vorn::FindSymbolUses({file}, source, file, line, column);
    for (const vorn::TSymbolUse &u : uses.uses)
        if (u.column < 0 || u.length <= 0 || u.column + u.length > u.lineText.size())
            std::abort();
    const vorn::TRenamePlan plan = vorn::PlanRename({file}, source, file, line, column, QStringLiteral("nNew"));
    for (const vorn::TFileEdits &f : plan.files)
        (void)vorn::ApplyTextEdits(text, f.edits);
    return 0;
}
