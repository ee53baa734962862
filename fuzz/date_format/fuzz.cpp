// Any format text through the date and time formatter: it ends and gives
// no more than a bounded text per character of the format.
#include "workspace/textcommands.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString format = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QDateTime at(QDate(2026, 12, 13), QTime(7, 5, 9, 42));
    const QString text = vorn::FormatDateTime(format, at);
    if (text.size() > 64 * (format.size() + 1))
        std::abort();
    return 0;
}
