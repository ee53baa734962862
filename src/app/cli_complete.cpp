// vorn complete [--project P.Vorn] FILE LINE COL [--hint | --declaration]
// What the editor offers with the caret before column COL of line LINE
// (both 1-based): the completion rows, the parameter hint, or where the
// declaration search goes.
#include "app/clicommands.h"

#include "builder/ppoptions.h"
#include "codemodel/codemodel.h"
#include "codemodel/sourcetext.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/text.h"
#include "core/truth.h"
#include "help/harbourreference.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
#include "textutils/formattedtext.h"
#include "textutils/modelcompletion.h"
#include "textutils/modeluses.h"
#include "textutils/projecttags.h"
#include "textutils/tagrebuild.h"
#include "textutils/sourceparser.h"

#include <QFile>
#include <QFileInfo>

namespace vorn::cli {

namespace {

// How long the command waits for the project's files to be analysed.
constexpr int kModelWaitMs = 20000;

int completeCommand(Context &c, const QStringList &args)
{
    QString projectFile, file;
    int line = 0, column = 0;
    enum { Entries, Hint, Declaration } mode = Entries;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--project") && i + 1 < args.size())
            projectFile = args[++i];
        else if (a == QLatin1String("--hint"))
            mode = Hint;
        else if (a == QLatin1String("--declaration"))
            mode = Declaration;
        else if (!a.startsWith(QLatin1String("--")))
            plain << a;
        else {
            c.err << Usage();
            return 2;
        }
    }
    bool okLine = false, okColumn = false;
    if (plain.size() == 3) {
        file = QFileInfo(plain[0]).absoluteFilePath();
        line = plain[1].toInt(&okLine);
        column = plain[2].toInt(&okColumn);
    }
    if (!okLine || !okColumn || line < 1 || column < 1) {
        c.err << Usage();
        return 2;
    }
    // Read as the editor and the code model read it (UTF-8, else Windows-1252).
    const TSourceText source = ReadSourceText(file);
    if (!source.Ok()) {
        c.err << tr("Não foi possível ler ") << plain[0] << ": " << source.Error << '\n';
        return 1;
    }
    const QByteArray &bytes = source.Utf8;
    const QString text = QString::fromUtf8(bytes);

    // The file's symbols as a load gives them: into its project's list, or a list of its own.
    TCompilerList compilers;
    TProjectList projects({c.prompt, c.messages, &compilers});
    TTagList own;
    TSymbolSource symbols;
    symbols.fileName = file;
    QString definition;
    if (!projectFile.isEmpty()) {
        LoadBuildEnvironment(compilers, *c.prompt, c.folders);
        UseProjectTagLists(projects);
        if (!OpenProject(projects, QFileInfo(projectFile).absoluteFilePath())) {
            c.err << tr("Não foi possível abrir o projeto ") << projectFile << '\n';
            return 1;
        }
        const int index = compilers.IndexForProject(*projects.Current());
        if (index >= 0)
            definition = compilers.Items(index)->FileName();
    }
    const TProjectList::UnitRef ref = projects.FindByFileName(file);
    TTagList *list = ref.project ? ProjectTagList(*ref.project) : nullptr;
    std::unique_ptr<TCodeModel> model;
    if (list) {
        // The project's symbols as the window has them once it has read the
        // project: every file, read as its build reads it.
        const TPPOptions options = PreprocessorOptionsFor(ref.project, &compilers);
        list->SetSourceOptions(std::make_shared<TPPOptions>(options));
        TTagRebuild rebuild(TTagRebuild::CacheFileFor(c.folders, ref.project->SymbolFileName()));
        rebuild.Run(ProjectSymbolFiles(*ref.project), *list, false);
        // The code model answers where a declaration is.
        TCodeModelOptions modelOptions;
        modelOptions.Preprocessor = options;
        model = std::make_unique<TCodeModel>(modelOptions);
        QStringList files;
        for (const TRebuildFile &f : ProjectSymbolFiles(*ref.project))
            files << QFileInfo(f.fileName).absoluteFilePath();
        model->SetFiles(files);
        symbols.fileName = ref.project->UnitAt(ref.index)->Filename();
        list->ParseBytes(bytes, symbols.fileName, ref.project->UnitAt(ref.index)->UniqueID());
        symbols.list = list;
    } else {
        own.ParseBytes(bytes, file, FileIdOf(file));
        symbols.list = &own;
    }
    LoadApiLists();
    // The language's reference joins the lists, as in the window and the language server.
    if (const QString referenceFolder = InstalledReferenceFolder(); !referenceFolder.isEmpty())
        if (const std::shared_ptr<const THarbourReference> reference = SharedReference(referenceFolder))
            AddToApiLists(QStringLiteral("prg.txt"), ReferenceApiEntries(*reference));
    symbols.api = FindApiList(ApiListName(file, definition));
    // The code model answers completion and hints: the project's, or the file read alone.
    std::shared_ptr<const TCodeModelSnapshot> snapshot;
    if (model) {
        model->WaitIdle(kModelWaitMs);
        snapshot = model->Snapshot();
    } else {
        snapshot = AnalyseAlone(file, bytes);
    }
    TModelSymbols modelSymbols(snapshot, file, symbols.api);

    const QStringList lines = text.split(QStringLiteral("\n"));
    QString lineText = lines.value(line - 1);
    if (lineText.endsWith(u'\r'))
        lineText.chop(1);
    const int at = std::min(column - 1, int(lineText.size()));
    switch (mode) {
    case Entries:
        if (modelSymbols.Knows()) {
            for (const TTagItem &item : modelSymbols.Completions(line - 1, lineText, at))
                c.out << item.SymbolName << '\t' << item.GetText() << '\n';
            return 0;
        }
        for (const TTagItem *item : CompletionEntries(symbols, WordBefore(lineText, at)))
            c.out << item->SymbolName << '\t' << item->GetText() << '\n';
        return 0;
    case Hint: {
        const std::optional<TParamHint> hint =
            modelSymbols.Knows() ? modelSymbols.Hint(lineText.left(at)) : ParamHint(symbols, lineText.left(at));
        if (!hint)
            return 1;
        c.out << hint->symbol->SymbolName << '\t' << hint->index << '\t' << hint->hits << '\t'
              << FormattedPlainText(hint->symbol->FormatParamList(hint->index)) << '\n';
        return 0;
    }
    case Declaration: {
        if (modelSymbols.Knows()) {
            const std::vector<TSymbolInfo> declared = modelSymbols.DeclarationsAt(line - 1, lineText, at);
            for (const TSymbolInfo &d : declared)
                c.out << d.File << ':' << d.Decl.NameRange.Begin.Line << '\n';
            if (!declared.empty())
                return 0;
        }
        const std::vector<const TTagItem *> found = DeclarationsOf(symbols, WordAt(lineText, at));
        for (const TTagItem *item : found)
            c.out << item->FileName << ':' << DeclarationLine(*item) << '\n';
        return found.empty() ? 1 : 0;
    }
    }
    return 0;
}

const CommandRegistration registration{
    "complete",
    "  complete [--project P.Vorn] FILE LINE COL [--hint | --declaration]\n"
    "                                  what the editor offers before column COL of line LINE\n",
    completeCommand};

} // namespace

} // namespace vorn::cli
