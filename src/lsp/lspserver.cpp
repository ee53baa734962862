#include "lsp/lspserver.h"

#include "lsp/lspanswer.h"
#include "format/formatter.h"
#include "lsp/lspformat.h"
#include "lsp/lspfeatures.h"
#include "lsp/lspnavigation.h"
#include "core/language.h"
#include "core/messagesink.h"
#include "core/text.h"
#include "core/treewatch.h"
#include "core/truth.h"
#include "protocol/endpoint.h"
#include "help/harbourreference.h"
#include "process/messageparser.h"
#include "process/platformchildprocess.h"
#include "codemodel/analysis.h"
#include "codemodel/codemodel.h"
#include "codemodel/sourcetext.h"
#include "textutils/apilists.h"
#include "textutils/modeluses.h"
#include "textutils/modelcompletion.h"
#include "textutils/completion.h"
#include "textutils/modeltags.h"
#include "textutils/sourceparser.h"
#include "textutils/symbolrefs.h"
#include "textutils/taglist.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <map>
#include <mutex>

namespace vorn {

namespace {

// A message that is no JSON: JSON-RPC's parse error.
constexpr int kParseError = -32700;

// Files a folder without a project brings, and how many at most.
constexpr int kMaxWorkspaceFiles = 20000; // unless initializationOptions.maxFiles says otherwise
// Folders the server watches itself for changes on the disk (when the
// editor does not watch for it), and how changes gather before they are
// taken on: a pause, or at the latest a second after the first.
constexpr int kMaxWatchedFolders = 8192;
constexpr int kWatchQuietMs = 200;
constexpr int kWatchLatestMs = 1000;
// Files bigger than this are not read for symbols.
constexpr qint64 kMaxIndexedBytes = 16 * 1024 * 1024;
// Completion rows at most; the list says it is incomplete beyond.
constexpr int kMaxCompletionItems = 300;
constexpr int kMaxWorkspaceSymbols = 500;
// How long a compile for diagnostics may take.
constexpr int kCompileTimeoutMs = 60000;
// The worker's lane of the compiles: the searches (references, rename) on
// the first lane do not wait for a compile.
constexpr int kCompileLane = 1;

bool isSourceFile(const QString &path)
{
    static const QStringList suffixes{QStringLiteral("prg"), QStringLiteral("ch"), QStringLiteral("c"),
                                      QStringLiteral("h"),   QStringLiteral("cpp"), QStringLiteral("hpp")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

bool isXbaseFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("prg") || suffix == QLatin1String("ch");
}

// The protocol's symbol and completion kinds for a symbol's kind.
int symbolKind(const TTagItem &item)
{
    switch (item.Kind) {
    case ptClass: return 5;                        // Class
    case ptMethod: case ptMethodInline: return 6;  // Method
    case ptConstant: case ptPseudoFUNC: return 14; // Constant
    default: return 12;                            // Function
    }
}

int completionKind(const TTagItem &item)
{
    switch (item.Kind) {
    case ptClass: return 7;                        // Class
    case ptMethod: case ptMethodInline: return 2;  // Method
    case ptConstant: return 21;                    // Constant
    case ptNone: return item.ClassName.isEmpty() ? 6 : 5; // Variable, Field
    default: return 3;                             // Function
    }
}

// "<a>, [<b>]" into its parameters, commas inside brackets kept.
QStringList splitParams(const QString &params)
{
    QStringList out;
    int depth = 0;
    QString current;
    for (const QChar ch : params) {
        if (ch == u'(' || ch == u'[' || ch == u'{' || ch == u'<')
            ++depth;
        else if ((ch == u')' || ch == u']' || ch == u'}' || ch == u'>') && depth > 0)
            --depth;
        if (ch == u',' && depth == 0) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Where `name` stands in `line` (ignoring case, as a whole word); -1 when not.
int wordColumn(QStringView line, const QString &name)
{
    for (qsizetype at = line.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const bool before = at > 0 && (line.at(at - 1).isLetterOrNumber() || line.at(at - 1) == u'_');
        const qsizetype end = at + name.size();
        const bool after = end < line.size() && (line.at(end).isLetterOrNumber() || line.at(end) == u'_');
        if (!before && !after)
            return int(at);
    }
    return -1;
}

// A value as JSON text, as QJsonDocument writes it inside a message.
QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Places in a text (line, column, length), packed as they come: the line as
// the difference to the place before (zigzag), each number in 7-bit
// groups; a use costs a few bytes.
class TPackedPlaces
{
public:
    void Add(int line, int column, int length)
    {
        const qint64 delta = qint64(line) - m_lastLine;
        put(delta < 0 ? (quint64(-delta) << 1) - 1 : quint64(delta) << 1);
        put(quint64(std::max(0, column)));
        put(quint64(std::max(0, length)));
        m_lastLine = line;
        ++m_count;
    }
    size_t Count() const { return m_count; }

    class Reader
    {
    public:
        explicit Reader(const TPackedPlaces &places) : m_bytes(places.m_bytes) {}
        bool Next(int &line, int &column, int &length)
        {
            if (m_at >= m_bytes.size())
                return false;
            const quint64 zigzag = get();
            m_line += zigzag & 1 ? -qint64((zigzag + 1) >> 1) : qint64(zigzag >> 1);
            line = int(m_line);
            column = int(get());
            length = int(get());
            return true;
        }

    private:
        quint64 get()
        {
            quint64 value = 0;
            for (int shift = 0; m_at < m_bytes.size(); shift += 7) {
                const uchar b = uchar(m_bytes.at(m_at++));
                value |= quint64(b & 0x7f) << shift;
                if (!(b & 0x80))
                    break;
            }
            return value;
        }
        const QByteArray &m_bytes;
        qsizetype m_at = 0;
        qint64 m_line = 0;
    };

private:
    void put(quint64 value)
    {
        while (value >= 0x80) {
            m_bytes.append(char(value | 0x80));
            value >>= 7;
        }
        m_bytes.append(char(value));
    }
    QByteArray m_bytes;
    qint64 m_lastLine = 0;
    size_t m_count = 0;
};

// --- the requests' arguments ---

struct TDocumentId
{
    QString uri;
};
bool FromJson(const QJsonValue &v, TDocumentId &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri);
}

} // namespace

// Beside TLspPosition, where the readers look for it.
bool FromJson(const QJsonValue &v, TLspPosition &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("line", out.line).Required("character", out.character);
}

namespace {

struct TDocumentArgs
{
    TDocumentId textDocument;
};
bool FromJson(const QJsonValue &v, TDocumentArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument);
}

struct TPositionArgs
{
    TDocumentId textDocument;
    TLspPosition position;
};
bool FromJson(const QJsonValue &v, TPositionArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Required("position", out.position);
}

struct TReferenceContext
{
    bool includeDeclaration = true;
};
bool FromJson(const QJsonValue &v, TReferenceContext &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("includeDeclaration", out.includeDeclaration);
}

struct TReferenceArgs
{
    TDocumentId textDocument;
    TLspPosition position;
    TReferenceContext context;
};
bool FromJson(const QJsonValue &v, TReferenceArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("textDocument", out.textDocument)
        .Required("position", out.position)
        .Optional("context", out.context);
}

struct TRenameArgs
{
    TDocumentId textDocument;
    TLspPosition position;
    QString newName;
};
bool FromJson(const QJsonValue &v, TRenameArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("textDocument", out.textDocument)
        .Required("position", out.position)
        .Required("newName", out.newName);
}

struct TLspRangeArgs
{
    TLspPosition start, end;
};
bool FromJson(const QJsonValue &v, TLspRangeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("start", out.start).Required("end", out.end);
}

// semanticTokens/full/delta: the result the editor holds.
struct TSemanticTokensDeltaArgs
{
    TDocumentId textDocument;
    QString previousResultId;
};
bool FromJson(const QJsonValue &v, TSemanticTokensDeltaArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Required("previousResultId", out.previousResultId);
}

// An item of the call or type hierarchy, known again by its file and the
// start of its name.
struct THierarchyItem
{
    QString uri;
    TLspRangeArgs selectionRange;
};
bool FromJson(const QJsonValue &v, THierarchyItem &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri).Required("selectionRange", out.selectionRange);
}

struct THierarchyArgs
{
    THierarchyItem item;
};
bool FromJson(const QJsonValue &v, THierarchyArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("item", out.item);
}

struct TCodeActionContext
{
    QStringList only;
};
bool FromJson(const QJsonValue &v, TCodeActionContext &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("only", out.only);
}

// codeAction, inlayHint: a range of a document.
struct TDocumentRangeArgs
{
    TDocumentId textDocument;
    TLspRangeArgs range;
    TCodeActionContext context;
};
bool FromJson(const QJsonValue &v, TDocumentRangeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Required("range", out.range).Optional("context", out.context);
}

struct TSelectionRangeArgs
{
    TDocumentId textDocument;
    std::vector<TLspPosition> positions;
};
bool FromJson(const QJsonValue &v, TSelectionRangeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Required("positions", out.positions);
}

// textDocument/formatting and rangeFormatting (the editor's tab options are
// the settings file's business); onTypeFormatting with the character typed.
struct TFormattingArgs
{
    TDocumentId textDocument;
    std::optional<TLspRangeArgs> range;
};
bool FromJson(const QJsonValue &v, TFormattingArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Optional("range", out.range);
}

struct TOnTypeFormattingArgs
{
    TDocumentId textDocument;
    TLspPosition position;
    QString ch;
};
bool FromJson(const QJsonValue &v, TOnTypeFormattingArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("textDocument", out.textDocument)
        .Required("position", out.position)
        .Required("ch", out.ch);
}

struct TWorkspaceSymbolArgs
{
    QString query;
};
bool FromJson(const QJsonValue &v, TWorkspaceSymbolArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("query", out.query);
}

struct TWorkspaceFolder
{
    QString uri;
};
bool FromJson(const QJsonValue &v, TWorkspaceFolder &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri);
}

// What the editor may tell the server beyond the protocol: the project
// file, the Harbour compiler.
struct TInitializationOptions
{
    QString project;
    QString harbour;
    int maxFiles = kMaxWorkspaceFiles; // the workspace's source files read, at most
};
bool FromJson(const QJsonValue &v, TInitializationOptions &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("project", out.project).Optional("harbour", out.harbour).Optional("maxFiles", out.maxFiles);
}

struct TInitializeArgs
{
    QString locale;
    std::vector<TWorkspaceFolder> workspaceFolders;
    QString rootUri;
    QString rootPath;
    TInitializationOptions initializationOptions;
    QJsonObject capabilities;
};
bool FromJson(const QJsonValue &v, TInitializeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Optional("capabilities", out.capabilities)
        .Optional("locale", out.locale)
        .Optional("workspaceFolders", out.workspaceFolders)
        .Optional("rootUri", out.rootUri)
        .Optional("rootPath", out.rootPath)
        .Optional("initializationOptions", out.initializationOptions);
}

struct TOpenedDocument
{
    QString uri;
    QString text;
    int version = 0;
};
bool FromJson(const QJsonValue &v, TOpenedDocument &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri).Required("text", out.text).Optional("version", out.version);
}

struct TDidOpenArgs
{
    TOpenedDocument textDocument;
};
bool FromJson(const QJsonValue &v, TDidOpenArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument);
}

struct TVersionedDocument
{
    QString uri;
    int version = 0;
};
bool FromJson(const QJsonValue &v, TVersionedDocument &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri).Optional("version", out.version);
}

// The change events are read by the documents (lspdocuments.h), which say
// which one is malformed.
struct TDidChangeArgs
{
    TVersionedDocument textDocument;
    QJsonValue contentChanges;
};
bool FromJson(const QJsonValue &v, TDidChangeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("textDocument", out.textDocument).Required("contentChanges", out.contentChanges);
}

// workspace/didChangeWatchedFiles: 1 made, 2 changed, 3 deleted.
struct TFileEvent
{
    QString uri;
    int type = 2;
};
bool FromJson(const QJsonValue &v, TFileEvent &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("uri", out.uri).Required("type", out.type);
}

struct TWatchedFilesArgs
{
    std::vector<TFileEvent> changes;
};
bool FromJson(const QJsonValue &v, TWatchedFilesArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("changes", out.changes);
}

struct TCancelArgs
{
    QJsonValue id;
};
bool FromJson(const QJsonValue &v, TCancelArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("id", out.id);
}

// The texts requests read: the editor's open documents, else the disk's.
// Work off the read loop takes a copy (the documents' texts are shared
// until the loop changes them), so it reads the texts as they were when
// its request came while the loop takes the editor's next changes.
struct TTexts
{
    TLspDocuments documents;
    QSet<QString> files; // the workspace's

    struct DiskText
    {
        QString path;
        QString text;
        TLspLineIndex lines;
        bool indexed = false;
        bool valid = false;
    };
    DiskText disk; // of the file asked about last (forgotten at each message)

    // The text of a file: the editor's when it is open, else the disk's.
    QString textOf(const QString &path)
    {
        if (const TLspDocuments::Document *d = documents.Find(path))
            return d->text;
        return diskText(path).text;
    }

    DiskText &diskText(const QString &path)
    {
        if (!disk.valid || disk.path != path) {
            disk.path = path;
            disk.text.clear();
            QFile f(path);
            if (OpenRegularFile(f) && f.size() <= kMaxIndexedBytes)
                disk.text = DecodeTextBytes(f.readAll()).text;
            disk.indexed = false;
            disk.valid = true;
        }
        return disk;
    }

    // A file's text with the index of its lines (valid until the next
    // look at another file that is not open).
    std::pair<const QString &, const TLspLineIndex &> textAndLines(const QString &path)
    {
        if (const TLspDocuments::Document *d = documents.Find(path))
            return {d->text, d->lines};
        DiskText &on = diskText(path);
        if (!on.indexed) {
            on.lines = TLspLineIndex(on.text);
            on.indexed = true;
        }
        return {on.text, on.lines};
    }

    // The line `line` of a file, as LspLineOf gives it.
    QString lineOf(const QString &path, int line)
    {
        const auto found = textAndLines(path);
        const QString &text = found.first;
        const TLspLineIndex &lines = found.second;
        const QStringView view = lines.Line(text, line);
        // A text that is one line is not copied.
        if (view.size() == text.size())
            return text;
        return view.toString();
    }

    // The workspace's files and those open besides.
    QStringList searchedFiles() const
    {
        QStringList out(files.begin(), files.end());
        for (const QString &open : documents.Paths())
            if (!files.contains(open))
                out << open;
        out.sort();
        return out;
    }
};

} // namespace

class TLspServer::Impl
{
public:
    Impl(int in, int out, ProjectOpener openProject)
        : m_openProject(std::move(openProject)), m_transport(in, out), m_table(m_shape.ArgumentsRoot()),
          m_endpoint(m_transport, m_shape, m_table)
    {
        // The worker's requests get the texts as they are when they come.
        const auto handOver = [this](const TRequest &r) -> std::optional<TReply> {
            std::shared_ptr<TSearch> snapshot = search();
            std::lock_guard lock(m_searchesLock);
            m_searches[r.cancel.get()] = std::move(snapshot);
            return std::nullopt;
        };
        // Requests; the capability each gives is in the answer to initialize.
        m_table.Add(QStringLiteral("initialize"), this, &Impl::initialize);
        m_table.Add(QStringLiteral("shutdown"), this, &Impl::shutdown);
        m_table.Add(QStringLiteral("textDocument/completion"), this, &Impl::onCompletion, {.capability = QStringLiteral("completionProvider")});
        m_table.Add(QStringLiteral("textDocument/hover"), this, &Impl::onHover, {.capability = QStringLiteral("hoverProvider")});
        m_table.Add(QStringLiteral("textDocument/signatureHelp"), this, &Impl::onSignatureHelp, {.capability = QStringLiteral("signatureHelpProvider")});
        m_table.Add(QStringLiteral("textDocument/definition"), this, &Impl::onDefinition, {.capability = QStringLiteral("definitionProvider")});
        // The language declares where it defines: the same places.
        m_table.Add(QStringLiteral("textDocument/declaration"), this, &Impl::onDefinition, {.capability = QStringLiteral("declarationProvider")});
        m_table.Add(QStringLiteral("textDocument/documentSymbol"), this, &Impl::onDocumentSymbol, {.capability = QStringLiteral("documentSymbolProvider")});
        // The workspace's symbols come from the code model's snapshot: on the
        // worker, the read loop goes on.
        m_table.Add(QStringLiteral("workspace/symbol"), this, &Impl::onWorkspaceSymbol,
                    {.worker = true, .capability = QStringLiteral("workspaceSymbolProvider"), .admit = handOver});
        // The uses of a name are searched in every file: on the worker, over
        // the texts as they were when the request came.
        m_table.Add(QStringLiteral("textDocument/references"), this, &Impl::onReferences,
                    {.worker = true, .capability = QStringLiteral("referencesProvider"), .admit = handOver});
        m_table.Add(QStringLiteral("textDocument/prepareRename"), this, &Impl::onPrepareRename, {.worker = true, .admit = handOver});
        m_table.Add(QStringLiteral("textDocument/rename"), this, &Impl::onRename,
                    {.worker = true, .capability = QStringLiteral("renameProvider"), .admit = handOver});
        // Formatting never changes what the compiler reads (format/formatter.h).
        m_table.Add(QStringLiteral("textDocument/formatting"), this, &Impl::onFormatting,
                    {.capability = QStringLiteral("documentFormattingProvider")});
        m_table.Add(QStringLiteral("textDocument/rangeFormatting"), this, &Impl::onFormatting,
                    {.capability = QStringLiteral("documentRangeFormattingProvider")});
        m_table.Add(QStringLiteral("textDocument/onTypeFormatting"), this, &Impl::onTypeFormatting,
                    {.capability = QStringLiteral("documentOnTypeFormattingProvider")});
        // From the code model: what it found wrong in a file (the client
        // asks), the folds of a file, the uses of a symbol in its file.
        m_table.Add(QStringLiteral("textDocument/diagnostic"), this, &Impl::onDiagnostic, {.capability = QStringLiteral("diagnosticProvider")});
        m_table.Add(QStringLiteral("textDocument/foldingRange"), this, &Impl::onFoldingRange, {.capability = QStringLiteral("foldingRangeProvider")});
        m_table.Add(QStringLiteral("textDocument/documentHighlight"), this, &Impl::onDocumentHighlight,
                    {.capability = QStringLiteral("documentHighlightProvider")});
        // The code model's walks beyond one name (lspnavigation.h).
        m_table.Add(QStringLiteral("textDocument/semanticTokens/full"), this, &Impl::onSemanticTokens,
                    {.capability = QStringLiteral("semanticTokensProvider")});
        m_table.Add(QStringLiteral("textDocument/semanticTokens/full/delta"), this, &Impl::onSemanticTokensDelta);
        m_table.Add(QStringLiteral("textDocument/prepareCallHierarchy"), this, &Impl::onPrepareCallHierarchy,
                    {.capability = QStringLiteral("callHierarchyProvider")});
        m_table.Add(QStringLiteral("callHierarchy/incomingCalls"), this, &Impl::onIncomingCalls);
        m_table.Add(QStringLiteral("callHierarchy/outgoingCalls"), this, &Impl::onOutgoingCalls);
        m_table.Add(QStringLiteral("textDocument/prepareTypeHierarchy"), this, &Impl::onPrepareTypeHierarchy,
                    {.capability = QStringLiteral("typeHierarchyProvider")});
        m_table.Add(QStringLiteral("typeHierarchy/supertypes"), this, &Impl::onSupertypes);
        m_table.Add(QStringLiteral("typeHierarchy/subtypes"), this, &Impl::onSubtypes);
        m_table.Add(QStringLiteral("textDocument/codeAction"), this, &Impl::onCodeAction, {.capability = QStringLiteral("codeActionProvider")});
        m_table.Add(QStringLiteral("textDocument/selectionRange"), this, &Impl::onSelectionRange,
                    {.capability = QStringLiteral("selectionRangeProvider")});
        m_table.Add(QStringLiteral("textDocument/inlayHint"), this, &Impl::onInlayHint, {.capability = QStringLiteral("inlayHintProvider")});
        m_table.Add(QStringLiteral("textDocument/codeLens"), this, &Impl::onCodeLens, {.capability = QStringLiteral("codeLensProvider")});
        // Notifications.
        m_table.Add(QStringLiteral("initialized"), this, &Impl::onInitialized);
        m_table.Add(QStringLiteral("exit"), this, &Impl::onExit);
        m_table.Add(QStringLiteral("$/cancelRequest"), this, &Impl::onCancel, {.early = true});
        m_table.Add(QStringLiteral("textDocument/didOpen"), this, &Impl::onDidOpen, {.capability = QStringLiteral("textDocumentSync")});
        m_table.Add(QStringLiteral("textDocument/didChange"), this, &Impl::onDidChange);
        m_table.Add(QStringLiteral("textDocument/didClose"), this, &Impl::onDidClose);
        m_table.Add(QStringLiteral("textDocument/didSave"), this, &Impl::onDidSave);
        m_table.Add(QStringLiteral("workspace/didChangeWatchedFiles"), this, &Impl::onDidChangeWatchedFiles);

        m_endpoint.gate = [this](const TRequest &r) -> std::optional<TReply> {
            if (!m_initialized && r.method != QLatin1String("initialize"))
                return TReply::Fail(QCoreApplication::translate("TLspServer", "O servidor ainda não foi inicializado."),
                                    TErrorCode::ServerNotInitialized);
            if (m_shutdown)
                return TReply::Fail(QCoreApplication::translate("TLspServer", "O servidor está sendo encerrado."), TErrorCode::InvalidRequest);
            return std::nullopt;
        };
        m_endpoint.onFrameError = [this](const QString &error) {
            // JSON-RPC: a message that cannot be read is answered with no id.
            m_endpoint.Send({{QStringLiteral("id"), QJsonValue::Null},
                             {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kParseError}, {QStringLiteral("message"), error}}}});
        };
        m_endpoint.onNotificationFailed = [this](const TRequest &, const TReply &reply) { logMessage(reply.message, 1); };
    }

    ~Impl()
    {
        // Whatever still runs ends (a compile's process group with it).
        endWork();
    }

    int Run()
    {
        for (;;) {
            std::vector<int> watched;
            if (m_watch.Descriptor() >= 0)
                watched.push_back(m_watch.Descriptor());
            if (m_exit || !m_endpoint.Pump(watchWait(), watched))
                break;
            pollWatch();
        }
        endWork();
        return m_exit && m_shutdown ? 0 : 1;
    }

    int CancelBookkeeping() const { return int(m_endpoint.CancelBookkeeping()); }
    void SetCompileTimeout(int ms) { m_compileTimeoutMs = ms; }

private:
    // The editor is gone or said exit: requests and compiles still running
    // are cancelled, and waited for.
    void endWork()
    {
        m_endpoint.CancelAll();
        for (const auto &compile : m_compiles)
            compile->Cancel();
        m_endpoint.Drain();
    }

    void notify(const QString &method, const QJsonObject &params)
    {
        m_endpoint.Send({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }

    void logMessage(const QString &text, int type = 3)
    {
        notify(QStringLiteral("window/logMessage"), {{QStringLiteral("type"), type}, {QStringLiteral("message"), text}});
    }

    // Before a request of the read loop: the disk is read afresh, and what
    // changed since the last request is parsed now, once (the uses of a
    // name are read from the texts themselves and need no parse).
    void fresh(bool symbols = true)
    {
        m_texts.disk = {};
        tellModel();
        if (symbols) {
            takeModelTags();
            reindexChanged();
        }
    }

    // The symbol lists of the workspace's files come from the code model as
    // it reads them on its threads (initialize reads no file itself): what
    // it has read since is taken on before a request. A file the model
    // leaves alone is read here once the model has read the rest. A few
    // milliseconds at a time, as files land and before requests: a request
    // never waits for a whole tree's worth.
    void takeModelTags(bool all = false)
    {
        if (m_tagsPending.isEmpty() || !m_model)
            return;
        const std::shared_ptr<const TCodeModelSnapshot> snapshot = m_model->Snapshot();
        QElapsedTimer spent;
        spent.start();
        for (auto it = m_tagsPending.begin(); it != m_tagsPending.end() && (all || spent.elapsed() < kTagsSliceMs);) {
            const TFileModel *model = snapshot->Model(*it);
            if (!model && !snapshot->Settled) {
                ++it;
                continue;
            }
            const QString path = *it;
            it = m_tagsPending.erase(it);
            if (!model) {
                reindex(path);
                continue;
            }
            const int32_t unit = FileIdOf(path);
            m_tags.RemoveFile(unit, path);
            AddModelTags(m_tags, *model, *snapshot->Names, path, unit);
        }
    }

    // The code model hears the editors' texts that changed since it last
    // heard (a run of typed keys is one text).
    void tellModel()
    {
        if (!m_model)
            return;
        for (const QString &path : std::exchange(m_modelChanged, {})) {
            if (const TLspDocuments::Document *d = m_texts.documents.Find(path)) {
                m_model->SetText(path, d->text);
            } else {
                // Closed: the disk's text again, which may have changed meanwhile.
                m_model->ClearText(path);
                m_model->FileChanged(path);
            }
        }
    }

    // The document a request is about; empty for one that is no file (an
    // editor's unsaved buffer is not known here).
    static QString pathOf(const TDocumentId &document) { return LspPathOf(document.uri); }

    // --- the handshake and the notifications ---

    TReply shutdown(const TNoArguments &, const TRequest &)
    {
        m_shutdown = true;
        return TReply::Ok(QJsonValue(QJsonValue::Null));
    }

    TReply onInitialized(const TNoArguments &, const TRequest &)
    {
        startWatching();
        return TReply::Ok();
    }

    // --- files changed on the disk ---

    // The editor watches the workspace's sources when it can (it tells
    // each change); else the server does, over inotify.
    void startWatching()
    {
        if (m_watching)
            return;
        m_watching = true;
        if (m_clientWatches) {
            const QString glob = QStringLiteral("**/*.{prg,PRG,ch,CH,c,C,h,H,cpp,hpp}"); // untranslated: a glob
            m_endpoint.Send(QJsonObject{
                {QStringLiteral("id"), QStringLiteral("vorn-watch")},
                {QStringLiteral("method"), QStringLiteral("client/registerCapability")},
                {QStringLiteral("params"),
                 QJsonObject{{QStringLiteral("registrations"),
                              QJsonArray{QJsonObject{
                                  {QStringLiteral("id"), QStringLiteral("vorn-watched-files")},
                                  {QStringLiteral("method"), QStringLiteral("workspace/didChangeWatchedFiles")},
                                  {QStringLiteral("registerOptions"),
                                   QJsonObject{{QStringLiteral("watchers"), QJsonArray{QJsonObject{{QStringLiteral("globPattern"), glob}}}}}}}}}}}});
            return;
        }
        const QStringList roots = watchedRoots();
        if (roots.isEmpty())
            return;
        QString why;
        if (!m_watch.Watch(roots, kMaxWatchedFolders, &why) && !why.isEmpty())
            logMessage(QCoreApplication::translate("TLspServer", "Mudanças nos arquivos do disco: %1").arg(why), 2);
    }

    // The workspace's folders; for a project, the folders its files sit in
    // (those below another counted once).
    QStringList watchedRoots() const
    {
        QStringList folders = m_workspace.folders;
        if (!m_workspace.projectFile.isEmpty()) {
            folders << QFileInfo(m_workspace.projectFile).absolutePath();
            for (const QString &file : m_workspace.projectFiles)
                folders << QFileInfo(file).absolutePath();
        }
        return TTreeWatch::Roots(folders);
    }

    // How long the read loop may wait before the changes gathered are due.
    int watchWait() const
    {
        if (!m_watch.HasChanges())
            return -1;
        const qint64 quiet = kWatchQuietMs - m_watchLast.elapsed();
        const qint64 latest = kWatchLatestMs - m_watchFirst.elapsed();
        return int(std::clamp<qint64>(std::min(quiet, latest), 0, kWatchLatestMs));
    }

    void pollWatch()
    {
        if (m_watch.Descriptor() < 0)
            return;
        const bool had = m_watch.HasChanges();
        if (m_watch.Read() && m_watch.HasChanges()) {
            if (!had)
                m_watchFirst.start();
            m_watchLast.start(); // the pause starts again
        }
        if (!m_watch.HasChanges() || watchWait() > 0)
            return;
        bool lost = false;
        std::vector<TTreeWatch::TChange> changes = m_watch.Take(&lost);
        if (lost)
            changes = rescanWorkspace();
        takeOnDiskChanges(changes);
    }

    TReply onDidChangeWatchedFiles(const TWatchedFilesArgs &args, const TRequest &)
    {
        if (!m_initialized)
            return TReply::Ok();
        std::vector<TTreeWatch::TChange> changes;
        changes.reserve(args.changes.size());
        for (const TFileEvent &e : args.changes) {
            const QString path = LspPathOf(e.uri);
            if (!path.isEmpty())
                changes.push_back({path, e.type == 3, false});
        }
        takeOnDiskChanges(changes);
        return TReply::Ok();
    }

    // The system lost track (its queue overflowed): every file of the
    // folders is told as changed, and those that went as gone.
    std::vector<TTreeWatch::TChange> rescanWorkspace()
    {
        std::vector<TTreeWatch::TChange> changes;
        const QStringList listed = workspaceListing();
        const QSet<QString> now(listed.begin(), listed.end());
        for (const QString &path : std::as_const(m_texts.files))
            if (!now.contains(path))
                changes.push_back({path, true, false});
        for (const QString &path : listed)
            changes.push_back({path, false, false});
        return changes;
    }

    // What changed on the disk, taken on without reading a file here: the
    // code model reads them again on its threads and the symbol lists take
    // each file's new symbols when it lands (until then the old ones
    // stand); files made join the workspace (a project's stay those the
    // project names), files gone leave it.
    void takeOnDiskChanges(const std::vector<TTreeWatch::TChange> &changes)
    {
        bool membership = false;
        const auto drop = [&](const QString &path) {
            if (!m_texts.files.remove(path))
                return;
            membership = true;
            m_tagsPending.remove(path);
            m_diskChanged.remove(path);
            if (!m_texts.documents.Find(path))
                m_tags.RemoveFile(FileIdOf(path), path);
        };
        for (const TTreeWatch::TChange &c : changes) {
            const QString path = QDir::cleanPath(c.Path);
            if (c.Gone) {
                const QString below = path + QLatin1Char('/');
                if (m_texts.files.contains(path)) {
                    drop(path);
                } else {
                    QStringList inside;
                    for (const QString &f : std::as_const(m_texts.files))
                        if (f.startsWith(below))
                            inside << f;
                    for (const QString &f : std::as_const(inside))
                        drop(f);
                }
                continue;
            }
            if (!isSourceFile(path) || path.contains(QLatin1String("/.")))
                continue;
            if (!m_texts.files.contains(path)) {
                if (!m_workspace.projectFile.isEmpty() || !insideFolders(path) || int(m_texts.files.size()) >= m_maxFiles
                    || !QFileInfo(path).isFile())
                    continue;
                m_texts.files.insert(path);
                membership = true;
            }
            if (m_texts.documents.Find(path))
                continue; // the editor's text stands for it
            if (SourceLanguageOf(path) != TSourceLanguage::None && m_model) {
                m_diskChanged.insert(path);
                m_model->FileChanged(path);
            } else {
                m_tagsPending.insert(path);
            }
        }
        if (membership && m_model) {
            QStringList modelled;
            for (const QString &path : std::as_const(m_texts.files))
                if (SourceLanguageOf(path) != TSourceLanguage::None)
                    modelled << path;
            m_model->SetFiles(modelled);
        }
        queueTagsSlice();
    }

    bool insideFolders(const QString &path) const
    {
        for (const QString &folder : m_workspace.folders)
            if (path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
                return true;
        return false;
    }

    void queueTagsSlice()
    {
        if (m_tagsPending.isEmpty() || m_tagsSliceQueued)
            return;
        m_tagsSliceQueued = true;
        m_endpoint.Post([this] {
            m_tagsSliceQueued = false;
            takeModelTags();
            queueTagsSlice();
        });
    }

    TReply onExit(const TNoArguments &, const TRequest &)
    {
        m_exit = true;
        m_endpoint.Stop(); // nothing after exit is read
        // A compile running ends with its process group.
        for (const auto &compile : m_compiles)
            compile->Cancel();
        return TReply::Ok();
    }

    TReply onCancel(const TCancelArgs &args, const TRequest &)
    {
        // A cancel read before its request is kept for it (a few at most).
        m_endpoint.Cancel(args.id, true);
        return TReply::Ok();
    }

    // Changes are applied to the text at once and parsed when a request
    // needs the symbols: a run of typed keys costs one parse.
    TReply onDidOpen(const TDidOpenArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.textDocument.uri);
        if (!m_initialized || path.isEmpty())
            return TReply::Ok();
        m_texts.documents.Open(path, args.textDocument.text, args.textDocument.version);
        m_changed.insert(path);
        m_modelChanged.insert(path);
        // The model reads the text on its worker; its diagnostics follow.
        tellModel();
        return TReply::Ok();
    }

    TReply onDidChange(const TDidChangeArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.textDocument.uri);
        if (!m_initialized || path.isEmpty())
            return TReply::Ok();
        QString error;
        if (!m_texts.documents.Change(path, args.contentChanges.toArray(), args.textDocument.version, &error)) {
            logMessage(error, 1);
        } else {
            m_changed.insert(path);
            m_modelChanged.insert(path);
            // The compiler's diagnostics were of the saved text; the model's
            // follow the typing.
            m_compilerDiagnostics.remove(path);
            tellModel();
        }
        return TReply::Ok();
    }

    TReply onDidClose(const TDocumentArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        if (!m_initialized || path.isEmpty())
            return TReply::Ok();
        m_texts.documents.Close(path);
        m_semanticResults.remove(path);
        m_lastProject.remove(path);
        m_changed.insert(path); // what the disk holds again
        m_modelChanged.insert(path);
        // Diagnostics of a closed file that belongs to no workspace go.
        if (!m_texts.files.contains(path)) {
            m_compilerDiagnostics.remove(path);
            publish(path, {});
        }
        return TReply::Ok();
    }

    // The compile for diagnostics runs on a lane of its own: requests on
    // the read loop and on the worker are answered while it runs.
    TReply onDidSave(const TDocumentArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        if (!m_initialized || path.isEmpty())
            return TReply::Ok();
        m_texts.disk = {};
        auto compile = std::make_shared<TCompile>();
        compile->path = path;
        compile->texts = m_texts;
        compile->workspace = m_workspace;
        compile->timeoutMs = m_compileTimeoutMs;
        m_compiles.push_back(compile->cancel);
        m_endpoint.Work(
            [this, compile] {
                diagnose(*compile);
                m_endpoint.Post([this, token = compile->cancel] { std::erase(m_compiles, token); });
            },
            kCompileLane);
        return TReply::Ok();
    }

    // --- requests ---

    TReply onCompletion(const TPositionArgs &args, const TRequest &)
    {
        fresh();
        const QString path = pathOf(args.textDocument);
        return TReply::Ok(path.isEmpty() ? QJsonValue(QJsonValue::Null) : completion(path, args.position));
    }

    TReply onHover(const TPositionArgs &args, const TRequest &)
    {
        fresh();
        const QString path = pathOf(args.textDocument);
        return TReply::Ok(path.isEmpty() ? QJsonValue(QJsonValue::Null) : hover(path, args.position));
    }

    TReply onSignatureHelp(const TPositionArgs &args, const TRequest &)
    {
        fresh();
        const QString path = pathOf(args.textDocument);
        return TReply::Ok(path.isEmpty() ? QJsonValue(QJsonValue::Null) : signatureHelp(path, args.position));
    }

    TReply onDefinition(const TPositionArgs &args, const TRequest &)
    {
        fresh();
        const QString path = pathOf(args.textDocument);
        return TReply::Ok(path.isEmpty() ? QJsonValue(QJsonValue::Null) : definition(path, args.position));
    }

    TReply onFormatting(const TFormattingArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        if (path.isEmpty())
            return TReply::Ok(QJsonArray());
        const int first = args.range ? args.range->start.line : -1;
        int last = args.range ? args.range->end.line : -1;
        // A range that ends at a line's start does not take that line.
        if (args.range && args.range->end.character == 0 && last > first)
            --last;
        return TReply::Ok(LspFormatEdits(formatter(), path, textOf(path), first, last));
    }

    TReply onTypeFormatting(const TOnTypeFormattingArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        if (path.isEmpty() || args.ch != QLatin1String("\n"))
            return TReply::Ok(QJsonArray());
        return TReply::Ok(LspOnTypeEdits(formatter(), path, textOf(path), args.position.line));
    }

    TReply onDocumentSymbol(const TDocumentArgs &args, const TRequest &request)
    {
        fresh();
        const QString path = pathOf(args.textDocument);
        if (path.isEmpty())
            return TReply::Ok(QJsonValue(QJsonValue::Null));
        documentSymbols(path, request);
        return TEndpoint::Deferred();
    }

    TReply onWorkspaceSymbol(const TWorkspaceSymbolArgs &args, const TRequest &request)
    {
        std::shared_ptr<TSearch> s = takeSearch(request);
        if (!s)
            return TReply::Ok(QJsonArray());
        return workspaceSymbols(s->texts, args.query, request);
    }

    // What a worker's request reads: the texts as they are now, and what
    // it needs of the workspace.
    struct TSearch
    {
        TTexts texts;
        QString definitionFile;
        std::shared_ptr<const THarbourReference> reference;
    };
    std::shared_ptr<TSearch> search()
    {
        m_texts.disk = {};
        tellModel();
        return std::make_shared<TSearch>(TSearch{m_texts, m_workspace.definitionFile, m_reference});
    }

    // The worker's handlers run on the worker with what was handed over; the
    // table reads their arguments on the loop, where the snapshot is taken
    // (admit runs there too, right before the request is queued).
    TReply onReferences(const TReferenceArgs &args, const TRequest &request)
    {
        const QString path = pathOf(args.textDocument);
        std::shared_ptr<TSearch> s = takeSearch(request);
        if (path.isEmpty() || !s)
            return TReply::Ok(QJsonValue(QJsonValue::Null));
        references(s->texts, path, args.position, args.context.includeDeclaration, request);
        return TEndpoint::Deferred();
    }

    TReply onPrepareRename(const TPositionArgs &args, const TRequest &request)
    {
        const QString path = pathOf(args.textDocument);
        std::shared_ptr<TSearch> s = takeSearch(request);
        if (path.isEmpty() || !s)
            return TReply::Ok(QJsonValue(QJsonValue::Null));
        if (std::optional<QJsonValue> answer = modelPrepareRename(s->texts, path, args.position))
            return TReply::Ok(*answer);
        return TReply::Ok(prepareRename(s->texts, path, args.position));
    }

    // The name at the place when the model knows a symbol there (its uses
    // are then what a rename changes); none when the model cannot tell.
    std::optional<QJsonValue> modelPrepareRename(TTexts &texts, const QString &path, TLspPosition position) const
    {
        if (!m_model)
            return std::nullopt;
        m_model->WaitForFile(path, kModelWaitMs);
        const std::shared_ptr<const TCodeModelSnapshot> model = m_model->Snapshot();
        const QString line = texts.lineOf(path, position.line);
        // The word that holds the place or ends right before it.
        const auto isName = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
        const int size = int(line.size());
        int at = std::clamp(position.character, 0, size);
        if (at < size && !isName(line.at(at)) && at > 0 && isName(line.at(at - 1)))
            --at;
        if (at >= size || !isName(line.at(at)))
            return std::nullopt;
        int start = at, end = at;
        while (start > 0 && isName(line.at(start - 1)))
            --start;
        while (end < size && isName(line.at(end)))
            ++end;
        if (model->References(path, position.line + 1, byteColumnOf(line, at)).empty())
            return std::nullopt;
        return QJsonObject{{QStringLiteral("range"), LspRangeJson(position.line, start, position.line, end)},
                           {QStringLiteral("placeholder"), line.mid(start, end - start)}};
    }

    TReply onRename(const TRenameArgs &args, const TRequest &request)
    {
        const QString path = pathOf(args.textDocument);
        std::shared_ptr<TSearch> s = takeSearch(request);
        if (path.isEmpty() || !s)
            return TReply::Ok(QJsonValue(QJsonValue::Null));
        return rename(*s, path, args.position, args.newName);
    }

    // The snapshot handed to the worker for `request`.
    std::shared_ptr<TSearch> takeSearch(const TRequest &request)
    {
        std::lock_guard lock(m_searchesLock);
        const auto it = m_searches.find(request.cancel.get());
        if (it == m_searches.end())
            return {};
        std::shared_ptr<TSearch> s = std::move(it->second);
        m_searches.erase(it);
        return s;
    }

    // --- the workspace ---

    TReply initialize(const TInitializeArgs &args, const TRequest &)
    {
        m_initialized = true;
        // The client's language ("en", "en-US", "pt-BR") for what is said to
        // it; without one, the program's.
        if (const QString locale = args.locale.trimmed(); !locale.isEmpty()) {
            const ProgramLanguage language =
                ChooseLanguage(QString(), QString(locale).replace(u'-', u'_'), QString(), QString());
            if (language != InstalledLanguage() && QCoreApplication::instance())
                InstallLanguage(*QCoreApplication::instance(), language, false);
        }
        QStringList folders;
        for (const TWorkspaceFolder &f : args.workspaceFolders)
            folders << LspPathOf(f.uri);
        if (folders.isEmpty() && !args.rootUri.isEmpty())
            folders << LspPathOf(args.rootUri);
        if (folders.isEmpty() && !args.rootPath.isEmpty())
            folders << QFileInfo(args.rootPath).absoluteFilePath();
        folders.removeAll(QString());
        m_workspace.folders = folders;

        QString project = args.initializationOptions.project;
        if (project.startsWith(QLatin1String("file:")))
            project = LspPathOf(project);
        if (project.isEmpty() && folders.size() == 1) {
            // A folder with one project file is that project.
            const QStringList found = QDir(folders.front()).entryList({QStringLiteral("*.Vorn")}, QDir::Files);
            if (found.size() == 1)
                project = QDir(folders.front()).filePath(found.front());
        }
        if (!project.isEmpty()) {
            project = QFileInfo(project).absoluteFilePath();
            QString why;
            if (m_openProject && m_openProject(project, m_workspace, &why))
                m_workspace.projectFile = project;
            else
                logMessage(QCoreApplication::translate("TLspServer", "O projeto %1 não pode ser aberto: %2").arg(project, why), 1);
        }
        if (!args.initializationOptions.harbour.isEmpty())
            m_workspace.harbour = args.initializationOptions.harbour;
        m_maxFiles = std::max(1, args.initializationOptions.maxFiles);
        m_clientWatches = args.capabilities.value(QStringLiteral("workspace"))
                              .toObject()
                              .value(QStringLiteral("didChangeWatchedFiles"))
                              .toObject()
                              .value(QStringLiteral("dynamicRegistration"))
                              .toBool();
        if (m_workspace.harbour.isEmpty())
            m_workspace.harbour = QStandardPaths::findExecutable(QStringLiteral("harbour"));
        if (m_workspace.cCompiler.isEmpty())
            m_workspace.cCompiler = QStringLiteral("cc");
        // The language's own reference, beside the compiler (its functions
        // join the API lists as the window's do).
        const QString referenceFolder =
            m_workspace.harbour.isEmpty() ? InstalledReferenceFolder() : ReferenceFolderFor(m_workspace.harbour);
        if (!referenceFolder.isEmpty())
            m_reference = SharedReference(referenceFolder);
        indexWorkspace();
        if (m_model)
            m_model->SetKnownFunctions(knownFunctions());

        return TReply::Ok(QJsonObject{
            {QStringLiteral("capabilities"), capabilities()},
            {QStringLiteral("serverInfo"),
             QJsonObject{{QStringLiteral("name"), QStringLiteral("vorn lsp")}, {QStringLiteral("version"), QStringLiteral("1")}}}});
    }

    // What the registered handlers give; those that carry options get them here.
    QJsonObject capabilities() const
    {
        QJsonObject out{{QStringLiteral("positionEncoding"), QStringLiteral("utf-16")}};
        for (const QString &capability : m_table.Capabilities())
            out.insert(capability, true);
        const auto has = [this](const char *method) { return m_table.Find(QLatin1String(method)) != nullptr; };
        const auto withOptions = [&out](const QString &capability, const QJsonObject &options) {
            if (out.contains(capability))
                out.insert(capability, options);
        };
        withOptions(QStringLiteral("documentOnTypeFormattingProvider"),
                    QJsonObject{{QStringLiteral("firstTriggerCharacter"), QStringLiteral("\n")}});
        QJsonObject sync{{QStringLiteral("openClose"), has("textDocument/didOpen") && has("textDocument/didClose")},
                         {QStringLiteral("change"), has("textDocument/didChange") ? 2 : 0}}; // incremental
        if (has("textDocument/didSave"))
            sync.insert(QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}});
        withOptions(QStringLiteral("textDocumentSync"), sync);
        withOptions(QStringLiteral("completionProvider"),
                    {{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral(":")}}});
        withOptions(QStringLiteral("signatureHelpProvider"),
                    {{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral("("), QStringLiteral(",")}}});
        withOptions(QStringLiteral("renameProvider"), {{QStringLiteral("prepareProvider"), has("textDocument/prepareRename")}});
        withOptions(QStringLiteral("diagnosticProvider"),
                    {{QStringLiteral("interFileDependencies"), true}, {QStringLiteral("workspaceDiagnostics"), false}});
        withOptions(QStringLiteral("semanticTokensProvider"),
                    {{QStringLiteral("legend"), LspSemanticTokensLegend()},
                     {QStringLiteral("full"), QJsonObject{{QStringLiteral("delta"), has("textDocument/semanticTokens/full/delta")}}}});
        withOptions(QStringLiteral("codeActionProvider"),
                    {{QStringLiteral("codeActionKinds"),
                      QJsonArray{QStringLiteral("quickfix"), QStringLiteral("refactor.rewrite"), QStringLiteral("refactor.extract")}}});
        withOptions(QStringLiteral("codeLensProvider"), {{QStringLiteral("resolveProvider"), false}});
        return out;
    }

    // The workspace's sources: the project's, or those under the folders
    // (hidden folders left out), at most m_maxFiles.
    QStringList workspaceListing(bool *capped = nullptr)
    {
        if (!m_workspace.projectFile.isEmpty())
            return m_workspace.projectFiles;
        QStringList files;
        bool more = false;
        for (const QString &folder : m_workspace.folders) {
            QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (!isSourceFile(path) || path.contains(QLatin1String("/.")))
                    continue;
                if (files.size() >= m_maxFiles) {
                    more = true;
                    break;
                }
                files << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            }
        }
        if (capped)
            *capped = more;
        return files;
    }

    void indexWorkspace()
    {
        bool capped = false;
        const QStringList files = workspaceListing(&capped);
        if (capped)
            logMessage(QCoreApplication::translate("TLspServer", "Somente os primeiros %1 arquivos fonte são lidos; a opção de inicialização \"maxFiles\" muda o limite.")
                           .arg(m_maxFiles),
                       2);
        LoadApiLists();
        if (m_reference)
            AddToApiLists(QStringLiteral("prg.txt"), ReferenceApiEntries(*m_reference));
        // The code model reads the files as the compiler does, on its own
        // threads: the project's include folders and defines, the
        // standard rules of the Harbour the workspace compiles with.
        TCodeModelOptions options;
        options.Preprocessor.IncludeFolders = m_workspace.includeFolders;
        options.Preprocessor.Defines = m_workspace.defines;
        options.Preprocessor.CompilerInclude =
            m_workspace.harbour.isEmpty() ? HarbourIncludeFolder()
                                          : HarbourIncludeFolder(QFileInfo(QFileInfo(m_workspace.harbour).absolutePath()).absolutePath());
        if (options.Preprocessor.CompilerInclude.isEmpty() || !QFileInfo::exists(options.Preprocessor.CompilerInclude + QStringLiteral("/std.ch")))
            options.Preprocessor.CompilerInclude = HarbourIncludeFolder();
        options.Preprocessor.EnvironmentInclude = PPSplitIncludeVariable(qgetenv("INCLUDE"));
        m_tags.SetSourceOptions(std::make_shared<TPPOptions>(options.Preprocessor));
        m_ppOptions = options.Preprocessor;
        m_navigationPreprocessor.reset();
        m_formatter.reset();
        m_syntax.tree.reset();
        m_model = std::make_unique<TCodeModel>(options);
        // An open file's analysis landed: its diagnostics, on the read loop.
        m_model->SetAnalysedCallback([this](const QString &path) { m_endpoint.Post([this, path] { onAnalysed(path); }); });
        m_model->SetProjectCheckedCallback([this](const QString &path) { m_endpoint.Post([this, path] { onProjectChecked(path); }); });
        QStringList modelled;
        for (const QString &path : files)
            if (SourceLanguageOf(path) != TSourceLanguage::None)
                modelled << path;
        m_model->SetFiles(modelled);
        m_tagsPending.clear();
        for (const QString &path : files) {
            m_texts.files.insert(path);
            if (SourceLanguageOf(path) != TSourceLanguage::None)
                m_tagsPending.insert(path);
            else
                reindex(path);
        }
    }

    QString textOf(const QString &path) { return m_texts.textOf(path); }
    std::pair<const QString &, const TLspLineIndex &> textAndLines(const QString &path) { return m_texts.textAndLines(path); }
    QString lineOf(const QString &path, int line) { return m_texts.lineOf(path, line); }
    QStringList searchedFiles() const { return m_texts.searchedFiles(); }

    // Parses what changed since the last request.
    void reindexChanged()
    {
        const QSet<QString> changed = std::exchange(m_changed, {});
        for (const QString &path : changed)
            reindex(path);
    }

    void reindex(const QString &path)
    {
        m_tagsPending.remove(path); // read here now
        if (!isSourceFile(path))
            return;
        const int32_t unit = FileIdOf(path);
        if (const TLspDocuments::Document *d = m_texts.documents.Find(path)) {
            m_tags.ParseBytes(d->text.toUtf8(), path, unit, true);
            return;
        }
        QFile f(path);
        if (!OpenRegularFile(f) || f.size() > kMaxIndexedBytes) {
            m_tags.RemoveFile(unit, path);
            return;
        }
        const QByteArray bytes = f.readAll();
        // The parser reads a file's bytes as they are: UTF-8, else Windows-1252.
        const bool utf8 = DecodeTextBytes(bytes).encoding != TextEncoding::Windows1252;
        m_tags.ParseBytes(bytes, path, unit, utf8);
    }

    // The symbol lists of the whole workspace (a request that reads them
    // made while the workspace is read the first time waits for it).
    TSymbolSource sourceFor(const QString &path)
    {
        if (!m_tagsPending.isEmpty() && m_model) {
            m_model->WaitIdle(kModelWaitMs);
            takeModelTags(true);
        }
        TSymbolSource source;
        source.list = &m_tags;
        source.fileName = path;
        source.api = FindApiList(ApiListName(path, m_workspace.definitionFile));
        return source;
    }

    // --- requests ---

    static TSymbolUses usesAt(TTexts &texts, const QString &path, TLspPosition position)
    {
        return FindSymbolUses(texts.searchedFiles(), [&texts](const QString &file) { return texts.textOf(file); }, path,
                              position.line, position.character);
    }

    // The uses of the name at a place, answered as they are found: a name
    // used a million times costs a list of small places, not one JSON
    // object each, nor the whole answer at once. On the worker.
    void references(TTexts &texts, const QString &path, TLspPosition position, bool withDeclaration, const TRequest &request)
    {
        TPackedPlaces places;
        std::vector<std::pair<size_t, QByteArray>> files; // the first place of each file, its address as JSON
        QString lastFile;
        const auto add = [&](const QString &file, int line, int column, int length) {
            if (files.empty() || file != lastFile) {
                lastFile = file;
                files.emplace_back(places.Count(), jsonText(LspUriOf(file)));
            }
            places.Add(line, column, length);
        };
        if (!modelReferences(texts, path, position, withDeclaration, add))
            ForEachSymbolUse(texts.searchedFiles(), [&texts](const QString &file) { return texts.textOf(file); }, path, position.line,
                             position.character, [&](const TSymbolUse &use) {
                                 if (withDeclaration || use.kind != TSymbolUse::Declaration)
                                     add(use.file, use.line, use.column, use.length);
                             });
        m_endpoint.RespondWith(request, [&](int fd) { return WriteLspAnswer(fd, request.id, [&](TLspAnswerWriter &w) {
            w.Raw("[");
            size_t file = 0;
            TPackedPlaces::Reader reader(places);
            int line = 0, column = 0, length = 0;
            for (size_t i = 0; reader.Next(line, column, length); ++i) {
                while (file + 1 < files.size() && files[file + 1].first <= i)
                    ++file;
                w.Raw(i > 0 ? ",{\"range\":" : "{\"range\":");
                w.Range(line, column, line, column + length);
                w.Raw(",\"uri\":");
                w.Raw(files[file].second);
                w.Raw("}");
            }
            w.Raw("]");
        }); });
    }

    // --- the code model's answers ---

    // How long a request waits for the analysis of its file to catch up
    // with the last change (a file is analysed in milliseconds; a request
    // made while a whole workspace is read first waits no longer than this).
    static constexpr int kModelWaitMs = 2000;
    static constexpr int kTagsSliceMs = 8;

    // The model's byte column (1-based) of an LSP position in a line.
    static int byteColumnOf(const QString &lineText, int character)
    {
        return int(lineText.left(std::clamp(character, 0, int(lineText.size()))).toUtf8().size()) + 1;
    }

    // The snapshot that knows the file as it stands now.
    std::shared_ptr<const TCodeModelSnapshot> modelFor(const QString &path) const
    {
        if (!m_model)
            return {};
        m_model->WaitForFile(path, kModelWaitMs);
        return m_model->Snapshot();
    }

    // The uses of the symbol at a place from the model's index, given to
    // `add` by file, then line and column; false when the model knows no
    // symbol there (the line reader then searches).
    template<class Add>
    bool modelReferences(TTexts &texts, const QString &path, TLspPosition position, bool withDeclaration, const Add &add) const
    {
        if (!m_model)
            return false;
        // Uses are searched in every file: the whole workspace analysed first
        // (only a request made while it is read the first time waits).
        m_model->WaitForFile(path, kModelWaitMs);
        m_model->WaitIdle(kModelWaitMs);
        const std::shared_ptr<const TCodeModelSnapshot> model = m_model->Snapshot();
        const QString asked = texts.lineOf(path, position.line);
        const QString word = WordAt(asked, std::min(position.character, int(asked.size())));
        std::vector<TLocation> found = model->References(path, position.line + 1, byteColumnOf(asked, position.character));
        if (word.isEmpty())
            return false;
        // No use read there (code an #if leaves out): the name's uses from
        // the index, not a reading of every file.
        int file = -1;
        if (found.empty() && model->ModelHolding(path, file))
            found = model->ReferencesOfName(word.toUtf8());
        if (found.empty())
            return false;
        std::sort(found.begin(), found.end(), [](const TLocation &a, const TLocation &b) {
            return std::tie(a.File, a.Line, a.Column) < std::tie(b.File, b.Line, b.Column);
        });
        const qsizetype wordBytes = word.toUtf8().size();
        for (const TLocation &use : found) {
            if (!withDeclaration && use.Kind == TUseKind::Declaration)
                continue;
            // Most places need no look at their file: the model saw the name
            // there, on a line of ASCII (but an open file may have changed
            // since its analysis).
            if (use.PlainText && use.Length == wordBytes && !texts.documents.Find(use.File)) {
                add(use.File, use.Line - 1, use.Column - 1, int(word.size()));
                continue;
            }
            const QByteArray line = texts.lineOf(use.File, use.Line - 1).toUtf8();
            // A place a rule wrote counts where the name stands in the source.
            if (line.mid(use.Column - 1, use.Length).compare(word.toUtf8(), Qt::CaseInsensitive) != 0)
                continue;
            add(use.File, use.Line - 1, Utf16Column(line, use.Column) - 1, int(word.size()));
        }
        return true;
    }

    // The declarations of the name at a place, as the model resolves it (a
    // local in its routine, a method by its send, a function across files).
    std::vector<TSymbolInfo> modelDeclarations(const QString &path, TLspPosition position)
    {
        const std::shared_ptr<const TCodeModelSnapshot> model = modelFor(path);
        if (!model)
            return {};
        const QString line = lineOf(path, position.line);
        return model->DeclarationsAt(path, position.line + 1, byteColumnOf(line, position.character));
    }

    QJsonObject modelLocation(const TSymbolInfo &info)
    {
        const TSrcPlace &at = info.Decl.NameRange.Begin;
        const QByteArray line = lineOf(info.File, at.Line - 1).toUtf8();
        const int column = Utf16Column(line, at.Column) - 1;
        const int length = int(QString::fromUtf8(info.Decl.Spelling).size());
        return {{QStringLiteral("uri"), LspUriOf(info.File)},
                {QStringLiteral("range"), LspRangeJson(at.Line - 1, column, at.Line - 1, column + length)}};
    }

    // What a hover says of a declaration, as the window says it.
    QString modelHoverPart(const TSymbolInfo &info)
    {
        const THoverPart part = ModelHoverPart(info, [this](const QString &file, int line) { return lineOf(file, line); });
        return QStringLiteral("```%1\n%2\n```").arg(part.harbourCode ? QStringLiteral("harbour") : QString(), part.text);
    }

    static QJsonValue prepareRename(TTexts &texts, const QString &path, TLspPosition position)
    {
        const TSymbolUses uses = usesAt(texts, path, position);
        for (const TSymbolUse &use : uses.uses)
            if (use.file == path && use.line == position.line && position.character >= use.column &&
                position.character <= use.column + use.length)
                return QJsonObject{{QStringLiteral("range"), LspRangeJson(use.line, use.column, use.line, use.column + use.length)},
                                   {QStringLiteral("placeholder"), uses.name}};
        return QJsonValue(QJsonValue::Null);
    }

    TReply rename(TSearch &s, const QString &path, TLspPosition position, const QString &newName)
    {
        // Uses are renamed in every file: the whole workspace analysed first
        // (only a request made while it is read the first time waits).
        std::shared_ptr<const TCodeModelSnapshot> model;
        if (m_model) {
            m_model->WaitForFile(path, kModelWaitMs);
            m_model->WaitIdle(kModelWaitMs);
            model = m_model->Snapshot();
        }
        // The library's functions: the installed reference's, then the API list's.
        const QString apiList = ApiListName(path, s.definitionFile);
        const TLibraryFunctionLookup library = [&s, apiList](const QString &name) {
            if (const TReferenceEntry *entry = s.reference ? s.reference->Find(name) : nullptr; entry && entry->IsCallable())
                return entry->file;
            return ApiListRoutine(apiList, name);
        };
        const TRenamePlan plan = PlanRenameIn(model.get(), s.texts.searchedFiles(), [&s](const QString &file) { return s.texts.textOf(file); },
                                              path, position.line, position.character, newName, library);
        if (!plan.Ok())
            return TReply::Fail(plan.refusal, TErrorCode::RequestFailed);
        QJsonObject changes;
        for (const TFileEdits &file : plan.files) {
            QJsonArray edits;
            for (const TTextEdit &e : file.edits)
                edits.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(e.line, e.column, e.line, e.column + e.length)},
                                         {QStringLiteral("newText"), e.newText}});
            changes.insert(LspUriOf(file.file), edits);
        }
        return TReply::Ok(QJsonObject{{QStringLiteral("changes"), changes}});
    }

    // What a call may name without the project declaring it: the
    // runtime's libraries, the API lists and the reference.
    std::shared_ptr<const TKnownFunctions> knownFunctions() const
    {
        QStringList names;
        for (const QString &listName : ApiListNames())
            if (const TTagList *list = FindApiList(listName))
                for (int i = 0; i < list->Count(); ++i)
                    names << list->Items(i)->SymbolName;
        if (m_reference)
            for (const TReferenceEntry &entry : m_reference->Entries())
                if (entry.IsCallable())
                    names << entry.name;
        return HarbourKnownFunctions(m_ppOptions.CompilerInclude, names);
    }

    const TReferenceEntry *referenceOf(const QString &name) const
    {
        return m_reference ? m_reference->Find(name) : nullptr;
    }

    QJsonValue completion(const QString &path, TLspPosition position)
    {
        // A place past the text's end has no scope: nothing to offer.
        if (position.line < 0 || position.line >= textAndLines(path).second.LineCount())
            return QJsonObject{{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), QJsonArray()}};
        const QString line = lineOf(path, position.line);
        const int at = std::min(position.character, int(line.size()));
        const QString word = WordBefore(line, at);
        QJsonArray items;
        bool incomplete = false;
        // The code model's rows, as the window and `vorn complete` offer them.
        // A message's members are every class's: the workspace analysed first.
        std::shared_ptr<const TCodeModelSnapshot> model = modelFor(path);
        if (model && SendBefore(line.left(at)).send && m_model->WaitIdle(kModelWaitMs))
            model = m_model->Snapshot();
        if (const TModelSymbols symbols(model, path, FindApiList(ApiListName(path, m_workspace.definitionFile))); symbols.Knows()) {
            for (const TTagItem &item : symbols.Completions(position.line, line, at, kMaxCompletionItems + 1)) {
                if (items.size() >= kMaxCompletionItems) {
                    incomplete = true;
                    break;
                }
                QJsonObject row{{QStringLiteral("label"), item.SymbolName},
                                {QStringLiteral("kind"), completionKind(item)},
                                {QStringLiteral("detail"), item.GetText()}};
                if (!item.Description.isEmpty())
                    row.insert(QStringLiteral("documentation"), item.Description);
                items.append(row);
            }
            return QJsonObject{{QStringLiteral("isIncomplete"), incomplete}, {QStringLiteral("items"), items}};
        }
        // A message: the classes' members, not the functions.
        if (const TSendBefore send = SendBefore(line.left(at)); send.send && isXbaseFile(path)) {
            QList<TClassInfo> classes;
            for (const QString &file : searchedFiles())
                if (isXbaseFile(file))
                    classes += ReadClasses(file, textOf(file));
            const QString own = send.self ? ClassAtLine(textOf(path), position.line) : QString();
            for (const TTagItem &item : MemberEntries(classes, send, own)) {
                if (items.size() >= kMaxCompletionItems) {
                    incomplete = true;
                    break;
                }
                const QString detail = item.ClassName + u':' + item.SymbolName +
                                       (item.Kind == ptMethod ? QStringLiteral("(%1)").arg(item.Params) : QString());
                items.append(QJsonObject{{QStringLiteral("label"), item.SymbolName},
                                         {QStringLiteral("kind"), item.Kind == ptMethod ? 2 : 5}, // Method, Field
                                         {QStringLiteral("detail"), detail}});
            }
            return QJsonObject{{QStringLiteral("isIncomplete"), incomplete}, {QStringLiteral("items"), items}};
        }
        if (!word.isEmpty()) {
            QSet<QString> seen;
            for (const TTagItem *item : CompletionEntries(sourceFor(path), word)) {
                // One row per name and kind: the latest declaration stands for the rest.
                const QString key = item->SymbolName.toUpper() + u'\t' + QString::number(item->Kind);
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                if (items.size() >= kMaxCompletionItems) {
                    incomplete = true;
                    break;
                }
                QJsonObject row{{QStringLiteral("label"), item->SymbolName},
                                {QStringLiteral("kind"), completionKind(*item)},
                                {QStringLiteral("detail"), item->GetText()}};
                if (const TReferenceEntry *entry = item->FileName.isEmpty() ? referenceOf(item->SymbolName) : nullptr)
                    row.insert(QStringLiteral("documentation"), entry->oneLiner);
                items.append(row);
            }
            // The reference's functions the lists do not know.
            if (m_reference) {
                for (const TReferenceEntry &entry : m_reference->Entries()) {
                    if (items.size() >= kMaxCompletionItems) {
                        incomplete = true;
                        break;
                    }
                    if (!entry.IsCallable())
                        continue;
                    QString name = entry.name;
                    name.remove(QRegularExpression(QStringLiteral("\\(.*$")));
                    name = name.trimmed();
                    if (!name.startsWith(word, Qt::CaseInsensitive) || seen.contains(name.toUpper() + u'\t' + QString::number(ptFunction)))
                        continue;
                    seen.insert(name.toUpper() + u'\t' + QString::number(ptFunction));
                    items.append(QJsonObject{{QStringLiteral("label"), name},
                                             {QStringLiteral("kind"), 3},
                                             {QStringLiteral("detail"), entry.CallLine()},
                                             {QStringLiteral("documentation"), entry.oneLiner}});
                }
            }
        }
        return QJsonObject{{QStringLiteral("isIncomplete"), incomplete}, {QStringLiteral("items"), items}};
    }

    QJsonValue hover(const QString &path, TLspPosition position)
    {
        const QString text = textOf(path);
        const QString line = lineOf(path, position.line);
        const int at = std::min(position.character, int(line.size()));
        const QString word = WordAt(line, at);
        if (word.isEmpty())
            return QJsonValue(QJsonValue::Null);
        QStringList parts;
        for (const TSymbolInfo &info : modelDeclarations(path, position))
            if (const QString part = modelHoverPart(info); !parts.contains(part))
                parts << part;
        const TSymbolSource source = sourceFor(path);
        // A local or parameter: the line that declares it.
        if (parts.isEmpty() && isXbaseFile(path) && !modelReads(path))
            if (const auto variable = FindVariableDeclaration(path, text, position.line, at))
                parts << QStringLiteral("```harbour\n%1\n```").arg(variable->declaration.lineText.trimmed());
        const TNameRole role = parts.isEmpty() ? roleAt(path, text, position.line, at) : TNameRole::None;
        if (parts.isEmpty())
            for (const TTagItem *item : DeclarationsOf(source, word, role))
                parts << QStringLiteral("```\n%1\n```").arg(item->GetText());
        if (role == TNameRole::Member && parts.isEmpty())
            return QJsonValue(QJsonValue::Null); // a message is no library function
        if (parts.isEmpty()) {
            if (const TReferenceEntry *entry = referenceOf(word)) {
                parts << QStringLiteral("**%1** — %2").arg(entry->name, entry->oneLiner);
                if (!entry->syntax.isEmpty())
                    parts << QStringLiteral("```\n%1\n```").arg(entry->syntax.trimmed());
            }
        }
        if (parts.isEmpty()) {
            const TCallable callable = FindCallable(source, word);
            if (callable.first)
                parts << QStringLiteral("```\n%1\n```").arg(callable.first->GetText());
        }
        if (parts.isEmpty())
            return QJsonValue(QJsonValue::Null);
        const int start = int(line.indexOf(word, std::max(0, position.character - int(word.size())),
                                           Qt::CaseInsensitive));
        QJsonObject result{{QStringLiteral("contents"),
                            QJsonObject{{QStringLiteral("kind"), QStringLiteral("markdown")},
                                        {QStringLiteral("value"), parts.join(QStringLiteral("\n\n"))}}}};
        if (start >= 0)
            result.insert(QStringLiteral("range"),
                          LspRangeJson(position.line, start, position.line, start + int(word.size())));
        return result;
    }

    QJsonValue signatureHelp(const QString &path, TLspPosition position)
    {
        const QString line = lineOf(path, position.line);
        const QString lineToCaret = line.left(std::min(position.character, int(line.size())));
        // The model's declaration of the called function first, as the window's hint.
        TModelSymbols symbols(modelFor(path), path, FindApiList(ApiListName(path, m_workspace.definitionFile)));
        const std::optional<TParamHint> hint = symbols.Knows() ? symbols.Hint(lineToCaret) : ParamHint(sourceFor(path), lineToCaret);
        if (!hint || !hint->symbol)
            return referenceSignature(line.left(std::min(position.character, int(line.size()))));
        const QStringList params = splitParams(hint->symbol->Params);
        QJsonArray parameters;
        for (const QString &p : params)
            parameters.append(QJsonObject{{QStringLiteral("label"), p}});
        const QString label = QStringLiteral("%1(%2)").arg(hint->symbol->SymbolName, params.join(QStringLiteral(", ")));
        QJsonObject signature{{QStringLiteral("label"), label}, {QStringLiteral("parameters"), parameters}};
        if (!hint->symbol->Description.isEmpty())
            signature.insert(QStringLiteral("documentation"), hint->symbol->Description);
        return QJsonObject{{QStringLiteral("signatures"), QJsonArray{signature}},
                           {QStringLiteral("activeSignature"), 0},
                           {QStringLiteral("activeParameter"), std::min(hint->index, int(std::max<qsizetype>(0, params.size() - 1)))}};
    }

    // The hint of a call of a function only the reference knows: the name
    // before the innermost open parenthesis, the commas after it.
    QJsonValue referenceSignature(const QString &lineToCaret)
    {
        int depth = 0, commas = 0;
        bool inString = false;
        QChar quote;
        qsizetype open = -1;
        for (qsizetype i = lineToCaret.size() - 1; i >= 0 && open < 0; --i) {
            const QChar ch = lineToCaret.at(i);
            if (inString) {
                if (ch == quote)
                    inString = false;
                continue;
            }
            if (ch == u'"' || ch == u'\'') {
                inString = true;
                quote = ch;
            } else if (ch == u')' || ch == u']' || ch == u'}') {
                ++depth;
            } else if (ch == u'(' || ch == u'[' || ch == u'{') {
                if (depth == 0 && ch == u'(')
                    open = i;
                else if (depth > 0)
                    --depth;
                else
                    return QJsonValue(QJsonValue::Null);
            } else if (ch == u',' && depth == 0) {
                ++commas;
            }
        }
        if (open < 0)
            return QJsonValue(QJsonValue::Null);
        const TReferenceEntry *entry = referenceOf(WordBefore(lineToCaret, int(open)));
        if (!entry || !entry->IsCallable())
            return QJsonValue(QJsonValue::Null);
        const QStringList params = splitParams(entry->CallParams());
        QJsonArray parameters;
        for (const QString &p : params)
            parameters.append(QJsonObject{{QStringLiteral("label"), p}});
        QJsonObject signature{{QStringLiteral("label"), entry->CallLine()},
                              {QStringLiteral("documentation"), entry->oneLiner},
                              {QStringLiteral("parameters"), parameters}};
        return QJsonObject{{QStringLiteral("signatures"), QJsonArray{signature}},
                           {QStringLiteral("activeSignature"), 0},
                           {QStringLiteral("activeParameter"), std::min(commas, int(std::max<qsizetype>(0, params.size() - 1)))}};
    }

    // The place of a declaration: its line, the name's columns when found.
    QJsonObject locationOf(const TTagItem &item)
    {
        const int line = item.Line;
        const QString text = lineOf(item.FileName, line);
        const int column = wordColumn(text, item.SymbolName);
        const int start = std::max(0, column);
        const int end = column >= 0 ? column + int(item.SymbolName.size()) : 0;
        return {{QStringLiteral("uri"), LspUriOf(item.FileName)}, {QStringLiteral("range"), LspRangeJson(line, start, line, end)}};
    }

    QJsonValue definition(const QString &path, TLspPosition position)
    {
        const QString text = textOf(path);
        const QString line = lineOf(path, position.line);
        const int at = std::min(position.character, int(line.size()));
        const QString word = WordAt(line, at);
        QJsonArray locations;
        if (word.isEmpty())
            return locations;
        for (const TSymbolInfo &info : modelDeclarations(path, position))
            locations.append(modelLocation(info));
        if (!locations.isEmpty())
            return locations;
        // A local or parameter: its declaration in its routine.
        if (isXbaseFile(path)) {
            if (const auto variable = FindVariableDeclaration(path, text, position.line, at)) {
                const TSymbolUse &d = variable->declaration;
                locations.append(QJsonObject{{QStringLiteral("uri"), LspUriOf(path)},
                                             {QStringLiteral("range"), LspRangeJson(d.line, d.column, d.line, d.column + d.length)}});
                return locations;
            }
        }
        for (const TTagItem *item : DeclarationsOf(sourceFor(path), word, roleAt(path, text, position.line, at)))
            if (!item->FileName.isEmpty())
                locations.append(locationOf(*item));
        return locations;
    }

    // What the name at a place is (a message's declarations are methods, a call's no methods).
    TNameRole roleAt(const QString &path, const QString &text, int line, int column)
    {
        if (!isXbaseFile(path))
            return TNameRole::None;
        // The model's reading of the place, when it has read the file (the
        // text is not read again): a message, a call, a variable.
        if (m_model) {
            const std::shared_ptr<const TCodeModelSnapshot> snapshot = m_model->Snapshot();
            int file = -1;
            if (const TFileModel *m = snapshot->ModelHolding(path, file); m && file == 0) {
                const QString lineText = lineOf(path, line);
                const int byte = byteColumnOf(lineText, column);
                for (const TUse &u : m->Uses)
                    if (u.Place.File == 0 && u.Place.Line == line + 1 && u.Place.Column <= byte && byte <= u.Place.Column + u.Length
                        && !u.Generated)
                        return u.Kind == TUseKind::Send                                     ? TNameRole::Member
                               : u.Kind == TUseKind::Call || u.Res == TResolution::Function ? TNameRole::Function
                               : u.Decl >= 0 && IsVariableKind(m->Decls[size_t(u.Decl)].Kind) ? TNameRole::Variable
                                                                                            : TNameRole::None;
                return TNameRole::None;
            }
        }
        return NameRoleAt(path, text, line, column);
    }

    // Whether the model has read the file (its variables are its declarations).
    bool modelReads(const QString &path) const
    {
        if (!m_model)
            return false;
        int file = -1;
        return m_model->Snapshot()->ModelHolding(path, file) && file == 0;
    }

    // The outline, answered in pieces (lspanswer.h): the symbols of a large
    // document cost their list, no JSON object each.
    void documentSymbols(const QString &path, const TRequest &request)
    {
        takeModelTags();
        std::vector<const TTagItem *> items = m_tags.ItemsOf(FileIdOf(path), path);
        std::sort(items.begin(), items.end(), [](const TTagItem *a, const TTagItem *b) { return a->Line < b->Line; });
        // Lines through the index: each symbol's place costs no reading from the text's start.
        const auto found = textAndLines(path);
        // Named, not bound: lambdas below take them (a structured binding cannot be captured in C++20).
        const QString &text = found.first;
        const TLspLineIndex &lines = found.second;
        const int lastLine = lines.LineCount() - 1;
        // Each symbol reaches to the line before the next one of its level.
        struct Node
        {
            const TTagItem *item;
            int line;
            std::vector<const TTagItem *> children;
            int end;
        };
        std::vector<Node> top;
        std::map<QString, size_t> classes; // upper-case name -> index in top
        for (const TTagItem *item : items) {
            if (!IsListedKind(item->Kind) && item->Kind != ptConstant)
                continue;
            const int line = item->Line;
            const auto owner = item->ClassName.isEmpty() ? classes.end() : classes.find(item->ClassName.toUpper());
            if ((item->Kind == ptMethod || item->Kind == ptMethodInline) && owner != classes.end()) {
                top[owner->second].children.push_back(item);
                top[owner->second].end = std::max(top[owner->second].end, line);
                continue;
            }
            top.push_back({item, line, {}, line});
            if (item->Kind == ptClass)
                classes[item->SymbolName.toUpper()] = top.size() - 1;
        }
        m_endpoint.RespondWith(request, [&](int fd) { return WriteLspAnswer(fd, request.id, [&](TLspAnswerWriter &w) {
            w.Raw("[");
            for (size_t i = 0; i < top.size(); ++i) {
                if (i > 0)
                    w.Raw(",");
                const int next = i + 1 < top.size() ? top[i + 1].line - 1 : lastLine;
                writeSymbol(w, *top[i].item, text, lines, top[i].line, std::max(top[i].end, next), top[i].children);
            }
            w.Raw("]");
        }); });
    }

    // {"children":[...],"detail":"(<a>)","kind":12,"name":"Total","range":...,"selectionRange":...}
    void writeSymbol(TLspAnswerWriter &w, const TTagItem &item, const QString &text, const TLspLineIndex &lines, int line,
                     int endLine, const std::vector<const TTagItem *> &children)
    {
        const QStringView lineText = lines.Line(text, line);
        const int column = std::max(0, wordColumn(lineText, item.SymbolName));
        endLine = std::max(line, endLine);
        const int endColumn = int(lines.Line(text, endLine).size());
        w.Raw("{");
        if (!children.empty()) {
            w.Raw("\"children\":[");
            for (size_t k = 0; k < children.size(); ++k) {
                if (k > 0)
                    w.Raw(",");
                writeSymbol(w, *children[k], text, lines, children[k]->Line, children[k]->Line, {});
            }
            w.Raw("],");
        }
        if (!item.Params.isEmpty()) {
            w.Raw("\"detail\":");
            w.String(QStringLiteral("(%1)").arg(item.Params));
            w.Raw(",");
        }
        w.Raw("\"kind\":");
        w.Number(symbolKind(item));
        w.Raw(",\"name\":");
        w.String(item.SymbolName);
        w.Raw(",\"range\":");
        w.Range(line, 0, endLine, endColumn);
        w.Raw(",\"selectionRange\":");
        w.Range(line, column, line, column + int(item.SymbolName.size()));
        w.Raw("}");
    }

    // On the worker: what the model has analysed (a request that comes
    // while the workspace is read first waits for it, up to a bound).
    TReply workspaceSymbols(TTexts &texts, const QString &query, const TRequest &request)
    {
        if (!m_model)
            return TReply::Ok(QJsonArray());
        m_model->WaitIdle(kModelWaitMs);
        const std::shared_ptr<const TCodeModelSnapshot> model = m_model->Snapshot();
        const QByteArray wanted = query.toUtf8();
        // An ASCII query is looked for in each file's block of upper-case
        // names; another in each name, as text.
        const bool ascii = std::all_of(wanted.begin(), wanted.end(), [](char c) { return uchar(c) < 0x80; });
        const QByteArray folded = wanted.toUpper();
        QJsonArray out;
        const auto add = [&](const TFileModel &m, int listed) {
            if (out.size() >= kMaxWorkspaceSymbols)
                return false;
            const TDeclaration &d = m.Decls[size_t(listed)];
            if (!ascii && !QString::fromUtf8(d.Spelling).contains(query, Qt::CaseInsensitive))
                return true;
            QString className;
            if (d.Container >= 0 && size_t(d.Container) < m.Decls.size() && m.Decls[size_t(d.Container)].Kind == TDeclKind::Class)
                className = QString::fromUtf8(m.Decls[size_t(d.Container)].Spelling);
            else if (d.ClassName)
                className = QString::fromUtf8(model->Names->Text(d.ClassName));
            const TTagItem item = TagOfDeclaration(d, m.Path, className);
            if (item.Kind == ptNone || (!IsListedKind(item.Kind) && item.Kind != ptConstant))
                return true;
            // On a line of ASCII the byte column is the UTF-16 one: no file
            // is read for it.
            const int column = m.LineIsAscii(d.NameRange.Begin.Line)
                                   ? d.NameRange.Begin.Column - 1
                                   : Utf16Column(texts.lineOf(m.Path, d.NameRange.Begin.Line - 1).toUtf8(), d.NameRange.Begin.Column) - 1;
            QJsonObject symbol{{QStringLiteral("name"), item.SymbolName},
                               {QStringLiteral("kind"), symbolKind(item)},
                               {QStringLiteral("location"),
                                QJsonObject{{QStringLiteral("uri"), LspUriOf(m.Path)},
                                            {QStringLiteral("range"),
                                             LspRangeJson(item.Line, column, item.Line, column + int(item.SymbolName.size()))}}}};
            if (!item.ClassName.isEmpty())
                symbol.insert(QStringLiteral("containerName"), item.ClassName);
            out.append(symbol);
            return true;
        };
        // Each declaration once: in the file that writes it; the kinds the
        // lists keep (no variables or data members).
        for (size_t i = 0; i < model->Models.size() && out.size() < kMaxWorkspaceSymbols; ++i) {
            if (i % 256 == 255 && request.cancel->Cancelled())
                return TReply::Fail(QString(), TErrorCode::RequestCancelled);
            const TFileModel &m = *model->Models[i];
            m.ForEachListedHolding(ascii ? QByteArrayView(folded) : QByteArrayView(), [&](int listed) { return add(m, listed); });
        }
        return TReply::Ok(out);
    }

    // --- diagnostics ---

    // A compile for diagnostics, with what it needs handed over from the
    // read loop; on the worker's compile lane.
    struct TCompile
    {
        QString path;
        TTexts texts;
        TLspWorkspace workspace;
        int timeoutMs = kCompileTimeoutMs;
        // Set when the editor is gone or said exit: the compile's process
        // group ends.
        std::shared_ptr<TCancelToken> cancel = std::make_shared<TCancelToken>();
    };

    void diagnose(TCompile &compile)
    {
        const QString &path = compile.path;
        const TLspWorkspace &workspace = compile.workspace;
        const QFileInfo info(path);
        QString program;
        QStringList arguments;
        if (isXbaseFile(path)) {
            if (workspace.harbour.isEmpty()) {
                logMessage(QCoreApplication::translate("TLspServer", "Nenhum compilador Harbour é conhecido: sem diagnósticos para %1.").arg(path), 2);
                return;
            }
            program = workspace.harbour;
            // A syntax check as a build compiles: no start procedure named
            // after the file, no output file, no banner.
            arguments << QStringLiteral("-n") << QStringLiteral("-s") << QStringLiteral("-q0") << QStringLiteral("-w1");
            for (const QString &folder : includeFolders(workspace))
                arguments << QStringLiteral("-i") + folder;
            for (const QString &define : workspace.defines)
                arguments << QStringLiteral("-d") + define;
            arguments << info.absoluteFilePath();
        } else if (info.suffix().toLower() == QLatin1String("c")) {
            program = workspace.cCompiler;
            arguments << QStringLiteral("-fsyntax-only");
            // gcc counts columns as shown (a tab to its stop); in bytes they
            // can be placed in the line. Other compilers count bytes already.
            if (QFileInfo(QStandardPaths::findExecutable(program)).canonicalFilePath().contains(QLatin1String("gcc")))
                arguments << QStringLiteral("-fdiagnostics-column-unit=byte");
            for (const QString &folder : includeFolders(workspace))
                arguments << QStringLiteral("-I") + folder;
            for (const QString &define : workspace.defines)
                arguments << QStringLiteral("-D") + define;
            arguments << info.absoluteFilePath();
        } else {
            return;
        }
        // The compiler leads a process group of its own, which ends whole
        // (gcc's cc1 with gcc) when it takes too long or the editor is gone
        // (the input ended, or exit was read): nothing waits for it then.
        TPlatformChildProcess child(false);
        QElapsedTimer clock;
        clock.start();
        bool timedOut = false;
        child.cancelRequested = [&] {
            if (clock.elapsed() >= compile.timeoutMs)
                timedOut = true;
            return timedOut || compile.cancel->Cancelled();
        };
        try {
            child.ExecuteProgram(program, arguments, info.absolutePath());
        } catch (const EChildProcessException &e) {
            logMessage(QCoreApplication::translate("TLspServer", "%1 não pode ser iniciado: %2").arg(program, e.message()), 1);
            return;
        }
        QList<QByteArray> output;
        while (!child.Eof())
            output << child.ReadOutputLine();
        child.WaitFor();
        if (timedOut) {
            logMessage(QCoreApplication::translate("TLspServer", "%1 não terminou em um minuto: sem diagnósticos.").arg(program), 2);
            return;
        }
        if (compile.cancel->Cancelled())
            return;

        // The rows the build's message list would show, for this file.
        QJsonArray diagnostics;
        MessageList sink;
        const auto found = compile.texts.textAndLines(path);
        // Named, not bound: lambdas below take them (a structured binding cannot be captured in C++20).
        const QString &text = found.first;
        const TLspLineIndex &lines = found.second;
        // The C compiler's column ("file:line:column: error: ..."), in bytes
        // of the line, for the row the parser makes of that output line.
        int byteColumn = 0;
        static const QRegularExpression columnPattern(QStringLiteral("^(?:[A-Za-z]:)?[^:]+:(\\d+):(\\d+):"));
        sink.onRow = [&](const MessageRow &row) {
            if (row.kind != mkError && row.kind != mkWarning)
                return;
            if (row.line <= 0 || QFileInfo(QDir(info.absolutePath()), row.file).fileName() != info.fileName())
                return;
            const int line = row.line - 1;
            const QString lineText = lines.Line(text, line).toString();
            qsizetype first = 0, last = lineText.size();
            if (byteColumn > 0) {
                // The place the compiler names: the word there, else its one character.
                const qsizetype at = QString::fromUtf8(lineText.toUtf8().left(byteColumn - 1)).size();
                if (at < lineText.size()) {
                    first = at;
                    last = at + 1;
                    while (last < lineText.size() && (lineText.at(last).isLetterOrNumber() || lineText.at(last) == u'_') &&
                           (lineText.at(first).isLetterOrNumber() || lineText.at(first) == u'_'))
                        ++last;
                } else {
                    first = last = lineText.size();
                }
            } else {
                while (first < lineText.size() && lineText.at(first).isSpace())
                    ++first;
            }
            diagnostics.append(QJsonObject{
                {QStringLiteral("range"), LspRangeJson(line, int(first), line, int(last))},
                {QStringLiteral("severity"), row.kind == mkError ? 1 : 2},
                {QStringLiteral("source"), QFileInfo(program).fileName()},
                {QStringLiteral("message"), row.text.trimmed()}});
        };
        TMessageParser parser;
        const bool cFile = !isXbaseFile(path);
        for (const QByteArray &raw : std::as_const(output)) {
            const QString outputLine = DecodeOutsideText(raw).trimmed();
            const QRegularExpressionMatch m = cFile ? columnPattern.match(outputLine) : QRegularExpressionMatch();
            byteColumn = m.hasMatch() ? m.captured(2).toInt() : 0;
            parser.HandleOutputLine(outputLine, sink, nullptr);
        }
        // With the model's, on the read loop (the model's are kept there).
        m_endpoint.Post([this, path, diagnostics] {
            m_compilerDiagnostics.insert(path, diagnostics);
            publishDiagnostics(path);
        });
    }

    // What the model found in a file it analysed: published when the file is
    // open (the workspace's other files are read without a word).
    void onAnalysed(const QString &path)
    {
        if (m_exit)
            return;
        // A file changed on the disk: its new symbols are due.
        if (m_diskChanged.remove(path))
            m_tagsPending.insert(path);
        // The workspace's symbols as its files are read, between requests.
        if (m_tagsPending.contains(path) && !m_tagsSliceQueued) {
            m_tagsSliceQueued = true;
            m_endpoint.Post([this] {
                m_tagsSliceQueued = false;
                takeModelTags();
            });
        }
        // The file's own diagnostics at once; what the whole project tells
        // of it comes when its checks are worked out (after a pause in the
        // typing; the last ones meanwhile).
        if (m_texts.documents.Find(path))
            publishDiagnostics(path, false);
    }

    void onProjectChecked(const QString &path)
    {
        if (m_exit || !m_model)
            return;
        if (m_texts.documents.Find(path))
            publishDiagnostics(path);
        // What the project tells of the other open files may have changed
        // too (a call added here uses a function there): sent when it did.
        for (const QString &other : m_texts.documents.Paths())
            if (other != path && m_publishedProject.value(other) != projectDiagnosticsOf(other))
                publishDiagnostics(other);
    }

    QJsonArray projectDiagnosticsOf(const QString &path)
    {
        const std::shared_ptr<const TCodeModelSnapshot> snapshot = m_model->Snapshot();
        const TFileModel *m = snapshot->Model(path);
        if (!m)
            return {};
        TFileModel none;
        return LspModelDiagnostics(none, [&](int line) { return lineOf(path, line); }, snapshot->ProjectDiagnostics(path));
    }

    // The model's diagnostics of a file with the compiler's last ones.
    // `project`: the project's checks worked out if need be (else the ones
    // ready, or the last ones sent).
    QJsonArray diagnosticsOf(const QString &path, bool project = true)
    {
        QJsonArray model;
        if (m_model) {
            const std::shared_ptr<const TCodeModelSnapshot> snapshot = m_model->Snapshot();
            if (const TFileModel *m = snapshot->Model(path)) {
                std::vector<TCodeDiagnostic> ready;
                if (project)
                    ready = snapshot->ProjectDiagnostics(path);
                else if (std::optional<std::vector<TCodeDiagnostic>> now = snapshot->ProjectDiagnosticsIfReady(path))
                    ready = std::move(*now);
                else
                    ready = m_lastProject.value(path);
                m_lastProject.insert(path, ready);
                const std::vector<TCodeDiagnostic> &project = ready;
                model = LspModelDiagnostics(*m, [&](int line) { return lineOf(path, line); }, project);
                m_publishedProject.insert(path, LspModelDiagnostics(TFileModel(), [&](int line) { return lineOf(path, line); }, project));
            }
        }
        return LspMergeDiagnostics(model, m_compilerDiagnostics.value(path));
    }

    void publishDiagnostics(const QString &path, bool project = true)
    {
        m_texts.disk = {};
        publish(path, diagnosticsOf(path, project));
    }

    TReply onDiagnostic(const TDocumentArgs &args, const TRequest &)
    {
        fresh(false);
        const QString path = pathOf(args.textDocument);
        // What the whole project tells of the file comes once nothing is
        // left to read (bounded: a workspace's first reading goes on).
        if (!path.isEmpty() && m_model && m_model->WaitForFile(path, kModelWaitMs))
            m_model->WaitIdle(kModelWaitMs);
        return TReply::Ok(QJsonObject{{QStringLiteral("kind"), QStringLiteral("full")},
                                      {QStringLiteral("items"), path.isEmpty() ? QJsonArray() : diagnosticsOf(path)}});
    }

    TReply onFoldingRange(const TDocumentArgs &args, const TRequest &)
    {
        fresh(false);
        const QString path = pathOf(args.textDocument);
        const std::shared_ptr<const TCodeModelSnapshot> snapshot = path.isEmpty() ? nullptr : modelFor(path);
        const TFileModel *m = snapshot ? snapshot->Model(path) : nullptr;
        if (!m)
            return TReply::Ok(QJsonArray());
        return TReply::Ok(LspFoldingRanges(*m, textOf(path)));
    }

    TReply onDocumentHighlight(const TPositionArgs &args, const TRequest &)
    {
        fresh(false);
        const QString path = pathOf(args.textDocument);
        const std::shared_ptr<const TCodeModelSnapshot> snapshot = path.isEmpty() ? nullptr : modelFor(path);
        if (!snapshot)
            return TReply::Ok(QJsonValue(QJsonValue::Null));
        return TReply::Ok(LspDocumentHighlights(*snapshot, path, args.position.line, args.position.character,
                                                [&](int line) { return lineOf(path, line); }));
    }

    // --- what the model gives beyond one name ---

    // The snapshot with the file's model up to date, and the model.
    std::pair<std::shared_ptr<const TCodeModelSnapshot>, const TFileModel *> fileModel(const QString &path)
    {
        fresh(false);
        std::shared_ptr<const TCodeModelSnapshot> snapshot = path.isEmpty() ? nullptr : modelFor(path);
        const TFileModel *m = snapshot ? snapshot->Model(path) : nullptr;
        return {std::move(snapshot), m};
    }

    // The same once the whole project is analysed: for answers that speak of
    // other files (only a request made while it is read the first time waits).
    std::pair<std::shared_ptr<const TCodeModelSnapshot>, const TFileModel *> projectModel(const QString &path)
    {
        if (!fileModel(path).first)
            return {};
        m_model->WaitIdle(kModelWaitMs);
        std::shared_ptr<const TCodeModelSnapshot> snapshot = m_model->Snapshot();
        const TFileModel *m = snapshot->Model(path);
        return {std::move(snapshot), m};
    }

    TLspFileLineText fileLines()
    {
        return [this](const QString &path, int line) { return lineOf(path, line); };
    }

    // A file's syntax tree, read again for the answers that need more than
    // the model keeps (the nesting of statements, a call's arguments).
    // One formatter for the session: the standard rules read once, the last
    // texts' lines kept for the next formatting.
    TFormatter &formatter()
    {
        if (!m_formatter)
            m_formatter = std::make_unique<TFormatter>(TFormatOptions(), m_ppOptions);
        return *m_formatter;
    }

    // The last tree is kept for the next request about the same text (an
    // editor asks for selection ranges and hints of one text in a row), and
    // the lines of the file's last reading are kept for the next text.
    const TSyntaxTree &syntaxOf(const QString &path, const QString &text)
    {
        if (m_syntax.tree && m_syntax.path == path && m_syntax.text == text)
            return *m_syntax.tree;
        if (!m_navigationPreprocessor) {
            TPPOptions options = m_ppOptions;
            options.LineMemo = MakePPLineMemo(2);
            m_navigationPreprocessor = MakeAnalysisPreprocessor(options);
        }
        const QByteArray utf8 = text.toUtf8();
        m_syntax.path = path;
        m_syntax.text = text;
        if (qint64(utf8.size()) > kMaxSourceBytes || SourceLanguageOf(path) == TSourceLanguage::C)
            m_syntax.tree = std::make_unique<TSyntaxTree>();
        else
            m_syntax.tree = std::make_unique<TSyntaxTree>(ParseSyntax(m_navigationPreprocessor->ProcessText(path, utf8)));
        return *m_syntax.tree;
    }

    // Full tokens, and the edits from the result the editor holds when it is
    // the last one given for the document.
    QJsonObject semanticTokens(const QString &path, const QString *previousResultId)
    {
        const auto [snapshot, m] = fileModel(path);
        std::vector<int> data;
        if (m)
            data = LspSemanticTokens(*snapshot, *m, textOf(path));
        const QString id = QString::number(++m_semanticSerial);
        TSemanticResult &last = m_semanticResults[path];
        QJsonObject out{{QStringLiteral("resultId"), id}};
        if (previousResultId && *previousResultId == last.id && !last.id.isEmpty()) {
            out.insert(QStringLiteral("edits"), LspSemanticTokensEdits(last.data, data));
        } else {
            QJsonArray array;
            for (const int n : data)
                array.append(n);
            out.insert(QStringLiteral("data"), array);
        }
        last = {id, std::move(data)};
        return out;
    }

    TReply onSemanticTokens(const TDocumentArgs &args, const TRequest &)
    {
        return TReply::Ok(semanticTokens(pathOf(args.textDocument), nullptr));
    }

    TReply onSemanticTokensDelta(const TSemanticTokensDeltaArgs &args, const TRequest &)
    {
        return TReply::Ok(semanticTokens(pathOf(args.textDocument), &args.previousResultId));
    }

    // The hierarchies: null when nothing is there to start from.
    static QJsonValue itemsOrNull(const QJsonArray &items) { return items.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(items); }

    // A hierarchy asked of the project's model at a place of `path`: a
    // prepare answers null when nothing is there, the others an empty list.
    template<class Ask>
    TReply fromProject(const QString &path, bool prepare, const Ask &ask)
    {
        const auto found = projectModel(path);
        if (!found.first)
            return TReply::Ok(prepare ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray()));
        const QJsonArray items = ask(*found.first);
        return TReply::Ok(prepare ? itemsOrNull(items) : QJsonValue(items));
    }

    TReply onPrepareCallHierarchy(const TPositionArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        return fromProject(path, true, [&](const TCodeModelSnapshot &s) { return LspPrepareCallHierarchy(s, path, args.position, fileLines()); });
    }

    TReply onIncomingCalls(const THierarchyArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.item.uri);
        return fromProject(path, false, [&](const TCodeModelSnapshot &s) { return LspIncomingCalls(s, path, args.item.selectionRange.start, fileLines()); });
    }

    TReply onOutgoingCalls(const THierarchyArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.item.uri);
        return fromProject(path, false, [&](const TCodeModelSnapshot &s) { return LspOutgoingCalls(s, path, args.item.selectionRange.start, fileLines()); });
    }

    TReply onPrepareTypeHierarchy(const TPositionArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        return fromProject(path, true, [&](const TCodeModelSnapshot &s) { return LspPrepareTypeHierarchy(s, path, args.position, fileLines()); });
    }

    TReply onSupertypes(const THierarchyArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.item.uri);
        return fromProject(path, false, [&](const TCodeModelSnapshot &s) { return LspSupertypes(s, path, args.item.selectionRange.start, fileLines()); });
    }

    TReply onSubtypes(const THierarchyArgs &args, const TRequest &)
    {
        const QString path = LspPathOf(args.item.uri);
        return fromProject(path, false, [&](const TCodeModelSnapshot &s) { return LspSubtypes(s, path, args.item.selectionRange.start, fileLines()); });
    }

    TReply onCodeAction(const TDocumentRangeArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        const auto [snapshot, m] = projectModel(path);
        if (!m)
            return TReply::Ok(QJsonArray());
        TQuickFixRequest request;
        request.Path = path;
        request.Text = textOf(path);
        request.Line = args.range.start.line;
        request.Column = args.range.start.character;
        request.EndLine = args.range.end.line;
        request.EndColumn = args.range.end.character;
        request.Only = args.context.only;
        request.Preprocessor = &m_ppOptions;
        return TReply::Ok(LspCodeActions(*snapshot, request));
    }

    TReply onSelectionRange(const TSelectionRangeArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        if (path.isEmpty())
            return TReply::Ok(QJsonArray());
        const QString text = textOf(path);
        return TReply::Ok(LspSelectionRanges(syntaxOf(path, text), text, args.positions));
    }

    TReply onInlayHint(const TDocumentRangeArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        const auto [snapshot, m] = projectModel(path);
        if (!m)
            return TReply::Ok(QJsonArray());
        const QString text = textOf(path);
        return TReply::Ok(LspInlayHints(*snapshot, syntaxOf(path, text), path, text, args.range.start.line, args.range.end.line));
    }

    TReply onCodeLens(const TDocumentArgs &args, const TRequest &)
    {
        const QString path = pathOf(args.textDocument);
        const auto [snapshot, m] = projectModel(path);
        if (!m)
            return TReply::Ok(QJsonArray());
        return TReply::Ok(LspCodeLenses(*snapshot, path, textOf(path)));
    }

    static QStringList includeFolders(const TLspWorkspace &workspace)
    {
        QStringList folders = workspace.includeFolders;
        // The compiler's own headers (hbapi.h, std.ch) beside it.
        if (!workspace.harbour.isEmpty()) {
            const QString include = QFileInfo(workspace.harbour).absoluteDir().filePath(QStringLiteral("../include"));
            if (QFileInfo(include).isDir())
                folders << QDir::cleanPath(include);
        }
        return folders;
    }

    void publish(const QString &path, const QJsonArray &diagnostics)
    {
        notify(QStringLiteral("textDocument/publishDiagnostics"),
               {{QStringLiteral("uri"), LspUriOf(path)}, {QStringLiteral("diagnostics"), diagnostics}});
    }

    ProjectOpener m_openProject;
    TJsonRpcShape m_shape;
    TTransport m_transport;
    TMethodTable m_table;
    TEndpoint m_endpoint;
    int m_compileTimeoutMs = kCompileTimeoutMs;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exit = false;
    TLspWorkspace m_workspace;
    TTexts m_texts;
    QSet<QString> m_changed; // opened, changed or closed since the last parse
    TTagList m_tags;
    QSet<QString> m_tagsPending; // workspace files whose symbols the model has not given yet
    QSet<QString> m_diskChanged; // changed on the disk, the model reading them again (old symbols stand)
    int m_maxFiles = kMaxWorkspaceFiles;
    // Changes on the disk: told by the editor, or seen by the server's watch.
    bool m_clientWatches = false;
    bool m_watching = false;
    TTreeWatch m_watch;
    QElapsedTimer m_watchFirst, m_watchLast;
    bool m_tagsSliceQueued = false;
    // The code model of the workspace (made at initialize), and the open
    // texts it has not heard yet.
    std::unique_ptr<TCodeModel> m_model;
    QSet<QString> m_modelChanged;
    // The project's checks of each open file last sent (sent again with the
    // file's own diagnostics until new ones are worked out).
    QHash<QString, std::vector<TCodeDiagnostic>> m_lastProject;
    // How the workspace's files are read (formatting asks the preprocessor too).
    TPPOptions m_ppOptions;
    // The last semantic tokens given for each document, for the next delta.
    struct TSemanticResult
    {
        QString id;
        std::vector<int> data;
    };
    QHash<QString, TSemanticResult> m_semanticResults;
    quint64 m_semanticSerial = 0;
    // Reads files again for the answers that need their syntax tree.
    std::unique_ptr<TPreprocessor> m_navigationPreprocessor;
    std::unique_ptr<TFormatter> m_formatter;
    struct
    {
        QString path, text;
        std::unique_ptr<TSyntaxTree> tree;
    } m_syntax;
    // The compiler's diagnostics of a file on its last save (until it is changed).
    QHash<QString, QJsonArray> m_compilerDiagnostics;
    QHash<QString, QJsonArray> m_publishedProject; // the project's diagnostics last sent, by file
    std::shared_ptr<const THarbourReference> m_reference;
    // The compiles that run or wait, each by its cancel (on the read loop).
    std::vector<std::shared_ptr<TCancelToken>> m_compiles;
    // The snapshots taken for the worker's requests, by their cancel token.
    std::mutex m_searchesLock;
    std::map<const TCancelToken *, std::shared_ptr<TSearch>> m_searches;
};

TLspServer::TLspServer(int in, int out, ProjectOpener openProject)
    : d(std::make_unique<Impl>(in, out, std::move(openProject)))
{
}

TLspServer::~TLspServer() = default;

int TLspServer::Run()
{
    return d->Run();
}

int TLspServer::CancelBookkeeping() const
{
    return d->CancelBookkeeping();
}

void TLspServer::SetCompileTimeout(int ms)
{
    d->SetCompileTimeout(ms);
}

} // namespace vorn
