#include "app/idestart.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/language.h"
#include "core/privateprofile.h"
#include "core/programfolders.h"
#include "help/ui/helptool.h"
#include "textutils/ui/masterkeywords.h"
#include "workspace/desktopsettings.h"
#include "workspace/singleinstance.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/programstyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>

namespace vorn {

int RunVornStudio(int argc, char **argv, const TIdeStart &start)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new TProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Vorn Studio"));
    QApplication::setOrganizationName(QStringLiteral("Vorn"));

    // The user's folders, as the environment gives them; the window and what
    // it runs are handed them.
    const TProgramFolders folders = start.folders ? *start.folders : TProgramFolders::FromEnvironment();
    // The program's language: the preference, else the system's locale.
    InstallLanguage(app,
                    ChooseLanguage(PrivateProfile(ProgramSettingsFileName(folders))
                                       .ReadString(QStringLiteral("Preferences"), QStringLiteral("Language"))),
                    true);

    // Parameters become absolute before anything else happens; only the
    // exact switch /DUP is an option (every Linux path starts with "/").
    const QStringList raw = QApplication::arguments().mid(1);
    const bool duplicate = !raw.isEmpty() && raw.front() == QLatin1String("/DUP");
    QStringList parameters;
    for (const QString &arg : raw.mid(duplicate ? 1 : 0))
        parameters << QFileInfo(arg).absoluteFilePath();

    const QString socketName = start.socketName.isEmpty() ? SingleInstanceSocketName() : start.socketName;
    if (!duplicate && HandOverToRunningInstance(parameters, 3000, socketName))
        return 0;

    QSplashScreen splash;
    auto step = [&splash](const QString &text) {
        splash.showMessage(text, Qt::AlignBottom | Qt::AlignLeft);
        QApplication::processEvents();
    };
    splash.show();
    step(QApplication::translate("IdeStart", "Carregando os módulos do sistema"));
    step(QApplication::translate("IdeStart", "Interface principal"));
    TDesktop desktop(folders);
    DialogPrompt prompt(&desktop);
    SetUserPrompt(&prompt);

    TSingleInstanceServer server;
    if (!duplicate) {
        if (server.Listen(socketName))
            QObject::connect(&server, &TSingleInstanceServer::handOver, &desktop, &TDesktop::HandOver);
        else
            std::fprintf(stderr, "vornstudio: %s\n", qPrintable(server.ErrorString()));
    }

    step(QApplication::translate("IdeStart", "Lendo Compiladores"));
    LoadBuildEnvironment(CompilerList(), prompt, folders);
    desktop.Tool<TBuildTool>()->RefreshPresetMenu();
    step(QApplication::translate("IdeStart", "Lendo Configurações Salvas"));
    LoadMasterKeywords(folders);
    // The Harbour reference was read beside the compilers and keywords; the
    // editors restored next highlight its names.
    desktop.Tool<THelpTool>()->WaitForReference();
    step(QApplication::translate("IdeStart", "Restaurando arquivos já abertos"));
    desktop.RestoreDesktop(parameters);
    step(QApplication::translate("IdeStart", "Bom trabalho!"));
    desktop.show();
    splash.finish(&desktop);
    if (start.quitWhenShown)
        QTimer::singleShot(0, &app, &QApplication::quit);
    else
        // What an earlier run left unsaved when it ended without a clean exit.
        QTimer::singleShot(0, &desktop, &TDesktop::OfferRecovery);
    if (start.whenShown)
        QTimer::singleShot(0, &desktop, [&desktop, &start] { start.whenShown(desktop); });
    const int rc = app.exec();
    SetUserPrompt(nullptr);
    return rc;
}

} // namespace vorn
