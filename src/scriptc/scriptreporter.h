#pragma once
// Where the diagnostics of one compilation go: it names the file of each
// (by its index in the preprocessor's file table), counts errors and
// warnings and stops the compilation after TScriptCompiler::kMaxErrors.
// The parser and the code generator abandon a statement after an error by
// throwing TStatementAbort through Fail.

#include "scriptc/scriptdiagnostic.h"
#include "scriptc/scriptlexer.h"

#include <QString>
#include <QStringList>

namespace vorn::scriptc {

// Thrown to abandon the statement being compiled after an error.
struct TStatementAbort
{
};

class TScriptReporter
{
public:
    explicit TScriptReporter(const TDiagnosticHandler &handler) : m_handler(handler) {}

    // The file table diagnostics look their file up in; names outside it
    // become the main file.
    void SetFiles(const QStringList *files, const QString &mainFile)
    {
        m_files = files;
        m_mainFile = mainFile;
    }

    void Report(int code, int file, int line, const QString &text);
    [[noreturn]] void Fail(int code, int file, int line, const QString &text);
    [[noreturn]] void Fail(int code, const TToken &at, const QString &text) { Fail(code, at.File, at.Line, text); }

    int Errors() const { return m_errors; }
    int Warnings() const { return m_warnings; }
    // Too many errors: nothing more is reported and the compilation ends.
    bool Stopped() const { return m_stopped; }

private:
    const TDiagnosticHandler &m_handler;
    const QStringList *m_files = nullptr;
    QString m_mainFile;
    int m_errors = 0;
    int m_warnings = 0;
    bool m_stopped = false;
};

} // namespace vorn::scriptc
