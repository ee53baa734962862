#include "textutils/modeltags.h"

#include "codemodel/analysis.h"
#include "codemodel/codemodel.h"
#include "textutils/taglist.h"

#include <QRegularExpression>
#include <QSet>

#include <mutex>

namespace vorn {

namespace {

// "a, b" as written -> "<a>, <b>" as the lists show parameters.
QString ShownParams(const QByteArray &params)
{
    QStringList out;
    for (const QByteArray &raw : params.split(',')) {
        const QString p = QString::fromUtf8(raw.trimmed());
        if (p.isEmpty())
            continue;
        out << (p == QLatin1String("...") ? p : u'<' + p + u'>');
    }
    return out.join(QStringLiteral(", "));
}

TTagKind TagKindOf(bool c, const TDeclaration &d)
{
    switch (d.Kind) {
    case TDeclKind::Function: return c ? ptCFunction : ptFunction;
    case TDeclKind::Procedure: return ptProcedure;
    case TDeclKind::Method: return ptMethod;
    case TDeclKind::Class: return ptClass;
    case TDeclKind::CFunction: return ptCFunction;
    case TDeclKind::Define:
    case TDeclKind::Translate: return d.Params.isEmpty() ? ptConstant : ptPseudoFUNC;
    default: return ptNone;
    }
}

// Each thread keeps the preprocessor of the options it read last: the
// standard rules are read once for a run of files.
struct TCachedPreprocessor
{
    TSourceOptions options;
    std::unique_ptr<TPreprocessor> pp;
};

TPreprocessor &PreprocessorFor(const TSourceOptions &options)
{
    thread_local TCachedPreprocessor cached;
    if (!cached.pp || cached.options != options) {
        cached.options = options;
        cached.pp = MakeAnalysisPreprocessor(*options);
    }
    return *cached.pp;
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
    item.Kind = TagKindOf(SourceLanguageOf(file) == TSourceLanguage::C, d);
    if (item.Kind == ptNone)
        return item;
    item.SymbolName = QString::fromUtf8(d.Spelling);
    item.ClassName = item.Kind == ptMethod ? className : QString();
    item.Params = ShownParams(d.Params);
    // A #define in a header is everyone's; in a source, the file's own.
    const bool header = SourceLanguageOf(file) == TSourceLanguage::Header;
    item.IsStatic = (item.Kind == ptConstant || item.Kind == ptPseudoFUNC) ? !header : d.IsStatic;
    item.Scope = item.IsStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC");
    item.FileName = file;
    item.Line = std::max(0, d.NameRange.Begin.Line - 1);
    item.IsCallable = IsCallableKind(item.Kind);
    return item;
}

void AddModelTags(TTagList &list, const TFileModel &model, const TNameTable &names, const QString &fileName, int32_t unitID)
{
    for (const TDeclaration &d : model.Decls) {
        if (d.NameRange.Begin.File != 0 || d.Spelling.isEmpty())
            continue;
        // A method's class keeps the spelling of its declaration.
        QString className = d.ClassName ? QString::fromUtf8(names.Text(d.ClassName)) : QString();
        if (d.Container >= 0 && size_t(d.Container) < model.Decls.size() && model.Decls[size_t(d.Container)].Kind == TDeclKind::Class)
            className = QString::fromUtf8(model.Decls[size_t(d.Container)].Spelling);
        TTagItem item = TagOfDeclaration(d, fileName, className);
        if (item.Kind == ptNone)
            continue;
        if (model.IsC && item.Kind == ptFunction)
            item.Kind = ptCFunction;
        item.UnitID = unitID;
        list.NewItem(unitID).Assign(&item);
    }
}

int ParseSourceModel(const QByteArray &utf8, TTagList &list, const QString &fileName, int32_t unitID, const TSourceOptions &options)
{
    if (SourceLanguageOf(fileName) == TSourceLanguage::None)
        return 0;
    TNameTable names;
    const TFileModel model = AnalyseSource(PreprocessorFor(options ? options : DefaultSourceOptions()), fileName, utf8, names);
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
        AnalyseSource(PreprocessorFor(options ? options : DefaultSourceOptions()), fileName, utf8, *snapshot->Names));
    snapshot->ByPath.insert(fileName, 0);
    snapshot->Models.push_back(std::move(model));
    return snapshot;
}

bool SourceModelReads(const QString &fileName) { return SourceLanguageOf(fileName) == TSourceLanguage::Harbour; }

void AddModelOnlyTags(const QByteArray &utf8, TTagList &list, const QString &fileName, int32_t unitID, const TSourceOptions &options)
{
    if (!SourceModelReads(fileName))
        return;
    // A file with no rule of its own and no header but the class rules
    // gives the model nothing the line reader missed: it is not read twice.
    static const QRegularExpression rules(QStringLiteral("^\\s*#\\s*(x|y)?(command|translate|include)\\b"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    if (!rules.match(QString::fromUtf8(utf8)).hasMatch())
        return;
    TNameTable names;
    const TFileModel model = AnalyseSource(PreprocessorFor(options ? options : DefaultSourceOptions()), fileName, utf8, names);
    AddModelOnlyTags(model, names, list, fileName, unitID);
}

void AddModelOnlyTags(const TFileModel &model, const TNameTable &names, TTagList &list, const QString &fileName, int32_t unitID)
{
    QSet<QString> known;
    for (const TTagItem *item : list.ItemsOf(unitID, fileName))
        known.insert(item->SymbolName.toUpper());
    TTagList found;
    AddModelTags(found, model, names, fileName, unitID);
    for (int i = 0; i < found.Count(); ++i) {
        const TTagItem *item = found.Items(i);
        if (!item || known.contains(item->SymbolName.toUpper()))
            continue;
        if (item->Kind != ptFunction && item->Kind != ptProcedure && item->Kind != ptClass && item->Kind != ptMethod)
            continue;
        known.insert(item->SymbolName.toUpper());
        list.NewItem(unitID).Assign(item);
    }
}

} // namespace vorn
