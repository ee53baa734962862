// Any bytes as a GUI library's header or error module: the version readers
// end, and give one line of text without the characters they cut at.
#include "builder/presetedit.h"
#include "builder/versiondetect.h"
#include "core/text.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool oneLine(const QString &text) { return !text.contains(u'\n') && !text.contains(u'\r'); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = DecodeTextBytes(bytes).text;

    const QString miniGui = MiniGuiVersion(text);
    check(oneLine(miniGui));
    check(miniGui.isEmpty() || (miniGui.startsWith(QLatin1String("MiniGUI ")) && miniGui.size() > 8));
    check(!miniGui.contains(u'('));

    for (const QString &name : {QStringLiteral("FWVERSION"), QStringLiteral("HWG_VERSION")}) {
        const QString value = HeaderDefine(text, name);
        check(oneLine(value));
        check(!value.contains(u'"') && !value.contains(u'/'));
    }
    return 0;
}
