// The IDE: one instance per user; a second start hands its command line over.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/programfolders.h"
#include "help/ui/helpscheme.h"
#include "textutils/ui/masterkeywords.h"
#include "workspace/singleinstance.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/buildtool.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSplashScreen>
#include <cstdio>

int main(int argc, char **argv)
{
    // The embedded browser's scheme for help pages exists before the application.
    vorn::PrepareWebEngine();
    vorn::RegisterHelpScheme();
    QApplication app(argc, argv);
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

    if (!duplicate && vorn::HandOverToRunningInstance(parameters))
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
    const vorn::TProgramFolders folders = vorn::TProgramFolders::FromEnvironment();
    vorn::TDesktop desktop(folders);
    vorn::DialogPrompt prompt(&desktop);
    vorn::SetUserPrompt(&prompt);

    vorn::TSingleInstanceServer server;
    if (!duplicate) {
        if (server.Listen())
            QObject::connect(&server, &vorn::TSingleInstanceServer::handOver, &desktop, &vorn::TDesktop::HandOver);
        else
            std::fprintf(stderr, "vornstudio: %s\n", qPrintable(server.ErrorString()));
    }

    step(QStringLiteral("Lendo Compiladores"));
    vorn::LoadBuildEnvironment(vorn::CompilerList(), prompt, folders);
    desktop.Tool<vorn::TBuildTool>()->RefreshPresetMenu();
    step(QStringLiteral("Lendo Configurações Salvas"));
    vorn::LoadMasterKeywords(folders);
    step(QStringLiteral("Restaurando arquivos já abertos"));
    desktop.RestoreDesktop(parameters);
    step(QStringLiteral("Bom trabalho!"));
    desktop.show();
    splash.finish(&desktop);
    const int rc = app.exec();
    vorn::SetUserPrompt(nullptr);
    return rc;
}
