/*
 * Turns each reported diagnostic into a TScriptDiagnostic, counts it as an error or a warning and
 * passes it to the handler. Once errors reach TScriptCompiler::kMaxErrors it sends one more stop
 * diagnostic and goes silent. Fail reports, then throws TStatementAbort.
 */
#include "scriptc/scriptreporter.h"
#include "scriptc/scriptcompiler.h"

#include <QCoreApplication>

namespace vorn::scriptc {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

} // namespace

void TScriptReporter::Report(int code, int file, int line, const QString &text)
{
    if (m_stopped)
        return;
    TScriptDiagnostic d;
    // With no file table, or an index outside it, the diagnostic names the main file.
    d.File = m_files && file >= 0 && file < m_files->size() ? m_files->at(file) : m_mainFile;
    d.Line = line;
    d.Code = code;
    d.Text = text;
    if (d.IsError())
        ++m_errors;
    else
        ++m_warnings;
    if (m_handler)
        m_handler(d);
    if (d.IsError() && m_errors >= TScriptCompiler::kMaxErrors) {
        TScriptDiagnostic stop = d;
        stop.Code = E_TooManyErrors;
        stop.Text = Tr("Erros demais; compilação interrompida");
        // The stop diagnostic counts as an error too, so Errors ends one above the count that
        // triggered it.
        ++m_errors;
        if (m_handler)
            m_handler(stop);
        m_stopped = true;
    }
}

void TScriptReporter::Fail(int code, int file, int line, const QString &text)
{
    Report(code, file, line, text);
    throw TStatementAbort();
}

} // namespace vorn::scriptc
