#pragma once
// Compiles a build script and runs one of its functions with the host
// functions of build scripts, collecting the rows it adds ("?" gives kind 7
// rows).

#include "core/messagesink.h"
#include "script/scripthost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vorn::test {

struct TScriptRun
{
    bool compiled = false;
    QString result;   // AsText of the function's result
    QString error;    // the run's error, empty when it ended normally
    MessageList rows; // rows of the run
    // The texts of the kind 7 rows, in order.
    QStringList Printed() const;
};

// Runs on `host` (a build context, a fake) when given, else on the machine's own.
TScriptRun RunHostScript(const QByteArray &source, const QString &function = QStringLiteral("Main"),
                         TScriptHost *host = nullptr);

// A script whose Main prints each expression on its own "?" line.
QByteArray PrintingScript(const QList<QByteArray> &expressions, const QByteArray &prologue = {});

} // namespace vorn::test
