// Any bytes as a project's symbol file: the reader ends, and what it keeps
// writes out and reads back to the same rows. Nothing is shown: the lists
// are given no prompt.
#include "core/text.h"
#include "textutils/taglist.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TTagList list;
    list.LoadFromText(vorn::DecodeTextBytes(bytes).text);
    vorn::TTagList back;
    back.LoadFromText(QString::fromUtf8(list.FileText()));
    if (back.Count() != list.Count())
        std::abort();
    for (int i = 0; i < list.Count(); ++i)
        if (back.Items(i)->SymbolName != list.Items(i)->SymbolName.trimmed() ||
            back.Items(i)->FileName != list.Items(i)->FileName)
            std::abort();
    return 0;
}
