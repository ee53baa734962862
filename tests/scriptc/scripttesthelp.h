#pragma once
// Compiling sources for the tests and running the result in a script machine.

#include "scriptc/scriptcompiler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorn::test {

struct TCompiled
{
    QByteArray Text;
    std::vector<scriptc::TScriptDiagnostic> Diagnostics;
    int Errors = 0;
    // "E0005@3" for each diagnostic, in order.
    QStringList Codes() const;
};

// Compiles `source` as the file `file` (in the fixtures folder unless absolute).
TCompiled Compile(const QByteArray &source, const QString &file = QStringLiteral("test.prg"),
                  const QStringList &includePaths = {},
                  const std::optional<QStringList> &hostFunctions = std::nullopt);

struct TRunResult
{
    QStringList Printed; // rows of QOut / QQOut
    QByteArray Result;   // AsText of the returned value
    char ResultType = 'U';
    QString Error;       // LastError or the exception's text
};

// Loads the C text, checks that every function translates, and runs
// `function` (blank: the first) with the arguments as texts; `memvars`
// ("NAME=value") are set before the run, as the build sets them.
TRunResult RunCompiled(const QByteArray &text, const QString &function = {}, const QStringList &args = {},
                       const QStringList &memvars = {});

} // namespace vorn::test
