// handover_client SOCKET ARG...: hands ARG... to the instance listening on
// SOCKET; exits 0 when it took them, 3 when nobody did.
#include "workspace/singleinstance.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    return vorn::HandOverToRunningInstance(args.mid(1), 3000, args.front()) ? 0 : 3;
}
