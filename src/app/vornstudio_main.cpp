// The IDE.
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn Studio"));
    QApplication::setOrganizationName(QStringLiteral("Vorn"));

    vorn::TDesktop desktop;
    vorn::DialogPrompt prompt(&desktop);
    vorn::SetUserPrompt(&prompt);
    desktop.show();
    const int rc = app.exec();
    vorn::SetUserPrompt(nullptr);
    return rc;
}
