// Any bytes as a project file: read, written back to text, read again.
// Questions (the older format's conversion) are answered No.
#include "core/text.h"
#include "core/userprompt.h"
#include "project/project.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static vorn::SilentPrompt prompt(vorn::PromptResult::No);
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const vorn::DecodedText decoded = vorn::DecodeTextBytes(bytes);
    vorn::TProject project({&prompt});
    if (project.LoadFromText(decoded.text, QStringLiteral("/fuzz/p.Vorn"), decoded.encoding)) {
        const QString written = project.ToFileText();
        vorn::TProject again({&prompt});
        again.LoadFromText(written, QStringLiteral("/fuzz/p.Vorn"));
    }
    return 0;
}
