// Any program output through the terminal screen model, whole and cut in
// two: it ends, its text stays within the screen and what scrolled (never
// longer than the input allows), and the two ways agree.
#include "process/terminalscreen.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TTerminalScreen whole(5, 20);
    whole.Feed(bytes);
    vorn::TTerminalScreen cut(5, 20);
    const qsizetype half = bytes.size() / 2;
    cut.Feed(bytes.left(half));
    cut.Feed(bytes.mid(half));
    if (whole.Text() != cut.Text())
        std::abort();
    // Each scrolled line takes at least one byte of input; the screen is 5 × 20.
    if (whole.Scrolled().size() > bytes.size() + 1 || whole.ScreenLines().size() > 5)
        std::abort();
    for (const QString &line : whole.ScreenLines())
        if (line.size() > 20)
            std::abort();
    return 0;
}
