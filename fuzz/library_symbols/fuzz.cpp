// Any bytes as a static library: its symbol table is read within its bytes
// and every function found has a name.
#include "codemodel/projectchecks.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QSet<QByteArray> names;
    vorn::AddArchiveFunctions(bytes, names);
    for (const QByteArray &name : names)
        if (name.isEmpty())
            std::abort();
    return 0;
}
