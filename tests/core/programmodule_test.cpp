// Modules loaded on first use: found in the program's module folder, and a
// clear error for a module or function that is not there.
#include "core/network/download.h"
#include "core/programmodule.h"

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
}

TEST(ProgramModule, ADownloadThatCannotConnectIsEmpty)
{
    QString error;
    EXPECT_EQ(DownloadUrl(QStringLiteral("http://127.0.0.1:1/closed"), 5000, &error), QByteArray());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString(); // the module was there: no module error
}
