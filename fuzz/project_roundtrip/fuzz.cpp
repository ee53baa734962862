// Any bytes as a project file: whatever the reader accepts, the writer writes
// a file that reads back to the same model (the same written text again).
#include "core/text.h"
#include "core/userprompt.h"
#include "project/project.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static vorn::SilentPrompt prompt(vorn::PromptResult::No);
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const vorn::DecodedText decoded = vorn::DecodeTextBytes(bytes);
    const QString fileName = QStringLiteral("/fuzz/p.Vorn");
    vorn::TProject project({&prompt});
    if (!project.LoadFromText(decoded.text, fileName, decoded.encoding))
        return 0;
    const QString written = project.ToFileText();
    vorn::TProject again({&prompt});
    if (!again.LoadFromText(written, fileName)) {
        std::fprintf(stderr, "written text does not read back:\n%s\n", qPrintable(written));
        std::abort();
    }
    const QString rewritten = again.ToFileText();
    if (rewritten != written) {
        std::fprintf(stderr, "model changed on the way:\n%s\n---\n%s\n", qPrintable(written), qPrintable(rewritten));
        std::abort();
    }
    return 0;
}
