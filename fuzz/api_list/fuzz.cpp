// Any bytes as an API list: the reader ends and every entry has a name.
#include "core/text.h"
#include "textutils/apilists.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TTagList list;
    vorn::LoadApiListText(vorn::DecodeTextBytes(bytes).text, list);
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->SymbolName.isEmpty() || list.Items(i)->UnitID != -1)
            std::abort();
    return 0;
}
