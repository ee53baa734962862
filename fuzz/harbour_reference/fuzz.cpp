// Any bytes as a file of the Harbour reference: the reader ends, every entry
// has a name found again by Find, and the call parts of its syntax are read.
#include "help/harbourreference.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::THarbourReference reference;
    QStringList problems;
    reference.AddBytes(bytes, QStringLiteral("fuzz.txt"), &problems);
    for (const vorn::TReferenceEntry &e : reference.Entries()) {
        if (e.name.isEmpty() || !reference.Find(e.name))
            std::abort();
        (void)e.CallParams();
        (void)e.CallResult();
    }
    (void)reference.Search(QStringLiteral("a"));
    return 0;
}
