#include "app/idestart.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "textutils/ui/masterkeywords.h"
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
#include <QTranslator>

#include <cstdio>

namespace vorn {

int RunVornStudio(int argc, char **argv, const TIdeStart &start)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new TProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Vorn Studio"));
    QApplication::setOrganizationName(QStringLiteral("Vorn"));

    // The program speaks Brazilian Portuguese: Qt's own dialogs, buttons and
    // the editor's texts too (Debian's translation packages).
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_pt_BR", "qscintilla_pt_br"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), translations))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }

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
    step(QStringLiteral("Carregando os módulos do sistema"));
    step(QStringLiteral("Interface principal"));
    // The user's folders, as the environment gives them; the window and what
    // it runs are handed them.
    const TProgramFolders folders = start.folders ? *start.folders : TProgramFolders::FromEnvironment();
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

    step(QStringLiteral("Lendo Compiladores"));
    LoadBuildEnvironment(CompilerList(), prompt, folders);
    desktop.Tool<TBuildTool>()->RefreshPresetMenu();
    step(QStringLiteral("Lendo Configurações Salvas"));
    LoadMasterKeywords(folders);
    step(QStringLiteral("Restaurando arquivos já abertos"));
    desktop.RestoreDesktop(parameters);
    step(QStringLiteral("Bom trabalho!"));
    desktop.show();
    splash.finish(&desktop);
    if (start.quitWhenShown)
        QTimer::singleShot(0, &app, &QApplication::quit);
    const int rc = app.exec();
    SetUserPrompt(nullptr);
    return rc;
}

} // namespace vorn
