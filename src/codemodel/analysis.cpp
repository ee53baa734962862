/*
 * Finds the Harbour include folder that holds std.ch, and analyses one file outside the project
 * index. The file goes through the preprocessor in token mode and then the parser, or through the
 * C scanner for C files, giving a TFileModel.
 */
#include "codemodel/analysis.h"

#include "codemodel/codemodel.h"
#include "codemodel/sourcetext.h"
#include "codemodel/syntax.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

namespace {

bool HoldsStandardRules(const QString &folder) { return QFileInfo(folder + QStringLiteral("/std.ch")).isFile(); }

} // namespace

QString HarbourIncludeFolder(const QString &given)
{
    // An explicit folder is trusted when it holds std.ch or is named include. Otherwise its
    // include subfolder is returned without checking, so "/opt/hb" gives "/opt/hb/include".
    if (!given.isEmpty())
        return HoldsStandardRules(given) || QFileInfo(given).fileName() == QLatin1String("include") ? given
                                                                                                    : given + QStringLiteral("/include");
    // The prefix is used only when its include folder really holds std.ch. Otherwise the search
    // goes on.
    const QString prefix = qEnvironmentVariable("VORN_HARBOUR_PREFIX");
    if (!prefix.isEmpty() && HoldsStandardRules(prefix + QStringLiteral("/include")))
        return prefix + QStringLiteral("/include");
    if (const QString harbour = QStandardPaths::findExecutable(QStringLiteral("harbour")); !harbour.isEmpty()) {
        // A link in /usr/bin may point into the real installation.
        const QString real = QFileInfo(harbour).canonicalFilePath();
        // The harbour found on PATH, with its links resolved, is expected in a bin folder. For
        // /usr/bin/harbour, both /usr/include and /usr/include/harbour are tried.
        QDir above = QFileInfo(real.isEmpty() ? harbour : real).absoluteDir();
        if (above.cdUp())
            for (const QString &folder : {above.filePath(QStringLiteral("include")), above.filePath(QStringLiteral("include/harbour"))})
                if (HoldsStandardRules(folder))
                    return folder;
    }
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vornstudio/harbour"));
    // Entries are visited in name order and each match overwrites `found`, so the last matching
    // name wins.
    QString found;
    // A whole installation (the Windows build beside one has no compiler).
    for (const QString &entry : cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(cache.filePath(entry) + QStringLiteral("/bin/harbour"))
            && HoldsStandardRules(cache.filePath(entry) + QStringLiteral("/include")))
            found = cache.filePath(entry) + QStringLiteral("/include");
    return found;
}

std::unique_ptr<TPreprocessor> MakeAnalysisPreprocessor(TPPOptions options)
{
    // Both flags are forced, whatever options the caller passed, because the parser reads the kept
    // output tokens.
    options.KeepTokens = true;
    options.TokensOnly = true;
    return std::make_unique<TPreprocessor>(options);
}

TFileModel AnalyseSource(TPreprocessor &pp, const QString &path, const QByteArray &utf8, TNameTable &names)
{
    // An oversized file gets a model holding only its path and one error diagnostic at position
    // zero, with no parsing done.
    if (qint64(utf8.size()) > kMaxSourceBytes) {
        TFileModel m;
        m.Path = path;
        m.Files << path;
        m.Diagnostics.push_back({TCodeDiagnostic::Error, 0, 0, 0,
                                 QCoreApplication::translate("vorn::SourceText", "Arquivo grande demais para a análise do código (mais de 16 MB): %1")
                                     .arg(path)});
        return m;
    }
    if (SourceLanguageOf(path) == TSourceLanguage::C)
        return BuildCFileModel(path, utf8, names);
    TPPResult result = pp.ProcessText(path, utf8);
    // The diagnostics are taken out before the result is moved into the parser, which consumes it.
    const std::vector<TPPDiagnostic> diagnostics = std::move(result.Diagnostics);
    const TSyntaxTree tree = ParseSyntax(std::move(result));
    return BuildFileModel(path, tree, diagnostics, names, utf8);
}

} // namespace vorn
