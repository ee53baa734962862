// Modules loaded on first use: found in the program's module folder, and a
// clear error for a module or function that is not there.
#include "core/network/download.h"
#include "core/programmodule.h"
#include "core/zip/ziplibrary.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vorn;

TEST(ProgramModule, FoundInTheModuleFolderWithAClearErrorOtherwise)
{
    struct Case
    {
        const char *module;
        const char *symbol;
        bool found;
        const char *errorNames; // a text the error must hold
    };
    const Case cases[] = {
        {kNetworkModule, kDownloadSymbol, true, ""},
        {kZipModule, kZipLibrarySymbol, true, ""},
        {kNetworkModule, "noSuchFunction", false, "noSuchFunction"},
        {"no-such-module", "anything", false, "no-such-module.so"},
        {kNetworkModule, kDownloadSymbol, true, ""}, // again, once loaded
    };
    for (const Case &c : cases) {
        QString error;
        const QFunctionPointer f = ProgramModuleFunction(QString::fromLatin1(c.module), c.symbol, &error);
        EXPECT_EQ(f != nullptr, c.found) << c.module << " " << c.symbol << ": " << error.toStdString();
        if (c.found)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.errorNames))) << error.toStdString();
    }
    // The build tree keeps its modules where an installed program has them.
    EXPECT_TRUE(QFileInfo(ProgramModuleFolders().first() + QStringLiteral("/vorn-network.so")).isFile());
    EXPECT_TRUE(QFileInfo(ProgramModuleFolders().first() + QStringLiteral("/vorn-zip.so")).isFile());
    // libzip's table is complete and usable.
    QString error;
    const TZipLibrary *z = ZipLibrary(&error);
    ASSERT_TRUE(z) << error.toStdString();
#define VORN_ZIP_CHECK(name) EXPECT_NE(z->name, nullptr) << #name;
    VORN_ZIP_FUNCTIONS(VORN_ZIP_CHECK)
#undef VORN_ZIP_CHECK
    zip_error_t e;
    z->zip_error_init_with_code(&e, ZIP_ER_NOENT);
    EXPECT_STRNE(z->zip_error_strerror(&e), "");
    z->zip_error_fini(&e);
}

TEST(ProgramModule, ADownloadThatCannotConnectIsEmpty)
{
    QString error;
    EXPECT_EQ(DownloadUrl(QStringLiteral("http://127.0.0.1:1/closed"), 5000, &error), QByteArray());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString(); // the module was there: no module error
}
