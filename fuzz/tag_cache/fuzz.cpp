// Any bytes as the cache of a symbol rebuild: the reader ends, taking the
// cache whole or not at all.
#include "textutils/tagrebuild.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TTagRebuild::CachedFileCount(bytes);
    return 0;
}
