// The command line.
#include "app/clicommands.h"
#include "core/language.h"
#include "core/privateprofile.h"
#include "core/programfolders.h"
#include "workspace/desktopsettings.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn"));
    // Its messages in the user's language (the preference, else the locale).
    const vorn::TProgramFolders folders = vorn::TProgramFolders::FromEnvironment();
    vorn::InstallLanguage(app,
                          vorn::ChooseLanguage(vorn::PrivateProfile(vorn::ProgramSettingsFileName(folders))
                                                   .ReadString(QStringLiteral("Preferences"), QStringLiteral("Language"))),
                          false);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The user's folders, as the environment gives them.
    const int rc = vorn::cli::Run(QCoreApplication::arguments().mid(1), folders, out, err);
    out.flush();
    err.flush();
    return rc;
}
