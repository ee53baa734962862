#pragma once
// libzip through the zip module (core/programmodule.h). libzip brings
// libcrypto, whose loading cost every start of the command line about a
// millisecond; archives are rare, so the programs reach libzip only when one
// is opened or written.

#include <QString>
#include <zip.h>

namespace vorn {

// The libzip functions the program calls, under their own names.
#define VORN_ZIP_FUNCTIONS(X)                                                                              \
    X(zip_open) X(zip_close) X(zip_discard) X(zip_strerror) X(zip_error_init_with_code) X(zip_error_strerror) \
    X(zip_error_fini) X(zip_set_default_password) X(zip_get_num_entries) X(zip_get_name) X(zip_stat_init)    \
    X(zip_stat_index) X(zip_fopen_index) X(zip_fread) X(zip_fclose) X(zip_file_strerror) X(zip_source_file) \
    X(zip_source_free) X(zip_file_add) X(zip_file_set_encryption) X(zip_delete)

struct TZipLibrary
{
#define VORN_ZIP_FIELD(name) decltype(&::name) name;
    VORN_ZIP_FUNCTIONS(VORN_ZIP_FIELD)
#undef VORN_ZIP_FIELD
};

// libzip, the module loaded on the first call; null when it cannot be
// loaded (`error`, when given, says why).
const TZipLibrary *ZipLibrary(QString *error = nullptr);

// What the module exports: a function giving its table, under this name.
using ZipLibraryFunction = const TZipLibrary *(*)();
inline constexpr char kZipLibrarySymbol[] = "vornZipLibrary";
inline constexpr char kZipModule[] = "vorn-zip";

} // namespace vorn
