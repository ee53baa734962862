// Any bytes through the markup reader: it must end, without reading outside
// its text, whatever it is given.
#include "core/structuredtext.h"
#include "core/text.h"
#include "core/userprompt.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static vorn::SilentPrompt prompt;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = vorn::DecodeTextBytes(bytes).text;
    int lastLine = 0;
    vorn::ReadStructuredText(
        prompt, text,
        [&](int line, const QString &, bool) {
            if (line < lastLine)
                std::abort(); // lines never go backwards
            lastLine = line;
        },
        [&](int line, const QString &e, const QString &a, const QString &) {
            if (line < lastLine || e.isEmpty() || a.isEmpty())
                std::abort();
            lastLine = line;
        });
    return 0;
}
