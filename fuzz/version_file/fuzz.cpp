// Any bytes as the version file of the update check: the entries are read,
// the version compared; nothing may crash, and a version judged newer must
// be a version number.
#include "core/text.h"
#include "workspace/toolcommands.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = DecodeTextBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))).text;
    const TVersionInfo info = ParseVersionInfo(text);
    const std::optional<bool> newer = IsNewerVersion(info.version);
    if (newer && info.version.trimmed().isEmpty())
        std::abort();
    (void)UrlEncode(text);
    return 0;
}
