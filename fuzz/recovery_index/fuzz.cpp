// Any bytes as the index of a recovery folder: it is read or refused with a
// reason; nothing may crash, and every document it names has a plain name
// (no folder, no "..") and appears once, so no text is read from elsewhere.
#include "workspace/recoverystore.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<TRecoveryEntry> entries;
    QString error;
    const bool ok = TRecoveryFolder::ParseIndex(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), entries, &error);
    if (!ok && error.isEmpty())
        std::abort();
    if (!ok && !entries.empty())
        std::abort();
    QSet<QString> ids;
    for (const TRecoveryEntry &e : entries) {
        if (!TRecoveryFolder::IsPlainId(e.id) || ids.contains(e.id))
            std::abort();
        ids.insert(e.id);
    }
    // What is read back is written the same way.
    if (ok) {
        std::vector<TRecoveryEntry> again;
        if (!TRecoveryFolder::ParseIndex(TRecoveryFolder::IndexText(entries), again, &error) || again.size() != entries.size())
            std::abort();
    }
    return 0;
}
