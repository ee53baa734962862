#pragma once
// Tables keyed by file names that a build fills by the ten thousand: the
// names hashed as plain bytes (Qt's string hash is a keyed one, several
// times slower on long paths, and a build looks up every name many times).

#include <QString>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace vorn {

struct TPathHash
{
    // Not noexcept on purpose: the standard library then keeps each name's
    // hash beside it instead of working it out again at every probe.
    size_t operator()(const QString &name) const
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t *>(name.constData()), size_t(name.size())));
    }
};

template <typename T>
using TPathMap = std::unordered_map<QString, T, TPathHash>;

} // namespace vorn
