/*
 * Loads the zip module on demand and returns its libzip function table, caching only a successful
 * result.
 */
#include "core/zip/ziplibrary.h"

#include "core/programmodule.h"

#include <atomic>

namespace vorn {

const TZipLibrary *ZipLibrary(QString *error)
{
    static std::atomic<const TZipLibrary *> loaded{nullptr};
    if (const TZipLibrary *library = loaded.load())
        return library;
    const auto get = reinterpret_cast<ZipLibraryFunction>(
        ProgramModuleFunction(QString::fromLatin1(kZipModule), kZipLibrarySymbol, error));
    const TZipLibrary *library = get ? get() : nullptr;
    // Failure is not stored, so a later call tries the load again.
    if (library)
        loaded.store(library);
    return library;
}

} // namespace vorn
