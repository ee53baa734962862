#include "textutils/modeltags.h"

#include "codemodel/analysis.h"
#include "codemodel/codemodel.h"
#include "textutils/taglist.h"

#include <QFileInfo>

#include <mutex>

namespace vorn {

namespace {

// "a, b" as written -> "<a>, <b>" as the lists show parameters: each by its
// name (its type and a reference's "@" left out), one with a default value
// in brackets ("[<n>]"), "..." as it stands.
QString ShownParams(const QByteArray &params, uint64_t optional)
{
    QStringList out;
    int index = 0;
    for (const QByteArray &raw : params.split(',')) {
        QByteArray p = raw.trimmed();
        if (p.startsWith('@'))
            p = p.mid(1).trimmed();
        if (const qsizetype blank = p.indexOf(' '); blank > 0 && !p.startsWith('"'))
            p.truncate(blank);
        const bool isOptional = index < 64 && (optional >> index) & 1;
        ++index;
        if (p.isEmpty())
            continue;
        const QString name = QString::fromUtf8(p);
        if (name == QLatin1String("..."))
            out << name;
        else
            out << (isOptional ? QStringLiteral("[<%1>]") : QStringLiteral("<%1>")).arg(name);
    }
    return out.join(QStringLiteral(", "));
}

TTagKind TagKindOf(const TDeclaration &d)
{
    switch (d.Kind) {
    case TDeclKind::Function: return ptFunction;
    case TDeclKind::Procedure: return ptProcedure;
    case TDeclKind::Method: return d.Inline ? ptMethodInline : ptMethod;
    case TDeclKind::Class: return ptClass;
    case TDeclKind::CFunction: return ptCFunction;
    case TDeclKind::Define:
    case TDeclKind::Translate: return d.Params.isEmpty() && !d.TakesArguments ? ptConstant : ptPseudoFUNC;
    default: return ptNone;
    }
}

// Headers: .ch, and the C headers.
bool IsHeaderFile(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("ch") || suffix == QLatin1String("h") || suffix == QLatin1String("hpp");
}

// Each thread keeps the preprocessors of the options it read last: the
// standard rules are read once for a run of files. A header is read without
// them (its folder still searched): std.ch includes some headers itself, and
// their guards would hide what they declare.
struct TCachedPreprocessor
{
    TSourceOptions options;
    std::unique_ptr<TPreprocessor> pp, headerPP;
};

TPreprocessor &PreprocessorFor(const TSourceOptions &given, const QString &fileName)
{
    const TSourceOptions options = given ? given : DefaultSourceOptions();
    thread_local TCachedPreprocessor cached;
    if (cached.options != options) {
        cached.options = options;
        cached.pp.reset();
        cached.headerPP.reset();
    }
    const bool header = SourceLanguageOf(fileName) == TSourceLanguage::Header;
    std::unique_ptr<TPreprocessor> &pp = header ? cached.headerPP : cached.pp;
    if (!pp) {
        TPPOptions o = *options;
        if (header && !o.CompilerInclude.isEmpty()) {
            o.IncludeFolders << o.CompilerInclude;
            o.CompilerInclude.clear();
        }
        pp = MakeAnalysisPreprocessor(std::move(o));
    }
    return *pp;
}

} // namespace

TSourceOptions DefaultSourceOptions()
{
    static std::once_flag once;
    static TSourceOptions options;
    std::call_once(once, [] {
        auto o = std::make_shared<TPPOptions>();
        o->CompilerInclude = HarbourIncludeFolder();
        o->EnvironmentInclude = PPSplitIncludeVariable(qgetenv("INCLUDE"));
        options = std::move(o);
    });
    return options;
}

TTagItem TagOfDeclaration(const TDeclaration &d, const QString &file, const QString &className)
{
    TTagItem item;
    item.Kind = TagKindOf(d);
    if (item.Kind == ptNone)
        return item;
    item.SymbolName = QString::fromUtf8(d.Spelling);
    item.ClassName = (item.Kind == ptMethod || item.Kind == ptMethodInline) ? className : QString();
    item.Params = ShownParams(d.Params, d.OptionalParams);
    item.ReturnType = QString::fromUtf8(d.ReturnType);
    // A #define in a header is everyone's; in a source, the file's own (a
    // #translate with parameters is listed as everyone's). INIT and EXIT
    // routines get a name of their own from the compiler: no other file
    // calls them by theirs.
    if (item.Kind == ptPseudoFUNC && d.Kind == TDeclKind::Translate)
        item.IsStatic = false;
    else if (item.Kind == ptConstant || item.Kind == ptPseudoFUNC)
        item.IsStatic = !IsHeaderFile(file);
    else
        item.IsStatic = d.IsStatic || d.IsInit || d.IsExit;
    item.Scope = item.IsStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC");
    item.FileName = file;
    item.Line = std::max(0, (d.HeadLastLine > 0 ? d.HeadLastLine : d.NameRange.Begin.Line) - 1);
    item.IsCallable = IsCallableKind(item.Kind);
    return item;
}

void AddModelTags(TTagList &list, const TFileModel &model, const TNameTable &names, const QString &fileName, int32_t unitID)
{
    // In the order of their lines (a list shows later declarations first),
    // those of one line in the order read.
    std::vector<std::pair<TTagItem, size_t>> items;
    for (size_t i = 0; i < model.Decls.size(); ++i) {
        const TDeclaration &d = model.Decls[i];
        if (d.NameRange.Begin.File != 0 || d.Spelling.isEmpty() || d.Generated)
            continue;
        const TDeclaration *container =
            d.Container >= 0 && size_t(d.Container) < model.Decls.size() ? &model.Decls[size_t(d.Container)] : nullptr;
        const bool inClass = container && container->Kind == TDeclKind::Class;
        // The function the class rules make of a class's name is the class.
        if (inClass && d.Kind == TDeclKind::Function && d.Name == container->Name)
            continue;
        // A method's class keeps the spelling of its declaration.
        const QString className = inClass ? QString::fromUtf8(container->Spelling)
                                  : d.ClassName ? QString::fromUtf8(names.Text(d.ClassName)) : QString();
        TTagItem item = TagOfDeclaration(d, fileName, className);
        if (item.Kind == ptNone)
            continue;
        // CLASS ... FUNCTION other: the class rules' "..." is no parameter a caller writes.
        if (inClass && d.Kind == TDeclKind::Function)
            item.Params.clear();
        item.UnitID = unitID;
        items.emplace_back(std::move(item), i);
    }
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first.Line < b.first.Line; });
    for (const auto &[item, index] : items)
        list.NewItem(unitID).Assign(&item);
}

int ParseSourceModel(const QByteArray &utf8, TTagList &list, const QString &fileName, int32_t unitID, const TSourceOptions &options)
{
    if (SourceLanguageOf(fileName) == TSourceLanguage::None)
        return 0;
    // A lone CR ends a line for the editor and the lists (old Mac files):
    // the model, which counts LFs, is given LFs for them.
    QByteArray text = utf8;
    for (qsizetype i = text.indexOf('\r'); i >= 0; i = text.indexOf('\r', i + 1))
        if (i + 1 >= text.size() || text.at(i + 1) != '\n')
            text[i] = '\n';
    TNameTable names;
    const TFileModel model = AnalyseSource(PreprocessorFor(options, fileName), fileName, text, names);
    AddModelTags(list, model, names, fileName, unitID);
    return list.Count();
}

std::shared_ptr<const TCodeModelSnapshot> AnalyseAlone(const QString &fileName, const QByteArray &utf8,
                                                       const TSourceOptions &options)
{
    auto snapshot = std::make_shared<TCodeModelSnapshot>();
    snapshot->Names = std::make_shared<TNameTable>();
    if (SourceLanguageOf(fileName) == TSourceLanguage::None)
        return snapshot;
    auto model = std::make_shared<TFileModel>(
        AnalyseSource(PreprocessorFor(options, fileName), fileName, utf8, *snapshot->Names));
    snapshot->ByPath.insert(fileName, 0);
    snapshot->Models.push_back(std::move(model));
    return snapshot;
}

bool SourceModelReads(const QString &fileName) { return SourceLanguageOf(fileName) == TSourceLanguage::Harbour; }

bool SourceModelLists(const QString &fileName) { return SourceLanguageOf(fileName) != TSourceLanguage::None; }

} // namespace vorn
