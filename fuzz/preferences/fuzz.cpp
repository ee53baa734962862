// Any bytes as the program settings file: the preferences read from it,
// written back and read again are the same.
#include "core/privateprofile.h"
#include "core/text.h"
#include "core/preferences.h"

#include <cstdint>
#include <cstdlib>

// Returns 0 on every path it reaches; a difference between the two reads stops the run through
// std::abort instead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::PrivateProfile settings;
    settings.LoadFromText(vorn::DecodeTextBytes(bytes).text);
    vorn::TVornPreferences first;
    vorn::LoadPreferences(settings, first);
    vorn::PrivateProfile written;
    // Saving into a new, empty profile means the second load sees only what SavePreferences wrote,
    // with nothing left over from the fuzzed input.
    vorn::SavePreferences(written, first);
    vorn::TVornPreferences second;
    vorn::LoadPreferences(written, second);
    // Values are compared trimmed, so spaces the writer adds or drops around a value do not count
    // as a change.
    for (const QString &name : first.StoredNames())
        if (first.StoredValue(name).trimmed() != second.StoredValue(name).trimmed())
            std::abort();
    // Colors are checked item by item over all kColorItemCount entries, each on both its fore
    // color and its font style.
    for (int i = 0; i < vorn::kColorItemCount; ++i)
        if (!(first.Colors.Items[size_t(i)].ForeColor == second.Colors.Items[size_t(i)].ForeColor) ||
            first.Colors.Items[size_t(i)].FontStyle != second.Colors.Items[size_t(i)].FontStyle)
            std::abort();
    return 0;
}
