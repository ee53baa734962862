// The zip module: the only code of the programs that links libzip (and
// with it libcrypto), loaded by ZipLibrary when an archive is first used.
#include "core/zip/ziplibrary.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT const vorn::TZipLibrary *vornZipLibrary()
{
#define VORN_ZIP_ADDRESS(name) &::name,
    static const vorn::TZipLibrary library{VORN_ZIP_FUNCTIONS(VORN_ZIP_ADDRESS)};
#undef VORN_ZIP_ADDRESS
    return &library;
}

// The program's own type, checked against what the loader casts to.
static_assert(std::is_same_v<decltype(&vornZipLibrary), vorn::ZipLibraryFunction>);
