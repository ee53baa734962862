// The IDE.
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn Studio"));
    QApplication::setOrganizationName(QStringLiteral("Vorn"));

    // Parameters become absolute before anything could change folders.
    QStringList parameters;
    for (const QString &arg : QApplication::arguments().mid(1))
        parameters << (arg.startsWith(QLatin1String("-")) || arg == QLatin1String("/DUP")
                           ? arg
                           : QFileInfo(arg).absoluteFilePath());

    vorn::TDesktop desktop;
    vorn::DialogPrompt prompt(&desktop);
    vorn::SetUserPrompt(&prompt);
    desktop.show();
    desktop.OpenParameters(parameters);
    const int rc = app.exec();
    vorn::SetUserPrompt(nullptr);
    return rc;
}
