// The language server through `vorn lsp`, as an editor speaks to it: framed
// JSON-RPC on the program's standard input, answers and notifications on
// its output. A small workspace folder (no project file) with two sources,
// a class and a C file; diagnostics come from the real Harbour compiler and
// the C compiler.
#include "support/framedpeer.h"
#include "support/harbour.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace {

// A client of the server process that speaks JSON-RPC over its pipes. Requests get increasing
// integer ids and their replies are found again by id; notifications carry no id.
class LspClient : public vorn::test::FramedPeer
{
public:
    // Starts VORN_BIN with the single argument "lsp". Each test builds its own client, so each
    // test talks to a fresh server.
    LspClient() : FramedPeer(QStringLiteral(VORN_BIN), {QStringLiteral("lsp")}) {}

    // The pre-increment makes ids start at 1 and stay unique within one client. The returned id is
    // what Answer and ErrorCode match on later. Params default to an empty object, which the
    // bad-input test relies on to provoke invalid params.
    int Request(const QString &method, const QJsonObject &params = {})
    {
        Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
               {QStringLiteral("id"), ++m_id},
               {QStringLiteral("method"), method},
               {QStringLiteral("params"), params}});
        return m_id;
    }
    // Uses the same envelope as Request but without an id. A JSON-RPC notification gets no reply,
    // so tests see its effect only through later requests.
    void Notify(const QString &method, const QJsonObject &params = {})
    {
        Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }
    // The whole answer to request `id` (result or error).
    QJsonObject Answer(int id)
    {
        Rewind();
        // Compares the whole id value, so an integer id never matches a string id such as "h1".
        // The cancellation test therefore waits for that one by hand.
        const auto m = WaitFor([id](const QJsonObject &o) { return o.value(QLatin1String("id")) == QJsonValue(id); });
        // When nothing matched, the failure is recorded but the test goes on with an empty object.
        // Later lookups on it then read null, empty strings or 0.
        EXPECT_TRUE(m) << "no answer to " << id;
        return m.value_or(QJsonObject{});
    }
    QJsonValue Call(const QString &method, const QJsonObject &params = {})
    {
        // Any error member fails the check and prints the whole reply. The result is still
        // returned, and it is null when the server has nothing to give, as with hover on a blank.
        const QJsonObject a = Answer(Request(method, params));
        EXPECT_FALSE(a.contains(QLatin1String("error")))
            << method.toStdString() << ": " << QJsonDocument(a).toJson().toStdString();
        return a.value(QLatin1String("result"));
    }
    // Reads error.code. A reply without an error gives 0, because toInt on an absent value falls
    // back to 0.
    int ErrorCode(int id) { return Answer(id).value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt(); }
    // The diagnostics published for `uri` after the last look.
    std::optional<QJsonArray> Diagnostics(const QString &uri)
    {
        // Only a publishDiagnostics notification for this exact URI string counts. Diagnostics
        // published for other files in between are passed over.
        const auto m = WaitFor([&](const QJsonObject &o) {
            return o.value(QLatin1String("method")).toString() == QLatin1String("textDocument/publishDiagnostics") &&
                   o.value(QLatin1String("params")).toObject().value(QLatin1String("uri")).toString() == uri;
        });
        // nullopt means nothing was published. It is kept apart from an empty array, which is how
        // a mended file's earlier errors are cleared.
        if (!m)
            return std::nullopt;
        return m->value(QLatin1String("params")).toObject().value(QLatin1String("diagnostics")).toArray();
    }

private:
    // The last id handed out; 0 before the first request.
    int m_id = 0;
};

// Builds the text-document-and-position parameters. Line and character are zero-based as in LSP,
// so (1, 16) is the 17th character of the second line.
QJsonObject position(const QString &uri, int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}},
            {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}};
}

// QFile closes and flushes when f leaves scope, so the bytes are on disk before the next message
// asks the server to read them. ASSERT_TRUE inside a void helper returns only from this helper,
// and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a fresh temporary folder holding the same sources. The folder is removed together
// with m_dir when the test ends.
class LspTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(path("main.prg"), "PROCEDURE Main()\n"
                                    "   LOCAL n := Total( 1, 2 )\n"
                                    "   ? n, \"Total\"\n"
                                    "   RETURN\n");
        writeFile(path("util.prg"), "#include \"hbclass.ch\"\n"
                                    "\n"
                                    "FUNCTION Total( nA, nB )\n"
                                    "   RETURN nA + nB\n"
                                    "\n"
                                    "CREATE CLASS TCounter FUNCTION MakeCounter\n"
                                    "   VAR nCount INIT 0\n"
                                    "   METHOD Add( n )\n"
                                    "ENDCLASS\n"
                                    "\n"
                                    "METHOD Add( n ) CLASS TCounter\n"
                                    "   ::nCount += n\n"
                                    "   RETURN Self\n");
        // A C source, so its function helper must show up among symbols and completions next to
        // the Harbour routines.
        writeFile(path("helper.c"), "int helper( void )\n{\n   return 1;\n}\n");
        // A file inside a dot-folder. Its function Hidden must not appear in the workspace's
        // symbols.
        QDir(m_dir.path()).mkdir(QStringLiteral(".hidden"));
        writeFile(path(".hidden/skipped.prg"), "FUNCTION Hidden()\n   RETURN NIL\n");
    }

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // URIs come from QUrl::fromLocalFile so they compare equal to the file URIs the server reports
    // for files it found on disk.
    QString uri(const char *name) const { return QUrl::fromLocalFile(path(name)).toString(); }

    // Sends initialize with the folder as rootUri. When options are given, they go in
    // initializationOptions; the tests use this for the Harbour compiler's path. The initialized
    // notification follows only after the answer, as LSP requires.
    void initialize(LspClient &client, const QJsonObject &options = {})
    {
        QJsonObject params{{QStringLiteral("processId"), QJsonValue::Null},
                           {QStringLiteral("rootUri"), QUrl::fromLocalFile(m_dir.path()).toString()},
                           {QStringLiteral("capabilities"), QJsonObject{}}};
        if (!options.isEmpty())
            params.insert(QStringLiteral("initializationOptions"), options);
        const QJsonObject capabilities =
            client.Call(QStringLiteral("initialize"), params).toObject().value(QLatin1String("capabilities")).toObject();
        // 2 is LSP's incremental sync: changes arrive as ranges. The didChange step in
        // EditorSession depends on this.
        EXPECT_EQ(capabilities.value(QLatin1String("textDocumentSync")).toObject().value(QLatin1String("change")).toInt(), 2);
        client.Notify(QStringLiteral("initialized"));
    }

    void open(LspClient &client, const char *name, const QString &text)
    {
        // Opening makes the given text, not the disk, the server's view of the file. The version
        // sent here is always 1.
        client.Notify(QStringLiteral("textDocument/didOpen"),
                      {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri(name)},
                                                                   {QStringLiteral("languageId"), QStringLiteral("harbour")},
                                                                   {QStringLiteral("version"), 1},
                                                                   {QStringLiteral("text"), text}}}});
    }

    QTemporaryDir m_dir;
};

// Reads the items of a completion list. A null or array result becomes an empty object through
// toObject, so it yields an empty list.
QStringList labels(const QJsonValue &completion)
{
    QStringList out;
    for (const QJsonValue &item : completion.toObject().value(QLatin1String("items")).toArray())
        out << item.toObject().value(QLatin1String("label")).toString();
    return out;
}

// A session as an editor drives it: the workspace's symbols in completion,
// hover, hints, definitions across files, the outline with the class's
// methods under it, the workspace's symbols; an incremental change seen at
// once; shutdown and exit end it with 0.
TEST_F(LspTest, EditorSession)
{
    LspClient client;
    initialize(client);
    QFile main(path("main.prg"));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    // The buffer equals the file written in SetUp, so the positions below index that text.
    open(client, "main.prg", QString::fromUtf8(main.readAll()));

    EXPECT_TRUE(labels(client.Call(QStringLiteral("textDocument/completion"), position(uri("main.prg"), 1, 16)))
                    .contains(QStringLiteral("Total")));
    const QString hover = client.Call(QStringLiteral("textDocument/hover"), position(uri("main.prg"), 1, 16))
                              .toObject().value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();
    EXPECT_TRUE(hover.contains(QStringLiteral("Total(<nA>, <nB>)"))) << hover.toStdString();
    // Character 23 is the blank after the comma. The cursor is therefore in the second argument,
    // and activeParameter is 1, zero-based.
    const QJsonObject hint =
        client.Call(QStringLiteral("textDocument/signatureHelp"), position(uri("main.prg"), 1, 23)).toObject();
    EXPECT_EQ(hint.value(QLatin1String("activeParameter")).toInt(), 1);
    EXPECT_EQ(hint.value(QLatin1String("signatures")).toArray().at(0).toObject().value(QLatin1String("label")).toString(),
              QStringLiteral("Total(<nA>, <nB>)"));
    const QJsonArray definition =
        client.Call(QStringLiteral("textDocument/definition"), position(uri("main.prg"), 1, 16)).toArray();
    // ASSERT stops the test unless there is exactly one location, so at(0) below is never read on
    // an empty array.
    ASSERT_EQ(definition.size(), 1);
    EXPECT_EQ(definition.at(0).toObject().value(QLatin1String("uri")).toString(), uri("util.prg"));
    const QJsonObject start =
        definition.at(0).toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
    EXPECT_EQ(start.value(QLatin1String("line")).toInt(), 2);
    EXPECT_EQ(start.value(QLatin1String("character")).toInt(), 9);
    // Nothing at a blank.
    EXPECT_TRUE(client.Call(QStringLiteral("textDocument/hover"), position(uri("main.prg"), 3, 0)).isNull());
    // Completion with no word begun: the names in scope there (the
    // routine's local, the project's routines and classes), not the
    // library's functions.
    const QStringList blank = labels(client.Call(QStringLiteral("textDocument/completion"), position(uri("main.prg"), 3, 0)));
    // n is Main's local, helper comes from helper.c, and MakeCounter and TCounter come from
    // util.prg. QOut stands for a library function, which must not be offered here.
    for (const char *name : {"n", "Main", "Total", "MakeCounter", "TCounter", "helper"})
        EXPECT_TRUE(blank.contains(QLatin1String(name))) << name << " in " << blank.join(u' ').toStdString();
    EXPECT_FALSE(blank.contains(QStringLiteral("QOut"), Qt::CaseInsensitive)) << blank.join(u' ').toStdString();

    // Each outline entry is read as "name[children]". Add appears twice under TCounter: once for
    // its declaration in the class, once for its implementation.
    const QJsonArray outline = client.Call(QStringLiteral("textDocument/documentSymbol"),
                                           {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri("util.prg")}}}})
                                   .toArray();
    QStringList shape;
    for (const QJsonValue &s : outline) {
        QStringList children;
        for (const QJsonValue &c : s.toObject().value(QLatin1String("children")).toArray())
            children << c.toObject().value(QLatin1String("name")).toString();
        // Brackets are added only when a symbol has children, so Total stays a bare name.
        shape << s.toObject().value(QLatin1String("name")).toString() +
                     (children.isEmpty() ? QString() : u'[' + children.join(u',') + u']');
    }
    EXPECT_EQ(shape.join(u' '), QStringLiteral("Total MakeCounter TCounter[Add,Add]"));

    QStringList names;
    // An empty query lists every symbol of the workspace. make.prg is not open yet, so Make is not
    // among them.
    for (const QJsonValue &s : client.Call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QString()}}).toArray())
        names << s.toObject().value(QLatin1String("name")).toString();
    // Sorting case-insensitively makes the check independent of the order the server answers in.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names.join(u' '), QStringLiteral("Add Add helper Main MakeCounter TCounter Total")) << "hidden folders are not read";
    // The function that makes the class is a symbol of its own.
    open(client, "make.prg", QStringLiteral("FUNCTION Make()\n   RETURN MakeCounter():New()\n"));
    const QJsonArray maker = client.Call(QStringLiteral("textDocument/definition"), position(uri("make.prg"), 1, 12)).toArray();
    ASSERT_EQ(maker.size(), 1);
    EXPECT_EQ(maker.at(0).toObject().value(QLatin1String("uri")).toString(), uri("util.prg"));
    EXPECT_EQ(maker.at(0).toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject()
                  .value(QLatin1String("line")).toInt(), 5);
    names.clear();
    // The lowercase query "tot" still finds Total, and only Total; Totalize is added later.
    for (const QJsonValue &s : client.Call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QStringLiteral("tot")}}).toArray())
        names << s.toObject().value(QLatin1String("name")).toString();
    EXPECT_EQ(names, QStringList{QStringLiteral("Total")});

    // References of Total: its call and its declaration in another file, not
    // the string; a rename changes both, a bad name is refused with the reason.
    QStringList places;
    // Each location becomes "file:line:character", and the list is sorted so the server's order
    // does not matter.
    for (const QJsonValue &r : client.Call(QStringLiteral("textDocument/references"), position(uri("main.prg"), 1, 16)).toArray()) {
        const QJsonObject start = r.toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
        places << QStringLiteral("%1:%2:%3").arg(QUrl(r.toObject().value(QLatin1String("uri")).toString()).fileName())
                      .arg(start.value(QLatin1String("line")).toInt()).arg(start.value(QLatin1String("character")).toInt());
    }
    places.sort();
    EXPECT_EQ(places.join(u' '), QStringLiteral("main.prg:1:14 util.prg:2:9"));
    EXPECT_EQ(client.Call(QStringLiteral("textDocument/prepareRename"), position(uri("main.prg"), 1, 16))
                  .toObject().value(QLatin1String("placeholder")).toString(),
              QStringLiteral("Total"));
    EXPECT_TRUE(client.Call(QStringLiteral("textDocument/prepareRename"), position(uri("main.prg"), 2, 10)).isNull())
        << "a name inside a string cannot be renamed";
    QJsonObject rename = position(uri("main.prg"), 1, 16);
    rename.insert(QStringLiteral("newName"), QStringLiteral("Sum"));
    const QJsonObject changes = client.Call(QStringLiteral("textDocument/rename"), rename).toObject().value(QLatin1String("changes")).toObject();
    // keys() of a QJsonObject comes back sorted, so main.prg precedes util.prg. Each file with
    // edits has its own entry.
    EXPECT_EQ(changes.keys(), (QStringList{uri("main.prg"), uri("util.prg")}));
    EXPECT_EQ(changes.value(uri("main.prg")).toArray().size(), 1);
    // "1x" begins with a digit. -32803 is LSP's RequestFailed, and the message must give the
    // reason.
    rename.insert(QStringLiteral("newName"), QStringLiteral("1x"));
    const QJsonObject refused = client.Answer(client.Request(QStringLiteral("textDocument/rename"), rename));
    EXPECT_EQ(refused.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt(), -32803);
    EXPECT_FALSE(refused.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString().isEmpty());

    // An incremental change: a new function typed at the end, completed at once.
    client.Notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri("main.prg")}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"),
                    QJsonArray{QJsonObject{{QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("line"), 4}, {QStringLiteral("character"), 0}}},
                                                                                  {QStringLiteral("end"), QJsonObject{{QStringLiteral("line"), 4}, {QStringLiteral("character"), 0}}}}},
                                           {QStringLiteral("text"), QStringLiteral("\nFUNCTION Totalize( x )\n   RETURN x\n")}}}}});
    // Asked right after the change with no wait, completion of "To" now gives exactly Total and
    // Totalize, in that order.
    EXPECT_EQ(labels(client.Call(QStringLiteral("textDocument/completion"), position(uri("main.prg"), 1, 16))),
              (QStringList{QStringLiteral("Total"), QStringLiteral("Totalize")}));

    // shutdown answers with a null result. exit after it must end the process with code 0.
    EXPECT_TRUE(client.Call(QStringLiteral("shutdown")).isNull());
    client.Notify(QStringLiteral("exit"));
    // Waits at most 5000 ms for the process to end.
    ASSERT_TRUE(client.Process().waitForFinished(5000));
    EXPECT_EQ(client.Process().exitCode(), 0);
}

// A save runs the real compiler: Harbour for a .prg (its error on its line),
// the C compiler for a .c; a mended file's diagnostics are emptied.
TEST_F(LspTest, DiagnosticsOnSave)
{
    // An empty path means no Harbour compiler is available, so the test is skipped instead of
    // failed.
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    LspClient client;
    // The compiler's path is handed over in initializationOptions under the key "harbour".
    initialize(client, QJsonObject{{QStringLiteral("harbour"), QString(bin + QStringLiteral("/harbour"))}});
    // Writes the file, then sends didSave without text, so the server has to read the disk.
    // Returns the next diagnostics for that file, or nullopt if none came.
    const auto saved = [&](const char *name, const QByteArray &text) {
        writeFile(path(name), text);
        client.Notify(QStringLiteral("textDocument/didSave"),
                      {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri(name)}}}});
        return client.Diagnostics(uri(name));
    };
    auto d = saved("main.prg", "PROCEDURE Main()\n   LOCAL n := Total( 1, 2\n   ? n\n   RETURN\n");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->size(), 1) << QJsonDocument(*d).toJson().toStdString();
    const QJsonObject error = d->at(0).toObject();
    EXPECT_EQ(error.value(QLatin1String("severity")).toInt(), 1);
    EXPECT_EQ(error.value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt(), 1);
    // The compiler's own wording is kept in the message, which must contain "E0".
    EXPECT_TRUE(error.value(QLatin1String("message")).toString().contains(QStringLiteral("E0"))) << error.value(QLatin1String("message")).toString().toStdString();
    // The project's header is found through the compiler's include folder.
    d = saved("util.prg", "#include \"hbclass.ch\"\nFUNCTION Total( nA, nB )\n   RETURN nA + nB\n");
    // An empty array, not nullopt, is expected: the server publishes for a saved file even when
    // there is nothing to report.
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isEmpty()) << QJsonDocument(*d).toJson().toStdString();

    d = saved("helper.c", "int helper( void )\n{\n   return undeclared;\n}\n");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->size(), 1) << QJsonDocument(*d).toJson().toStdString();
    EXPECT_EQ(d->at(0).toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt(), 2);
    // gcc's column: the range is the undeclared name, even after a tab.
    d = saved("helper.c", "int helper( void )\n{\n\treturn  undeclared;\n}\n");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->size(), 1) << QJsonDocument(*d).toJson().toStdString();
    const QJsonObject range = d->at(0).toObject().value(QLatin1String("range")).toObject();
    // In "\treturn  undeclared;" the tab counts as one character, return fills 1 to 6 and the two
    // blanks 7 and 8. So undeclared starts at 9, and its ten letters end at 19, exclusive.
    EXPECT_EQ(range.value(QLatin1String("start")).toObject().value(QLatin1String("character")).toInt(), 9);
    EXPECT_EQ(range.value(QLatin1String("end")).toObject().value(QLatin1String("character")).toInt(), 19);
    // The mended file gets an empty array, which clears the earlier error in the editor.
    d = saved("helper.c", "int helper( void )\n{\n   return 1;\n}\n");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isEmpty());
}

// The installed Harbour's reference: hover, completion with its one-liners
// and the hint of a function no source declares.
TEST_F(LspTest, TheLanguageReference)
{
    const QString bin = vorn::test::RealHarbourBin();
    // The reference is looked for in doc/en next to the compiler's bin folder. Without it the test
    // is skipped.
    if (bin.isEmpty() || !QDir(bin + QStringLiteral("/../doc/en")).exists())
        GTEST_SKIP() << "skipped: no Harbour compiler with its reference (doc/en)";
    LspClient client;
    initialize(client, QJsonObject{{QStringLiteral("harbour"), QString(bin + QStringLiteral("/harbour"))}});
    open(client, "main.prg", QStringLiteral("PROCEDURE Main()\n   ? AllTrim( Str( 1 ) )\n   ? AllT\n   RETURN\n"));
    const QString hover = client.Call(QStringLiteral("textDocument/hover"), position(uri("main.prg"), 1, 8))
                              .toObject().value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();
    // The hover text comes from the installed reference: a description plus the parameter names.
    EXPECT_TRUE(hover.contains(QStringLiteral("Removes leading and trailing")) && hover.contains(QStringLiteral("<cString>")))
        << hover.toStdString();
    // Character 9 is just past "AllT" (5 to 8), so the prefix is "AllT". AllTrim must be the first
    // item and carry its one-line documentation.
    const QJsonArray items = client.Call(QStringLiteral("textDocument/completion"), position(uri("main.prg"), 2, 9))
                                 .toObject().value(QLatin1String("items")).toArray();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.at(0).toObject().value(QLatin1String("label")).toString(), QStringLiteral("AllTrim"));
    EXPECT_TRUE(items.at(0).toObject().value(QLatin1String("documentation")).toString().contains(QStringLiteral("blank")));
    // Character 13 is the blank after "AllTrim(", inside its argument list, so the hint is for
    // AllTrim even though Str follows.
    const QJsonObject hint = client.Call(QStringLiteral("textDocument/signatureHelp"), position(uri("main.prg"), 1, 13)).toObject();
    EXPECT_TRUE(hint.value(QLatin1String("signatures")).toArray().at(0).toObject().value(QLatin1String("label"))
                    .toString().startsWith(QStringLiteral("AllTrim(")));

    // Renaming a library function, or giving a function a library function's
    // name, is refused with the reason.
    for (const auto &[line, character, newName] : {std::tuple{1, 8, "Trimmed"}, std::tuple{0, 11, "AllTrim"}}) {
        QJsonObject rename = position(uri("main.prg"), line, character);
        rename.insert(QStringLiteral("newName"), QLatin1String(newName));
        const QJsonObject error = client.Answer(client.Request(QStringLiteral("textDocument/rename"), rename))
                                      .value(QLatin1String("error")).toObject();
        EXPECT_EQ(error.value(QLatin1String("code")).toInt(), -32803) << newName;
        EXPECT_TRUE(error.value(QLatin1String("message")).toString().contains(QStringLiteral("AllTrim"))) << newName;
    }
}

// What the compiler sees and the text does not say: a function that a
// user's command declares is found from its calls in another file, its
// declaration counts among its references, and a #define used like a call
// leads to the #define, not to a function; a name in an accented
// Windows-1252 comment is no use.
TEST_F(LspTest, TheCompilersReadingOfCommandsAndDefines)
{
    // The trailing numbers are the zero-based line indexes used in the positions below.
    writeFile(path("events.prg"), "#xcommand HANDLER <n> => FUNCTION <n>( oSender )\n" // 0
                                  "#define Twice( x ) ( ( x ) * 2 )\n"                    // 1
                                  "HANDLER OnClick\n"                                     // 2
                                  "   RETURN Twice( 1 )\n");                              // 3
    QByteArray latin = "PROCEDURE Main()\n"         // 0
                       "   // \xe9 OnClick\n"      // 1
                       "   ? \"\xe1\", OnClick( NIL )\n" // 2
                       "   RETURN\n";               // 3
    writeFile(path("main1252.prg"), latin);
    LspClient client;
    initialize(client);
    // Builds sorted "file:line:character" strings so the server's order does not matter.
    const auto places = [](const QJsonValue &locations) {
        QStringList out;
        for (const QJsonValue &l : locations.toArray()) {
            const QJsonObject start = l.toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
            out << QStringLiteral("%1:%2:%3").arg(QUrl(l.toObject().value(QLatin1String("uri")).toString()).fileName())
                       .arg(start.value(QLatin1String("line")).toInt()).arg(start.value(QLatin1String("character")).toInt());
        }
        out.sort();
        return out.join(u' ');
    };
    EXPECT_EQ(places(client.Call(QStringLiteral("textDocument/definition"), position(uri("main1252.prg"), 2, 14))),
              QStringLiteral("events.prg:2:8"));
    EXPECT_EQ(places(client.Call(QStringLiteral("textDocument/references"), position(uri("main1252.prg"), 2, 14))),
              QStringLiteral("events.prg:2:8 main1252.prg:2:10"));
    EXPECT_EQ(places(client.Call(QStringLiteral("textDocument/definition"), position(uri("events.prg"), 3, 12))),
              QStringLiteral("events.prg:1:8"));
}

// Locals and parameters have hover and definition inside their routine; a
// message completes with the classes' members ("::" the method's class and
// its parents, "o:" every class's), never functions; FUNCTION Run and
// METHOD Run are different symbols for definition, references and rename;
// a client asking for English gets the refusals in English.
TEST_F(LspTest, LocalsMembersAndTheClientsLanguage)
{
    writeFile(path("shapes.prg"), "#include \"hbclass.ch\"\n"          // 0
                                  "CLASS TShape\n"                      // 1
                                  "   VAR nX\n"                         // 2
                                  "   METHOD Run()\n"                   // 3
                                  "ENDCLASS\n"                          // 4
                                  "CLASS TCircle INHERIT TShape\n"      // 5
                                  "   VAR nRadius\n"                    // 6
                                  "ENDCLASS\n"                          // 7
                                  "METHOD Run() CLASS TShape\n"         // 8
                                  "   LOCAL nStep := 1\n"               // 9
                                  "   ::\n"                             // 10
                                  "   RETURN nStep\n"                   // 11
                                  "FUNCTION Run( nTimes )\n"            // 12
                                  "   LOCAL o := TCircle():New()\n"     // 13
                                  "   o:\n"                             // 14
                                  "   o:Run()\n"                        // 15
                                  "   RETURN Run( nTimes - 1 )\n");     // 16
    // Initialized by hand to add the locale en-US, which initialize() does not send.
    LspClient client;
    QJsonObject params{{QStringLiteral("processId"), QJsonValue::Null},
                       {QStringLiteral("rootUri"), QUrl::fromLocalFile(m_dir.path()).toString()},
                       {QStringLiteral("locale"), QStringLiteral("en-US")},
                       {QStringLiteral("capabilities"), QJsonObject{}}};
    client.Call(QStringLiteral("initialize"), params);
    client.Notify(QStringLiteral("initialized"));
    const QString shapes = uri("shapes.prg");
    // Locations become "line:character" and are sorted as strings, not numbers, so "15:5" comes
    // before "3:10".
    auto lines = [](const QJsonValue &locations) {
        QStringList out;
        for (const QJsonValue &l : locations.toArray()) {
            const QJsonObject start = l.toObject().value(QLatin1String("range")).toObject().value(QLatin1String("start")).toObject();
            out << QStringLiteral("%1:%2").arg(start.value(QLatin1String("line")).toInt()).arg(start.value(QLatin1String("character")).toInt());
        }
        out.sort();
        return out.join(u' ');
    };
    auto hoverOf = [&](int line, int character) {
        return client.Call(QStringLiteral("textDocument/hover"), position(shapes, line, character))
            .toObject().value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();
    };

    // Locals and parameters.
    EXPECT_TRUE(hoverOf(11, 11).contains(QStringLiteral("LOCAL nStep := 1"))) << hoverOf(11, 11).toStdString();
    EXPECT_TRUE(hoverOf(16, 18).contains(QStringLiteral("FUNCTION Run( nTimes )"))) << hoverOf(16, 18).toStdString();
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/definition"), position(shapes, 11, 11))), QStringLiteral("9:9"));
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/definition"), position(shapes, 16, 18))), QStringLiteral("12:14"));
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/definition"), position(shapes, 15, 3))), QStringLiteral("13:9"));

    // Messages complete with members.
    QStringList self = labels(client.Call(QStringLiteral("textDocument/completion"), position(shapes, 10, 5)));
    // Inside TShape's METHOD Run, "::" offers only nX and Run. TCircle's nRadius belongs to a
    // child class, and no function is offered.
    self.sort(Qt::CaseInsensitive);
    EXPECT_EQ(self.join(u' '), QStringLiteral("nX Run")) << "the method's class (no child's member, no function)";
    QStringList any = labels(client.Call(QStringLiteral("textDocument/completion"), position(shapes, 14, 5)));
    any.sort(Qt::CaseInsensitive);
    // After "o:" the members of every class are offered, including Add and nCount from util.prg's
    // TCounter, and no function.
    EXPECT_EQ(any.join(u' '), QStringLiteral("Add nCount nRadius nX Run")) << "util.prg's TCounter too";

    // The function and the method of one name.
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/definition"), position(shapes, 16, 11))), QStringLiteral("12:9"));
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/definition"), position(shapes, 15, 6))), QStringLiteral("3:10 8:7"));
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/references"), position(shapes, 12, 10))),
              QStringLiteral("12:9 16:10"));
    EXPECT_EQ(lines(client.Call(QStringLiteral("textDocument/references"), position(shapes, 15, 6))),
              QStringLiteral("15:5 3:10 8:7"));
    QJsonObject rename = position(shapes, 12, 10);
    rename.insert(QStringLiteral("newName"), QStringLiteral("Walk"));
    const QJsonArray edits = client.Call(QStringLiteral("textDocument/rename"), rename)
                                 .toObject().value(QLatin1String("changes")).toObject().value(shapes).toArray();
    // The rename touches only the function's two places and leaves METHOD Run as it is.
    EXPECT_EQ(lines(edits), QStringLiteral("12:9 16:10"));

    // The refusal in the client's language.
    rename.insert(QStringLiteral("newName"), QStringLiteral("1x"));
    const QString refusal = client.Answer(client.Request(QStringLiteral("textDocument/rename"), rename))
                                .value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
    // With locale en-US the refusal of "1x" comes in English.
    EXPECT_TRUE(refusal.contains(QStringLiteral("is not a valid identifier"))) << refusal.toStdString();
    // An unknown method gets an error whose message is also in English.
    const QString unknown = client.Answer(client.Request(QStringLiteral("workspace/unknown")))
                                .value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
    EXPECT_TRUE(unknown.startsWith(QStringLiteral("Unknown method"))) << unknown.toStdString();
}

// What an editor or a broken peer may send: the server answers with the
// protocol's errors and goes on; exit without shutdown ends with 1.
TEST_F(LspTest, BadInputGetsErrorsAndTheServerGoesOn)
{
    LspClient client;
    // Before initialize, any request is refused with -32002, ServerNotInitialized.
    EXPECT_EQ(client.ErrorCode(client.Request(QStringLiteral("textDocument/hover"), position(uri("main.prg"), 0, 0))), -32002);
    initialize(client);
    // A body that is not JSON gets a parse error, -32700. Its id is null because no id could be
    // read.
    client.WriteRaw("{not json");
    EXPECT_TRUE(client.WaitFor([](const QJsonObject &m) {
        return m.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt() == -32700 &&
               m.value(QLatin1String("id")).isNull();
    }));
    // A JSON array body is sent and its answer is not checked. The next request shows the server
    // is still serving.
    client.WriteRaw("[1, 2]");
    // -32601 means the method is not found.
    EXPECT_EQ(client.ErrorCode(client.Request(QStringLiteral("no/such/method"))), -32601);
    // hover with empty params gets -32602, invalid params.
    EXPECT_EQ(client.ErrorCode(client.Request(QStringLiteral("textDocument/hover"), {})), -32602);
    // A message with an id but no method is an invalid request, -32600. Id 99 does not clash:
    // Request has used only ids 1 to 4 so far (hover, initialize, no/such/method, hover).
    client.Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 99}});
    EXPECT_EQ(client.ErrorCode(99), -32600);

    // A request cancelled before it is served.
    const QJsonObject hover{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                            {QStringLiteral("id"), QStringLiteral("h1")},
                            {QStringLiteral("method"), QStringLiteral("workspace/symbol")},
                            {QStringLiteral("params"), QJsonObject{{QStringLiteral("query"), QString()}}}};
    const QJsonObject cancel{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                             {QStringLiteral("method"), QStringLiteral("$/cancelRequest")},
                             {QStringLiteral("params"), QJsonObject{{QStringLiteral("id"), QStringLiteral("h1")}}}};
    // Compact JSON, so each Content-Length is the exact byte count of its body.
    const QByteArray a = QJsonDocument(hover).toJson(QJsonDocument::Compact);
    const QByteArray b = QJsonDocument(cancel).toJson(QJsonDocument::Compact);
    // Both in one write: the cancel is read before the request is served.
    client.Process().write("Content-Length: " + QByteArray::number(a.size()) + "\r\n\r\n" + a + "Content-Length: " +
                           QByteArray::number(b.size()) + "\r\n\r\n" + b);
    // The answer to h1 must be the cancellation error -32800, RequestCancelled, not a result.
    const auto cancelled = client.WaitFor([](const QJsonObject &m) { return m.value(QLatin1String("id")) == QJsonValue(QStringLiteral("h1")); });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt(), -32800);

    // A big text (4 MB, 200,000 lines), positions beyond it, malformed
    // changes and a change to a file that is not open: the server goes on.
    QString big;
    for (int i = 0; i < 100000; ++i)
        big += QStringLiteral("FUNCTION F%1()\n   RETURN \"\xFFFD\"\n").arg(i);
    open(client, "big.prg", big);
    EXPECT_EQ(labels(client.Call(QStringLiteral("textDocument/completion"), position(uri("big.prg"), 200001, 2))), QStringList{})
        << "a position past the end completes nothing";
    // Here range is the number 5 where a range object belongs, and there is no text. The server
    // must ignore this change and keep big.prg.
    client.Notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri("big.prg")}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("range"), 5}}}}});
    // A change for a URI that was never opened.
    client.Notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri("nowhere.prg")}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("x")}}}}});
    // big.prg is still indexed. The names beginning with F9999 are F9999 itself and F99990 to
    // F99999, 11 in all.
    const QJsonArray symbols = client.Call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QStringLiteral("F9999")}}).toArray();
    EXPECT_EQ(symbols.size(), 11); // F9999 and F99990..F99999
    // A document that is no file (an editor's unsaved buffer) has nothing to show.
    EXPECT_TRUE(client.Call(QStringLiteral("textDocument/hover"), position(QStringLiteral("untitled:Untitled-1"), 0, 0)).isNull());

    // exit without a shutdown before it must end the process with code 1.
    client.Notify(QStringLiteral("exit"));
    ASSERT_TRUE(client.Process().waitForFinished(5000));
    EXPECT_EQ(client.Process().exitCode(), 1);
}

// FIFOs where sources are expected: a unit of the project, the file under
// the cursor, an indexed file replaced by one. Opening a FIFO for reading
// would wait for a writer; the server refuses it and answers every request.
TEST_F(LspTest, FifosAreNoSourcesAndNothingWaitsOnThem)
{
    // Creates a FIFO with mode 0600 and reports success only when mkfifo returns 0.
    auto mkfifo = [](const QString &name) { return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0; };
    ASSERT_TRUE(mkfifo(path("pipe.prg")));
    // With a project file in the folder, its units are the sources. It names pipe.prg, a FIFO, and
    // util.prg.
    writeFile(path("demo.Vorn"), "<project>\n</project>\n"
                                 "<unit filename=\"pipe.prg\">\n"
                                 "<unit filename=\"util.prg\">\n");
    LspClient client;
    initialize(client);
    // Only util.prg declares Total, so one symbol shows the FIFO was passed over and the other
    // unit still read.
    const QJsonArray symbols = client.Call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QStringLiteral("Total")}}).toArray();
    EXPECT_EQ(symbols.size(), 1) << "the project's other unit is read";
    // Hover on the FIFO answers null instead of blocking on an open for reading.
    EXPECT_TRUE(client.Call(QStringLiteral("textDocument/hover"), position(uri("pipe.prg"), 0, 0)).isNull());

    // util.prg, open in the editor, becomes a FIFO on disk; closing it
    // reads the disk again.
    open(client, "util.prg", QStringLiteral("FUNCTION Total( nA, nB )\n   RETURN nA + nB\n"));
    // Until didClose the server holds the buffer's text. Meanwhile the file on disk is replaced by
    // a FIFO.
    ASSERT_TRUE(QFile::remove(path("util.prg")));
    ASSERT_TRUE(mkfifo(path("util.prg")));
    // After didClose the server reads the disk again, meets a FIFO and drops the file's symbols.
    // So Total is no longer found and hover answers null.
    client.Notify(QStringLiteral("textDocument/didClose"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri("util.prg")}}}});
    EXPECT_TRUE(client.Call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), QStringLiteral("Total")}}).toArray().isEmpty());
    EXPECT_TRUE(client.Call(QStringLiteral("textDocument/hover"), position(uri("util.prg"), 0, 10)).isNull());

    // A proper shutdown followed by exit still ends with code 0 after the FIFOs.
    client.Call(QStringLiteral("shutdown"));
    client.Notify(QStringLiteral("exit"));
    ASSERT_TRUE(client.Process().waitForFinished(5000));
    EXPECT_EQ(client.Process().exitCode(), 0);
}

} // namespace
