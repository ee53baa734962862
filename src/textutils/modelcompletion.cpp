/*
 * Draws completion rows, hover text, parameter hints and declarations from a code model snapshot,
 * turning the model's candidates and declarations into the same TTagItem rows the list-based
 * functions give. TModelSymbols binds one snapshot, one file path and an API list. Lines passed to
 * it are 0-based and reach the model one higher, and caret columns are clamped to the line and
 * turned into the model's byte columns. Completion merges model candidates with API symbols, while
 * a message after ":" is answered from the classes' methods and data. Callable asks the model
 * first and the API list only when the model has nothing, and Hint feeds that to ParamHint.
 */
#include "textutils/modelcompletion.h"

#include "textutils/modeluses.h"

#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// The word a completion row shows for a variable's kind.
QString VariableScope(TDeclKind kind)
{
    // untranslated: the language's own keywords
    switch (kind) {
    case TDeclKind::Local: return QStringLiteral("LOCAL");
    case TDeclKind::Static: return QStringLiteral("STATIC");
    case TDeclKind::Private: return QStringLiteral("PRIVATE");
    case TDeclKind::Public: return QStringLiteral("PUBLIC");
    case TDeclKind::Memvar: return QStringLiteral("MEMVAR");
    case TDeclKind::Field: return QStringLiteral("FIELD");
    case TDeclKind::Parameter: return QStringLiteral("PARAMETER");
    // Kinds that are not variables, class data among them, get an empty scope.
    default: return QString();
    }
}

// These are the declaration kinds a parameter hint may be shown for: routines, classes, defines
// and translate rules.
bool IsFunctionKind(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction
           || kind == TDeclKind::Class || kind == TDeclKind::Define || kind == TDeclKind::Translate;
}

} // namespace

TTagItem TagOfCandidate(const TCompletionCandidate &candidate)
{
    if (IsVariableKind(candidate.Kind) || candidate.Kind == TDeclKind::Data || candidate.Kind == TDeclKind::ClassData) {
        TTagItem item;
        item.SymbolName = QString::fromUtf8(candidate.Name);
        item.Kind = ptNone;
        item.Scope = VariableScope(candidate.Kind);
        if (!IsVariableKind(candidate.Kind))
            item.ClassName = QString::fromUtf8(candidate.ClassName);
        item.FileName = candidate.File;
        item.Line = std::max(0, candidate.Line - 1);
        item.IsStatic = candidate.Kind == TDeclKind::Static;
        return item;
    }
    // Every other kind goes through TagOfDeclaration with a declaration holding only these fields.
    // Its line is passed on unchanged.
    TDeclaration d;
    d.Spelling = candidate.Name;
    d.Kind = candidate.Kind;
    d.Params = candidate.Params;
    d.IsStatic = candidate.IsStatic;
    d.NameRange.Begin.Line = candidate.Line;
    TTagItem item = TagOfDeclaration(d, candidate.File, QString::fromUtf8(candidate.ClassName));
    if (item.Kind == ptNone) // a command or rule the lists do not keep: its name alone
        item.SymbolName = QString::fromUtf8(candidate.Name);
    return item;
}

THoverPart ModelHoverPart(const TSymbolInfo &info, const TLineOf &lineOf)
{
    const TDeclKind kind = info.Decl.Kind;
    // Returns the declaring source line, trimmed, with true as the second field, where a tag's
    // text gives false. The model's line is one higher than the index lineOf takes.
    const auto declaringLine = [&] {
        return THoverPart{lineOf(info.File, info.Decl.NameRange.Begin.Line - 1).trimmed(), true};
    };
    if (IsVariableKind(kind) || kind == TDeclKind::Data || kind == TDeclKind::ClassData)
        return declaringLine();
    const TTagItem item = TagOfDeclaration(info.Decl, info.File, QString::fromUtf8(info.ContainerName));
    // A declaration that gives a ptNone tag shows its source line as well.
    if (item.Kind == ptNone)
        return declaringLine();
    return {item.GetText(), false};
}

// The snapshot is shared. `api` is kept as a plain pointer and used by later calls, so that list
// must outlive this object.
TModelSymbols::TModelSymbols(std::shared_ptr<const TCodeModelSnapshot> model, const QString &path, const TTagList *api)
    : m_model(std::move(model)), m_path(path), m_api(api)
{
}

bool TModelSymbols::Knows() const
{
    int file = -1;
    // True only when the snapshot holds a model for this file; the file index that ModelHolding
    // fills in is not used.
    return m_model && m_model->ModelHolding(m_path, file);
}

std::vector<TTagItem> TModelSymbols::Completions(int line, const QString &lineText, int column, size_t limit) const
{
    const int at = std::clamp(column, 0, int(lineText.size()));
    const QString word = WordBefore(lineText, at);
    const TSendBefore send = SendBefore(lineText.left(at));
    // What is offered, in the order found; rows are made only for those
    // that make the cut once sorted by name.
    struct TFound
    {
        QString Name;
        const TCompletionCandidate *Candidate = nullptr;
        const TTagItem *Api = nullptr;
    };
    std::vector<TCompletionCandidate> candidates;
    std::vector<const TTagItem *> api;
    // A message is answered from members alone. Otherwise the model is asked, with the caret's
    // line made 1-based.
    if (send.send) {
        candidates = members(line, ModelByteColumn(lineText, at), word, send.self);
    } else if (m_model) {
        // No word begun (Ctrl+Space on a blank): the names in scope, the
        // routine's and the file's first, then as many of the project's
        // as the bound leaves room for.
        const size_t bound = word.isEmpty() ? kEmptyWordCompletions : SIZE_MAX;
        candidates = m_model->Completions(m_path, line + 1, ModelByteColumn(lineText, at), word.toUtf8(), false, bound);
    }
    // The library's functions (the reference's one-liners in their
    // descriptions); a message is none of them.
    if (!send.send && m_api && !word.isEmpty())
        FindSymbols(*m_api, word, api, true, nullptr, true, m_path);
    // TFound points into `candidates` and `api`, which are not changed after this point, so the
    // pointers stay valid until the rows are made.
    std::vector<TFound> found;
    found.reserve(candidates.size() + api.size());
    for (const TCompletionCandidate &c : candidates)
        found.push_back({QString::fromUtf8(c.Name), &c, nullptr});
    for (const TTagItem *item : api)
        found.push_back({item->SymbolName, nullptr, item});
    // By name; of equal names the first found first.
    std::stable_sort(found.begin(), found.end(),
                     [](const TFound &a, const TFound &b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    std::vector<TTagItem> rows;
    // One row per name and kind (and class): the first found stands for the rest.
    QSet<QString> seen;
    // Rows are made in sorted order and stop at `limit`, and duplicates are skipped before they
    // count. Example: a model function "Foo" and an API "FOO" of the same kind and no class give
    // one row, the model's, because candidates are added first and the sort is stable.
    for (const TFound &f : found) {
        if (rows.size() >= limit)
            break;
        TTagItem item = f.Candidate ? TagOfCandidate(*f.Candidate) : *f.Api;
        const QString key = item.SymbolName.toUpper() + u'\t' + QString::number(item.Kind) + u'\t' + item.ClassName.toUpper();
        if (item.SymbolName.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        rows.push_back(std::move(item));
    }
    return rows;
}

std::vector<TCompletionCandidate> TModelSymbols::members(int line, int byteColumn, const QString &word, bool self) const
{
    std::vector<TCompletionCandidate> out;
    if (!m_model)
        return out;
    const TNameTable *names = m_model->Names.get();
    // The class a declaration belongs to (folded).
    const auto classOf = [names](const TFileModel &m, const TDeclaration &d) {
        if (d.Container >= 0 && size_t(d.Container) < m.Decls.size() && m.Decls[size_t(d.Container)].Kind == TDeclKind::Class)
            return FoldName(m.Decls[size_t(d.Container)].Spelling);
        return d.ClassName && names ? names->Text(d.ClassName) : QByteArray();
    };
    // To the object itself: the method's class and the classes it inherits from.
    QSet<QByteArray> classes;
    int file = -1;
    // For a message to self, the routine at the caret must be a method for its class to be known.
    // Parents are then added from every model's class parents until a pass adds none. Without such
    // a class the set stays empty, and every class's members are offered.
    if (const TFileModel *home = self ? m_model->ModelHolding(m_path, file) : nullptr) {
        const int routine = home->RoutineAt(file, line + 1, byteColumn);
        if (routine >= 0 && home->Decls[size_t(routine)].Kind == TDeclKind::Method)
            if (const QByteArray own = classOf(*home, home->Decls[size_t(routine)]); !own.isEmpty())
                classes.insert(own);
        for (qsizetype known = 0; names && known != classes.size();) {
            known = classes.size();
            for (const auto &m : m_model->Models)
                for (const auto &[decl, parent] : m->ClassParents)
                    if (decl >= 0 && size_t(decl) < m->Decls.size() && classes.contains(FoldName(m->Decls[size_t(decl)].Spelling)))
                        classes.insert(names->Text(parent));
        }
    }
    const QByteArray folded = FoldName(word.toUtf8());
    QSet<QByteArray> seen;
    for (const auto &m : m_model->Models)
        for (const TDeclaration &d : m->Decls) {
            // Only methods, data and class data count, and declarations marked Generated are
            // passed over.
            if ((d.Kind != TDeclKind::Method && d.Kind != TDeclKind::Data && d.Kind != TDeclKind::ClassData) || d.Generated)
                continue;
            const QByteArray name = FoldName(d.Spelling);
            const QByteArray owner = classOf(*m, d);
            // Both names are compared after FoldName. When a class set exists, members of other
            // classes are skipped.
            if (!name.startsWith(folded) || (!classes.isEmpty() && !classes.contains(owner)))
                continue;
            // One row per class and name (a method's declaration and its body are one).
            if (seen.contains(owner + '\t' + name))
                continue;
            seen.insert(owner + '\t' + name);
            QByteArray className = owner;
            // The row's class is the containing declaration's spelling when there is one, else the
            // folded owner name.
            if (d.Container >= 0 && size_t(d.Container) < m->Decls.size())
                className = m->Decls[size_t(d.Container)].Spelling;
            // The file is the one the name's range lies in, or the model's own path when Files has
            // no entry for it.
            out.push_back({d.Spelling, d.Kind, d.Params, m->Files.value(d.NameRange.Begin.File, m->Path), d.NameRange.Begin.Line,
                           d.IsStatic, className});
        }
    return out;
}

// Not const, because each tag found is stored in m_held and the result points there. A STATIC
// declaration of another file is skipped unless its tag is ptConstant or ptPseudoFUNC. A STATIC
// declaration of this file other than a define is returned alone, with one hit. The API list is
// searched only when the model gives nothing, through FindCallable with this file's name.
TCallable TModelSymbols::Callable(const QString &name)
{
    TCallable out;
    if (m_model && !name.isEmpty()) {
        for (const TSymbolInfo &info : m_model->Declarations(name.toUtf8(), m_path)) {
            if (!IsFunctionKind(info.Decl.Kind) || info.Decl.Generated)
                continue;
            TTagItem item = TagOfDeclaration(info.Decl, info.File, QString::fromUtf8(info.ContainerName));
            if (!item.IsCallable)
                continue;
            const bool thisFile = info.File == m_path;
            if (info.Decl.IsStatic && !thisFile && item.Kind != ptConstant && item.Kind != ptPseudoFUNC)
                continue;
            m_held.push_back(std::move(item));
            if (info.Decl.IsStatic && thisFile && info.Decl.Kind != TDeclKind::Define)
                return {&m_held.back(), 1}; // the file's own STATIC routine wins alone
            if (!out.first)
                out.first = &m_held.back();
            ++out.hits;
        }
    }
    if (!out.first && m_api) {
        TSymbolSource api;
        api.api = m_api;
        api.fileName = m_path;
        out = FindCallable(api, name);
    }
    return out;
}

std::optional<TParamHint> TModelSymbols::Hint(const QString &lineToCaret, const TTagItem *lastCompleted)
{
    // The hint therefore uses the model's callables, with the API list as their fallback, and the
    // last completed symbol when its name matches.
    return ParamHint([this](const QString &name) { return Callable(name); }, lineToCaret, lastCompleted);
}

std::vector<TSymbolInfo> TModelSymbols::DeclarationsAt(int line, const QString &lineText, int column) const
{
    if (!m_model)
        return {};
    // The line is sent 1-based, and the clamped column is sent as the model's byte column.
    return m_model->DeclarationsAt(m_path, line + 1, ModelByteColumn(lineText, std::clamp(column, 0, int(lineText.size()))));
}

} // namespace vorn
