/*
 * Checks one file of the project against a project-wide index, which holds global declarations,
 * names used other than in their declaration, names referenced without a call, and hashes of words
 * in strings and C code. A call that passes more arguments than every same-named callable reads
 * gets a W0016 warning. A call of a name found nowhere gets one hint per name. A non-static
 * routine that nothing calls gets a hint. ProjectDiagnostics takes the file's model, builds the
 * index when none is given, and runs a Checker, which runs the call checks, then the
 * unused-routine check, then sorts the results by line and column. The set of known functions
 * comes from the runtime libraries' ar symbol tables, the compiler's own names and the names the
 * caller adds.
 */
#include "codemodel/projectchecks.h"

#include "codemodel/codemodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace vorn {

namespace {

// untranslated: the compiler's own text, so that it reads like the compiler's W0016.
const char kParamCount[] = "Invalid number of parameters %1, expected %2";

// Reads four bytes as an unsigned big-endian number, so the caller must have four bytes at p; e.g.
// bytes 00 00 01 02 give 258.
quint32 BigEndian32(const char *p)
{
    return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8) | quint32(uchar(p[3]));
}

// CFunction is not callable here, so a target that includes a C function is marked uncounted by
// TTarget::Add.
bool IsCallable(TDeclKind k)
{
    return k == TDeclKind::Function || k == TDeclKind::Procedure;
}

// What "expected" says of a routine that reads at most `most` arguments
// (fewer are always allowed: a missing argument is NIL).
QString Expected(int most)
{
    // E.g. most 3 gives "0 to 3", which makes the message "Invalid number of parameters 5,
    // expected 0 to 3".
    if (most == 0)
        return QStringLiteral("0");
    if (most == 1)
        return QStringLiteral("0 or 1"); // untranslated: the compiler's wording
    return QStringLiteral("0 to %1").arg(most); // untranslated: the compiler's wording
}

// Keeps references to the snapshot, the home file, the known set and the index for one run; Run
// moves Out away, so a Checker gives its diagnostics through a single Run.
class Checker
{
public:
    Checker(const TCodeModelSnapshot &s, const TFileModel &home, const TKnownFunctions *known, const TProjectIndex &index)
        : S(s), Home(home), Known(known), Index(index) {}

    std::vector<TCodeDiagnostic> Run()
    {
        CallChecks();
        UnusedRoutines();
        // stable_sort keeps diagnostics at the same line and column in the order the checks added
        // them.
        std::stable_sort(Out.begin(), Out.end(), [](const TCodeDiagnostic &a, const TCodeDiagnostic &b) {
            return std::tie(a.Line, a.Column) < std::tie(b.Line, b.Column);
        });
        return std::move(Out);
    }

private:
    const TCodeModelSnapshot &S;
    const TFileModel &Home;
    const TKnownFunctions *Known;
    const TProjectIndex &Index;
    std::vector<TCodeDiagnostic> Out;

    void Add(TCodeDiagnostic::Severity level, const TSrcPlace &at, int length, const QByteArray &code, const QString &message)
    {
        TCodeDiagnostic d;
        d.Level = level;
        // File 0 is the home file itself; EndColumn is the start column plus length, in the same
        // units as at.Column.
        d.File = 0;
        d.Line = at.Line;
        d.Column = at.Column;
        d.EndColumn = at.Column + length;
        d.Code = code;
        d.Message = message;
        Out.push_back(std::move(d));
    }

    // What a call of `name` reaches: this file's STATIC routine, else the
    // project's global declarations of the name (none: Declared false).
    TProjectIndex::TTarget Target(TNameId name) const
    {
        TProjectIndex::TTarget local;
        Home.ForEachDeclOf(name, [&](int d) {
            const TDeclaration &decl = Home.Decls[size_t(d)];
            if (decl.IsStatic && (IsCallable(decl.Kind) || decl.Kind == TDeclKind::CFunction))
                local.Add(decl);
        });
        // A static routine of this file hides any global of the same name, so the project's
        // declarations are not merged in.
        if (local.Declared)
            return local;
        // QHash::value gives a default TTarget, with Declared false, for a name that has no global
        // declaration.
        return Index.Globals.value(name);
    }

    void CallChecks()
    {
        QSet<TNameId> unknownSeen;
        for (const TUse &u : Home.Uses) {
            // Only calls written in this file itself, not in its included files, and not generated
            // by the model are checked.
            if (u.Kind != TUseKind::Call || u.Place.File != 0 || u.Generated)
                continue;
            const TProjectIndex::TTarget target = Target(u.Name);
            if (!target.Declared) {
                UnknownCall(u, unknownSeen);
                continue;
            }
            // Args below zero means the count is unknown. E.g. a call with 4 arguments of a
            // routine whose largest MaxArgs is 2 warns "expected 0 to 2"; fewer arguments than
            // Most never warn.
            if (u.Args >= 0 && target.Counted && u.Args > target.Most)
                Add(TCodeDiagnostic::Warning, u.Place, u.Length, "W0016",
                    QString::fromLatin1(kParamCount).arg(u.Args).arg(Expected(target.Most)));
        }
    }

    void UnknownCall(const TUse &u, QSet<TNameId> &seen)
    {
        // Until the libraries have been read, a name missing from the set proves nothing, so no
        // hint is given; without a name table there is no text to look up.
        if (!Known || !Known->HasLibraries || !S.Names)
            return;
        const QByteArray name = S.Names->Text(u.Name);
        // The check stays silent for library, API and reference names, for names referenced
        // without a call, and for names whose hash occurs in some string or C code.
        if (Known->Names.contains(name) || Index.Referenced.contains(u.Name) || Index.TextNames.contains(TextNameHash(name)))
            return;
        // One hint per name and file is enough to find them all.
        if (seen.contains(u.Name))
            return;
        seen.insert(u.Name);
        Add(TCodeDiagnostic::Hint, u.Place, u.Length, {},
            QCoreApplication::translate("vorn::TProjectChecks",
                                        "A função '%1' não é declarada no projeto, nas bibliotecas nem na referência")
                .arg(QString::fromUtf8(name)));
    }

    void UnusedRoutines()
    {
        // Cleared by the first routine-kind declaration written in this file, whatever its kind,
        // so only that one is exempt.
        bool first = true;
        for (const TDeclaration &d : Home.Decls) {
            if (!IsRoutineKind(d.Kind) || d.NameRange.Begin.File != 0 || d.Generated)
                continue;
            // A file's first routine may be where the program starts.
            const bool start = first;
            first = false;
            // Static, entry and nested routines (Container set) and non-callable routine kinds are
            // never reported.
            if (start || !IsCallable(d.Kind) || d.IsStatic || d.Entry || d.Container >= 0 || S.Names == nullptr)
                continue;
            const QByteArray name = S.Names->Text(d.Name);
            // MAIN is skipped by its text; Used holds names seen in any file other than at their
            // declaration.
            if (name == "MAIN" || Index.Used.contains(d.Name) || Index.TextNames.contains(TextNameHash(name)))
                continue;
            // The hint spans the routine's name as it is spelled at its declaration.
            Add(TCodeDiagnostic::Hint, d.NameRange.Begin, int(d.Spelling.size()), {},
                QCoreApplication::translate("vorn::TProjectChecks", "Nada no projeto chama '%1'")
                    .arg(QString::fromUtf8(d.Spelling)));
        }
    }
};

} // namespace

void AddArchiveFunctions(const QByteArray &archive, QSet<QByteArray> &names)
{
    static const char magic[] = "!<arch>\n";
    if (!archive.startsWith(magic))
        return;
    // After the 8-byte magic comes a 60-byte member header: the name in bytes 0 to 15 and the
    // decimal size in bytes 48 to 57.
    qsizetype at = 8;
    // The symbol table is the first member, "/" (GNU) or "/SYM64/".
    if (archive.size() < at + 60)
        return;
    const QByteArray member = archive.mid(at, 16).trimmed();
    const qlonglong size = archive.mid(at + 48, 10).trimmed().toLongLong();
    at += 60;
    // toLongLong gives 0 for a size it cannot parse, so an unparsable, non-positive or too large
    // size stops the read.
    if (size <= 0 || size > archive.size() - at)
        return;
    const char *table = archive.constData() + at;
    qsizetype count = 0, offsetBytes = 0;
    if (member == "/") {
        if (size < 4)
            return;
        count = BigEndian32(table);
        offsetBytes = 4;
    } else if (member == "/SYM64/") {
        if (size < 8)
            return;
        // Only the low four bytes of the eight-byte big-endian count are read.
        count = qsizetype(BigEndian32(table + 4)); // no table holds four billion names
        offsetBytes = 8;
    } else {
        return;
    }
    qsizetype p = offsetBytes;
    // The offsets must fit in the table; e.g. size 100 with 4-byte offsets allows at most (100 -
    // 4) / 4 = 24 names.
    if (count < 0 || count > (size - p) / offsetBytes)
        return;
    // The NUL-terminated names start after the offset array.
    p += count * offsetBytes;
    // p < size stops at the table's end even when fewer names are present than count; std::find
    // makes a name with no NUL end at the table's end.
    for (qsizetype i = 0; i < count && p < size; ++i) {
        const qsizetype end = std::find(table + p, table + size, '\0') - table;
        const QByteArrayView symbol(table + p, end - p);
        // Only Harbour function symbols count: HB_FUN_MYFUNC adds the folded MYFUNC, and a bare
        // "HB_FUN_" adds nothing.
        if (symbol.startsWith("HB_FUN_") && symbol.size() > 7)
            names.insert(FoldName(symbol.sliced(7)));
        p = end + 1;
    }
}

QSet<QByteArray> HarbourLibraryFunctions(const QString &libFolder)
{
    QSet<QByteArray> names;
    if (libFolder.isEmpty())
        return names;
    // Every .a file under the folder is read, including files in its subfolders.
    QDirIterator it(libFolder, {QStringLiteral("*.a")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A runtime library is a few megabytes; a bigger file is not one.
        if (file.size() > 256 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
            continue;
        // A file that does not start with the ar magic adds nothing.
        AddArchiveFunctions(file.readAll(), names);
    }
    return names;
}

std::shared_ptr<const TKnownFunctions> HarbourKnownFunctions(const QString &includeFolder, const QStringList &more)
{
    auto known = std::make_shared<TKnownFunctions>();
    if (!includeFolder.isEmpty())
        known->Names = HarbourLibraryFunctions(QDir(includeFolder).absoluteFilePath(QStringLiteral("../lib")));
    // Set before the compiler's own names and the extra names go in, so it tells only whether any
    // library function was found.
    known->HasLibraries = !known->Names.isEmpty();
    // What the compiler itself reads as calls: no library holds them.
    for (const char *own : {"IIF", "IF", "QSELF", "_GET_", "HB_I18N_GETTEXT_NOOP", "HB_I18N_NGETTEXT_NOOP"})
        known->Names.insert(own);
    // An extra name may carry a trailing "()": " MyFunc() " becomes MyFunc before it is folded.
    for (const QString &name : more) {
        QString bare = name.trimmed();
        if (bare.endsWith(QLatin1String("()")))
            bare.chop(2);
        if (!bare.isEmpty())
            known->Names.insert(FoldName(bare.toUtf8()));
    }
    return known;
}

// Declared turns on with any declaration. Counted turns off for good as soon as one declaration is
// not a callable with a known MaxArgs, or is generated. Most keeps the largest MaxArgs; e.g.
// declarations taking 2 and 3 give 3.
void TProjectIndex::TTarget::Add(const TDeclaration &d)
{
    Declared = true;
    if (!IsCallable(d.Kind) || d.MaxArgs < 0 || d.Generated)
        Counted = false;
    else
        Most = std::max<int>(Most, d.MaxArgs);
}

std::shared_ptr<const TProjectIndex> BuildProjectIndex(const TCodeModelSnapshot &snapshot)
{
    auto index = std::make_shared<TProjectIndex>();
    for (const auto &m : snapshot.Models) {
        // Non-static declarations that are not variables become globals; static routines are
        // reached only through Checker::Target in their own file.
        for (const TDeclaration &d : m->Decls)
            if (!IsVariableKind(d.Kind) && !d.IsStatic)
                index->Globals[d.Name].Add(d);
        for (const TUse &u : m->Uses) {
            // A Reference use also goes into Used, because only Declaration uses are left out of
            // it.
            if (u.Kind == TUseKind::Reference)
                index->Referenced.insert(u.Name);
            if (u.Kind != TUseKind::Declaration)
                index->Used.insert(u.Name);
        }
        for (const uint32_t hash : m->TextNames)
            index->TextNames.insert(hash);
    }
    return index;
}

std::vector<TCodeDiagnostic> ProjectDiagnostics(const TCodeModelSnapshot &snapshot, const QString &path,
                                                const TKnownFunctions *known, const TProjectIndex *index)
{
    // Paths without a model and C files have no project diagnostics.
    const TFileModel *home = snapshot.Model(path);
    if (!home || home->IsC)
        return {};
    // own keeps an index built here alive while the Checker runs.
    std::shared_ptr<const TProjectIndex> own;
    if (!index) {
        own = BuildProjectIndex(snapshot);
        index = own.get();
    }
    return Checker(snapshot, *home, known, *index).Run();
}

} // namespace vorn
