#pragma once
// The project index: the code model of every file of a project or
// workspace, kept on worker threads. It is told the files, the
// preprocessor's options and the editors' texts as they change; a change
// re-analyses that file alone (and, for a header, the files that include
// it). Queries never wait for the analysis: they read an immutable
// snapshot of what is analysed so far (take one with Snapshot() and ask
// it; it stays valid and unchanged as long as it is held).
//
// Harbour files (.prg and the like) are preprocessed and parsed; C files
// (.c, .cpp, .h...) are scanned for HB_FUNC and C function definitions;
// headers (.ch) are read through the files that include them.

#include "codemodel/filemodel.h"
#include "codemodel/preprocessor.h"
#include "codemodel/projectchecks.h"
#include "codemodel/sourcetext.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct TCodeModelOptions
{
    // Include folders, -D defines, the compiler's include folder. Its
    // KeepTokens and ReadFile are the model's own.
    TPPOptions Preprocessor;
    TOemFileRule OemFile;
    int Workers = 1; // analysing threads (1 or 2)
};

// A declaration found by a query, with the file it is in.
struct TSymbolInfo
{
    QString File;
    TDeclaration Decl;
    QByteArray ContainerName; // the routine or class it belongs to
};

struct TLocation
{
    QString File;
    int Line = 0;
    int Column = 0; // 1-based byte column
    int Length = 0;
    TUseKind Kind = TUseKind::Reference;
    bool Generated = false; // a rule wrote it (the line that used the rule)
    // The name stands at the place in the file's text as analysed, on a
    // line of ASCII alone (its byte column is its UTF-16 one).
    bool PlainText = false;
    friend bool operator==(const TLocation &a, const TLocation &b)
    {
        return a.File == b.File && a.Line == b.Line && a.Column == b.Column;
    }
};

struct TCompletionCandidate
{
    QByteArray Name;
    TDeclKind Kind = TDeclKind::Function;
    QByteArray Params;
    QString File;
    int Line = 0;          // 1-based line of the name
    bool IsStatic = false;
    QByteArray ClassName;  // of a method or data member
};

// One state of the index. Cheap to hold; never changes.
class TCodeModelSnapshot
{
public:
    std::vector<std::shared_ptr<const TFileModel>> Models;
    QHash<QString, int> ByPath; // into Models
    std::shared_ptr<TNameTable> Names;
    std::shared_ptr<const TKnownFunctions> Known;
    // Nothing was left to analyse when this state was made: the project's
    // checks speak only then (half a project would find unused functions
    // whose callers are not read yet).
    bool Settled = false;

    const TFileModel *Model(const QString &path) const;
    // The model that holds the file: its own, or for a header the first
    // analysed file that includes it; `fileIndex` gets the file's index in it.
    const TFileModel *ModelHolding(const QString &path, int &fileIndex) const;

    // The structure of a file: routines, classes and their members,
    // #defines and rules written in it (not the variables), in file order.
    std::vector<TSymbolInfo> Symbols(const QString &path) const;
    // The global declarations of a name: functions and procedures (the
    // STATIC ones of `fromFile` too), classes, members, C functions and
    // HB_FUNCs, #defines.
    std::vector<TSymbolInfo> Declarations(const QByteArray &name, const QString &fromFile = {}) const;
    // Every use of the symbol at the place (declarations included), from
    // the index: a LOCAL within its routine, a STATIC function within its
    // file, a function across the project, a member by its sends and
    // declarations. Empty when no name is there.
    std::vector<TLocation> References(const QString &path, int line, int column) const;
    // Every use of a name across the index, whatever it stands for (names
    // compared without case): for a place the model read no use at, such
    // as code an #if leaves out.
    std::vector<TLocation> ReferencesOfName(const QByteArray &name) const;
    // What the name at the place is declared as (for hovers and going to
    // the declaration): its declarations, parameters included.
    std::vector<TSymbolInfo> DeclarationsAt(const QString &path, int line, int column) const;
    // Names to offer at a place: after ':' the members of the project's
    // classes; else the routine's locals, statics and parameters, the file's
    // statics and #defines, the project's functions. `prefix` filters
    // (any case); at most `limit` names, those nearest the place first.
    std::vector<TCompletionCandidate> Completions(const QString &path, int line, int column, const QByteArray &prefix,
                                                  bool afterSend, size_t limit = SIZE_MAX) const;
    // The routine at a place; nullopt when none.
    std::optional<TSymbolInfo> RoutineAt(const QString &path, int line, int column) const;
    // What the whole project tells of a file (projectchecks.h): worked out
    // once per snapshot and file; none until the snapshot is Settled.
    std::vector<TCodeDiagnostic> ProjectDiagnostics(const QString &path) const;
    // The same when already worked out for this snapshot (nothing is
    // worked out here: for a face that must not wait).
    std::optional<std::vector<TCodeDiagnostic>> ProjectDiagnosticsIfReady(const QString &path) const;
    size_t MemoryBytes() const;

    // Made afresh with each snapshot (a copy starts with an empty one).
    struct TCache;
    std::shared_ptr<TCache> Cache;
};

class TCodeModelPrivate;

class TCodeModel
{
public:
    explicit TCodeModel(const TCodeModelOptions &options = {});
    ~TCodeModel();
    TCodeModel(const TCodeModel &) = delete;
    TCodeModel &operator=(const TCodeModel &) = delete;

    // New options: everything is analysed again.
    void SetOptions(const TCodeModelOptions &options);
    // The files of the project or workspace (absolute paths). Files no
    // longer listed (and not open in an editor) leave the index.
    void SetFiles(const QStringList &files);
    // An editor's text of a file (it wins over the disk, for the file and
    // for the files that include it); ClearText goes back to the disk.
    void SetText(const QString &path, const QString &text);
    void ClearText(const QString &path);
    // The file changed on the disk.
    void FileChanged(const QString &path);
    // The functions the runtime and the references know (for the hints on
    // calls of unknown functions).
    void SetKnownFunctions(std::shared_ptr<const TKnownFunctions> known);

    std::shared_ptr<const TCodeModelSnapshot> Snapshot() const;
    // Waits until the file's analysis is up to date with every change told
    // so far; false when the time ran out.
    bool WaitForFile(const QString &path, int timeoutMs);
    // Waits until nothing is left to analyse.
    bool WaitIdle(int timeoutMs);
    // Called on a worker thread after a file's analysis landed in the
    // snapshot (a window marshals it to its thread).
    void SetAnalysedCallback(std::function<void(const QString &path)> callback);
    // Called on a worker thread once the project's checks of a file are
    // worked out (after a pause in the typing; the snapshot then has them).
    void SetProjectCheckedCallback(std::function<void(const QString &path)> callback);

private:
    std::unique_ptr<TCodeModelPrivate> d;
};

// Which reader a file goes to.
enum class TSourceLanguage { None, Harbour, Header, C };
TSourceLanguage SourceLanguageOf(const QString &path);

} // namespace vorn
