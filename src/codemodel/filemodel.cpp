/*
 * Builds a per-file model of declarations and name uses from a parsed source file or from C text,
 * and answers symbol questions over it. A shared name table interns case-folded names as small
 * ids, so declarations, uses and symbols compare by id rather than by text. BuildFileModel runs a
 * Summariser over the syntax tree: preprocessor rules first, then each top-level node, with
 * routines and code blocks pushing scopes that later name references resolve against; a
 * token-level class pass runs only when the tree held no class node. C regions and C files go
 * through ScanCDeclarations, which tracks braces, #if branches and the last identifier instead of
 * parsing. BuildIndexes must run once Decls, Uses and TextNames are complete, because it sorts and
 * lists them for the symbol-matching functions.
 */
#include "codemodel/filemodel.h"

#include "codemodel/warnings.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace vorn {

// ---- names ------------------------------------------------------------------

QByteArray FoldName(QByteArrayView name)
{
    // Names that differ only past the truncation fold to the same text; only ASCII a-z are
    // upper-cased, so the bytes of multi-byte UTF-8 characters pass through unchanged. Example:
    // "myVar" becomes "MYVAR".
    QByteArray out = name.first(std::min<qsizetype>(name.size(), 63)).toByteArray(); // the compiler's limit
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

// Id 0 is reserved for no name: entry 0 holds an empty text and hash 0 and is never put in a slot,
// so a slot value of 0 marks a free slot and Lookup can return 0 for not found.
TNameTable::TNameTable()
{
    m_texts.emplace_back(); // 0: no name
    m_hashes.push_back(0);
    // The slot count starts as a power of two and only ever doubles, which the masking in Lookup
    // and Place depends on.
    m_slots.assign(1024, 0);
}

namespace {

// Must equal the truncation FoldName applies; otherwise a stored folded text and the hashed prefix
// of the same name would differ in length and never match.
constexpr qsizetype kMaxNameLength = 63;

// The same ASCII-only mapping FoldName uses, so hashing and comparing a raw name agree with the
// stored folded text.
inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

// FNV-1a over the name as FoldName writes it.
quint32 FoldedNameHash(QByteArrayView name)
{
    // Hashes the raw name as though it were folded, so Intern and Find can probe without building
    // the folded copy first; "abc" and "ABC" give the same hash.
    const qsizetype n = std::min(name.size(), kMaxNameLength);
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(UpperAscii(name[i]));
        h *= 16777619u;
    }
    return h;
}

// Linear probing from the hash's slot. An empty slot ends the search with 0; one is always reached
// because Intern keeps the table at most half full. Candidates are filtered by stored hash, then
// by length, then by comparing the upper-cased query byte by byte. Both callers hold m_lock,
// shared or exclusive.
TNameId TNameTable::Lookup(QByteArrayView name, quint32 hash) const
{
    const qsizetype n = std::min(name.size(), kMaxNameLength);
    // Valid as a mask only because the slot count is a power of two.
    const size_t mask = m_slots.size() - 1;
    // Example: hash 0x12345 with 1024 slots starts at slot 0x345 and steps to 0x346, 0x347 and so
    // on, wrapping from 1023 back to 0.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const TNameId id = m_slots[at];
        if (id == 0)
            return 0;
        if (m_hashes[id] != hash)
            continue;
        const QByteArray &text = m_texts[id];
        // n is the query's truncated length, so a 70-byte query is compared as its first 63 bytes,
        // as FoldName stored it.
        if (text.size() != n)
            continue;
        qsizetype i = 0;
        while (i < n && UpperAscii(name[i]) == text.at(i))
            ++i;
        if (i == n)
            return id;
    }
}

// Puts id in the first free slot from its hash. It never checks for a duplicate, so it is only
// called for a new id or for every id after the slots were cleared.
void TNameTable::Place(TNameId id)
{
    const size_t mask = m_slots.size() - 1;
    size_t at = m_hashes[id] & mask;
    while (m_slots[at] != 0)
        at = (at + 1) & mask;
    m_slots[at] = id;
}

// Returns the existing id of a name equal after folding, else appends a new entry. The first
// lookup runs under a shared lock so repeated names do not serialise; the second, under the
// exclusive lock, is needed because another thread may have added the same name between the two
// locks, and without it the name would get two ids.
TNameId TNameTable::Intern(QByteArrayView name)
{
    const quint32 hash = FoldedNameHash(name);
    {
        std::shared_lock lock(m_lock);
        if (const TNameId id = Lookup(name, hash))
            return id;
    }
    std::unique_lock lock(m_lock);
    if (const TNameId id = Lookup(name, hash))
        return id;
    // Ids are consecutive indexes into m_texts and m_hashes, which only grow, so an id stays valid
    // for the table's life.
    const TNameId id = TNameId(m_texts.size());
    m_texts.push_back(FoldName(name));
    m_hashes.push_back(hash);
    // At most half full, so a search ends soon at a free slot.
    if (m_texts.size() * 2 > m_slots.size()) {
        // Growth clears and doubles the slots and re-places every id from 1; texts and hashes keep
        // their indexes. With 1024 slots, the 512th name leaves 513 entries (counting entry 0),
        // 1026 > 1024, so the table grows to 2048 slots.
        m_slots.assign(m_slots.size() * 2, 0);
        for (TNameId i = 1; i < TNameId(m_texts.size()); ++i)
            Place(i);
    } else {
        Place(id);
    }
    return id;
}

// Lookup only: returns 0 for a name never interned and adds nothing, so the shared lock suffices.
TNameId TNameTable::Find(QByteArrayView name) const
{
    const quint32 hash = FoldedNameHash(name);
    std::shared_lock lock(m_lock);
    return Lookup(name, hash);
}

// Empty for id 0 and for any id out of range. Returned by value, so the caller holds no reference
// into m_texts once the lock is released.
QByteArray TNameTable::Text(TNameId id) const
{
    std::shared_lock lock(m_lock);
    return id < m_texts.size() ? m_texts[id] : QByteArray();
}

size_t TNameTable::Count() const
{
    std::shared_lock lock(m_lock);
    // Minus the reserved entry 0, so a fresh table counts 0.
    return m_texts.size() - 1;
}

size_t TNameTable::MemoryBytes() const
{
    std::shared_lock lock(m_lock);
    // An estimate from capacities rather than sizes, so reserved but unused space counts; each
    // text's own heap use is added below with a fixed per-text overhead.
    size_t bytes = m_texts.capacity() * sizeof(QByteArray) + m_hashes.capacity() * sizeof(quint32)
        + m_slots.capacity() * sizeof(TNameId);
    for (const QByteArray &t : m_texts)
        bytes += size_t(t.capacity()) + 24;
    return bytes;
}

// ---- kinds ------------------------------------------------------------------

const char *DeclKindName(TDeclKind kind)
{
    // Indexed by the enum's value, so the seventeen names must follow TDeclKind's order and kind
    // must be one of them.
    static const char *const names[] = {"function", "procedure", "method", "class", "data", "classdata",
                                        "local", "static", "private", "public", "memvar", "field", "parameter",
                                        "define", "command", "translate", "cfunction"};
    return names[int(kind)];
}

bool IsRoutineKind(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::Method;
}

bool IsVariableKind(TDeclKind kind)
{
    // Relies on Local through Parameter being contiguous in TDeclKind (local, static, private,
    // public, memvar, field, parameter in the names above), so all seven variable kinds fall in
    // the range.
    return kind >= TDeclKind::Local && kind <= TDeclKind::Parameter;
}

const char *ResolutionName(TResolution res)
{
    // Same rule as DeclKindName: eleven names in TResolution's order, indexed by value.
    static const char *const names[] = {"unresolved", "local", "static", "parameter", "memvar", "field",
                                        "private", "public", "filestatic", "function", "member"};
    return names[int(res)];
}

// ---- the file model -----------------------------------------------------------

int TFileModel::RoutineAt(int file, int line, int column) const
{
    // Returns the Decls index of the routine whose range holds the position, or -1. When several
    // do, the one beginning last wins, and on equal starts the later declaration.
    int best = -1;
    // Whether place a lies at or before the position; columns are compared only on the same line.
    auto before = [](const TSrcPlace &a, int line, int column) {
        return a.Line < line || (a.Line == line && a.Column <= column);
    };
    for (size_t i = 0; i < Decls.size(); ++i) {
        const TDeclaration &d = Decls[i];
        // Both ends must lie in the requested file, so a routine whose range crosses into another
        // file is never returned.
        if (!IsRoutineKind(d.Kind) || d.Range.Begin.File != file || d.Range.End.File != file)
            continue;
        if (!before(d.Range.Begin, line, column))
            continue;
        // A routine's range runs to the end of its last line.
        if (d.Range.End.Line < line)
            continue;
        if (best < 0 || before(Decls[size_t(best)].Range.Begin, d.Range.Begin.Line, d.Range.Begin.Column))
            best = int(i);
    }
    return best;
}

int TFileModel::FileIndex(const QString &path) const
{
    // -1 when the path is not one of the model's files; the match is QList's exact string
    // equality.
    return int(Files.indexOf(path));
}

size_t TFileModel::MemoryBytes() const
{
    // Containers count by capacity; QString capacities count UTF-16 units, hence the doubling into
    // bytes below.
    size_t bytes = sizeof(*this) + Decls.capacity() * sizeof(TDeclaration) + Uses.capacity() * sizeof(TUse)
                   + (DeclIndex.capacity() + UseIndex.capacity()) * sizeof(std::pair<TNameId, int>)
                   + ClassParents.capacity() * sizeof(std::pair<int, TNameId>)
                   + (NonAsciiLines.capacity() + TypeDecls.capacity() + GlobalDecls.capacity() + ListedDecls.capacity() + ListedStarts.capacity()) * sizeof(int) + size_t(ListedNames.capacity())
                   + TextNames.capacity() * sizeof(uint32_t)
                   + (Diagnostics.capacity() + Warnings.capacity()) * sizeof(TCodeDiagnostic);
    for (const TDeclaration &d : Decls)
        bytes += size_t(d.Spelling.capacity() + d.Params.capacity());
    for (const QString &f : Files)
        bytes += size_t(f.capacity()) * 2 + 24;
    for (const TCodeDiagnostic &d : Diagnostics)
        bytes += size_t(d.Message.capacity()) * 2;
    for (const TCodeDiagnostic &d : Warnings)
        bytes += size_t(d.Message.capacity()) * 2 + size_t(d.Code.capacity());
    return bytes;
}

void TFileModel::BuildIndexes()
{
    // Every derived list is cleared first, so BuildIndexes can run again after Decls, Uses or
    // TextNames change; it must run after they are complete.
    DeclIndex.clear();
    UseIndex.clear();
    DeclIndex.reserve(Decls.size());
    UseIndex.reserve(Uses.size());
    TypeDecls.clear();
    GlobalDecls.clear();
    ListedDecls.clear();
    ListedNames.clear();
    ListedStarts.clear();
    // (A class's function is the class, unless CLASS ... FUNCTION gave it a
    // name of its own: then callers call it by that name.)
    const auto ownClassFunction = [&](const TDeclaration &d) {
        // The container must be a valid Decls index of a class whose name differs from the
        // function's; a function named like its class is not listed on its own, the class being
        // listed instead.
        return d.Kind == TDeclKind::Function && d.Container >= 0 && size_t(d.Container) < Decls.size()
               && Decls[size_t(d.Container)].Kind == TDeclKind::Class && Decls[size_t(d.Container)].Name != d.Name;
    };
    for (size_t i = 0; i < Decls.size(); ++i) {
        const TDeclaration &d = Decls[i];
        // Every declaration, of any kind, enters DeclIndex; the sort below orders it by name id,
        // then index, so all declarations of one name lie together.
        DeclIndex.emplace_back(d.Name, int(i));
        const TDeclKind k = d.Kind;
        if (k == TDeclKind::Class || k == TDeclKind::Method || k == TDeclKind::Data || k == TDeclKind::ClassData)
            TypeDecls.push_back(int(i));
        // A global is a non-static function, procedure, C function or class that is top-level or
        // is the differently named function of a class. Example: CLASS TFoo ... FUNCTION MakeFoo
        // lists TFoo and MakeFoo; a class function named TFoo has container TFoo with the same
        // name, so only the class is listed.
        if ((k == TDeclKind::Function || k == TDeclKind::Procedure || k == TDeclKind::CFunction || k == TDeclKind::Class) && !d.IsStatic
            && (d.Container < 0 || ownClassFunction(d)))
            GlobalDecls.push_back(int(i));
        // Listed: declared in the main file (file 0) with a spelling, of routine, class, #define
        // or translate kind. Each name is appended upper-cased with a "\n" after it, and
        // ListedStarts keeps its offset: spellings "Foo" and "bar" give "FOO\nBAR\n" with starts 0
        // and 4.
        if (d.NameRange.Begin.File == 0 && !d.Spelling.isEmpty()
            && (k == TDeclKind::Function || k == TDeclKind::Procedure || k == TDeclKind::Method || k == TDeclKind::Class
                || k == TDeclKind::CFunction || k == TDeclKind::Define || k == TDeclKind::Translate)) {
            ListedDecls.push_back(int(i));
            ListedStarts.push_back(int(ListedNames.size()));
            for (const char c : d.Spelling)
                ListedNames += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            ListedNames += '\n';
        }
    }
    // The lists have reached their final size, so spare capacity is released, which also keeps
    // MemoryBytes close to real use.
    ListedNames.squeeze();
    ListedStarts.shrink_to_fit();
    GlobalDecls.shrink_to_fit();
    ListedDecls.shrink_to_fit();
    // Each use's name paired with its index, sorted like DeclIndex so the uses of one name lie
    // together.
    for (size_t i = 0; i < Uses.size(); ++i)
        UseIndex.emplace_back(Uses[i].Name, int(i));
    std::sort(DeclIndex.begin(), DeclIndex.end());
    std::sort(UseIndex.begin(), UseIndex.end());
    // Sorted and made unique, so membership of a hash can be tested by binary search and repeated
    // words cost one entry.
    std::sort(TextNames.begin(), TextNames.end());
    TextNames.erase(std::unique(TextNames.begin(), TextNames.end()), TextNames.end());
    TextNames.shrink_to_fit();
}

// Gives the same value as FoldedNameHash for the same bytes (same truncation, folding and steps),
// so a word found in text compares directly with an interned name's hash.
uint32_t TextNameHash(QByteArrayView word)
{
    // FNV-1a over the upper-case letters a folded name keeps.
    uint32_t h = 2166136261u;
    const qsizetype n = std::min<qsizetype>(word.size(), 63);
    for (qsizetype i = 0; i < n; ++i) {
        char c = word[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        h = (h ^ uchar(c)) * 16777619u;
    }
    return h;
}

void AddTextNames(QByteArrayView text, TFileModel &model)
{
    // Word characters here are ASCII only; bytes of 0x80 and above end a word.
    const auto word = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    for (qsizetype i = 0; i < text.size();) {
        // A word may not begin with a digit; a digit or any non-word byte is stepped over one at a
        // time.
        if (!word(text[i]) || (text[i] >= '0' && text[i] <= '9')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && word(text[end]))
            ++end;
        // A name cannot follow a letter that is no word character (a UTF-8 byte).
        if (end - i >= 2 && (i == 0 || uchar(text[i - 1]) < 0x80))
            model.TextNames.push_back(TextNameHash(text.sliced(i, end - i)));
        i = end;
    }
}

namespace {

using S = TSyntaxKind;

bool IsIdent(char c)
{
    // Every byte of 0x80 or above counts as an identifier byte, so UTF-8 letters do not split a
    // name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || static_cast<unsigned char>(c) >= 0x80;
}

// Walks one syntax tree once and fills a TFileModel with declarations and uses. Scopes is a stack
// of name-to-declaration lists that resolves references, and Routine is the routine whose body is
// being walked. Text is the main file's source, used to tell whether a name is written at its
// place or was produced by a rule. The tree, name table, model and text are held by reference, so
// they must outlive the object.
class Summariser
{
public:
    Summariser(const TSyntaxTree &tree, TNameTable &names, TFileModel &model, const QByteArray &text)
        : T(tree), Names(names), M(model), Text(text)
    {
        // LineStarts[k] is the byte offset where line k+1 begins; with no text it stays empty,
        // which turns off every source check below.
        if (!Text.isEmpty()) {
            LineStarts.push_back(0);
            bool ascii = true;
            for (qsizetype i = 0; i < Text.size(); ++i) {
                const char c = Text.at(i);
                if (c == '\n') {
                    if (!ascii)
                        M.NonAsciiLines.push_back(int(LineStarts.size()));
                    ascii = true;
                    LineStarts.push_back(i + 1);
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    ascii = false;
                }
            }
            // A last line with no trailing newline is checked here.
            if (!ascii)
                M.NonAsciiLines.push_back(int(LineStarts.size()));
        }
        // The file-level scope, which always stays at the bottom; routine and class nodes shrink
        // the stack back to it.
        Scopes.emplace_back();
    }

    void Run()
    {
        // The rules first: the #defines of the file and its headers.
        QHash<TNameId, int> ruleDecls;
        for (const TPPRuleDeclaration &r : T.Rules) {
            // Each rule becomes a declaration whose range is just its name, plus a Declaration use
            // at that name.
            TDeclaration d;
            d.Name = Names.Intern(r.Name);
            d.Spelling = r.Name;
            d.Kind = r.Type == TPPRuleDeclaration::Define ? TDeclKind::Define
                     : r.Type == TPPRuleDeclaration::Command ? TDeclKind::Command : TDeclKind::Translate;
            d.NameRange.Begin = {r.File, r.Line, r.Column};
            d.NameRange.End = {r.File, r.Line, r.Column + int(r.Name.size())};
            d.Range = d.NameRange;
            d.Params = r.Params;
            d.HeadLastLine = r.LastLine;
            d.TakesArguments = r.TakesArguments;
            const int id = AddDecl(std::move(d));
            // d was moved into AddDecl, so the declaration is read back through its id.
            AddUse(M.Decls[size_t(id)].Name, TUseKind::Declaration, TResolution::Unresolved, id, M.Decls[size_t(id)].NameRange.Begin,
                   int(r.Name.size()), r.Name);
            // A later rule of the same name replaces the earlier one in the map, so uses point at
            // the last declaration.
            ruleDecls.insert(M.Decls[size_t(id)].Name, id);
        }
        // Where those rules were used (a rule of a header the file did not
        // read is not one of its declarations: its uses count elsewhere).
        for (const TPPRuleUse &r : T.RuleUses) {
            // Find, not Intern: a name never interned cannot be a rule of this file, and nothing
            // is added to the table.
            const TNameId name = Names.Find(r.Name);
            const int decl = name ? ruleDecls.value(name, -1) : -1;
            if (decl >= 0)
                AddUse(name, TUseKind::Reference, TResolution::Unresolved, decl, {r.File, r.Line, r.Column}, int(r.Name.size()), r.Name);
        }
        // Each top-level node gets its previous sibling, which lets a routine right after a class
        // node be taken as that class's function.
        int previous = -1;
        T.ForEachChild(0, [&](int c) {
            Top(c, previous);
            previous = c;
        });
        // Each class's range runs to the end of its function (ENDCLASS).
        for (const auto &[classDecl, routineDecl] : ClassFunctions)
            M.Decls[size_t(classDecl)].Range.End = M.Decls[size_t(routineDecl)].Range.End;
        // ClassDecls is filled by ClassNode, so the token scan runs only when the tree held no
        // class node.
        if (ClassDecls.isEmpty())
            ClassesWithoutRules();
    }

private:
    const TSyntaxTree &T;
    TNameTable &Names;
    TFileModel &M;
    const QByteArray &Text;
    std::vector<qsizetype> LineStarts;
    // Innermost last: the file's, the routine's, then each code block's.
    std::vector<std::vector<std::pair<TNameId, int>>> Scopes;
    // The declaration index of the routine being walked, -1 at file level; each use records it.
    int Routine = -1;
    int LastClass = -1; // the declaration of the class just read
    // A method's function (by name) -> the class declaration and the message.
    QHash<TNameId, std::pair<int, QByteArray>> MethodBodies;
    // Class name id to its declaration, filled by ClassNode and the token scan; METHOD ... CLASS
    // and SelfClass look classes up here.
    QHash<TNameId, int> ClassDecls;
    // (class, class function) declaration pairs, applied after the walk to stretch each class's
    // range.
    std::vector<std::pair<int, int>> ClassFunctions;
    // The current Walk nesting, capped to bound recursion.
    int Depth = 0;

    // No bounds check: node must be a valid index into the tree's nodes.
    const TSyntaxNode &N(int node) const { return T.Nodes[size_t(node)]; }

    int AddDecl(TDeclaration d)
    {
        M.Decls.push_back(std::move(d));
        // The index is the declaration's id for the rest of the model's life.
        return int(M.Decls.size()) - 1;
    }

    // `spelling`: the name as the token has it, to tell whether the source
    // has it there.
    void AddUse(TNameId name, TUseKind kind, TResolution res, int decl, TSrcPlace place, int length, QByteArrayView spelling = {})
    {
        // Without a spelling, or with length 0, Generated and InSource keep TUse's defaults.
        TUse u;
        u.Name = name;
        u.Kind = kind;
        u.Res = res;
        u.Decl = decl;
        u.Routine = Routine;
        u.Place = place;
        u.Length = length;
        // Generated: the source does not hold the spelling at the place, so a rule produced it.
        // InSource also needs the main file and its text, since Written answers true for any other
        // file.
        if (length > 0 && !spelling.isEmpty()) {
            const bool written = Written(place, spelling);
            u.Generated = !written;
            u.InSource = written && place.File == 0 && !LineStarts.empty();
        }
        M.Uses.push_back(u);
    }

    // Whether the source holds `word` at the place (else a rule wrote it).
    bool Written(const TSrcPlace &p, QByteArrayView word) const
    {
        // Places in other files, or with no text, cannot be checked and count as written.
        if (p.File != 0 || LineStarts.empty())
            return true;
        if (p.Line < 1 || size_t(p.Line) > LineStarts.size())
            return false;
        // Columns are 1-based byte offsets within the line: a line starting at offset 40 with
        // column 5 gives offset 44.
        const qsizetype at = LineStarts[size_t(p.Line - 1)] + p.Column - 1;
        if (at < 0 || at + word.size() > Text.size())
            return false;
        // Case-insensitive like the names; the byte after the word must not continue an
        // identifier, so "foo" is not found written at the start of "foobar".
        if (qstrnicmp(Text.constData() + at, word.size(), word.data(), word.size()) != 0)
            return false;
        return at + word.size() == Text.size() || !IsIdent(Text.at(at + word.size()));
    }

    // The word on the place's line, when a rule moved the name elsewhere.
    bool FindOnLine(TSrcPlace &p, QByteArrayView word) const
    {
        // Moves p.Column to the first whole-word, case-insensitive occurrence on p's line and
        // returns true, or leaves p as it was and returns false.
        if (p.File != 0 || LineStarts.empty() || p.Line < 1 || size_t(p.Line) > LineStarts.size() || word.isEmpty())
            return false;
        const qsizetype start = LineStarts[size_t(p.Line - 1)];
        qsizetype end = Text.indexOf('\n', start);
        if (end < 0)
            end = Text.size();
        for (qsizetype at = start; at + word.size() <= end; ++at) {
            if ((at == start || !IsIdent(Text.at(at - 1))) && qstrnicmp(Text.constData() + at, word.size(), word.data(), word.size()) == 0
                && (at + word.size() == end || !IsIdent(Text.at(at + word.size())))) {
                p.Column = int(at - start) + 1;
                return true;
            }
        }
        return false;
    }

    TSrcRange NameRangeOf(int token, QByteArrayView spelling, bool &generated)
    {
        // Tries the token's own place, then anywhere on its line, then, for a leading "_", the
        // name without it, the range then covering the shorter word. If all fail, generated is set
        // and the range stays at the token's place with the full spelling's length.
        TSrcPlace p = T.PlaceOf(token);
        generated = false;
        if (!Written(p, spelling) && !FindOnLine(p, spelling)) {
            // ASSIGN x declares the message _x.
            if (spelling.startsWith('_') && FindOnLine(p, spelling.sliced(1)))
                spelling = spelling.sliced(1);
            else
                generated = true;
        }
        TSrcPlace e = p;
        e.Column += int(spelling.size());
        return {p, e};
    }

    // A declaration with its name's use.
    int Declare(TDeclKind kind, int nameToken, QByteArray spelling, TSrcRange range, int container, bool isStatic = false)
    {
        // Adds the declaration and a Declaration use at its name, with the resolution its kind and
        // container give, and returns the declaration's index.
        TDeclaration d;
        d.Name = Names.Intern(spelling);
        d.Spelling = spelling;
        d.Kind = kind;
        d.IsStatic = isStatic;
        d.Container = container;
        d.Range = range;
        d.NameRange = NameRangeOf(nameToken, d.Spelling, d.Generated);
        const TNameId name = d.Name;
        const TSrcPlace at = d.NameRange.Begin;
        // The name range's width, one less than the spelling when NameRangeOf dropped a leading
        // "_".
        const int length = d.NameRange.End.Column - at.Column;
        const bool generated = d.Generated;
        const int id = AddDecl(std::move(d));
        AddUse(name, TUseKind::Declaration, ResolutionOfDecl(kind, container), id, at, length);
        // AddUse got no spelling here, so Generated is copied from NameRangeOf's result.
        M.Uses.back().Generated = generated;
        const QByteArray &written = M.Decls[size_t(id)].Spelling;
        // Checks the spelling's last length bytes, the word NameRangeOf found: for "_x" found as
        // "x" it checks "x".
        M.Uses.back().InSource = !generated && length > 0 && length <= written.size() && at.File == 0 && !LineStarts.empty()
                                 && Written(at, QByteArrayView(written).last(length));
        return id;
    }

    TResolution ResolutionOfDecl(TDeclKind kind, int container) const
    {
        switch (kind) {
        case TDeclKind::Local: return TResolution::Local;
        // A STATIC with no container is file-wide, one inside a routine is the routine's own.
        case TDeclKind::Static: return container < 0 ? TResolution::FileStatic : TResolution::Static;
        case TDeclKind::Parameter: return TResolution::Parameter;
        case TDeclKind::Memvar: return TResolution::Memvar;
        case TDeclKind::Field: return TResolution::Field;
        case TDeclKind::Private: return TResolution::Private;
        case TDeclKind::Public: return TResolution::Public;
        case TDeclKind::Method: case TDeclKind::Data: case TDeclKind::ClassData: return TResolution::Member;
        case TDeclKind::Function: case TDeclKind::Procedure: case TDeclKind::CFunction: return TResolution::Function;
        default: return TResolution::Unresolved;
        }
    }

    // The functions that read a routine's arguments whatever their number.
    static bool TakesAnyArguments(const QByteArray &name)
    {
        // Compared after folding, so any case matches: "PCount" counts as "PCOUNT".
        const QByteArray f = FoldName(name);
        return f == "PCOUNT" || f == "HB_PVALUE" || f == "HB_APARAMS" || f == "HB_PARAMS" || f == "PVALUE";
    }

    // The parameters of a routine or method as written ("a, @b, c AS
    // NUMERIC"), each with its own tokens; the default values left out (the
    // bits of `optional` say which had one).
    QByteArray ParamsText(int owner, uint64_t *optional = nullptr) const
    {
        // Parameter k sets bit k of optional, for the first 64 only; for "a, b := 1" the text is
        // "a, b" and bit 1 is set.
        QByteArray out;
        int index = 0;
        T.ForEachChild(owner, [&](int c) {
            const TSyntaxNode &p = N(c);
            if (p.Kind != S::Param)
                return;
            if (index)
                out.append(", ");
            if (optional && (p.Flags & kParamOptional) && index < 64)
                *optional |= uint64_t(1) << index;
            ++index;
            // A by-reference parameter is marked by a Reference token right before its first
            // token; the "@" is put back into the text.
            if (p.FirstToken > 0 && T.Tokens[size_t(p.FirstToken - 1)].Kind == TPPKind::Reference)
                out.append('@');
            // At least the first token is written, even when LastToken lies before FirstToken.
            const int last = std::max(p.LastToken, p.FirstToken);
            for (int t = p.FirstToken; t <= last; ++t) {
                if (t > p.FirstToken)
                    out.append(' ');
                out.append(T.Tokens[size_t(t)].Value);
            }
        });
        return out;
    }

    // The last line of the statement that begins at (or holds) `token`:
    // where its header ends (a header continued with ";").
    int StatementLastLine(int token) const
    {
        // 0 for a token outside the list.
        if (token < 0 || size_t(token) >= T.Tokens.size())
            return 0;
        const int file = T.Tokens[size_t(token)].File;
        int line = T.Tokens[size_t(token)].Line;
        for (size_t t = size_t(token) + 1; t < T.Tokens.size(); ++t) {
            const TPPOutToken &tok = T.Tokens[t];
            if (tok.Kind == TPPKind::Eol || tok.Kind == TPPKind::Eoc)
                break;
            if (tok.File == file && tok.Line > line)
                line = tok.Line;
        }
        return line;
    }

    // A file that writes CLASS ... ENDCLASS without the class rules
    // (hbclass.ch not included): the compiler reads no class, but the
    // classes and methods are what the file means, and the faces that list
    // a file's symbols show them. Read from the statements as written: CLASS
    // or CREATE CLASS name [... STATIC] [FUNCTION other], the METHODs of its
    // body (INLINE ones too), ENDCLASS or END CLASS, and after the body a
    // METHOD [CLASS name] implementing one of the class declared last.
    void ClassesWithoutRules()
    {
        const std::vector<TPPOutToken> &tok = T.Tokens;
        // A keyword token whose text equals word, ignoring case.
        const auto is = [&](size_t t, const char *word) {
            return tok[t].Kind == TPPKind::Keyword && qstricmp(tok[t].Value.constData(), word) == 0;
        };
        const auto word = [&](size_t t) { return tok[t].Kind == TPPKind::Keyword; };
        int current = -1;     // the class whose body is read
        int last = -1;        // the class declared last
        // The name ids of those two classes, stored as each method's ClassName.
        TNameId currentName = 0, lastName = 0;
        std::vector<size_t> st;
        // Tokens gather in st until an Eol or Eoc; the loop runs one step past the end so the last
        // statement is handled too.
        for (size_t t = 0; t <= tok.size(); ++t) {
            if (t < tok.size() && tok[t].Kind != TPPKind::Eol && tok[t].Kind != TPPKind::Eoc) {
                st.push_back(t);
                continue;
            }
            // Only statements in the main file that begin with a keyword are read.
            if (st.empty() || tok[st[0]].File != 0 || !word(st[0])) {
                st.clear();
                continue;
            }
            const int lastLine = tok[st.back()].Line;
            // Records the statement's last line as the header's last line when the statement runs
            // past the name's line.
            const auto lineOf = [&](int decl) {
                if (lastLine > M.Decls[size_t(decl)].NameRange.Begin.Line)
                    M.Decls[size_t(decl)].HeadLastLine = lastLine;
            };
            const size_t n = st.size();
            const QByteArray &first = tok[st[0]].Value;
            // (The standard rules make END CLASS a plain END: the source says which.)
            TSrcPlace classWord = T.PlaceOf(int(st[0]));
            // A lone END closes the body only when its line also writes CLASS; FindOnLine may move
            // classWord, which is not used afterwards.
            if (is(st[0], "ENDCLASS") || (is(st[0], "END") && ((n >= 2 && is(st[1], "CLASS")) || (n == 1 && FindOnLine(classWord, "CLASS"))))) {
                current = -1;
                currentName = 0;
            } else if (IsKeyword(first, "METHOD") && n >= 2) {
                size_t inlineAt = 0, classAt = 0;
                for (size_t k = 1; k < n; ++k) {
                    if (!inlineAt && is(st[k], "INLINE"))
                        inlineAt = k;
                    if (!classAt && is(st[k], "CLASS"))
                        classAt = k;
                }
                // METHOD PROCEDURE name, METHOD FUNCTION name: the name third.
                size_t at = 1;
                if (n > 2 && (IsKeyword(tok[st[1]].Value, "PROCEDURE") || IsKeyword(tok[st[1]].Value, "FUNCTION")) && word(st[2]))
                    at = 2;
                int container = -1;
                TNameId className = 0;
                bool isInline = false;
                // An INLINE method must have its name second, right after METHOD, and belongs to
                // the class whose body is open; a CLASS word anywhere, INLINE directly after
                // METHOD, or a second token that is no keyword drops the statement.
                if (inlineAt) {
                    at = 1;
                    if (classAt || inlineAt < 2 || !word(st[1])) {
                        st.clear();
                        continue;
                    }
                    isInline = true;
                    container = current;
                    className = currentName;
                } else if (n >= 3 && is(st[n - 2], "CLASS") && word(st[n - 1])) {
                    className = Names.Intern(tok[st[n - 1]].Value);
                    container = ClassDecls.value(className, -1);
                } else if (current >= 0 || last >= 0) {
                    container = current >= 0 ? current : last;
                    className = current >= 0 ? currentName : lastName;
                } else {
                    st.clear();
                    continue;
                }
                if (!word(st[at])) {
                    st.clear();
                    continue;
                }
                const int m = Declare(TDeclKind::Method, int(st[at]), tok[st[at]].Value, NameRangeOfToken(st[at]), container);
                TDeclaration &d = M.Decls[size_t(m)];
                d.ClassName = className;
                d.Inline = isInline;
                // The parameters in the parentheses right after the name.
                if (at + 1 < n && tok[st[at + 1]].Kind == TPPKind::LeftPB) {
                    int index = 0;
                    bool named = false;
                    for (size_t k = at + 2; k < n && tok[st[k]].Kind != TPPKind::RightPB; ++k) {
                        const TPPOutToken &x = tok[st[k]];
                        if (x.Kind == TPPKind::Comma) {
                            ++index;
                            named = false;
                        } else if (x.Kind == TPPKind::Assign && index < 64) {
                            d.OptionalParams |= uint64_t(1) << index;
                        } else if (!named && (x.Kind == TPPKind::Keyword || x.Kind == TPPKind::Epsilon)) {
                            d.Params.append(d.Params.isEmpty() ? "" : ", ").append(x.Value);
                            named = true;
                        }
                    }
                }
                lineOf(m);
            } else {
                // [STATIC] CLASS name, CREATE CLASS name.
                size_t at = 0;
                bool isStatic = false;
                if (n >= 3 && IsKeyword(first, "STATIC") && is(st[1], "CLASS"))
                    at = 2, isStatic = true;
                else if (n >= 2 && is(st[0], "CLASS"))
                    at = 1;
                else if (n >= 3 && is(st[0], "CREATE") && is(st[1], "CLASS"))
                    at = 2;
                // After "CLASS" these words begin a member line such as "CLASS VAR x", not a
                // class.
                static const char *const memberWords[] = {"VAR", "METHOD", "DATA", "ACCESS", "ASSIGN", "MESSAGE"};
                bool member = false;
                for (const char *w : memberWords)
                    member = member || (at && is(st[at], w));
                if (at && word(st[at]) && !member) {
                    size_t functionAt = 0;
                    // Any STATIC in the statement makes the class static; the word after the last
                    // FUNCTION names the class's own function.
                    for (size_t k = at + 1; k < n; ++k) {
                        isStatic = isStatic || is(st[k], "STATIC");
                        if (is(st[k], "FUNCTION") && k + 1 < n && word(st[k + 1]))
                            functionAt = k + 1;
                    }
                    const int c = Declare(TDeclKind::Class, int(st[at]), tok[st[at]].Value, NameRangeOfToken(st[at]), -1, isStatic);
                    lineOf(c);
                    // The class is now both the open body and the class declared last, so
                    // following METHOD lines attach to it.
                    current = last = c;
                    currentName = lastName = M.Decls[size_t(c)].Name;
                    ClassDecls.insert(currentName, c);
                    if (functionAt) {
                        // The function takes the class as container and the class's static flag,
                        // so BuildIndexes lists it as a global when it is not static and its name
                        // differs from the class's.
                        const int f = Declare(TDeclKind::Function, int(st[functionAt]), tok[st[functionAt]].Value,
                                              NameRangeOfToken(st[functionAt]), c, isStatic);
                        lineOf(f);
                    }
                }
            }
            st.clear();
        }
    }

    TSrcRange NameRangeOfToken(size_t t) const
    {
        // No source check: the range runs from the token's place for the length of its text.
        const TSrcPlace p = T.PlaceOf(int(t));
        TSrcPlace e = p;
        e.Column += int(T.Tokens[t].Value.size());
        return {p, e};
    }

    void Top(int node, int previous)
    {
        const TSyntaxNode &n = N(node);
        // Routine and class nodes reset the scope stack themselves; anything not listed is walked
        // as file-level code.
        switch (n.Kind) {
        case S::Routine:
            RoutineNode(node, previous);
            return;
        case S::Class:
            ClassNode(node);
            return;
        case S::Opaque:
            if (n.Flags == 0) {
                // Such a node's FirstToken encodes a region index as -1 - index: FirstToken -1 is
                // region 0, -3 is region 2. Its content is read as C, with lines numbered from the
                // line after the region's FirstLine.
                const TPPRegion &r = T.Regions[size_t(-1 - n.FirstToken)];
                ScanCDeclarations(r.Content, r.File, r.FirstLine + 1, M, Names);
                AddTextNames(r.Content, M);
            }
            return;
        default:
            Walk(node);
        }
    }

    void ClassNode(int node)
    {
        const TSyntaxNode &n = N(node);
        // Back to file level: names declared in an earlier routine no longer resolve.
        Scopes.resize(1);
        Routine = -1;
        const int cls = Declare(TDeclKind::Class, n.NameToken, n.Name, T.RangeOf(node), -1);
        LastClass = cls;
        // Also remembered as LastClass, so the routine after this node and AddMethod calls in it
        // attach to this class.
        ClassDecls.insert(M.Decls[size_t(cls)].Name, cls);
        const TNameId className = M.Decls[size_t(cls)].Name;
        T.ForEachChild(node, [&](int c) {
            const TSyntaxNode &m = N(c);
            if (m.Kind != S::Member)
                return;
            // Members flagged kMemberData become Data and get no parameters; the rest become
            // Methods with parameter text, optional bits and the inline flag. Every member's
            // container is the class.
            const bool data = m.Flags & kMemberData;
            const int d = Declare(data ? TDeclKind::Data : TDeclKind::Method, m.NameToken, m.Name, T.RangeOf(c), cls);
            M.Decls[size_t(d)].ClassName = className;
            if (!data) {
                M.Decls[size_t(d)].Params = ParamsText(c, &M.Decls[size_t(d)].OptionalParams);
                M.Decls[size_t(d)].Inline = m.Flags & kMemberInline;
            }
        });
    }

    // `local Self AS CLASS <name> := QSelf()`: the class a method body
    // (made by hbclass.ch) belongs to; 0 when the routine is no method.
    TNameId SelfClass(int routine) const
    {
        // Only the leading declarations count: parameters are skipped, and the first other child
        // must be a variable declaration whose first variable is Self, otherwise 0.
        for (int c = N(routine).FirstChild; c >= 0; c = N(c).NextSibling) {
            if (N(c).Kind == S::Param)
                continue;
            if (N(c).Kind != S::VarDecl)
                return 0;
            const int v = N(c).FirstChild;
            if (v < 0 || qstricmp(N(v).Name.constData(), "Self") != 0)
                return 0;
            // Needs AS, CLASS and a name token, so the search stops two tokens before the last.
            for (int t = N(v).FirstToken; t + 2 <= N(v).LastToken; ++t) {
                if (qstricmp(T.Tokens[size_t(t)].Value.constData(), "AS") == 0
                    && qstricmp(T.Tokens[size_t(t + 1)].Value.constData(), "CLASS") == 0)
                    return Names.Intern(T.Tokens[size_t(t + 2)].Value);
            }
            return 0;
        }
        return 0;
    }

    void RoutineNode(int node, int previous)
    {
        const TSyntaxNode &n = N(node);
        Scopes.resize(1);
        Routine = -1;
        const TNameId fname = Names.Intern(n.Name);
        TDeclKind kind = (n.Flags & kRoutineProcedure) ? TDeclKind::Procedure : TDeclKind::Function;
        QByteArray spelling = n.Name;
        int container = -1;
        TNameId className = 0;
        const auto body = MethodBodies.constFind(fname);
        // A routine registered by AddMethod in an earlier class function is the method for that
        // message, and its spelling becomes the message; the registration must come before the
        // routine in the file.
        if (body != MethodBodies.constEnd()) {
            kind = TDeclKind::Method;
            container = body->first;
            spelling = body->second;
            className = M.Decls[size_t(container)].Name;
        } else if (const TNameId cls = SelfClass(node)) {
            kind = TDeclKind::Method;
            className = cls;
            container = ClassDecls.value(cls, -1);
            const QByteArray prefix = Names.Text(cls) + '_';
            if (FoldName(spelling).startsWith(prefix))
                spelling = spelling.mid(prefix.size());
        }
        // A routine right after a class node is that class's function: its container becomes the
        // class, overriding any found above, and the pair is kept to stretch the class's range.
        const bool classFunction = previous >= 0 && N(previous).Kind == S::Class && LastClass >= 0;
        if (classFunction)
            container = LastClass;
        // STATIC is never recorded on a method.
        const int r = Declare(kind, n.NameToken, spelling, T.RangeOf(node), container,
                              kind != TDeclKind::Method && (n.Flags & kRoutineStatic));
        TDeclaration &decl = M.Decls[size_t(r)];
        // A SETGET method's body implements two messages (x and _x): it is
        // named as the source writes it.
        if (kind == TDeclKind::Method && body != MethodBodies.constEnd() && !decl.Generated && decl.NameRange.Begin.File == 0
            && !LineStarts.empty() && size_t(decl.NameRange.Begin.Line) <= LineStarts.size()) {
            // The name's byte offset in the text, from its 1-based line and column.
            const qsizetype at = LineStarts[size_t(decl.NameRange.Begin.Line - 1)] + decl.NameRange.Begin.Column - 1;
            const int length = decl.NameRange.End.Column - decl.NameRange.Begin.Column;
            if (at >= 0 && length > 0 && at + length <= Text.size())
                decl.Spelling = Text.mid(at, length);
        }
        // Entry keeps only the INIT and EXIT bits of Flags.
        decl.Entry = n.Flags & (kRoutineInit | kRoutineExit);
        decl.ClassName = className;
        decl.Params = ParamsText(node, &decl.OptionalParams);
        decl.IsInit = n.Flags & kRoutineInit;
        decl.IsExit = n.Flags & kRoutineExit;
        // A header continued onto more lines records its last line; not done for generated names.
        if (const int last = StatementLastLine(n.NameToken); last > decl.NameRange.Begin.Line && !decl.Generated)
            decl.HeadLastLine = last;
        if (kind != TDeclKind::Method) {
            // Counts parameters for routines other than methods; "..." sets -1, meaning any
            // number, and stops the count. Example: (a, b, ...) gives -1, (a, b) gives 2.
            short count = 0;
            T.ForEachChild(node, [&](int c) {
                if (N(c).Kind == S::Param && count >= 0)
                    count = N(c).Name == "..." ? -1 : short(count + 1);
            });
            decl.MaxArgs = count;
        }
        if (classFunction)
            ClassFunctions.emplace_back(LastClass, r);
        // Set only after Declare, so the routine's own declaration use carries Routine -1, while
        // uses in its body point at it.
        Routine = r;
        // The routine's scope above the file's; parameters go in as they are met, before the body
        // that follows them is walked.
        Scopes.emplace_back();
        T.ForEachChild(node, [&](int c) {
            if (N(c).Kind == S::Param)
                Param(c);
            else
                Walk(c);
        });
    }

    void Param(int c)
    {
        const TSyntaxNode &p = N(c);
        // "..." declares nothing.
        if (p.Name == "...")
            return;
        const int d = Declare(TDeclKind::Parameter, p.NameToken, p.Name, T.RangeOf(c), Routine);
        Scopes.back().emplace_back(M.Decls[size_t(d)].Name, d);
    }

    TResolution Lookup(TNameId name, int &decl) const
    {
        // Innermost scope first and, within a scope, the latest declaration first, so an inner or
        // later declaration shadows. Example: a routine's LOCAL x and a code block parameter x:
        // uses inside the block get the block's x.
        for (auto scope = Scopes.rbegin(); scope != Scopes.rend(); ++scope) {
            for (auto it = scope->rbegin(); it != scope->rend(); ++it) {
                if (it->first == name) {
                    decl = it->second;
                    const TDeclaration &d = M.Decls[size_t(decl)];
                    return ResolutionOfDecl(d.Kind, d.Container);
                }
            }
        }
        decl = -1;
        return TResolution::Unresolved;
    }

    void NameUse(int token, QByteArrayView name)
    {
        const TNameId id = Names.Intern(name);
        int decl = -1;
        const TResolution res = Lookup(id, decl);
        AddUse(id, TUseKind::Reference, res, decl, T.PlaceOf(token), int(name.size()), name);
    }

    void Walk(int node)
    {
        // Beyond 4000 levels the subtree is left out, which bounds recursion on deeply nested
        // trees.
        if (node < 0 || Depth > 4000)
            return;
        ++Depth;
        WalkNode(node);
        --Depth;
    }

    void WalkChildren(int node)
    {
        T.ForEachChild(node, [&](int c) { Walk(c); });
    }

    void WalkNode(int node)
    {
        const TSyntaxNode &n = N(node);
        switch (n.Kind) {
        case S::VarDecl: {
            static const TDeclKind kinds[] = {TDeclKind::Local, TDeclKind::Static, TDeclKind::Private, TDeclKind::Public,
                                              TDeclKind::Memvar, TDeclKind::Field, TDeclKind::Parameter};
            // Flags selects the kind; any value above 6 is read as Parameter.
            const TDeclKind kind = kinds[std::min<int>(n.Flags, 6)];
            if (kind == TDeclKind::Parameter && Routine >= 0)
                M.Decls[size_t(Routine)].MaxArgs = -1; // PARAMETERS reads them at run time
            T.ForEachChild(node, [&](int v) {
                const TSyntaxNode &var = N(v);
                if (var.Kind != S::Variable)
                    return;
                WalkChildren(v); // the initial value sees the names before this one
                if (T.Tokens[size_t(var.NameToken)].Kind != TPPKind::Keyword)
                    return; // PRIVATE &cName
                // Declared only after its initial value is walked, so in LOCAL x := x the right
                // side resolves to an outer x, while the next variable in the same statement
                // already sees this one.
                const int d = Declare(kind, var.NameToken, var.Name, T.RangeOf(v), Routine, kind == TDeclKind::Static);
                Scopes.back().emplace_back(M.Decls[size_t(d)].Name, d);
            });
            return;
        }
        case S::Name:
            NameUse(n.NameToken, n.Name);
            return;
        case S::Call: {
            // Calls resolve as functions by name only, with no declaration (-1); matching to
            // declarations is left to UseMatches.
            AddUse(Names.Intern(n.Name), TUseKind::Call, TResolution::Function, -1, T.PlaceOf(n.NameToken), int(n.Name.size()), n.Name);
            short args = 0;
            T.ForEachChild(node, [&](int c) {
                // Each child counts one argument; a literal whose first token is of kind Epsilon
                // sets -1 and ends the count. Example: three ordinary arguments give 3.
                if (args >= 0)
                    args = N(c).Kind == S::Literal && T.Tokens[size_t(N(c).FirstToken)].Kind == TPPKind::Epsilon ? -1 : short(args + 1);
            });
            M.Uses.back().Args = args;
            // Calling one of these marks the enclosing routine as taking any number of arguments.
            if (Routine >= 0 && TakesAnyArguments(n.Name))
                M.Decls[size_t(Routine)].MaxArgs = -1;
            WalkChildren(node);
            return;
        }
        case S::FuncRef:
            AddUse(Names.Intern(n.Name), TUseKind::Reference, TResolution::Function, -1, T.PlaceOf(n.NameToken), int(n.Name.size()), n.Name);
            return;
        case S::Send:
            WalkChildren(node);
            // Only a named send records a use; the children are walked first, so the object's uses
            // come before the message's.
            if (n.NameToken >= 0) {
                AddUse(Names.Intern(n.Name), TUseKind::Send, TResolution::Member, -1, T.PlaceOf(n.NameToken), int(n.Name.size()), n.Name);
                ClassRegistration(node);
                ClassCreation(node);
            }
            return;
        case S::Macro:
            // "&cVar." refers to cVar: the "&" and a trailing "." are dropped and the column moves
            // one past the "&". Names still holding an "&" are skipped.
            if (n.NameToken >= 0 && n.Name.startsWith('&')) {
                QByteArray var = n.Name.mid(1);
                if (var.endsWith('.'))
                    var.chop(1);
                if (!var.isEmpty() && !var.contains('&')) {
                    const TNameId id = Names.Intern(var);
                    int decl = -1;
                    const TResolution res = Lookup(id, decl);
                    TSrcPlace at = T.PlaceOf(n.NameToken);
                    ++at.Column;
                    AddUse(id, TUseKind::Reference, res, decl, at, int(var.size()), var);
                }
            }
            WalkChildren(node);
            return;
        case S::Alias: {
            const int child = n.FirstChild;
            if (n.NameToken >= 0 && child >= 0 && N(child).Kind == S::Name) {
                const QByteArray alias = FoldName(n.Name);
                // M->x and the MEMVAR spellings give a memvar reference, any other alias a field;
                // neither is tied to a declaration, and the child is not walked further.
                const bool memvar = alias == "M" || alias == "MEMVAR" || alias == "MEMV" || alias == "MEMVA";
                AddUse(Names.Intern(N(child).Name), TUseKind::Reference, memvar ? TResolution::Memvar : TResolution::Field, -1,
                       T.PlaceOf(N(child).NameToken), int(N(child).Name.size()), N(child).Name);
                return;
            }
            WalkChildren(node);
            return;
        }
        case S::Block: {
            // A code block gets its own scope, popped afterwards, so its parameters and locals are
            // not visible after it.
            Scopes.emplace_back();
            T.ForEachChild(node, [&](int c) {
                if (N(c).Kind == S::Param)
                    Param(c);
                else
                    Walk(c);
            });
            Scopes.pop_back();
            return;
        }
        case S::Routine:
        case S::Class:
            Top(node, -1); // one a code block held by mistake
            return;
        default:
            WalkChildren(node);
        }
    }

    // oClass:AddMethod( "New", @TFoo_New(), ... ) in a class's function:
    // TFoo_New is the body of the message New.
    void ClassRegistration(int send)
    {
        // Only a call send while a class is known; past the object, the arguments must be a string
        // literal (the message) and then a function reference (its body), or nothing is recorded.
        const TSyntaxNode &s = N(send);
        if (LastClass < 0 || !(s.Flags & kSendCall))
            return;
        const QByteArray msg = FoldName(s.Name);
        if (msg != "ADDMETHOD" && msg != "ADDCLSMETHOD")
            return;
        // The first child is the object, so the message is the second child.
        int arg = s.FirstChild >= 0 ? N(s.FirstChild).NextSibling : -1; // past the object
        if (arg < 0 || N(arg).Kind != S::Literal || T.Tokens[size_t(N(arg).FirstToken)].Kind != TPPKind::String)
            return;
        const QByteArray message = N(arg).Name;
        const int fn = N(arg).NextSibling;
        if (fn < 0 || N(fn).Kind != S::FuncRef)
            return;
        MethodBodies.insert(Names.Intern(N(fn).Name), {LastClass, message});
    }

    // HBClass():New( "TFoo", { @TParent() }, ... ) in a class's function:
    // hbclass.ch hands the parents of INHERIT/FROM over as function
    // references; the HBObject() it adds when none is written is no parent
    // the source names.
    void ClassCreation(int send)
    {
        const TSyntaxNode &s = N(send);
        // Only HBClass():New(...): the object must be a call to HBCLASS, the class name is the
        // next child and the parents follow it.
        if (LastClass < 0 || !(s.Flags & kSendCall) || FoldName(s.Name) != "NEW")
            return;
        const int object = s.FirstChild;
        if (object < 0 || N(object).Kind != S::Call || FoldName(N(object).Name) != "HBCLASS")
            return;
        const int name = N(object).NextSibling;
        const int parents = name >= 0 ? N(name).NextSibling : -1;
        if (parents >= 0)
            ParentsIn(parents, 0);
    }

    void ParentsIn(int node, int depth)
    {
        // Nested arrays are searched at most 8 levels deep.
        if (depth > 8)
            return;
        const TSyntaxNode &n = N(node);
        if (n.Kind == S::FuncRef) {
            // Only references whose name the source writes at their place count as parents.
            if (n.NameToken >= 0 && Written(T.PlaceOf(n.NameToken), n.Name))
                M.ClassParents.emplace_back(LastClass, Names.Intern(n.Name));
            return;
        }
        T.ForEachChild(node, [&](int c) { ParentsIn(c, depth + 1); });
    }
};

} // namespace

TFileModel BuildFileModel(const QString &path, const TSyntaxTree &tree, const std::vector<TPPDiagnostic> &ppDiagnostics,
                          TNameTable &names, const QByteArray &mainText)
{
    // Files[0] is always the given path, even when the tree gave file 0 another name; an empty
    // list gets the path as its only entry.
    TFileModel m;
    m.Path = path;
    m.Files = tree.Files;
    if (m.Files.isEmpty())
        m.Files << path;
    m.Files[0] = path;
    // Fills m's declarations and uses; text names and diagnostics are added afterwards, and
    // BuildIndexes comes last.
    Summariser(tree, names, m, mainText).Run();
    for (const TPPOutToken &t : tree.Tokens)
        if (t.Kind == TPPKind::String && t.File == 0)
            AddTextNames(t.Value, m);
    for (const TPPDiagnostic &d : ppDiagnostics) {
        TCodeDiagnostic c;
        c.Level = d.Level == TPPDiagnostic::Warning ? TCodeDiagnostic::Warning : TCodeDiagnostic::Error;
        // A diagnostic with no file belongs to the main file; one naming a file the tree did not
        // list appends that file, so its index stays valid.
        c.File = d.File.isEmpty() ? 0 : int(m.Files.indexOf(d.File));
        if (c.File < 0) {
            c.File = int(m.Files.size());
            m.Files << d.File;
        }
        c.Line = d.Line;
        c.Column = d.Column;
        c.Message = d.Message;
        m.Diagnostics.push_back(c);
    }
    for (const TSyntaxDiagnostic &d : tree.Diagnostics)
        m.Diagnostics.push_back({TCodeDiagnostic::Error, std::max(d.Place.File, 0), d.Place.Line, d.Place.Column, d.Message});
    m.Warnings = CompilerWarnings(tree);
    // Last, once every declaration, use and text name is in place.
    m.BuildIndexes();
    return m;
}

// ---- symbols ----------------------------------------------------------------

int UseAt(const TFileModel &model, int file, int line, int column)
{
    // Returns the use under the position, or -1. The end column is inclusive, so a cursor right
    // after a name still hits it: a use at column 5 of length 3 covers columns 5 to 8. Generated
    // uses are ignored; the first match is kept unless a later Declaration use also matches.
    int best = -1;
    for (size_t i = 0; i < model.Uses.size(); ++i) {
        const TUse &u = model.Uses[i];
        if (u.Place.File != file || u.Place.Line != line || u.Generated)
            continue;
        if (column >= u.Place.Column && column <= u.Place.Column + u.Length)
            if (best < 0 || u.Kind == TUseKind::Declaration)
                best = int(i);
    }
    return best;
}

namespace {

bool DeclaresStaticFunction(const TFileModel &model, TNameId name)
{
    // True when any declaration of the name in model is a static function, procedure or C
    // function; that file's calls go to its own.
    bool found = false;
    model.ForEachDeclOf(name, [&](int d) {
        const TDeclaration &decl = model.Decls[size_t(d)];
        found = found || (decl.IsStatic && (decl.Kind == TDeclKind::Function || decl.Kind == TDeclKind::Procedure || decl.Kind == TDeclKind::CFunction));
    });
    return found;
}

bool IsFunctionDecl(const TDeclaration &d)
{
    return d.Kind == TDeclKind::Function || d.Kind == TDeclKind::Procedure || d.Kind == TDeclKind::CFunction
           || d.Kind == TDeclKind::Class;
}

bool IsMemberDecl(const TDeclaration &d)
{
    return d.Kind == TDeclKind::Method || d.Kind == TDeclKind::Data || d.Kind == TDeclKind::ClassData;
}

} // namespace

TSymbol SymbolOfUse(const TFileModel &model, int use)
{
    // The order of the tests decides: variable declaration first, then rules, member declarations,
    // uses resolved as members, functions, and anything left is Dynamic. Only a variable keeps its
    // declaration index.
    TSymbol s;
    if (use < 0 || size_t(use) >= model.Uses.size())
        return s;
    const TUse &u = model.Uses[size_t(use)];
    s.Name = u.Name;
    const TDeclaration *decl = u.Decl >= 0 ? &model.Decls[size_t(u.Decl)] : nullptr;
    if (decl && IsVariableKind(decl->Kind)) {
        s.Type = TSymbol::Variable;
        s.Decl = u.Decl;
    } else if (decl && (decl->Kind == TDeclKind::Define || decl->Kind == TDeclKind::Command || decl->Kind == TDeclKind::Translate)) {
        s.Type = TSymbol::Rule;
    } else if (decl && IsMemberDecl(*decl)) {
        s.Type = TSymbol::Member;
    } else if (u.Res == TResolution::Member) {
        s.Type = TSymbol::Member;
    } else if (u.Res == TResolution::Function || (decl && IsFunctionDecl(*decl))) {
        // A function this file also declares STATIC becomes StaticFunction, which matches only in
        // this model.
        s.Type = DeclaresStaticFunction(model, u.Name) ? TSymbol::StaticFunction : TSymbol::Function;
    } else {
        s.Type = TSymbol::Dynamic;
    }
    return s;
}

bool UseMatches(const TFileModel &model, const TUse &use, const TSymbol &symbol, const TFileModel *home)
{
    // home is the model the symbol was taken from; variables, static functions and dynamic names
    // match only there, compared by model address.
    if (use.Name != symbol.Name)
        return false;
    const TDeclaration *decl = use.Decl >= 0 ? &model.Decls[size_t(use.Decl)] : nullptr;
    switch (symbol.Type) {
    case TSymbol::Variable:
        return &model == home && use.Decl == symbol.Decl;
    case TSymbol::Function:
        if (&model != home && DeclaresStaticFunction(model, use.Name))
            return false; // this file's calls go to its own STATIC one
        // With a declaration, only non-static function declarations match; without one, any use
        // resolved as a function.
        return decl ? IsFunctionDecl(*decl) && !decl->IsStatic : use.Res == TResolution::Function;
    case TSymbol::StaticFunction:
        return &model == home && (decl ? IsFunctionDecl(*decl) : use.Res == TResolution::Function);
    case TSymbol::Member:
        // Members match by name across all models and classes: any member declaration, or any
        // send.
        return decl ? IsMemberDecl(*decl) : use.Kind == TUseKind::Send;
    case TSymbol::Rule:
        return decl && (decl->Kind == TDeclKind::Define || decl->Kind == TDeclKind::Command || decl->Kind == TDeclKind::Translate);
    case TSymbol::Dynamic:
        // A dynamic name matches undeclared uses of the same name in the home model that resolved
        // as unresolved, memvar or field.
        return &model == home && !decl && (use.Res == TResolution::Unresolved || use.Res == TResolution::Memvar || use.Res == TResolution::Field);
    default:
        return false;
    }
}

bool DeclMatches(const TFileModel &model, int decl, const TSymbol &symbol, const TFileModel *home)
{
    // decl must be a valid index. Dynamic symbols have no declaration and fall to the default,
    // matching none.
    const TDeclaration &d = model.Decls[size_t(decl)];
    if (d.Name != symbol.Name)
        return false;
    switch (symbol.Type) {
    case TSymbol::Variable:
        return &model == home && decl == symbol.Decl;
    case TSymbol::Function:
        return IsFunctionDecl(d) && !d.IsStatic;
    case TSymbol::StaticFunction:
        return &model == home && IsFunctionDecl(d);
    case TSymbol::Member:
        return IsMemberDecl(d);
    case TSymbol::Rule:
        return d.Kind == TDeclKind::Define || d.Kind == TDeclKind::Command || d.Kind == TDeclKind::Translate;
    default:
        return false;
    }
}

// ---- C files ---------------------------------------------------------------

namespace {

// Unlike IsIdent, excludes digits and bytes of 0x80 and above.
bool IsCIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The words and marks of a C text (comments left out), for reading a
// parameter list: identifiers, "..." and single characters.
QList<QByteArray> CTokens(QByteArrayView text)
{
    // Identifiers use IsIdent, so numbers also come out as words; a backslash is skipped like a
    // blank.
    QList<QByteArray> out;
    const char *p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            i += 2;
            while (i < n && !(p[i] == '*' && i + 1 < n && p[i + 1] == '/'))
                ++i;
            i += 2;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '/') {
            while (i < n && p[i] != '\n')
                ++i;
        } else if (IsIdent(c)) {
            const qsizetype s = i;
            while (i < n && IsIdent(p[i]))
                ++i;
            out << QByteArray(p + s, i - s);
        } else if (c == '.' && i + 2 < n && p[i + 1] == '.' && p[i + 2] == '.') {
            out << QByteArrayLiteral("...");
            i += 3;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\') {
            ++i;
        } else {
            out << QByteArray(1, c);
            ++i;
        }
    }
    return out;
}

// The names of a C function's parameters ("int a[ 10 ]" is a, "char * s"
// is s, a function pointer "int ( * cb )( int )" is cb; "void" names
// nothing, "..." stands for any further ones). `list`: inside the parentheses.
QByteArray CParamNames(QByteArrayView list)
{
    const QList<QByteArray> t = CTokens(list);
    QByteArray out;
    auto add = [&](const QByteArray &name) {
        if (!out.isEmpty())
            out.append(", ");
        out.append(name);
    };
    qsizetype k = 0;
    // Each parameter runs to the next comma outside parentheses.
    while (k < t.size()) {
        qsizetype end = k;
        int depth = 0;
        for (; end < t.size(); ++end) {
            if (t[end] == "(")
                ++depth;
            else if (t[end] == ")")
                --depth;
            else if (depth == 0 && t[end] == ",")
                break;
        }
        qsizetype name = -1;
        qsizetype nested = -1;
        for (qsizetype j = k; j < end && nested < 0; ++j)
            if (t[j] == "(")
                nested = j;
        // A lone "..." is kept as written.
        if (end - k == 1 && t[k] == "...") {
            add(t[k]);
        } else if (nested >= 0) {
            // With parentheses, the name is the last identifier in the first group: "int ( * cb )(
            // int )" gives cb.
            for (qsizetype j = nested + 1; j < end && t[j] != ")" && t[j] != "("; ++j)
                if (IsCIdentStart(t[j].at(0)))
                    name = j;
        } else {
            // Otherwise the last token, or the one before the first "[": "char * s" gives s, "int
            // a[ 10 ]" gives a.
            name = end - 1;
            for (qsizetype j = k; j < end; ++j)
                if (t[j] == "[") {
                    name = j - 1;
                    break;
                }
        }
        // Marks, numbers and "void" name nothing, so "( void )" gives an empty list.
        if (name >= k && IsCIdentStart(t[name].at(0)) && t[name] != "void")
            add(t[name]);
        k = end + 1;
    }
    return out;
}

} // namespace

void ScanCDeclarations(QByteArrayView text, int file, int firstLine, TFileModel &model, TNameTable &names)
{
    // Reads C text as characters, not as a parse: it tracks brace depth, open #ifs and the last
    // identifier at depth 0. A "(" after such an identifier, with type words before it and a "{"
    // after the list, is a function definition; HB_FUNC-style macros declare the name in their
    // parentheses, and #define lines declare theirs. Lines count from firstLine, and columns are
    // 1-based byte offsets in the line.
    const char *p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = firstLine;
    qsizetype lineStart = 0;
    int depth = 0;
    bool isStatic = false;
    bool lineBegin = true;
    // Where the statement at depth 0 began (its words before a function's
    // name are the function's type).
    qsizetype statementStart = 0;
    // The open #ifs: the depth at each, and at the end of its first branch
    // (-1 while in it). The braces of one branch only are counted (the
    // first's, as a body written twice, once per branch, is read once).
    std::vector<std::pair<int, int>> conditions;
    // The last identifier at depth 0 and where it is.
    QByteArray lastIdent;
    qsizetype identStart = 0;
    int identLine = 0, identColumn = 0;
    // Each declaration gets its Declaration use; #defines resolve as Unresolved, everything else
    // as Function. The returned reference into model.Decls is valid only until the next push.
    auto addDecl = [&](const QByteArray &name, TDeclKind kind, bool st, int l, int c) -> TDeclaration & {
        TDeclaration d;
        d.Name = names.Intern(name);
        d.Spelling = name;
        d.Kind = kind;
        d.IsStatic = st;
        d.NameRange.Begin = {file, l, c};
        d.NameRange.End = {file, l, c + int(name.size())};
        d.Range = d.NameRange;
        model.Decls.push_back(d);
        TUse u;
        u.Name = d.Name;
        u.Kind = TUseKind::Declaration;
        u.Res = kind == TDeclKind::Define ? TResolution::Unresolved : TResolution::Function;
        u.Decl = int(model.Decls.size()) - 1;
        u.Place = d.NameRange.Begin;
        u.Length = int(name.size());
        model.Uses.push_back(u);
        return model.Decls.back();
    };
    // Called with i on the "\n", so the next line begins at i + 1.
    auto newline = [&]() {
        ++line;
        lineStart = i + 1;
        lineBegin = true;
    };
    // The directive word after "#" at `at` ("define", "else"); `wordAt` its start.
    auto directiveAt = [&](qsizetype at, qsizetype *wordAt = nullptr) {
        // Blanks are allowed between "#" and the word, as in "# define".
        qsizetype k = at + 1;
        while (k < n && (p[k] == ' ' || p[k] == '\t'))
            ++k;
        const qsizetype s = k;
        while (k < n && IsIdent(p[k]))
            ++k;
        if (wordAt)
            *wordAt = k;
        return QByteArrayView(p + s, k - s);
    };
    // From `k`, past blanks, comments and the other branches of an #if
    // that the declaration's first branch stands in (as the line reader of
    // old read them): the "{" of a body, or -1. `l` and `ls` follow the lines.
    auto bodyAfter = [&](qsizetype k, int &l, qsizetype &ls, int &endifs) -> qsizetype {
        // Starts false: a "#" before any newline falls to the last branch and ends the search with
        // -1.
        bool atLineStart = false;
        endifs = 0;
        while (k < n) {
            const char c = p[k];
            if (c == '\n') {
                ++l;
                ls = k + 1;
                atLineStart = true;
                ++k;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++k;
            } else if (c == '/' && k + 1 < n && p[k + 1] == '*') {
                k += 2;
                while (k < n && !(p[k] == '*' && k + 1 < n && p[k + 1] == '/')) {
                    if (p[k] == '\n') {
                        ++l;
                        ls = k + 1;
                    }
                    ++k;
                }
                k += 2;
            } else if (c == '/' && k + 1 < n && p[k + 1] == '/') {
                while (k < n && p[k] != '\n')
                    ++k;
            } else if (c == '#' && atLineStart) {
                const QByteArrayView word = directiveAt(k);
                // An #endif closes a condition the declaration stood in; the count lets the caller
                // pop it.
                if (word == "endif") {
                    ++endifs;
                } else if (word == "else" || word == "elif") {
                    ++endifs;
                    // Passed over to the matching #endif.
                    int nesting = 0;
                    for (;;) {
                        while (k < n && p[k] != '\n')
                            ++k;
                        if (k >= n)
                            return -1;
                        ++l;
                        ls = ++k;
                        while (k < n && (p[k] == ' ' || p[k] == '\t'))
                            ++k;
                        if (k < n && p[k] == '#') {
                            const QByteArrayView w = directiveAt(k);
                            // #ifs nested in the skipped branch are counted, so their #endifs do
                            // not end the skip early.
                            if (w.startsWith("if"))
                                ++nesting;
                            else if (w == "endif" && nesting-- == 0)
                                break;
                        }
                    }
                } else {
                    // Any other directive, such as #define or #if, means no body follows.
                    return -1;
                }
                while (k < n && p[k] != '\n')
                    ++k;
            } else {
                // The first other character decides: "{" is the body, anything else, such as a
                // prototype's ";", is not.
                return c == '{' ? k : -1;
            }
        }
        return -1;
    };
    while (i < n) {
        const char c = p[i];
        if (c == '\n') {
            newline();
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
            continue;
        }
        if (c == '#' && lineBegin) {
            // A preprocessor line, with its continuations; a #define is a
            // declaration (a constant, or a pseudo-function with parameters).
            qsizetype at = 0;
            int defineDecl = -1;
            const QByteArrayView directive = directiveAt(i, &at);
            // At #else the depth the first branch reached is kept and depth returns to the #if's;
            // at #endif the first branch's depth is restored. Example: a first branch that opens
            // "{" ends at depth 1, #else resets to 0, and #endif sets 1 again, so the later
            // branch's braces are not added twice.
            if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
                conditions.emplace_back(depth, -1);
            } else if ((directive == "else" || directive == "elif") && !conditions.empty()) {
                if (conditions.back().second < 0)
                    conditions.back().second = depth;
                depth = conditions.back().first;
            } else if (directive == "endif" && !conditions.empty()) {
                if (conditions.back().second >= 0)
                    depth = conditions.back().second;
                conditions.pop_back();
            }
            // For #define NAME( a, b ) the column is 1-based from the line start and Params
            // becomes "a, b": the tokens between the parentheses on the same line, commas dropped.
            if (directive == "define") {
                while (at < n && (p[at] == ' ' || p[at] == '\t'))
                    ++at;
                if (at < n && IsCIdentStart(p[at])) {
                    const qsizetype s = at;
                    while (at < n && IsIdent(p[at]))
                        ++at;
                    TDeclaration &d = addDecl(QByteArray(p + s, at - s), TDeclKind::Define, false, line, int(s - lineStart) + 1);
                    defineDecl = int(model.Decls.size()) - 1;
                    if (at < n && p[at] == '(') {
                        d.TakesArguments = true;
                        qsizetype e = at + 1;
                        while (e < n && p[e] != ')' && p[e] != '\n')
                            ++e;
                        for (const QByteArray &t : CTokens(QByteArrayView(p + at + 1, e - at - 1)))
                            if (t != ",")
                                d.Params.append(d.Params.isEmpty() ? "" : ", ").append(t);
                    }
                }
            }
            const int firstLine = line;
            int continuedTo = line;
            // Consumes the rest of the directive, including block comments and continued lines.
            while (i < n && p[i] != '\n') {
                if (p[i] == '/' && i + 1 < n && p[i + 1] == '*') {
                    // A comment goes on over its lines: the directive with it.
                    i += 2;
                    while (i < n && !(p[i] == '*' && i + 1 < n && p[i + 1] == '/')) {
                        if (p[i] == '\n') {
                            newline();
                            lineBegin = false;
                        }
                        ++i;
                    }
                    i = std::min(i + 2, n);
                    continue;
                }
                // A backslash before LF or CR LF continues the directive onto the next line, which
                // continuedTo follows.
                if (p[i] == '\\' && i + 1 < n && p[i + 1] == '\n') {
                    ++i;
                    newline();
                    continuedTo = line;
                } else if (p[i] == '\\' && i + 2 < n && p[i + 1] == '\r' && p[i + 2] == '\n') {
                    i += 2;
                    newline();
                    continuedTo = line;
                }
                ++i;
            }
            // (The line a "\\" continues it to: a comment's lines are not the directive's.)
            if (defineDecl >= 0 && continuedTo > firstLine)
                model.Decls[size_t(defineDecl)].HeadLastLine = continuedTo;
            // A directive ends the statement, so type words never reach back across it.
            statementStart = i;
            continue;
        }
        lineBegin = false;
        if (c == '/' && i + 1 < n && p[i + 1] == '/') {
            while (i < n && p[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            i += 2;
            while (i < n && !(p[i] == '*' && i + 1 < n && p[i + 1] == '/')) {
                if (p[i] == '\n')
                    newline();
                ++i;
            }
            lineBegin = false;
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            // To its closing quote; an unclosed one ends with its line (whose
            // end is still counted).
            ++i;
            while (i < n && p[i] != c && p[i] != '\n') {
                // A backslash skips the next character unless it is a newline, so an escaped quote
                // does not close the literal.
                if (p[i] == '\\' && i + 1 < n && p[i + 1] != '\n')
                    ++i;
                ++i;
            }
            if (i < n && p[i] == c)
                ++i;
            continue;
        }
        if (IsIdent(c) && !(c >= '0' && c <= '9')) {
            const qsizetype s = i;
            while (i < n && IsIdent(p[i]))
                ++i;
            // Only identifiers at depth 0 can name a function; "static" anywhere in the statement
            // marks it static until the statement ends.
            if (depth == 0) {
                lastIdent = QByteArray(p + s, i - s);
                identStart = s;
                identLine = line;
                identColumn = int(s - lineStart) + 1;
                if (lastIdent == "static")
                    isStatic = true;
            }
            continue;
        }
        // Numbers are consumed whole, suffix letters included, so those letters are not read as
        // identifiers.
        if (c >= '0' && c <= '9') {
            while (i < n && IsIdent(p[i]))
                ++i;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Depth never goes below 0; back at depth 0, a closing brace ends the statement.
            if (depth > 0)
                --depth;
            if (depth == 0) {
                isStatic = false;
                statementStart = i + 1;
            }
        } else if (c == ';' && depth == 0) {
            isStatic = false;
            lastIdent.clear();
            statementStart = i + 1;
        } else if (c == '(' && depth == 0 && !lastIdent.isEmpty()) {
            const QByteArray ident = lastIdent;
            const int l = identLine, col = identColumn;
            const qsizetype nameStart = identStart;
            lastIdent.clear();
            // The parenthesised list, then what follows it.
            int parens = 0;
            qsizetype j = i;
            QByteArray inner;
            int innerLine = 0, innerColumn = 0;
            // Scans to the matching ")", counting lines; the first identifier directly inside the
            // outer parentheses is kept for HB_FUNC( NAME ).
            for (; j < n; ++j) {
                if (p[j] == '\n') {
                    ++line;
                    lineStart = j + 1;
                }
                if (p[j] == '(')
                    ++parens;
                else if (p[j] == ')' && --parens == 0)
                    break;
                else if (parens == 1 && IsIdent(p[j]) && inner.isEmpty()) {
                    qsizetype e = j;
                    while (e < n && IsIdent(p[e]))
                        ++e;
                    inner = QByteArray(p + j, e - j);
                    innerLine = line;
                    innerColumn = int(j - lineStart) + 1;
                    j = e - 1;
                }
            }
            // The text between the parentheses, empty when no ")" was found.
            const QByteArrayView list(p + i + 1, std::max<qsizetype>(0, std::min(j, n) - i - 1));
            i = j + 1;
            if (ident == "HB_FUNC" || ident == "HB_FUNC_STATIC" || ident == "HB_FUNC_TRANSLATE") {
                // HB_FUNC_TRANSLATE( NAME, OTHER ): NAME calls OTHER. An
                // HB_FUNC without its body (HB_FUNC_STATIC( NAME );) only
                // says that it is there.
                int l2 = line, endifs = 0;
                qsizetype ls2 = lineStart;
                // The declaration's position is that of NAME inside the parentheses.
                if (!inner.isEmpty() && (ident == "HB_FUNC_TRANSLATE" || bodyAfter(i, l2, ls2, endifs) >= 0))
                    addDecl(inner, TDeclKind::Function, ident == "HB_FUNC_STATIC", innerLine, innerColumn);
                isStatic = false;
                statementStart = i;
                continue;
            }
            // Control words and these macros take parentheses but declare nothing.
            static const char *const notFunctions[] = {"if", "while", "for", "switch", "return", "sizeof", "HB_FUNC_EXTERN",
                                                       "HB_FUNC_INIT", "HB_FUNC_EXIT"};
            bool skip = false;
            for (const char *w : notFunctions)
                skip = skip || ident == w;
            if (skip)
                continue;
            // A definition has words before its name (its type): a macro
            // used as a statement (HB_FUNC_UR_SUPER( NAME ) { ... }) is none.
            const QList<QByteArray> type = CTokens(QByteArrayView(p + statementStart, std::max<qsizetype>(0, nameStart - statementStart)));
            // The tokens from the statement's start to the name, e.g. "static int" for "static int
            // foo( ... )", kept as ReturnType.
            if (type.isEmpty())
                continue;
            int bodyLine = line;
            qsizetype bodyLineStart = lineStart;
            int endifs = 0;
            // Only definitions count: a prototype or call is followed by something other than "{"
            // and is skipped.
            const qsizetype body = bodyAfter(i, bodyLine, bodyLineStart, endifs);
            if (body < 0)
                continue;
            // The #ifs whose other branches were passed over are closed.
            for (; endifs > 0 && !conditions.empty(); --endifs)
                conditions.pop_back();
            TDeclaration &d = addDecl(ident, TDeclKind::CFunction, isStatic, l, col);
            d.Params = CParamNames(list);
            d.ReturnType = type.join(' ');
            // What stood between the declaration's first branch and its body is passed over.
            i = body;
            // i stops on the "{" itself, so the next iteration counts it and the body's braces
            // track depth from there.
            line = bodyLine;
            lineStart = bodyLineStart;
            continue;
        } else if (depth == 0) {
            lastIdent.clear();
        }
        ++i;
    }
}

TFileModel BuildCFileModel(const QString &path, const QByteArray &utf8, TNameTable &names)
{
    TFileModel m;
    m.Path = path;
    m.Files << path;
    m.IsC = true;
    ScanCDeclarations(utf8, 0, 1, m, names);
    AddTextNames(utf8, m);
    m.BuildIndexes();
    return m;
}

} // namespace vorn
