// The driver of the build-script compiler: the preprocessor feeds the
// parser, the parser drives the code generator, and the C writer writes
// what the generator holds once the whole script is read.
#include "scriptc/scriptcompiler.h"
#include "scriptc/scriptcodegenerator.h"
#include "scriptc/scriptcwriter.h"
#include "scriptc/scriptparser.h"
#include "scriptc/scriptpreprocessor.h"
#include "scriptc/scriptreporter.h"

#include <QCoreApplication>
#include <QFile>

namespace vorn::scriptc {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

} // namespace

QString TScriptDiagnostic::CodeText() const
{
    // Warning codes sit 1000 above the number shown, and both kinds are padded to four digits. For
    // example, error Code 5 gives E0005 and warning Code 1002 gives W0002.
    return IsError() ? QStringLiteral("E%1").arg(Code, 4, 10, QLatin1Char('0'))
                     : QStringLiteral("W%1").arg(Code - 1000, 4, 10, QLatin1Char('0'));
}

QString TScriptDiagnostic::Bracket() const
{
    return (IsError() ? QStringLiteral("[Erro ") : QStringLiteral("[Aviso ")) + CodeText() + QLatin1Char(']');
}

QString TScriptDiagnostic::Formatted() const
{
    return File + QLatin1Char('(') + QString::number(Line) + QStringLiteral(") ") + Bracket() + QLatin1Char(' ') + Text;
}

TScriptCompiler::TScriptCompiler(TScriptCompileOptions options, QStringList includePaths, TDiagnosticHandler onDiagnostic)
    : m_options(std::move(options)), m_includePaths(std::move(includePaths)), m_onDiagnostic(std::move(onDiagnostic))
{
}

TScriptCompileResult TScriptCompiler::Compile(const QString &sourceFile, const QByteArray &source)
{
    TScriptReporter reporter(m_onDiagnostic);
    // Preprocessor reports go to the same reporter as the parser's, so they count toward the
    // totals and toward stopping.
    TScriptPreprocessor preprocessor(m_includePaths, [&reporter](int code, int file, int line, const QString &text) {
        reporter.Report(code, file, line, text);
    });
    // The reporter gets the preprocessor's file list by pointer, so files the preprocessor adds
    // later can still be named in reports.
    reporter.SetFiles(&preprocessor.Files(), sourceFile);
    TScriptCompileResult result;
    // Copies the reporter's totals into the result, so every return path, early ones included,
    // carries the error and warning counts.
    auto counted = [&] {
        result.Errors = reporter.Errors();
        result.Warnings = reporter.Warnings();
        return result;
    };
    // Source that is too large is refused before the generator or parser is built. It is the same
    // limit CompileFile applies to the file size.
    if (source.size() > TScriptPreprocessor::kMaxFileBytes) {
        reporter.Report(E_SourceTooLarge, 0, 0, Tr("Script grande demais"));
        return counted();
    }
    TScriptCodeGenerator generator(reporter, m_options.HostFunctions);
    TScriptParser(reporter, preprocessor, generator).Run(sourceFile, source);
    // When the reporter has stopped, Finish and writing are skipped; only the counts go back.
    if (reporter.Stopped())
        return counted();
    // Finish must run before the error check because it reports limit errors of its own. Only a
    // script that passes both is written.
    generator.Finish();
    if (reporter.Errors() == 0) {
        qsizetype bodiesStart = 0;
        // The writer gives back the offset where the bodies start. Program needs that offset and
        // the text length so that Script matches what the machine would read from CText.
        result.CText = TScriptCWriter(generator).Write(sourceFile, &bodiesStart);
        result.Script = generator.Program(int32_t(result.CText.size()), bodiesStart);
    }
    return counted();
}

QByteArray CompileFile(const QString &sourceFile, const TScriptCompileOptions &options, const QStringList &includePaths,
                       const TDiagnosticHandler &onDiagnostic, TScriptCompileResult *result)
{
    TScriptCompileResult r;
    QFile file(sourceFile);
    // Both an open failure and an oversized file give exactly one error and an empty text, and the
    // compiler is never run for them.
    if (!file.open(QIODevice::ReadOnly) || file.size() > TScriptPreprocessor::kMaxFileBytes) {
        TScriptDiagnostic d;
        d.File = sourceFile;
        // isOpen tells the two causes apart: an open file failed only the size check.
        d.Code = file.isOpen() ? E_SourceTooLarge : E_SourceUnreadable;
        d.Text = file.isOpen() ? Tr("Script grande demais")
                               : Tr("Não foi possível ler o arquivo: %1").arg(file.errorString());
        r.Errors = 1;
        if (onDiagnostic)
            onDiagnostic(d);
    } else {
        const QByteArray source = file.readAll();
        // Diagnostics name the file as it was given: a relative path stays relative.
        r = TScriptCompiler(options, includePaths, onDiagnostic).Compile(sourceFile, source);
    }
    if (result)
        *result = r;
    return r.CText;
}

} // namespace vorn::scriptc
