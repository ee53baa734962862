// The installed Harbour's reference: the real doc/en of the snapshot read
// whole (every block, the known entries), malformed blocks passed over with a
// problem line, the folder found beside a compiler, the cache read once and
// again when a file changes, and `vorn help ref`.
#include "help/harbourreference.h"
#include "help/referencepages.h"
#include "support/clirun.h"
#include "support/files.h"
#include "support/harbourdoc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace vorn;

namespace {

// Counts the "$DOC$" markers in the folder's .txt files to get the number of blocks the reader
// must account for. Files in subfolders are not counted. A marker anywhere in a file counts, even
// one inside prose.
int countBlocks(const QString &folder)
{
    int blocks = 0;
    // Each file is read whole and decoded as UTF-8. The pattern escapes both dollar signs, so it
    // matches the literal marker, and every occurrence adds one.
    for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files))
        blocks += int(QString::fromUtf8(test::ReadFile(f.absoluteFilePath())).count(QRegularExpression(QStringLiteral("\\$DOC\\$"))));
    return blocks;
}

} // namespace

// Runs against the real doc/en of the snapshot. When RealHarbourDoc found no folder, the test is
// skipped with the reason it gives rather than failing.
TEST(HarbourReference, ReadsTheRealReference)
{
    const test::RealHarbourDoc &doc = test::RealHarbourDoc::Get();
    if (doc.folder.isEmpty())
        GTEST_SKIP() << doc.why.toStdString();
    QStringList problems;
    const THarbourReference ref = THarbourReference::Read(doc.folder, &problems);
    const int blocks = countBlocks(doc.folder);
    // The counts and each problem line are printed, so the test output shows how the snapshot read
    // even when every expectation passes.
    std::printf("reference %s: %d blocks, %d entries, %d problems\n", qPrintable(doc.folder), blocks,
                int(ref.Entries().size()), int(problems.size()));
    for (const QString &p : problems)
        std::printf("  %s\n", qPrintable(p));
    // Every block is an entry or a problem line that says why it is not.
    EXPECT_EQ(int(ref.Entries().size()) + int(problems.size()), blocks);
    // A floor rather than an exact count keeps the test valid when the snapshot gains entries.
    EXPECT_GT(ref.Entries().size(), 400);
    // In the real reference the only accepted problem is a repeated name. Any other kind of
    // malformed block in the snapshot fails here.
    for (const QString &p : problems)
        EXPECT_TRUE(p.contains(QLatin1String("nome repetido"))) << p.toStdString();

    // Find ignores case and the trailing "()". So the lower-case call form and "ALLTRIM" both
    // resolve to the entry stored as "AllTrim()", and the pointers compare equal.
    const TReferenceEntry *allTrim = ref.Find(QStringLiteral("alltrim()"));
    ASSERT_NE(allTrim, nullptr);
    EXPECT_EQ(ref.Find(QStringLiteral("ALLTRIM")), allTrim);
    EXPECT_EQ(ref.Find(QStringLiteral(" AllTrim ( ) ")), nullptr) << "only blanks around the name are ignored";
    EXPECT_EQ(allTrim->name, QStringLiteral("AllTrim()"));
    EXPECT_EQ(allTrim->oneLiner, QStringLiteral("Removes leading and trailing blank spaces from a string"));
    EXPECT_EQ(allTrim->syntax, QStringLiteral("AllTrim( <cString> ) --> cExpression"));
    // For "AllTrim( <cString> ) --> cExpression", CallParams gives the text between the
    // parentheses without the inner blanks, "<cString>". CallResult gives what follows "-->",
    // "cExpression".
    EXPECT_EQ(allTrim->CallParams(), QStringLiteral("<cString>"));
    EXPECT_EQ(allTrim->CallResult(), QStringLiteral("cExpression"));
    EXPECT_EQ(allTrim->category, QStringLiteral("API"));
    EXPECT_EQ(allTrim->subcategory, QStringLiteral("Strings"));
    EXPECT_TRUE(allTrim->arguments.startsWith(QLatin1String("<cString> Any character string")));
    // The entry keeps the path it was read from and its line number. MalformedBlocks pins that
    // line to the "$DOC$" line of the block.
    EXPECT_TRUE(allTrim->file.endsWith(QLatin1String("string.txt")));
    EXPECT_GT(allTrim->line, 0);
    // A "see also" link leads to an entry of the reference.
    ASSERT_FALSE(allTrim->seeAlso.isEmpty());
    EXPECT_TRUE(allTrim->seeAlso.contains(QStringLiteral("LTrim()")));
    // Each link is checked through Find, so names written with "()", such as "LTrim()", must
    // resolve like bare ones.
    for (const QString &link : allTrim->seeAlso)
        EXPECT_NE(ref.Find(link), nullptr) << link.toStdString();

    // A syntax continued over lines with ";".
    const TReferenceEntry *tokens = ref.Find(QStringLiteral("hb_ATokens"));
    ASSERT_NE(tokens, nullptr);
    // The continued lines are joined into one parameter list. The "|" alternative inside the
    // brackets is kept as written.
    EXPECT_EQ(tokens->CallParams(), QStringLiteral("<cString>, [<cDelim>|<lEOL>], [<lSkipStrings>], [<lDoubleQuoteOnly>]"));
    EXPECT_EQ(tokens->CallResult(), QStringLiteral("aTokens"));

    // Found without parentheses. IsCallable is true because its syntax holds a call, unlike the
    // command checked next.
    const TReferenceEntry *empty = ref.Find(QStringLiteral("Empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->oneLiner, QStringLiteral("Checks if the passed argument is empty."));
    EXPECT_TRUE(empty->IsCallable());
    // A command: no call in its syntax, found by its words.
    const TReferenceEntry *copyFile = ref.Find(QStringLiteral("copy  file"));
    ASSERT_NE(copyFile, nullptr);
    EXPECT_FALSE(copyFile->IsCallable());
    // A compatibility name written "dbEdit()*" is found as dbEdit.
    EXPECT_NE(ref.Find(QStringLiteral("dbedit")), nullptr);
    EXPECT_TRUE(ref.Categories().contains(QStringLiteral("API")));
    EXPECT_FALSE(ref.Search(QStringLiteral("trim")).isEmpty());
    // The first result of the search must be an entry whose own name holds "Trim" in any case.
    EXPECT_EQ(ref.Search(QStringLiteral("trim")).front()->name.contains(QLatin1String("Trim"), Qt::CaseInsensitive), true);
}

TEST(HarbourReference, MalformedBlocks)
{
    // Each case feeds raw bytes to AddBytes. It lists the entry names expected, in order, and for
    // each problem line, in order, a word that line must contain.
    struct Case
    {
        const char *what;
        QByteArray text;
        QStringList names;      // the entries read, in order
        QStringList problems;   // a word each problem line holds, in order
    };
    // A complete block reused in several cases. Putting a broken block before it shows whether
    // reading recovers and still yields "Good()".
    const QByteArray good = "/* $DOC$\n   $NAME$\n      Good()\n   $ONELINER$\n      fine\n   $END$\n */\n";
    // The NUL case uses QByteArrayLiteral and fromUtf8 with an explicit length of 6, because a
    // plain C string would end at the zero byte. The Windows-1252 case expects the byte 0xE1 to
    // come out as "á".
    const Case cases[] = {
        {"a good block", good, {"Good()"}, {}},
        {"no $END$ at the file's end: kept, reported", "/* $DOC$\n $NAME$\n  Open()\n $SYNTAX$\n  Open( x )\n",
         {"Open()"}, {"$END$"}},
        {"a second $DOC$ before $END$", "$DOC$\n $NAME$\n  A()\n$DOC$\n $NAME$\n  B()\n $END$\n", {"A()", "B()"}, {"$END$"}},
        {"no name", "$DOC$\n $ONELINER$\n  nothing\n $END$\n" + good, {"Good()"}, {"$NAME$"}},
        {"a name given twice", good + good, {"Good()"}, {"repetido"}},
        {"$END$ outside a block, text around blocks", "$END$\nfree text\n$NAME$\n" + good, {"Good()"}, {}},
        {"CR line ends, tabs and a blank name line", "$DOC$\r\t$NAME$\r\t\tCr()\r$END$\r", {"Cr()"}, {}},
        {"a huge line is cut", "$DOC$\n $NAME$\n  Long()\n $DESCRIPTION$\n" + QByteArray(100000, 'x') + "\n $END$\n",
         {"Long()"}, {"cortada"}},
        {"bytes that are not UTF-8 (Windows-1252)", "$DOC$\n $NAME$\n  Ol\xe1()\n $END$\n", {"Olá()"}, {}},
        {"NUL and control bytes", QByteArrayLiteral("$DOC$\n $NAME$\n  N\0ul()\n $END$\n\x01\x02"), {QString::fromUtf8("N\0ul()", 6)}, {}},
        {"nothing", "", {}, {}},
    };
    // A fresh reference and problem list for each case keeps a name from one case from counting as
    // a repeat in the next.
    for (const Case &c : cases) {
        THarbourReference ref;
        QStringList problems;
        ref.AddBytes(c.text, QStringLiteral("/x/t.txt"), &problems);
        QStringList names;
        for (const TReferenceEntry &e : ref.Entries())
            names << e.name;
        EXPECT_EQ(names, c.names) << c.what;
        // ASSERT ends the whole test on a count mismatch. This also keeps the index loop below
        // from reading past the shorter list.
        ASSERT_EQ(problems.size(), c.problems.size()) << c.what << ": " << problems.join(QStringLiteral(" | ")).toStdString();
        for (int i = 0; i < problems.size(); ++i) {
            EXPECT_TRUE(problems[i].contains(c.problems[i])) << c.what << ": " << problems[i].toStdString();
            // Problem lines start with the path given to AddBytes and a colon. The f.txt check
            // below shows the line number that follows.
            EXPECT_TRUE(problems[i].startsWith(QLatin1String("/x/t.txt:"))) << problems[i].toStdString();
        }
    }
    // The line of the block that has no end is its "$DOC$" line.
    THarbourReference ref;
    QStringList problems;
    ref.AddText(QStringLiteral("\n\n$DOC$\n $NAME$\n  X()\n"), QStringLiteral("f.txt"), &problems);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QLatin1String("f.txt:3:"))) << problems[0].toStdString();
    // Lines are counted from 1, and the kept entry takes the line of its "$DOC$" rather than the
    // line where the text ran out.
    EXPECT_EQ(ref.Entries().front().line, 3);
}

// Builds a fake installation in a temporary prefix: a script at bin/harbour and a
// share/doc/harbour/en folder, empty at first.
TEST(HarbourReference, FolderBesideTheCompilerAndTheCache)
{
    QTemporaryDir prefix;
    const QString en = prefix.filePath(QStringLiteral("share/doc/harbour/en"));
    QDir().mkpath(en);
    QDir().mkpath(prefix.filePath(QStringLiteral("bin")));
    test::WriteFile(prefix.filePath(QStringLiteral("bin/harbour")), "#!/bin/sh\n");
    QFile::setPermissions(prefix.filePath(QStringLiteral("bin/harbour")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A reference folder with no .txt file is not taken, so the result is an empty string.
    EXPECT_EQ(ReferenceFolderFor(prefix.path()), QString()) << "no text files yet";
    test::WriteFile(en + QStringLiteral("/a.txt"), "$DOC$\n $NAME$\n  One()\n $END$\n");
    // The compiler's path, the prefix, and (via InstalledReferenceFolder) the bin folder all lead
    // to the same folder. cleanPath normalises the separators of the expected value.
    EXPECT_EQ(ReferenceFolderFor(prefix.filePath(QStringLiteral("bin/harbour"))), QDir::cleanPath(en));
    EXPECT_EQ(ReferenceFolderFor(prefix.path()), QDir::cleanPath(en));
    EXPECT_EQ(InstalledReferenceFolder(prefix.filePath(QStringLiteral("bin"))), QDir::cleanPath(en));
    // doc/en wins over share/doc/harbour/en.
    QDir().mkpath(prefix.filePath(QStringLiteral("doc/en")));
    test::WriteFile(prefix.filePath(QStringLiteral("doc/en/b.txt")), "x");
    // b.txt holds no block at all. The presence of a .txt file in doc/en is enough for it to win.
    EXPECT_EQ(ReferenceFolderFor(prefix.path()), QDir::cleanPath(prefix.filePath(QStringLiteral("doc/en"))));

    // Read once; the same object while nothing changes, from several threads at once.
    const THarbourReference *first = &CachedReference(en);
    ASSERT_NE(first->Find(QStringLiteral("one")), nullptr);
    std::vector<std::thread> threads;
    std::vector<const THarbourReference *> seen(4);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &CachedReference(en); });
    for (std::thread &t : threads)
        t.join();
    // All four addresses must equal first. Concurrent calls on an unchanged folder neither reread
    // it nor build a second object.
    for (const THarbourReference *r : seen)
        EXPECT_EQ(r, first);
    // A file changes: read again; the old object stays valid.
    test::WriteFile(en + QStringLiteral("/a.txt"), "$DOC$\n $NAME$\n  One()\n $END$\n$DOC$\n $NAME$\n  Two()\n $END$\n");
    const THarbourReference &second = CachedReference(en);
    EXPECT_NE(second.Find(QStringLiteral("Two")), nullptr);
    // first is dereferenced after the reread. The earlier object must stay alive rather than be
    // replaced in place.
    EXPECT_NE(first->Find(QStringLiteral("One")), nullptr);
    // An empty folder name yields an empty reference instead of an error.
    EXPECT_TRUE(CachedReference(QString()).IsEmpty());
}

TEST(HarbourReference, CommandLine)
{
    const test::RealHarbourDoc &doc = test::RealHarbourDoc::Get();
    if (doc.folder.isEmpty())
        GTEST_SKIP() << doc.why.toStdString();
    // Runs "vorn help ref alltrim --folder <dir>". The output beginning with "AllTrim()" shows the
    // command looks names up ignoring case, like Find.
    const test::CliResult shown = test::RunCli({QStringLiteral("help"), QStringLiteral("ref"), QStringLiteral("alltrim"),
                                                QStringLiteral("--folder"), doc.folder});
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith(QLatin1String("AllTrim()\n"))) << shown.out.toStdString();
    // Each section is printed as a heading line followed by its text, with headings in Portuguese.
    EXPECT_TRUE(shown.out.contains(QLatin1String("Sintaxe\nAllTrim( <cString> ) --> cExpression\n")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("Veja também\n")));
    const test::CliResult missing = test::RunCli({QStringLiteral("help"), QStringLiteral("ref"), QStringLiteral("NoSuchThing"),
                                                  QStringLiteral("--folder"), doc.folder});
    // An unknown name exits with 1 and is named on standard error.
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("NoSuchThing")));
    const test::CliResult stats = test::RunCli({QStringLiteral("help"), QStringLiteral("ref"), QStringLiteral("--stats"),
                                                QStringLiteral("--folder"), doc.folder});
    EXPECT_EQ(stats.code, 0);
    EXPECT_TRUE(stats.out.contains(QLatin1String("entradas: "))) << stats.out.toStdString();
    // "--folder" without a value is a usage error, exit code 2, distinct from the 1 for a name not
    // found.
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("ref"), QStringLiteral("--folder")}).code, 2);
}

// The help window's pages of the reference: contents by category, an entry
// with its sections and "see also" links, the index, the search, and a name
// the reference does not have (its search, never an empty page).
TEST(HarbourReference, Pages)
{
    const test::RealHarbourDoc &doc = test::RealHarbourDoc::Get();
    if (doc.folder.isEmpty())
        GTEST_SKIP() << doc.why.toStdString();
    const THarbourReference &ref = CachedReference(doc.folder);
    // The path "/" gives the contents page, with an h2 heading for each category.
    const QString contents = QString::fromUtf8(ReferencePageHtml(ref, QStringLiteral("/")));
    EXPECT_TRUE(contents.contains(QStringLiteral("<h2>API</h2>")));
    // Hrefs are percent-encoded, so "(" and ")" appear as %28 and %29.
    EXPECT_TRUE(contents.contains(QStringLiteral("<a href=\"AllTrim%28%29\">AllTrim()</a>"))) << "a link to each entry";
    const QString allTrim = QString::fromUtf8(ReferencePageHtml(ref, QStringLiteral("/AllTrim%28%29")));
    EXPECT_TRUE(allTrim.contains(QStringLiteral("<title>AllTrim()</title>")));
    EXPECT_TRUE(allTrim.contains(QStringLiteral("<pre>AllTrim( &lt;cString&gt; ) --&gt; cExpression</pre>")));
    EXPECT_TRUE(allTrim.contains(QStringLiteral("<a href=\"LTrim%28%29\">LTrim()</a>")));
    // A page path is resolved like Find. "/alltrim" gives the same bytes as the exact encoded
    // name.
    EXPECT_EQ(ReferencePageHtml(ref, QStringLiteral("/alltrim")), ReferencePageHtml(ref, QStringLiteral("/AllTrim%28%29")));
    const QString index = QString::fromUtf8(ReferencePageHtml(ref, QStringLiteral("/_index")));
    // In the index, AAdd() must come before AllTrim().
    EXPECT_LT(index.indexOf(QStringLiteral(">AAdd()<")), index.indexOf(QStringLiteral(">AllTrim()<")));
    // The query string uses "+" for a space. "blank spaces" matches words of the one-liner, not of
    // the name.
    const QString search = QString::fromUtf8(ReferencePageHtml(ref, QStringLiteral("/_search"), QStringLiteral("q=blank+spaces")));
    EXPECT_TRUE(search.contains(QStringLiteral(">AllTrim()</a>"))) << "found by its one-liner";
    const QString unknown = QString::fromUtf8(ReferencePageHtml(ref, QStringLiteral("/NoSuchName")));
    EXPECT_TRUE(unknown.contains(QStringLiteral("Nenhum tópico foi encontrado.")));
    // Names and texts are escaped: a name with markup stays text.
    THarbourReference odd;
    // AddText is called without a problem list here.
    odd.AddText(QStringLiteral("$DOC$\n $NAME$\n  <b>x</b>()\n $ONELINER$\n  a & b\n $END$\n"), QStringLiteral("o.txt"));
    // ReferencePageName gives the path segment for a name, so the page is reached the way its
    // links would reach it.
    const QString page = QString::fromUtf8(ReferencePageHtml(odd, QStringLiteral("/") + ReferencePageName(QStringLiteral("<b>x</b>()"))));
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>&lt;b&gt;x&lt;/b&gt;()</h1>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("a &amp; b")));
}
