// The command line.
#include "app/clicommands.h"
#include "core/programfolders.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The user's folders, as the environment gives them.
    const int rc = vorn::cli::Run(QCoreApplication::arguments().mid(1), vorn::TProgramFolders::FromEnvironment(), out, err);
    out.flush();
    err.flush();
    return rc;
}
