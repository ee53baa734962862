#include "lsp/lspserver.h"

#include "lsp/lspanswer.h"
#include "core/language.h"
#include "core/messagesink.h"
#include "core/text.h"
#include "core/truth.h"
#include "protocol/framing.h"
#include "help/harbourreference.h"
#include "process/messageparser.h"
#include "process/platformchildprocess.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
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
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vorn {

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestCancelled = -32800;
constexpr int kRequestFailed = -32803;

// Files a folder without a project brings, and how many at most.
constexpr int kMaxWorkspaceFiles = 20000;
// Files bigger than this are not read for symbols.
constexpr qint64 kMaxIndexedBytes = 16 * 1024 * 1024;
// Completion rows at most; the list says it is incomplete beyond.
constexpr int kMaxCompletionItems = 300;
constexpr int kMaxWorkspaceSymbols = 500;
// Cancels kept for requests not read yet (a peer that sends one before its
// request); any other cancel names a request that is answered already.
constexpr size_t kMaxEarlyCancels = 32;
// How long a compile for diagnostics may take.
constexpr int kCompileTimeoutMs = 60000;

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

QString idKey(const QJsonValue &id)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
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

} // namespace

class TLspServer::Impl
{
public:
    Impl(int in, int out, ProjectOpener openProject) : m_in(in), m_out(out), m_openProject(std::move(openProject)) {}

    int Run()
    {
        while (!m_exit) {
            if (m_queue.empty() && !readInput(-1))
                break; // the editor is gone
            while (!m_queue.empty() && !m_exit) {
                const QJsonObject message = m_queue.front();
                m_queue.pop_front();
                dispatch(message);
            }
        }
        return m_exit && m_shutdown ? 0 : 1;
    }

    int CancelBookkeeping() const { return int(m_pending.size() + m_earlyCancels.size()); }
    void SetCompileTimeout(int ms) { m_compileTimeoutMs = ms; }

private:
    // Reads what the editor sent into the queue, waiting up to `timeoutMs`
    // (-1: until something comes). False at the end of the input.
    bool readInput(int timeoutMs)
    {
        pollfd fd{m_in, POLLIN, 0};
        const int ready = poll(&fd, 1, timeoutMs);
        if (ready < 0)
            return errno == EINTR;
        if (ready == 0)
            return true;
        char buffer[65536];
        const ssize_t n = read(m_in, buffer, sizeof buffer);
        if (n < 0)
            return errno == EINTR || errno == EAGAIN;
        if (n == 0) {
            m_inputEnded = true;
            return false;
        }
        m_frames.Append(QByteArray(buffer, n));
        while (auto frame = m_frames.Next()) {
            if (!frame->error.isEmpty()) {
                // JSON-RPC: a message that cannot be read is answered with no id.
                sendError(QJsonValue::Null, kParseError, frame->error);
                continue;
            }
            const QJsonObject &m = frame->message;
            const QJsonValue method = m.value(QLatin1String("method"));
            if (method.toString() == QLatin1String("$/cancelRequest")) {
                cancel(idKey(m.value(QLatin1String("params")).toObject().value(QLatin1String("id"))));
                continue;
            }
            if (method.toString() == QLatin1String("exit"))
                m_exitRead = true;
            if (method.isString() && m.contains(QLatin1String("id")))
                expect(idKey(m.value(QLatin1String("id"))));
            m_queue.push_back(m);
        }
        return true;
    }

    // --- cancels: only what is queued or running is remembered ---

    struct Pending
    {
        int count = 0; // requests of that id queued or running
        bool cancelled = false;
    };

    // A request read: it waits in the queue (a cancel read before it counts).
    void expect(const QString &key)
    {
        Pending &p = m_pending[key];
        ++p.count;
        if (const auto early = std::find(m_earlyCancels.begin(), m_earlyCancels.end(), key); early != m_earlyCancels.end()) {
            m_earlyCancels.erase(early);
            p.cancelled = true;
        }
    }

    void cancel(const QString &key)
    {
        if (const auto p = m_pending.find(key); p != m_pending.end()) {
            p->cancelled = true;
            return;
        }
        // Not read yet, or answered already (its cancel came late, which is
        // no fault): a few are kept, the oldest go.
        if (std::find(m_earlyCancels.begin(), m_earlyCancels.end(), key) != m_earlyCancels.end())
            return;
        m_earlyCancels.push_back(key);
        if (m_earlyCancels.size() > kMaxEarlyCancels)
            m_earlyCancels.pop_front();
    }

    // The request is answered: nothing of it is kept.
    void answered(const QString &key)
    {
        const auto p = m_pending.find(key);
        if (p != m_pending.end() && --p->count <= 0)
            m_pending.erase(p);
    }

    bool isCancelled(const QString &key) const
    {
        const auto p = m_pending.constFind(key);
        return p != m_pending.constEnd() && p->cancelled;
    }

    // Whether the request `id` was cancelled; looks at the input without waiting.
    bool cancelled(const QJsonValue &id)
    {
        if (!m_inputEnded)
            readInput(0);
        return isCancelled(idKey(id));
    }

    void write(QJsonObject message)
    {
        message.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
        if (!TFrameReader::WriteFramed(m_out, message))
            m_exit = true; // nobody reads any more
    }

    void sendResult(const QJsonValue &id, const QJsonValue &result)
    {
        write({{QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
    }

    void sendError(const QJsonValue &id, int code, const QString &text)
    {
        write({{QStringLiteral("id"), id},
               {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), text}}}});
    }

    void notify(const QString &method, const QJsonObject &params)
    {
        write({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }

    void logMessage(const QString &text, int type = 3)
    {
        notify(QStringLiteral("window/logMessage"), {{QStringLiteral("type"), type}, {QStringLiteral("message"), text}});
    }

    void dispatch(const QJsonObject &message)
    {
        // Each message sees the disk as it is now.
        m_diskText = {};
        const bool isRequest = message.contains(QLatin1String("id"));
        const QJsonValue id = message.value(QLatin1String("id"));
        const QJsonValue methodValue = message.value(QLatin1String("method"));
        if (!methodValue.isString()) {
            // A response to a request of ours (none is sent) or no message at all.
            if (!message.contains(QLatin1String("result")) && !message.contains(QLatin1String("error")))
                sendError(isRequest ? id : QJsonValue(QJsonValue::Null), kInvalidRequest,
                          QCoreApplication::translate("TLspServer", "Uma mensagem sem método."));
            return;
        }
        const QString method = methodValue.toString();
        const QJsonObject params = message.value(QLatin1String("params")).toObject();
        // Whatever way the request is answered, its cancel is forgotten then.
        const QString key = isRequest ? idKey(id) : QString();
        const auto forget = qScopeGuard([&] {
            if (isRequest)
                answered(key);
        });
        if (isRequest && isCancelled(key)) {
            sendError(id, kRequestCancelled, QCoreApplication::translate("TLspServer", "Cancelado."));
            return;
        }
        if (method == QLatin1String("exit")) {
            m_exit = true;
            return;
        }
        if (!m_initialized && method != QLatin1String("initialize")) {
            if (isRequest)
                sendError(id, kServerNotInitialized, QCoreApplication::translate("TLspServer", "O servidor ainda não foi inicializado."));
            return;
        }
        if (m_shutdown && isRequest) {
            sendError(id, kInvalidRequest, QCoreApplication::translate("TLspServer", "O servidor está sendo encerrado."));
            return;
        }
        if (!isRequest) {
            handleNotification(method, params);
            return;
        }
        QString error;
        int code = kInvalidParams;
        m_answered = false;
        const std::optional<QJsonValue> result = handleRequest(method, params, id, &code, &error);
        if (m_answered)
            return; // written as it was made
        if (result)
            sendResult(id, *result);
        else
            sendError(id, code, error);
    }

    std::optional<QJsonValue> handleRequest(const QString &method, const QJsonObject &params, const QJsonValue &id,
                                            int *code, QString *error)
    {
        if (method == QLatin1String("initialize"))
            return initialize(params);
        if (method == QLatin1String("shutdown")) {
            m_shutdown = true;
            return QJsonValue(QJsonValue::Null);
        }
        // What changed since the last request is parsed now, once (the
        // uses of a name are read from the texts themselves).
        if (method != QLatin1String("textDocument/references") && method != QLatin1String("textDocument/prepareRename") &&
            method != QLatin1String("textDocument/rename"))
            reindexChanged();
        if (method == QLatin1String("workspace/symbol"))
            return workspaceSymbols(params.value(QLatin1String("query")).toString(), id, code, error);
        // The rest are about one position or one document.
        if (!method.startsWith(QLatin1String("textDocument/"))) {
            *code = kMethodNotFound;
            *error = QCoreApplication::translate("TLspServer", "Método desconhecido: %1").arg(method);
            return std::nullopt;
        }
        const QJsonValue uri = params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri"));
        if (!uri.isString()) {
            *error = QCoreApplication::translate("TLspServer", "O pedido não indica nenhum documento (textDocument.uri).");
            return std::nullopt;
        }
        // A document that is no file (an unsaved buffer) is not known here.
        const QString path = LspPathOf(uri.toString());
        if (path.isEmpty())
            return QJsonValue(QJsonValue::Null);
        const TLspPosition position = LspPositionFrom(params.value(QLatin1String("position")).toObject());
        if (method == QLatin1String("textDocument/completion"))
            return completion(path, position);
        if (method == QLatin1String("textDocument/hover"))
            return hover(path, position);
        if (method == QLatin1String("textDocument/signatureHelp"))
            return signatureHelp(path, position);
        if (method == QLatin1String("textDocument/definition"))
            return definition(path, position);
        if (method == QLatin1String("textDocument/documentSymbol")) {
            documentSymbols(path, id);
            return std::nullopt;
        }
        if (method == QLatin1String("textDocument/references")) {
            references(path, position,
                       params.value(QLatin1String("context")).toObject().value(QLatin1String("includeDeclaration")).toBool(true), id);
            return std::nullopt;
        }
        if (method == QLatin1String("textDocument/prepareRename"))
            return prepareRename(path, position);
        if (method == QLatin1String("textDocument/rename")) {
            const QJsonValue newName = params.value(QLatin1String("newName"));
            if (!newName.isString()) {
                *error = QCoreApplication::translate("TLspServer", "O pedido não traz o novo nome (newName).");
                return std::nullopt;
            }
            return rename(path, position, newName.toString(), code, error);
        }
        *code = kMethodNotFound;
        *error = QCoreApplication::translate("TLspServer", "Método desconhecido: %1").arg(method);
        return std::nullopt;
    }

    void handleNotification(const QString &method, const QJsonObject &params)
    {
        const QJsonObject document = params.value(QLatin1String("textDocument")).toObject();
        const QString path = LspPathOf(document.value(QLatin1String("uri")).toString());
        if (method == QLatin1String("initialized") || path.isEmpty())
            return;
        // Changes are applied to the text at once and parsed when a request
        // needs the symbols: a run of typed keys costs one parse.
        if (method == QLatin1String("textDocument/didOpen")) {
            m_documents.Open(path, document.value(QLatin1String("text")).toString(),
                             document.value(QLatin1String("version")).toInt());
            m_changed.insert(path);
        } else if (method == QLatin1String("textDocument/didChange")) {
            QString error;
            if (!m_documents.Change(path, params.value(QLatin1String("contentChanges")).toArray(),
                                    document.value(QLatin1String("version")).toInt(), &error))
                logMessage(error, 1);
            else
                m_changed.insert(path);
        } else if (method == QLatin1String("textDocument/didClose")) {
            m_documents.Close(path);
            m_changed.insert(path); // what the disk holds again
            // Diagnostics of a closed file that belongs to no workspace go.
            if (!m_files.contains(path))
                publish(path, {});
        } else if (method == QLatin1String("textDocument/didSave")) {
            diagnose(path);
        }
    }

    // --- the workspace ---

    QJsonObject initialize(const QJsonObject &params)
    {
        m_initialized = true;
        // The client's language ("en", "en-US", "pt-BR") for what is said to
        // it; without one, the program's.
        if (const QString locale = params.value(QLatin1String("locale")).toString().trimmed(); !locale.isEmpty()) {
            const ProgramLanguage language =
                ChooseLanguage(QString(), QString(locale).replace(u'-', u'_'), QString(), QString());
            if (language != InstalledLanguage() && QCoreApplication::instance())
                InstallLanguage(*QCoreApplication::instance(), language, false);
        }
        QStringList folders;
        for (const QJsonValue &f : params.value(QLatin1String("workspaceFolders")).toArray())
            folders << LspPathOf(f.toObject().value(QLatin1String("uri")).toString());
        if (folders.isEmpty() && params.value(QLatin1String("rootUri")).isString())
            folders << LspPathOf(params.value(QLatin1String("rootUri")).toString());
        if (folders.isEmpty() && params.value(QLatin1String("rootPath")).isString())
            folders << QFileInfo(params.value(QLatin1String("rootPath")).toString()).absoluteFilePath();
        folders.removeAll(QString());
        m_workspace.folders = folders;

        const QJsonObject options = params.value(QLatin1String("initializationOptions")).toObject();
        QString project = options.value(QLatin1String("project")).toString();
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
        if (options.value(QLatin1String("harbour")).isString())
            m_workspace.harbour = options.value(QLatin1String("harbour")).toString();
        if (m_workspace.harbour.isEmpty())
            m_workspace.harbour = QStandardPaths::findExecutable(QStringLiteral("harbour"));
        if (m_workspace.cCompiler.isEmpty())
            m_workspace.cCompiler = QStringLiteral("cc");
        indexWorkspace();
        // The language's own reference, beside the compiler.
        const QString referenceFolder =
            m_workspace.harbour.isEmpty() ? InstalledReferenceFolder() : ReferenceFolderFor(m_workspace.harbour);
        if (!referenceFolder.isEmpty())
            m_reference = SharedReference(referenceFolder);

        const QJsonObject capabilities{
            {QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
            {QStringLiteral("textDocumentSync"),
             QJsonObject{{QStringLiteral("openClose"), true},
                         {QStringLiteral("change"), 2}, // incremental
                         {QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}}}}},
            {QStringLiteral("completionProvider"),
             QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral(":")}}}},
            {QStringLiteral("signatureHelpProvider"),
             QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral("("), QStringLiteral(",")}}}},
            {QStringLiteral("hoverProvider"), true},
            {QStringLiteral("definitionProvider"), true},
            {QStringLiteral("documentSymbolProvider"), true},
            {QStringLiteral("workspaceSymbolProvider"), true},
            {QStringLiteral("referencesProvider"), true},
            {QStringLiteral("renameProvider"), QJsonObject{{QStringLiteral("prepareProvider"), true}}},
        };
        return {{QStringLiteral("capabilities"), capabilities},
                {QStringLiteral("serverInfo"),
                 QJsonObject{{QStringLiteral("name"), QStringLiteral("vorn lsp")}, {QStringLiteral("version"), QStringLiteral("1")}}}};
    }

    void indexWorkspace()
    {
        QStringList files;
        if (!m_workspace.projectFile.isEmpty()) {
            files = m_workspace.projectFiles;
        } else {
            for (const QString &folder : m_workspace.folders) {
                QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                while (it.hasNext() && files.size() < kMaxWorkspaceFiles) {
                    const QString path = it.next();
                    if (isSourceFile(path) && !path.contains(QLatin1String("/.")))
                        files << QFileInfo(path).absoluteFilePath();
                }
            }
            if (files.size() >= kMaxWorkspaceFiles)
                logMessage(QCoreApplication::translate("TLspServer", "Somente os primeiros %1 arquivos fonte são lidos.").arg(kMaxWorkspaceFiles), 2);
        }
        LoadApiLists();
        for (const QString &path : files) {
            m_files.insert(path);
            reindex(path);
        }
    }

    // The text of a file: the editor's when it is open, else the disk's
    // (read once per request for the file asked about last).
    QString textOf(const QString &path)
    {
        if (const TLspDocuments::Document *d = m_documents.Find(path))
            return d->text;
        return diskText(path).text;
    }

    struct DiskText
    {
        QString path;
        QString text;
        TLspLineIndex lines;
        bool indexed = false;
        bool valid = false;
    };

    DiskText &diskText(const QString &path)
    {
        if (!m_diskText.valid || m_diskText.path != path) {
            m_diskText.path = path;
            m_diskText.text.clear();
            QFile f(path);
            if (OpenRegularFile(f) && f.size() <= kMaxIndexedBytes)
                m_diskText.text = DecodeTextBytes(f.readAll()).text;
            m_diskText.indexed = false;
            m_diskText.valid = true;
        }
        return m_diskText;
    }

    // A file's text with the index of its lines (valid until the next
    // look at another file that is not open).
    std::pair<const QString &, const TLspLineIndex &> textAndLines(const QString &path)
    {
        if (const TLspDocuments::Document *d = m_documents.Find(path))
            return {d->text, d->lines};
        DiskText &disk = diskText(path);
        if (!disk.indexed) {
            disk.lines = TLspLineIndex(disk.text);
            disk.indexed = true;
        }
        return {disk.text, disk.lines};
    }

    // The line `line` of a file, as LspLineOf gives it.
    QString lineOf(const QString &path, int line)
    {
        const auto [text, lines] = textAndLines(path);
        const QStringView view = lines.Line(text, line);
        // A text that is one line is not copied.
        if (view.size() == text.size())
            return text;
        return view.toString();
    }

    // Parses what changed since the last request.
    void reindexChanged()
    {
        const QSet<QString> changed = std::exchange(m_changed, {});
        for (const QString &path : changed)
            reindex(path);
    }

    void reindex(const QString &path)
    {
        if (!isSourceFile(path))
            return;
        const int32_t unit = FileIdOf(path);
        if (const TLspDocuments::Document *d = m_documents.Find(path)) {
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

    TSymbolSource sourceFor(const QString &path) const
    {
        TSymbolSource source;
        source.list = &m_tags;
        source.fileName = path;
        source.api = FindApiList(ApiListName(path, m_workspace.definitionFile));
        return source;
    }

    // --- requests ---

    QStringList searchedFiles() const
    {
        QStringList files(m_files.begin(), m_files.end());
        for (const QString &open : m_documents.Paths())
            if (!m_files.contains(open))
                files << open;
        files.sort();
        return files;
    }

    TSymbolUses usesAt(const QString &path, TLspPosition position)
    {
        return FindSymbolUses(searchedFiles(), [this](const QString &file) { return textOf(file); }, path,
                              position.line, position.character);
    }

    // The uses of the name at a place, answered to `id` as they are found:
    // a name used a million times costs a list of small places, not one
    // JSON object each, nor the whole answer at once.
    void references(const QString &path, TLspPosition position, bool withDeclaration, const QJsonValue &id)
    {
        TPackedPlaces places;
        std::vector<std::pair<size_t, QByteArray>> files; // the first place of each file, its address as JSON
        QString lastFile;
        ForEachSymbolUse(searchedFiles(), [this](const QString &file) { return textOf(file); }, path, position.line,
                         position.character, [&](const TSymbolUse &use) {
                             if (!withDeclaration && use.kind == TSymbolUse::Declaration)
                                 return;
                             if (files.empty() || use.file != lastFile) {
                                 lastFile = use.file;
                                 files.emplace_back(places.Count(), jsonText(LspUriOf(use.file)));
                             }
                             places.Add(use.line, use.column, use.length);
                         });
        m_answered = true;
        const bool ok = WriteLspAnswer(m_out, id, [&](TLspAnswerWriter &w) {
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
        });
        if (!ok)
            m_exit = true; // nobody reads any more
    }

    QJsonValue prepareRename(const QString &path, TLspPosition position)
    {
        const TSymbolUses uses = usesAt(path, position);
        for (const TSymbolUse &use : uses.uses)
            if (use.file == path && use.line == position.line && position.character >= use.column &&
                position.character <= use.column + use.length)
                return QJsonObject{{QStringLiteral("range"), LspRangeJson(use.line, use.column, use.line, use.column + use.length)},
                                   {QStringLiteral("placeholder"), uses.name}};
        return QJsonValue(QJsonValue::Null);
    }

    std::optional<QJsonValue> rename(const QString &path, TLspPosition position, const QString &newName, int *code,
                                     QString *error)
    {
        // The library's functions: the installed reference's, then the API list's.
        const QString apiList = ApiListName(path, m_workspace.definitionFile);
        const TLibraryFunctionLookup library = [this, apiList](const QString &name) {
            if (const TReferenceEntry *entry = referenceOf(name); entry && entry->IsCallable())
                return entry->file;
            return ApiListRoutine(apiList, name);
        };
        const TRenamePlan plan = PlanRename(searchedFiles(), [this](const QString &file) { return textOf(file); }, path,
                                            position.line, position.character, newName, library);
        if (!plan.Ok()) {
            *code = kRequestFailed;
            *error = plan.refusal;
            return std::nullopt;
        }
        QJsonObject changes;
        for (const TFileEdits &file : plan.files) {
            QJsonArray edits;
            for (const TTextEdit &e : file.edits)
                edits.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(e.line, e.column, e.line, e.column + e.length)},
                                         {QStringLiteral("newText"), e.newText}});
            changes.insert(LspUriOf(file.file), edits);
        }
        return QJsonObject{{QStringLiteral("changes"), changes}};
    }

    const TReferenceEntry *referenceOf(const QString &name) const
    {
        return m_reference ? m_reference->Find(name) : nullptr;
    }

    QJsonValue completion(const QString &path, TLspPosition position)
    {
        const QString line = lineOf(path, position.line);
        const int at = std::min(position.character, int(line.size()));
        const QString word = WordBefore(line, at);
        QJsonArray items;
        bool incomplete = false;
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
        const TSymbolSource source = sourceFor(path);
        // A local or parameter: the line that declares it.
        if (isXbaseFile(path))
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
        const QString text = textOf(path);
        const QString line = lineOf(path, position.line);
        const std::optional<TParamHint> hint =
            ParamHint(sourceFor(path), line.left(std::min(position.character, int(line.size()))));
        if (!hint || !hint->symbol)
            return referenceSignature(line.left(std::min(position.character, int(line.size()))));
        const QStringList params = splitParams(hint->symbol->Params);
        QJsonArray parameters;
        for (const QString &p : params)
            parameters.append(QJsonObject{{QStringLiteral("label"), p}});
        const QString label = QStringLiteral("%1(%2)").arg(hint->symbol->SymbolName, params.join(QStringLiteral(", ")));
        QJsonObject signature{{QStringLiteral("label"), label}, {QStringLiteral("parameters"), parameters}};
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
    TNameRole roleAt(const QString &path, const QString &text, int line, int column) const
    {
        return isXbaseFile(path) ? NameRoleAt(path, text, line, column) : TNameRole::None;
    }

    // The outline, answered to `id` in pieces (lspanswer.h): the symbols of
    // a large document cost their list, no JSON object each.
    void documentSymbols(const QString &path, const QJsonValue &id)
    {
        std::vector<const TTagItem *> items = m_tags.ItemsOf(FileIdOf(path), path);
        std::sort(items.begin(), items.end(), [](const TTagItem *a, const TTagItem *b) { return a->Line < b->Line; });
        // Lines through the index: each symbol's place costs no reading from the text's start.
        const auto [text, lines] = textAndLines(path);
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
        m_answered = true;
        const bool ok = WriteLspAnswer(m_out, id, [&](TLspAnswerWriter &w) {
            w.Raw("[");
            for (size_t i = 0; i < top.size(); ++i) {
                if (i > 0)
                    w.Raw(",");
                const int next = i + 1 < top.size() ? top[i + 1].line - 1 : lastLine;
                writeSymbol(w, *top[i].item, text, lines, top[i].line, std::max(top[i].end, next), top[i].children);
            }
            w.Raw("]");
        });
        if (!ok)
            m_exit = true; // nobody reads any more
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

    std::optional<QJsonValue> workspaceSymbols(const QString &query, const QJsonValue &id, int *code, QString *error)
    {
        QJsonArray out;
        for (int i = 0; i < m_tags.Count() && out.size() < kMaxWorkspaceSymbols; ++i) {
            if (i % 4096 == 4095 && cancelled(id)) {
                *code = kRequestCancelled;
                *error = QCoreApplication::translate("TLspServer", "Cancelado.");
                return std::nullopt;
            }
            const TTagItem *item = m_tags.Items(i);
            if (!item || item->FileName.isEmpty() || (!IsListedKind(item->Kind) && item->Kind != ptConstant))
                continue;
            if (!query.isEmpty() && !item->SymbolName.contains(query, Qt::CaseInsensitive))
                continue;
            QJsonObject symbol{{QStringLiteral("name"), item->SymbolName},
                               {QStringLiteral("kind"), symbolKind(*item)},
                               {QStringLiteral("location"), locationOf(*item)}};
            if (!item->ClassName.isEmpty())
                symbol.insert(QStringLiteral("containerName"), item->ClassName);
            out.append(symbol);
        }
        return out;
    }

    // --- diagnostics ---

    void diagnose(const QString &path)
    {
        const QFileInfo info(path);
        QString program;
        QStringList arguments;
        if (isXbaseFile(path)) {
            if (m_workspace.harbour.isEmpty()) {
                logMessage(QCoreApplication::translate("TLspServer", "Nenhum compilador Harbour é conhecido: sem diagnósticos para %1.").arg(path), 2);
                return;
            }
            program = m_workspace.harbour;
            // A syntax check as a build compiles: no start procedure named
            // after the file, no output file, no banner.
            arguments << QStringLiteral("-n") << QStringLiteral("-s") << QStringLiteral("-q0") << QStringLiteral("-w1");
            for (const QString &folder : includeFolders())
                arguments << QStringLiteral("-i") + folder;
            for (const QString &define : m_workspace.defines)
                arguments << QStringLiteral("-d") + define;
            arguments << info.absoluteFilePath();
        } else if (info.suffix().toLower() == QLatin1String("c")) {
            program = m_workspace.cCompiler;
            arguments << QStringLiteral("-fsyntax-only");
            // gcc counts columns as shown (a tab to its stop); in bytes they
            // can be placed in the line. Other compilers count bytes already.
            if (QFileInfo(QStandardPaths::findExecutable(program)).canonicalFilePath().contains(QLatin1String("gcc")))
                arguments << QStringLiteral("-fdiagnostics-column-unit=byte");
            for (const QString &folder : includeFolders())
                arguments << QStringLiteral("-I") + folder;
            for (const QString &define : m_workspace.defines)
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
            if (clock.elapsed() >= m_compileTimeoutMs)
                timedOut = true;
            else if (!m_inputEnded)
                readInput(0);
            return timedOut || m_inputEnded || m_exitRead;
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
        if (m_inputEnded || m_exitRead)
            return;

        // The rows the build's message list would show, for this file.
        QJsonArray diagnostics;
        MessageList sink;
        const auto [text, lines] = textAndLines(path);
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
        publish(path, diagnostics);
    }

    QStringList includeFolders() const
    {
        QStringList folders = m_workspace.includeFolders;
        // The compiler's own headers (hbapi.h, std.ch) beside it.
        if (!m_workspace.harbour.isEmpty()) {
            const QString include = QFileInfo(m_workspace.harbour).absoluteDir().filePath(QStringLiteral("../include"));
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

    int m_in;
    int m_out;
    ProjectOpener m_openProject;
    TFrameReader m_frames;
    std::deque<QJsonObject> m_queue;
    QHash<QString, Pending> m_pending;  // by id key
    std::deque<QString> m_earlyCancels; // id keys, oldest first
    bool m_answered = false;            // the request's answer is written already
    bool m_exitRead = false;
    int m_compileTimeoutMs = kCompileTimeoutMs;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exit = false;
    bool m_inputEnded = false;
    TLspWorkspace m_workspace;
    TLspDocuments m_documents;
    QSet<QString> m_changed; // opened, changed or closed since the last parse
    DiskText m_diskText; // of the file last asked about in this request
    TTagList m_tags;
    QSet<QString> m_files;
    std::shared_ptr<const THarbourReference> m_reference;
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
