/*
 * Keeps the project index and answers queries from it. The snapshot's methods search the per-file
 * models of one immutable state and drop duplicates that a shared header puts in several models.
 * Set* calls and FileChanged queue paths under Lock and stamp each request in Asked. Worker
 * threads take a path nobody is analysing, analyse it outside the lock, and publish a copied
 * snapshot with that model added, replaced or removed. After a pause in the typing they work out
 * the project checks. WaitForFile and WaitIdle sleep on Progress until Done, Queue and Working
 * show the requested state.
 */
#include "codemodel/codemodel.h"

#include "codemodel/syntax.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vorn {

// The suffix is lower-cased first, so "MAIN.PRG" is Harbour. ".h" counts as C while ".ch" is a
// Harbour header. Any other suffix gives None, which SetFiles drops and SetText ignores.
TSourceLanguage SourceLanguageOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("prg") || suffix == QLatin1String("hb") || suffix == QLatin1String("hbs")
        || suffix == QLatin1String("xprg"))
        return TSourceLanguage::Harbour;
    if (suffix == QLatin1String("ch"))
        return TSourceLanguage::Header;
    if (suffix == QLatin1String("c") || suffix == QLatin1String("cpp") || suffix == QLatin1String("cc")
        || suffix == QLatin1String("cxx") || suffix == QLatin1String("h") || suffix == QLatin1String("hpp"))
        return TSourceLanguage::C;
    return TSourceLanguage::None;
}

// ---- the snapshot's queries -------------------------------------------------

namespace {

// The kinds an outline lists: routines, classes, members, defines, rules and C functions, never
// variables.
bool IsStructureKind(TDeclKind k)
{
    return IsRoutineKind(k) || k == TDeclKind::Class || k == TDeclKind::Data || k == TDeclKind::ClassData
           || k == TDeclKind::Define || k == TDeclKind::Command || k == TDeclKind::Translate || k == TDeclKind::CFunction;
}

// The file comes from the model's Files list at the name's file index, falling back to the model's
// own path when the index is outside the list. ContainerName stays empty for a top-level
// declaration.
TSymbolInfo InfoOf(const TFileModel &m, int decl)
{
    TSymbolInfo info;
    const TDeclaration &d = m.Decls[size_t(decl)];
    info.File = m.Files.value(d.NameRange.Begin.File, m.Path);
    info.Decl = d;
    if (d.Container >= 0)
        info.ContainerName = m.Decls[size_t(d.Container)].Spelling;
    return info;
}

// Two hits count as one only when file, name start and kind all match. A class and a function
// spelled at the same word therefore both stay.
bool SamePlace(const TSymbolInfo &a, const TSymbolInfo &b)
{
    return a.File == b.File && a.Decl.NameRange.Begin == b.Decl.NameRange.Begin && a.Decl.Kind == b.Decl.Kind;
}

} // namespace

// Null when the path was never analysed as a file of its own, such as a header.
const TFileModel *TCodeModelSnapshot::Model(const QString &path) const
{
    const auto it = ByPath.constFind(path);
    return it == ByPath.constEnd() ? nullptr : Models[size_t(*it)].get();
}

// A file with its own model gives index 0. Otherwise the first model in Models order whose
// analysis read the file (FileIndex above 0) is used. When nothing holds it, the result is null
// and fileIndex is -1. The scan is linear in the number of models.
const TFileModel *TCodeModelSnapshot::ModelHolding(const QString &path, int &fileIndex) const
{
    if (const TFileModel *m = Model(path)) {
        fileIndex = 0;
        return m;
    }
    for (const auto &m : Models) {
        const int i = m->FileIndex(path);
        if (i > 0) {
            fileIndex = i;
            return m.get();
        }
    }
    fileIndex = -1;
    return nullptr;
}

// Only declarations whose name lies in the requested file itself are kept. A header's outline
// therefore comes from one includer's model, without that includer's own routines.
std::vector<TSymbolInfo> TCodeModelSnapshot::Symbols(const QString &path) const
{
    std::vector<TSymbolInfo> out;
    int file = -1;
    const TFileModel *m = ModelHolding(path, file);
    if (!m)
        return out;
    for (size_t i = 0; i < m->Decls.size(); ++i) {
        const TDeclaration &d = m->Decls[i];
        if (d.NameRange.Begin.File == file && !d.Generated && IsStructureKind(d.Kind))
            out.push_back(InfoOf(*m, int(i)));
    }
    // Sorting by line, then column. Being stable, two names at the same place keep the model's
    // order.
    std::stable_sort(out.begin(), out.end(), [](const TSymbolInfo &a, const TSymbolInfo &b) {
        const TSrcPlace &x = a.Decl.NameRange.Begin, &y = b.Decl.NameRange.Begin;
        return x.Line != y.Line ? x.Line < y.Line : x.Column < y.Column;
    });
    return out;
}

// An unknown name, or a snapshot without a name table, gives id 0 and an empty list. A STATIC
// declaration is kept only from fromFile's own model, so an empty fromFile drops every STATIC. The
// SamePlace scan removes the copies a header puts in each including model.
std::vector<TSymbolInfo> TCodeModelSnapshot::Declarations(const QByteArray &name, const QString &fromFile) const
{
    std::vector<TSymbolInfo> out;
    const TNameId id = Names ? Names->Find(name) : 0;
    if (!id)
        return out;
    const TFileModel *home = fromFile.isEmpty() ? nullptr : Model(fromFile);
    for (const auto &m : Models) {
        m->ForEachDeclOf(id, [&](int d) {
            const TDeclaration &decl = m->Decls[size_t(d)];
            if (decl.Generated || IsVariableKind(decl.Kind))
                return;
            if (decl.IsStatic && m.get() != home)
                return;
            TSymbolInfo info = InfoOf(*m, d);
            for (const TSymbolInfo &o : out)
                if (SamePlace(o, info))
                    return;
            out.push_back(std::move(info));
        });
    }
    return out;
}

// The symbol is resolved in the model holding the place. LOCALs, STATIC functions and dynamic
// names are then searched only in that model, and everything else in every model. A place with no
// use gives an empty list.
std::vector<TLocation> TCodeModelSnapshot::References(const QString &path, int line, int column) const
{
    std::vector<TLocation> out;
    int file = -1;
    const TFileModel *home = ModelHolding(path, file);
    if (!home)
        return out;
    const int use = UseAt(*home, file, line, column);
    if (use < 0)
        return out;
    const TSymbol symbol = SymbolOfUse(*home, use);
    auto collect = [&](const TFileModel &m) {
        m.ForEachUseOf(symbol.Name, [&](int u) {
            const TUse &x = m.Uses[size_t(u)];
            if (!UseMatches(m, x, symbol, home))
                return;
            // A header's names are seen by every file that includes it, and
            // one word may stand for two things (a class and its function).
            const QString &file = m.Files.at(x.Place.File);
            // Scans the entries already found from the newest back. For a use in the model's own
            // file (index 0) the scan stops at the first entry of another file. For a header use
            // it may run through the whole list.
            for (size_t k = out.size(); k-- > 0 && (x.Place.File != 0 || out[k].File == file);)
                if (out[k].File == file && out[k].Line == x.Place.Line && out[k].Column == x.Place.Column)
                    return;
            // PlainText is set only for a use that stands in the analysed text on a line of ASCII
            // alone.
            out.push_back({file, x.Place.Line, x.Place.Column, x.Length, x.Kind, x.Generated,
                           x.InSource && m.LineIsAscii(x.Place.Line)});
        });
    };
    if (symbol.Type == TSymbol::Variable || symbol.Type == TSymbol::StaticFunction || symbol.Type == TSymbol::Dynamic) {
        collect(*home);
    } else {
        for (const auto &m : Models)
            collect(*m);
    }
    return out;
}

// No resolution: every non-generated use of the name counts, so Generated is false on each result.
// Only uses in headers (file index above 0) are checked against earlier hits, because the same
// header line shows up in each includer's model.
std::vector<TLocation> TCodeModelSnapshot::ReferencesOfName(const QByteArray &name) const
{
    std::vector<TLocation> out;
    const TNameId id = Names ? Names->Find(name) : 0;
    if (!id)
        return out;
    for (const auto &m : Models) {
        m->ForEachUseOf(id, [&](int u) {
            const TUse &x = m->Uses[size_t(u)];
            if (x.Generated)
                return;
            // A header's names are seen by every file that includes it.
            const QString &file = m->Files.at(x.Place.File);
            if (x.Place.File != 0)
                for (const TLocation &o : out)
                    if (o.File == file && o.Line == x.Place.Line && o.Column == x.Place.Column)
                        return;
            out.push_back({file, x.Place.Line, x.Place.Column, x.Length, x.Kind, x.Generated, x.InSource && m->LineIsAscii(x.Place.Line)});
        });
    }
    return out;
}

// A dynamic symbol gets no declarations. LOCALs and STATIC functions are searched only in the home
// model, other symbols in all models, and generated declarations are skipped.
std::vector<TSymbolInfo> TCodeModelSnapshot::DeclarationsAt(const QString &path, int line, int column) const
{
    std::vector<TSymbolInfo> out;
    int file = -1;
    const TFileModel *home = ModelHolding(path, file);
    if (!home)
        return out;
    const int use = UseAt(*home, file, line, column);
    if (use < 0)
        return out;
    const TSymbol symbol = SymbolOfUse(*home, use);
    auto collect = [&](const TFileModel &m) {
        m.ForEachDeclOf(symbol.Name, [&](int d) {
            if (!DeclMatches(m, d, symbol, home) || m.Decls[size_t(d)].Generated)
                return;
            TSymbolInfo info = InfoOf(m, d);
            for (const TSymbolInfo &o : out)
                if (SamePlace(o, info))
                    return;
            out.push_back(std::move(info));
        });
    };
    if (symbol.Type == TSymbol::Variable || symbol.Type == TSymbol::StaticFunction) {
        collect(*home);
    } else if (symbol.Type != TSymbol::Dynamic) {
        for (const auto &m : Models)
            collect(*m);
    }
    return out;
}

std::vector<TCompletionCandidate> TCodeModelSnapshot::Completions(const QString &path, int line, int column,
                                                                  const QByteArray &prefix, bool afterSend, size_t limit) const
{
    std::vector<TCompletionCandidate> out;
    QSet<QByteArray> seen;
    const QByteArray folded = FoldName(prefix);
    // The prefix compared without a folded copy of each name looked at.
    const auto startsWithPrefix = [&](const QByteArray &spelling) {
        if (spelling.size() < folded.size())
            return false;
        for (qsizetype i = 0; i < folded.size(); ++i) {
            char c = spelling[i];
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c != folded[i])
                return false;
        }
        return true;
    };
    // The first declaration offered under a folded name wins and later ones of the same name are
    // dropped. The offering order below is therefore the priority order. Once limit entries are
    // out, every further offer returns at once.
    auto offer = [&](const TFileModel &m, const TDeclaration &d) {
        if (d.Generated || out.size() >= limit || !startsWithPrefix(d.Spelling))
            return;
        const QByteArray key = FoldName(d.Spelling);
        if (seen.contains(key))
            return;
        seen.insert(key);
        QByteArray className;
        // The class comes from a containing Class declaration when there is one, else from the
        // declaration's ClassName text when a name table exists.
        if (d.Container >= 0 && size_t(d.Container) < m.Decls.size() && m.Decls[size_t(d.Container)].Kind == TDeclKind::Class)
            className = m.Decls[size_t(d.Container)].Spelling;
        else if (d.ClassName && Names)
            className = Names->Text(d.ClassName);
        out.push_back({d.Spelling, d.Kind, d.Params, m.Files.value(d.NameRange.Begin.File, m.Path), d.NameRange.Begin.Line,
                       d.IsStatic, className});
    };
    int file = -1;
    const TFileModel *home = ModelHolding(path, file);
    // After a send, only the methods and data of every model's TypeDecls are offered, whatever the
    // place; home and the routine are not used.
    if (afterSend) {
        for (const auto &m : Models)
            for (const int i : m->TypeDecls) {
                const TDeclaration &d = m->Decls[size_t(i)];
                if (d.Kind == TDeclKind::Method || d.Kind == TDeclKind::Data || d.Kind == TDeclKind::ClassData)
                    offer(*m, d);
            }
        return out;
    }
    if (home) {
        // -1 when the place lies outside any routine. File-level variables (Container < 0) are
        // offered either way.
        const int routine = home->RoutineAt(file, line, column);
        for (const TDeclaration &d : home->Decls) {
            if (IsVariableKind(d.Kind) && (d.Container == routine || d.Container < 0))
                offer(*home, d);
        }
        // The file's #defines and STATIC routines come after the variables, so a local shadows a
        // define of the same name. The project's globals come last.
        for (const TDeclaration &d : home->Decls)
            if (d.Kind == TDeclKind::Define || (IsRoutineKind(d.Kind) && d.IsStatic))
                offer(*home, d);
    }
    for (const auto &m : Models)
        for (const int i : m->GlobalDecls)
            offer(*m, m->Decls[size_t(i)]);
    return out;
}

// None when no model holds the path or the place is outside every routine.
std::optional<TSymbolInfo> TCodeModelSnapshot::RoutineAt(const QString &path, int line, int column) const
{
    int file = -1;
    const TFileModel *m = ModelHolding(path, file);
    if (!m)
        return std::nullopt;
    const int r = m->RoutineAt(file, line, column);
    if (r < 0)
        return std::nullopt;
    return InfoOf(*m, r);
}

// One per snapshot, shared by its copies' readers until a new snapshot gets its own. Lock guards
// both members. Index is built lazily and reused for every file's checks.
struct TCodeModelSnapshot::TCache
{
    std::mutex Lock;
    std::shared_ptr<const TProjectIndex> Index; // made once, by the first that asks
    QHash<QString, std::vector<TCodeDiagnostic>> Project;
};

// An unsettled snapshot answers an empty list rather than nullopt, since its checks never speak.
// nullopt means the checks of this path are not worked out yet.
std::optional<std::vector<TCodeDiagnostic>> TCodeModelSnapshot::ProjectDiagnosticsIfReady(const QString &path) const
{
    if (!Settled)
        return std::vector<TCodeDiagnostic>();
    if (!Cache)
        return std::nullopt;
    std::lock_guard lock(Cache->Lock);
    const auto it = Cache->Project.constFind(path);
    if (it == Cache->Project.constEnd())
        return std::nullopt;
    return *it;
}

// The cached list is returned when present. Otherwise the project index is built at most once
// under the lock, so a second caller waits for it. The checks themselves run outside the lock, and
// their result is then stored. Without a Cache nothing is stored and no index is passed.
std::vector<TCodeDiagnostic> TCodeModelSnapshot::ProjectDiagnostics(const QString &path) const
{
    if (!Settled)
        return {};
    std::shared_ptr<const TProjectIndex> index;
    if (Cache) {
        std::lock_guard lock(Cache->Lock);
        const auto it = Cache->Project.constFind(path);
        if (it != Cache->Project.constEnd())
            return *it;
        if (!Cache->Index)
            Cache->Index = BuildProjectIndex(*this);
        index = Cache->Index;
    }
    std::vector<TCodeDiagnostic> out = vorn::ProjectDiagnostics(*this, path, Known.get(), index.get());
    if (Cache) {
        std::lock_guard lock(Cache->Lock);
        Cache->Project.insert(path, out);
    }
    return out;
}

size_t TCodeModelSnapshot::MemoryBytes() const
{
    // An estimate: ByPath is counted at a fixed 48 bytes per slot of its capacity.
    size_t bytes = sizeof(*this) + Models.capacity() * sizeof(Models[0]) + size_t(ByPath.capacity()) * 48;
    for (const auto &m : Models)
        bytes += m->MemoryBytes();
    if (Names)
        bytes += Names->MemoryBytes();
    return bytes;
}

// ---- the index and its workers ------------------------------------------------

// How long the typing must pause before a worker works out the project's
// checks of the file it read.
constexpr int kChecksPauseMs = 150;

// Shared state of the index and its workers. Every mutable member is guarded by Lock. Options and
// Threads change only while the workers are halted.
class TCodeModelPrivate
{
public:
    TCodeModelOptions Options;
    std::shared_ptr<TNameTable> Names = std::make_shared<TNameTable>();

    mutable std::mutex Lock;
    std::condition_variable Wake;     // work arrived or stop
    std::condition_variable Progress; // a file landed
    // Paths waiting for analysis, front first. Queued mirrors its contents for quick lookups, and
    // Working holds the paths being analysed.
    std::deque<QString> Queue;
    QSet<QString> Queued;
    QSet<QString> Working;
    QSet<QString> Files;                    // the project's
    QHash<QString, QByteArray> Texts;       // the editors' (UTF-8)
    // Each request stores a fresh Counter value in Asked. A worker raises Done to the Asked value
    // it picked the path up with, so Done below Asked means a later change is still pending.
    QHash<QString, quint64> Asked, Done;    // changes told / analysed, by file
    quint64 Counter = 0;
    // Raised by SetOptions. A worker whose preprocessor was made under another generation discards
    // it.
    quint64 OptionsGeneration = 0;
    std::shared_ptr<const TCodeModelSnapshot> Current = std::make_shared<TCodeModelSnapshot>();
    std::function<void(const QString &)> Analysed;
    std::function<void(const QString &)> ProjectChecked;
    // The lines of the files analysed again and again (the ones typed in),
    // shared by the workers' preprocessors; made anew with the options.
    std::shared_ptr<TPPLineMemo> LineMemo = MakePPLineMemo();
    bool Stop = false;
    std::vector<std::thread> Threads;

    // The empty snapshot shares the model's name table, so name lookups work before any file
    // lands.
    TCodeModelPrivate()
    {
        auto empty = std::make_shared<TCodeModelSnapshot>();
        empty->Names = Names;
        Current = empty;
    }

    void Start()
    {
        // Workers is clamped to 1..2; for example 0 gives one thread and 4 gives two.
        const int n = std::clamp(Options.Workers, 1, 2);
        for (int i = 0; i < n; ++i)
            Threads.emplace_back([this] { Work(); });
    }

    // Both condition variables are notified because a worker may sleep on either. Stop is cleared
    // after the join so Start can run again. The queue is left as it is, so queued paths resume.
    void Halt()
    {
        {
            std::lock_guard lock(Lock);
            Stop = true;
        }
        Wake.notify_all();
        Progress.notify_all();
        for (std::thread &t : Threads)
            t.join();
        Threads.clear();
        Stop = false;
    }

    // Called with the lock held.
    void Enqueue(const QString &path, bool first)
    {
        // The stamp is renewed even when the path is already queued, so a waiter also waits for
        // the analysis that reads this latest change. A first request moves the path to the front.
        Asked[path] = ++Counter;
        if (Queued.contains(path)) {
            if (first) {
                // Queued being set means the path is in Queue, so find does not return end here.
                Queue.erase(std::find(Queue.begin(), Queue.end(), path));
                Queue.push_front(path);
            }
            return;
        }
        Queued.insert(path);
        first ? Queue.push_front(path) : Queue.push_back(path);
    }

    // The files whose analysis read a header (with the lock held).
    void EnqueueIncluders(const QString &header)
    {
        // Only files whose current model read the header are found; an includer not yet analysed
        // is not queued here.
        for (const auto &m : Current->Models)
            if (m->FileIndex(header) > 0)
                Enqueue(m->Path, true);
    }

    // Headers read by many files are read from the disk once (again when
    // their time or size changes).
    struct CachedHeader
    {
        QDateTime Modified;
        qint64 Size = -1;
        QByteArray Utf8;
    };
    QHash<QString, CachedHeader> Headers; // under Lock

    // An editor's text wins over the disk and over the header cache. The disk is read outside the
    // lock, with the OEM rule of the options. A missing header fails with no error text. Only
    // headers are stored in the cache.
    bool ReadText(const QString &path, QByteArray &utf8, QString &error, bool header = false)
    {
        const QFileInfo info(path);
        {
            std::lock_guard lock(Lock);
            const auto it = Texts.constFind(path);
            if (it != Texts.constEnd()) {
                utf8 = *it;
                return true;
            }
            if (header) {
                const auto h = Headers.constFind(path);
                if (h != Headers.constEnd() && h->Size == info.size() && h->Modified == info.lastModified() && info.isFile()) {
                    utf8 = h->Utf8;
                    return true;
                }
            }
        }
        if (header && !info.isFile())
            return false;
        TSourceText text = ReadSourceText(path, Options.OemFile);
        if (!text.Ok()) {
            error = text.Error;
            return false;
        }
        utf8 = std::move(text.Utf8);
        if (header) {
            std::lock_guard lock(Lock);
            Headers.insert(path, {info.lastModified(), info.size(), utf8});
        }
        return true;
    }

    std::shared_ptr<const TFileModel> Analyse(TPreprocessor &pp, const QString &path)
    {
        QByteArray text;
        QString error;
        const bool read = ReadText(path, text, error);
        // A file above kMaxSourceBytes is read but not analysed.
        if (read && qint64(text.size()) > kMaxSourceBytes) {
            error = QCoreApplication::translate("vorn::SourceText", "Arquivo grande demais para a análise do código (mais de 16 MB): %1").arg(path);
        }
        if (!read || !error.isEmpty()) {
            auto m = std::make_shared<TFileModel>();
            m->Path = path;
            m->Files << path;
            m->Diagnostics.push_back({TCodeDiagnostic::Error, 0, 0, 0, error});
            return m;
        }
        // C files skip the preprocessor and the parser.
        if (SourceLanguageOf(path) == TSourceLanguage::C)
            return std::make_shared<TFileModel>(BuildCFileModel(path, text, *Names));
        TPPResult result = pp.ProcessText(path, text);
        // The diagnostics are taken out before the result is moved into the parser.
        const std::vector<TPPDiagnostic> diagnostics = std::move(result.Diagnostics);
        const TSyntaxTree tree = ParseSyntax(std::move(result));
        return std::make_shared<TFileModel>(BuildFileModel(path, tree, diagnostics, *Names, text));
    }

    // The caller's options, with the model's own KeepTokens, TokensOnly, line memo and reader.
    // Includes go through ReadText as headers, so an open header's editor text wins and disk
    // headers are cached.
    TPPOptions PreprocessorOptions()
    {
        TPPOptions o = Options.Preprocessor;
        o.KeepTokens = true;
        o.TokensOnly = true;
        o.LineMemo = LineMemo;
        o.ReadFile = [this](const QString &path, QByteArray &bytes) {
            QString error;
            return ReadText(path, bytes, error, true);
        };
        return o;
    }

    void Work()
    {
        std::unique_ptr<TPreprocessor> pp;
        // The all-ones value matches no generation, so the first pick stores the real one.
        quint64 ppGeneration = ~quint64(0);
        for (;;) {
            QString path;
            quint64 asked = 0;
            {
                std::unique_lock lock(Lock);
                Wake.wait(lock, [&] { return Stop || !Queue.empty(); });
                if (Stop)
                    return;
                // A file another worker is reading waits for it.
                auto it = std::find_if(Queue.begin(), Queue.end(), [&](const QString &p) { return !Working.contains(p); });
                if (it == Queue.end()) {
                    Progress.wait(lock);
                    if (Stop)
                        return;
                    continue;
                }
                path = *it;
                Queue.erase(it);
                Queued.remove(path);
                Working.insert(path);
                // Captured now: a change told during the analysis raises Asked above this, so
                // UpToDate stays false until a later pass.
                asked = Asked.value(path);
                if (ppGeneration != OptionsGeneration) {
                    ppGeneration = OptionsGeneration;
                    pp.reset();
                }
            }
            // Built outside the lock, once per worker and options generation.
            if (!pp)
                pp = std::make_unique<TPreprocessor>(PreprocessorOptions());
            std::shared_ptr<const TFileModel> model = Analyse(*pp, path);
            std::function<void(const QString &)> callback;
            {
                std::lock_guard lock(Lock);
                // Checked when the result lands. A file that left both the project and the editors
                // during the analysis is removed from the snapshot instead of added.
                const bool wanted = Files.contains(path) || Texts.contains(path);
                // The new state is a copy holding the same model pointers. Snapshots already
                // handed out never see this change.
                auto next = std::make_shared<TCodeModelSnapshot>(*Current);
                const auto at = next->ByPath.constFind(path);
                if (!wanted) {
                    if (at != next->ByPath.constEnd())
                        Remove(*next, path);
                } else if (at != next->ByPath.constEnd()) {
                    next->Models[size_t(*at)] = std::move(model);
                } else {
                    next->ByPath.insert(path, int(next->Models.size()));
                    next->Models.push_back(std::move(model));
                }
                // A fresh cache, because the project checks of every file depend on all models.
                next->Cache = std::make_shared<TCodeModelSnapshot::TCache>();
                // Working still holds this path, so a size of 1 means no other worker is busy.
                // With an empty queue nothing is left to analyse.
                next->Settled = Queue.empty() && Working.size() == 1;
                Current = std::move(next);
                // Copied under the lock and called outside it, so the callback may call back into
                // the model, which takes Lock.
                callback = Analysed;
            }
            // The file counts as analysed once the callback has run.
            if (callback)
                callback(path);
            {
                std::lock_guard lock(Lock);
                Working.remove(path);
                // max keeps a pass that started earlier from lowering Done.
                Done[path] = std::max(Done.value(path), asked);
            }
            Progress.notify_all();
            // The project's checks of the file are worked out here, off the
            // thread of whoever asks for them next (the first to ask waits
            // for them; a wait for the file's analysis does not) - once the
            // typing pauses: each new text would make them anew, and they
            // would take the processor from its analysis.
            {
                std::unique_lock lock(Lock);
                // Waits up to kChecksPauseMs. Queued work or a stop skips the checks and goes back
                // to analysing.
                Wake.wait_for(lock, std::chrono::milliseconds(kChecksPauseMs), [&] { return Stop || !Queue.empty(); });
                if (Stop || !Queue.empty())
                    continue;
            }
            if (wantedNow(path)) {
                const std::shared_ptr<const TCodeModelSnapshot> snapshot = Snapshot();
                // Fills this snapshot's cache; on an unsettled snapshot it returns at once with
                // nothing.
                snapshot->ProjectDiagnostics(path); // nothing while more files wait
                std::function<void(const QString &)> checked;
                {
                    std::lock_guard lock(Lock);
                    // ProjectChecked is called only when the checked snapshot is still current and
                    // settled, so listeners read the same state.
                    checked = snapshot == Current && snapshot->Settled ? ProjectChecked : nullptr;
                }
                if (checked)
                    checked(path);
            }
        }
    }

    // Swap with the last: for example Models [a, b, c] without a becomes [c, b] with ByPath c = 0.
    // The indexes of the other models may change.
    static void Remove(TCodeModelSnapshot &s, const QString &path)
    {
        const int at = s.ByPath.value(path, -1);
        if (at < 0)
            return;
        const int last = int(s.Models.size()) - 1;
        if (at != last) {
            s.Models[size_t(at)] = s.Models[size_t(last)];
            s.ByPath[s.Models[size_t(at)]->Path] = at;
        }
        s.Models.pop_back();
        s.ByPath.remove(path);
    }

    bool wantedNow(const QString &path) const
    {
        std::lock_guard lock(Lock);
        return Files.contains(path) || Texts.contains(path);
    }

    std::shared_ptr<const TCodeModelSnapshot> Snapshot() const
    {
        std::lock_guard lock(Lock);
        return Current;
    }

    // Called with Lock held. A path never asked for counts as up to date once it is neither queued
    // nor in work.
    bool UpToDate(const QString &path) const
    {
        return Done.value(path) >= Asked.value(path) && !Queued.contains(path) && !Working.contains(path);
    }
};

TCodeModel::TCodeModel(const TCodeModelOptions &options)
    : d(std::make_unique<TCodeModelPrivate>())
{
    // Set before Start, since the workers read Options without the lock.
    d->Options = options;
    d->Start();
}

TCodeModel::~TCodeModel()
{
    d->Halt();
}

void TCodeModel::SetOptions(const TCodeModelOptions &options)
{
    // Halts before taking the lock: Halt locks, and joining while holding it would block workers
    // waiting on it.
    d->Halt();
    std::lock_guard lock(d->Lock);
    d->Options = options;
    d->LineMemo = MakePPLineMemo();
    ++d->OptionsGeneration;
    // Every analysed file is queued again under the new options. The workers started next block on
    // Lock until this returns, then find the queue filled.
    for (const auto &m : d->Current->Models)
        d->Enqueue(m->Path, false);
    d->Start();
}

// Only Harbour and C files join the project; headers are read only through their includers.
void TCodeModel::SetFiles(const QStringList &files)
{
    {
        std::lock_guard lock(d->Lock);
        QSet<QString> next;
        for (const QString &f : files) {
            const TSourceLanguage lang = SourceLanguageOf(f);
            if (lang == TSourceLanguage::Harbour || lang == TSourceLanguage::C)
                next.insert(f);
        }
        // Files that left: a last pass removes them from the snapshot.
        for (const QString &f : std::as_const(d->Files))
            if (!next.contains(f) && !d->Texts.contains(f))
                d->Enqueue(f, false);
        // Only new files not already in the snapshot (for example one opened in an editor) are
        // queued; files that stay are not analysed again.
        for (const QString &f : std::as_const(next))
            if (!d->Files.contains(f) && !d->Current->ByPath.contains(f))
                d->Enqueue(f, false);
        d->Files = std::move(next);
    }
    d->Wake.notify_all();
}

// The text is kept even for a file of no language, for its includers' reads. A header change
// queues every file that read it, while a source file goes to the front.
void TCodeModel::SetText(const QString &path, const QString &text)
{
    {
        std::lock_guard lock(d->Lock);
        d->Texts.insert(path, text.toUtf8());
        const TSourceLanguage lang = SourceLanguageOf(path);
        if (lang == TSourceLanguage::Header)
            d->EnqueueIncluders(path);
        else if (lang != TSourceLanguage::None)
            d->Enqueue(path, true);
    }
    d->Wake.notify_all();
}

// Does nothing unless a text was held. The file is then read from the disk again; one not in the
// project is dropped by the worker as unwanted.
void TCodeModel::ClearText(const QString &path)
{
    {
        std::lock_guard lock(d->Lock);
        if (!d->Texts.remove(path))
            return;
        if (SourceLanguageOf(path) == TSourceLanguage::Header)
            d->EnqueueIncluders(path);
        else if (d->Current->ByPath.contains(path) || d->Files.contains(path))
            d->Enqueue(path, true);
    }
    d->Wake.notify_all();
}

// Ignored while an editor holds the file's text. A file the index neither holds nor lists is not
// queued.
void TCodeModel::FileChanged(const QString &path)
{
    {
        std::lock_guard lock(d->Lock);
        if (d->Texts.contains(path))
            return; // the editor's text stands for it
        if (SourceLanguageOf(path) == TSourceLanguage::Header)
            d->EnqueueIncluders(path);
        else if (d->Files.contains(path))
            d->Enqueue(path, false);
    }
    d->Wake.notify_all();
}

// A new state with the same models, so no file is analysed again. The fresh cache makes the
// project checks be worked out anew on the next ask.
void TCodeModel::SetKnownFunctions(std::shared_ptr<const TKnownFunctions> known)
{
    std::lock_guard lock(d->Lock);
    auto next = std::make_shared<TCodeModelSnapshot>(*d->Current);
    next->Known = std::move(known);
    next->Cache = std::make_shared<TCodeModelSnapshot::TCache>();
    d->Current = std::move(next);
}

std::shared_ptr<const TCodeModelSnapshot> TCodeModel::Snapshot() const
{
    std::lock_guard lock(d->Lock);
    return d->Current;
}

// Returns true at once when already up to date. Otherwise the test runs again each time a file
// lands, until the timeout.
bool TCodeModel::WaitForFile(const QString &path, int timeoutMs)
{
    std::unique_lock lock(d->Lock);
    return d->Progress.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->UpToDate(path); });
}

// True once the queue is empty and no worker holds a file.
bool TCodeModel::WaitIdle(int timeoutMs)
{
    std::unique_lock lock(d->Lock);
    return d->Progress.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return d->Queue.empty() && d->Working.isEmpty(); });
}

// Stored under the lock; the worker copies it under the same lock before calling it.
void TCodeModel::SetProjectCheckedCallback(std::function<void(const QString &path)> callback)
{
    std::lock_guard lock(d->Lock);
    d->ProjectChecked = std::move(callback);
}

void TCodeModel::SetAnalysedCallback(std::function<void(const QString &path)> callback)
{
    std::lock_guard lock(d->Lock);
    d->Analysed = std::move(callback);
}

} // namespace vorn
