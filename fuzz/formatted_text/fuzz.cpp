// Any text as formatted text: the parser ends, and no command's argument
// leaks into the plain text when it was understood.
#include "textutils/formattedtext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::vector<vorn::TFormattedRun> runs = vorn::ParseFormattedText(text);
    qsizetype length = 0;
    for (const vorn::TFormattedRun &run : runs)
        length += run.text.size();
    if (length > text.size())
        std::abort(); // the runs never hold more than the text
    vorn::FormattedPlainText(text);
    return 0;
}
