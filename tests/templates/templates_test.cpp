// Code templates: the library file, the expansion and the files of the
// shipped and the user's libraries.
#include "support/files.h"
#include "templates/templatelibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Takes the address of each element so that the writers, which work on pointers, can be fed a
// parsed vector. The pointers stay valid only while that vector lives and is not resized.
std::vector<const TVornTemplateItem *> pointers(const std::vector<TVornTemplateItem> &items)
{
    std::vector<const TVornTemplateItem *> p;
    for (const TVornTemplateItem &i : items)
        p.push_back(&i);
    return p;
}

// Fixes every input the macros read, so that each expansion below yields one exact string. The
// clock reads 09:05:07 on 13/12/2026, and the file, project, organization and random name never
// vary.
TTemplateContext fixedContext()
{
    TTemplateContext c;
    c.now = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7));
    c.fileName = QStringLiteral("/src/app/main.prg");
    c.projectFile = QStringLiteral("/src/app/Loja.Vorn");
    c.userName = QStringLiteral("Ana Souza");
    c.organization = QStringLiteral("Vorn");
    // Only HOME has a value; any other name gives an empty string, which is why \%(NOPE) expands
    // to nothing in the environment case.
    c.environment = [](const QString &name) {
        return name == QLatin1String("HOME") ? QStringLiteral("/home/ana") : QString();
    };
    c.randomName = [] { return QStringLiteral("Q1w2E3r4T5"); };
    return c;
}

// Every template built here is named "t". Each parameter gets its own CR LF so that Parameters
// holds one line per parameter, the shape the reader stores.
TVornTemplateItem item(const QString &code, const QStringList &parameters = {})
{
    TVornTemplateItem t;
    t.Name = QStringLiteral("t");
    t.Code = code;
    for (const QString &p : parameters)
        t.Parameters += p + QStringLiteral("\r\n");
    return t;
}

} // namespace

TEST(TemplateFile, ReadingTheLines)
{
    // The keyword after "!" is matched in any case ("!INDENTTEXT=", "!TEXT=") and the name is
    // trimmed of tabs. A "!" line met inside code ends that template's code instead of starting a
    // new one: "!text=Second" closes First, and "!x ..." closes Third.
    const QString text = QStringLiteral(
        "lines before the first template are no template\r\n"
        "!text=First\r\n"
        "!#old comment\r\n"
        "!#  the comment  \r\n"
        "!\\%A=EditText,Valor,,,,,1\r\n"
        "? \\%A   \r\n"
        "!text=Second, swallowed: it ends the first\r\n"
        "? 2\r\n"
        "!\r\n"
        "!INDENTTEXT=\tThird\t\r\n"
        "a\n"
        "!x a code line with ! ends the code\n"
        "lost\n"
        "!TEXT=Fourth\r\n"
        "b");
    // Only First, Third and Fourth come out. "Second" and the line "lost" belong to no template's
    // code.
    const std::vector<TVornTemplateItem> items = ParseTemplateLibrary(text, QStringLiteral("lib.txt"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, QStringLiteral("First"));
    EXPECT_EQ(items[0].Comment, QStringLiteral("  the comment")) << "the last one, trimmed, from its third character";
    // A parameter line is stored the way a code line is: trailing blanks dropped, then two blanks
    // and CR LF added.
    EXPECT_EQ(items[0].Parameters, QStringLiteral("\\%A=EditText,Valor,,,,,1  \r\n"));
    // "? \%A   " loses its three trailing blanks and gains the reader's two blanks plus CR LF.
    // Lines ending in a bare LF ("a\n") come out with CR LF too.
    EXPECT_EQ(items[0].Code, QStringLiteral("? \\%A  \r\n"));
    EXPECT_EQ(items[0].FileName, QStringLiteral("lib.txt"));
    EXPECT_EQ(items[1].Name, QStringLiteral("Third"));
    EXPECT_EQ(items[1].Code, QStringLiteral("a  \r\n"));
    EXPECT_EQ(items[2].Name, QStringLiteral("Fourth"));
    EXPECT_EQ(items[2].Code, QStringLiteral("b  \r\n"));
}

TEST(TemplateFile, WrittenAndReadBackTheSame)
{
    TVornTemplateItem a = item(QStringLiteral("FOR n := 1 TO 10\r\n   \\<\r\nNEXT\r\n"),
                               {QStringLiteral("\\%N=EditText,Nome,,,,,x")});
    a.Name = QStringLiteral("Loop");
    a.Comment = QStringLiteral("um laço");
    // Every line of b but the last starts with "!", so the reader would take each of them for a
    // directive or an end of code.
    TVornTemplateItem b = item(QStringLiteral("!important\r\n!text=not a template\r\n!#not a comment\r\nend\r\n"));
    b.Name = QStringLiteral("Bang");
    // Each template opens with a bare "!" line, then "!text=" with its name, "!#" with its
    // comment, "!" before each parameter line, and then the code.
    const QByteArray written = WriteTemplateLibrary({&a, &b});
    EXPECT_TRUE(written.startsWith("!\r\n!text=Loop\r\n!#um laço\r\n!\\%N=EditText,Nome,,,,,x\r\nFOR n := 1 TO 10\r\n"));
    // No code line of the file begins with "!": the code after it stays.
    const std::vector<TVornTemplateItem> read = ParseTemplateLibrary(QString::fromUtf8(written), QStringLiteral("f.txt"));
    ASSERT_EQ(read.size(), 2u);
    // The writer puts a blank before each code line that starts with "!", so the reader keeps it
    // as code. The reader then appends its usual two blanks.
    EXPECT_EQ(read[1].Code, QStringLiteral(" !important  \r\n !text=not a template  \r\n !#not a comment  \r\nend  \r\n"));
    EXPECT_EQ(FirstUnstorableCodeLine(b.Code), 1);
    EXPECT_EQ(FirstUnstorableCodeLine(QStringLiteral("a\nb\n!c")), 3);
    EXPECT_EQ(FirstUnstorableCodeLine(a.Code), 0);
    // Written again: byte for byte (CR LF, two blanks after the body lines).
    const QByteArray again = WriteTemplateLibrary(pointers(read));
    // Once the code already carries the reader's two blanks, a further read and write changes
    // nothing.
    EXPECT_EQ(WriteTemplateLibrary(pointers(ParseTemplateLibrary(QString::fromUtf8(again), QStringLiteral("f.txt")))), again);
    EXPECT_TRUE(again.contains("NEXT  \r\n"));
    EXPECT_FALSE(again.contains("\n\n"));
}

TEST(TemplateExpansion, ParametersAndMacros)
{
    const TTemplateContext c = fixedContext();
    struct Case
    {
        const char *what;
        QString code;
        QStringList parameters;
        std::vector<std::pair<QString, QString>> values; // empty: the defaults
        QString expected;
        int caretLine, caretColumn;
    };
    // The default value is the field after the sixth comma: 1 for A and 2 for AB.
    const QString a = QStringLiteral("\\%A=EditText,A,,,,,1"), ab = QStringLiteral("\\%AB=EditText,AB,,,,,2");
    // With no \< marker the caret lands past the end of the text ("x := 1 + 2" is 10 long, so
    // column 11). A marker on the first line gives its 0-based offset plus one (6 in "Say(  )"),
    // while on a later line the column is its 0-based offset (3). A parameter named T also takes
    // \t, so it hides the time macro. A value typed by the user is inserted as it stands: its \D,
    // \< and \AB are not expanded, which is why the caret sits at 14, past the text.
    const Case cases[] = {
        {"longest name first", QStringLiteral("x := \\%A + \\%AB"), {a, ab}, {}, QStringLiteral("x := 1 + 2"), 0, 11},
        {"names in any case", QStringLiteral("\\%ab\\%a"), {a, ab}, {}, QStringLiteral("21"), 0, 3},
        {"values as typed", QStringLiteral("[\\%A]"), {a}, {{QStringLiteral("A"), QStringLiteral("\\%D \\< \\%AB")}},
         QStringLiteral("[\\%D \\< \\%AB]"), 0, 14},
        {"a parameter T before the time", QStringLiteral("\\%T \\%t"), {QStringLiteral("\\%T=EditText,T,,,,,tee")}, {},
         QStringLiteral("tee tee"), 0, 8},
        {"an emptied variable leaves the macros", QStringLiteral("\\%D|\\%"), {QStringLiteral("\\%=EditText,X,,,,,zz")}, {},
         QStringLiteral("13/12/2026|\\%"), 0, 14},
        {"macros", QStringLiteral("\\%t \\%D \\%F \\%n \\%L \\%J \\%W \\%Z \\%G\\^!"), {}, {},
         QStringLiteral("09:05:07 13/12/2026 main.prg main /src/app Loja Ana Souza Vorn Q1w2E3r4T5!"), 0, 75},
        {"environment", QStringLiteral("\\%(HOME)/\\%( HOME )/\\%(NOPE)."), {}, {}, QStringLiteral("/home/ana//home/ana/."), 0,
         22},
        {"a name without \")\" near stops the names after it",
         QStringLiteral("\\%(THIS IS FAR TOO LONG FOR A NAME \\%(HOME)"), {}, {},
         QStringLiteral("\\%(THIS IS FAR TOO LONG FOR A NAME \\%(HOME)"), 0, 44},
        {"the caret on the first line", QStringLiteral("Say( \\< )\r\n"), {}, {}, QStringLiteral("Say(  )"), 0, 6},
        {"the caret on a later line", QStringLiteral("IF x\r\n   \\<\r\nENDIF\r\n"), {}, {},
         QStringLiteral("IF x\r\n   \r\nENDIF"), 1, 3},
        {"only the first marker", QStringLiteral("\\<a\\<"), {}, {}, QStringLiteral("a\\<"), 0, 1},
        {"trimmed, the caret kept", QStringLiteral("  \r\n\\<x  \r\n\r\n"), {}, {}, QStringLiteral("x"), 0, 1},
        {"a list's first item", QStringLiteral("\\%L1"), {QStringLiteral("\\%L1=ListBox,L,,,,, um | dois ")}, {},
         QStringLiteral("um"), 0, 3},
        {"a drop-down's default is macro-expanded", QStringLiteral("\\%X"),
         {QStringLiteral("\\%X=DropDown,X,,,,,\\%D|b")}, {}, QStringLiteral("13/12/2026"), 0, 11},
    };
    for (const Case &k : cases) {
        const TVornTemplateItem t = item(k.code, k.parameters);
        // An empty value list means the test uses the defaults taken from the parameter lines,
        // such as the first ListBox item or a DropDown default with its macros expanded.
        const auto values = k.values.empty() ? DefaultTemplateValues(t, c) : k.values;
        const TExpansion e = ExpandTemplate(t, values, c);
        EXPECT_TRUE(e.ok) << k.what;
        EXPECT_EQ(e.text, k.expected) << k.what;
        EXPECT_EQ(e.caretLine, k.caretLine) << k.what;
        EXPECT_EQ(e.caretColumn, k.caretColumn) << k.what;
    }
    EXPECT_FALSE(ExpandTemplate(item(QString()), {}, c).ok) << "no code, no parameters: nothing to insert";
}

TEST(TemplateExpansion, InsertionTakesTheDocumentsLineEndsAndIndentation)
{
    TExpansion e;
    e.ok = true;
    // The marker is removed by hand to mimic an expansion. The caret offset is 6 + 2 + 3 = 11:
    // after "IF x  " and its CR LF, then past the three blanks on the second line.
    e.text = QStringLiteral("IF x  \r\n   \\<  \r\nENDIF").replace(QStringLiteral("\\<"), QString());
    e.caretOffset = int(e.text.indexOf(QStringLiteral("\r\n")) + 2 + 3);
    // The LF line end and four blanks of indentation stand for the document's own. Trailing blanks
    // go, but the three blanks before the caret stay, so the second line gets 4 + 3 = 7 blanks.
    const TInsertion lf = PrepareInsertion(e, QStringLiteral("\n"), QStringLiteral("    "));
    EXPECT_EQ(lf.text, QStringLiteral("IF x\n       \n    ENDIF"));
    // "IF x\n" is 5 characters; the caret then moves past the 4 blanks of indentation and the 3
    // blanks kept before it.
    EXPECT_EQ(lf.caretOffset, 5 + 4 + 3) << "on the marker, past the indentation";
    TExpansion plain;
    plain.ok = true;
    plain.text = QStringLiteral("a\r\nb");
    // With no caret offset set on the expansion, the insertion's offset is -1. CR LF and no
    // indentation leave the text as it was.
    const TInsertion noCaret = PrepareInsertion(plain, QStringLiteral("\r\n"), QString());
    EXPECT_EQ(noCaret.text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(noCaret.caretOffset, -1);
}

TEST(TemplateParameter, FieldsAndTheLineTheEditorWrites)
{
    // The tab in the label becomes a blank. The items are split on "|" and trimmed, yet ToLine
    // writes the item field back untouched, trailing blanks included.
    const TTemplateParameter p = TTemplateParameter::Parse(QStringLiteral("\\%NOME=ListBox,Nome\tcompleto,,,,, a | b  "));
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(p.variable, QStringLiteral("NOME"));
    EXPECT_EQ(p.type, QStringLiteral("ListBox"));
    EXPECT_EQ(p.label, QStringLiteral("Nome completo"));
    EXPECT_EQ(p.Items(), (QStringList{"a", "b"}));
    EXPECT_EQ(p.ToLine(), QStringLiteral("\\%NOME=ListBox,Nome completo,,,,, a | b  "));
    // Fewer fields than the default position needs make the line invalid, while extra trailing
    // commas and a variable named "0" are accepted.
    EXPECT_FALSE(TTemplateParameter::Parse(QStringLiteral("\\%X=EditText,Label")).valid);
    EXPECT_TRUE(TTemplateParameter::Parse(QStringLiteral("\\%0=EditText,Rotulo,,,,,,,,,,,")).valid);
}

TEST(TemplateLibrary, NumbersNamesAndFiles)
{
    TVornTemplateLibray library;
    TVornTemplateItem loop = item(QStringLiteral("x"));
    loop.Name = QStringLiteral("Loop");
    loop.FileName = QStringLiteral("a.txt");
    // Add returns the item's ID. When the second argument is true the item keeps its existing ID;
    // without it a new ID is given, so three items exist and the fresh copy sits at index 2.
    const int first = library.Add(loop);
    const int kept = library.Add(*library.Item(0), true);
    EXPECT_EQ(kept, first);
    const int fresh = library.Add(*library.Item(0));
    EXPECT_NE(fresh, first);
    EXPECT_EQ(library.IndexOfID(fresh), 2);
    // Names are matched without regard to case.
    EXPECT_EQ(library.IndexOfName(QStringLiteral("LOOP")), 0);
    library.Item(2)->FileName.clear();
    // Each file is listed once, in the order of first use, even though two items come from a.txt.
    // An empty FileName is reported as "Template Library.txt".
    EXPECT_EQ(library.FileNames(), (QStringList{"a.txt", "Template Library.txt"}));
    // Picks the first "(cópia n)" suffix whose name is not yet in the list.
    EXPECT_EQ(DuplicateTemplateName(QStringLiteral("Loop"), {QStringLiteral("Loop")}), QStringLiteral("Loop (cópia 1)"));
    EXPECT_EQ(DuplicateTemplateName(QStringLiteral("Loop"), {QStringLiteral("Loop"), QStringLiteral("Loop (cópia 1)")}),
              QStringLiteral("Loop (cópia 2)"));
    library.Delete(0);
    EXPECT_EQ(library.Count(), 2);
    // An index past the end gives nullptr rather than failing.
    EXPECT_EQ(library.Item(5), nullptr);
}

TEST(TemplateLibrary, UserFilesReplaceShippedOnesAndRemovedFilesStayRemoved)
{
    QTemporaryDir shipped, user;
    // The user folder is a subfolder that does not exist yet, so the writes below have to create
    // it.
    const TTemplateFolders folders{shipped.path(), user.filePath(QStringLiteral("Templates"))};
    test::WriteFile(shipped.filePath(QStringLiteral("a.txt")), "!text=Shipped A\r\nx\r\n");
    test::WriteFile(shipped.filePath(QStringLiteral("b.txt")), "!text=Shipped B\r\ny\r\n");
    test::WriteFile(QDir(folders.user).filePath(QStringLiteral("b.txt")), "!text=Mine B\r\nz\r\n");
    test::WriteFile(QDir(folders.user).filePath(QStringLiteral("c.txt")), "!text=Mine C\r\nw\r\n");
    // A file that opens but cannot be read is said, and the others still load.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), QDir(folders.user).filePath(QStringLiteral("bad.txt"))));
    TVornTemplateLibray library;
    QStringList errors;
    LoadTemplateLibraries(library, folders, &errors);
    QStringList names;
    for (const auto &[name, id] : library.Names())
        names << name;
    // The user's b.txt takes the place of the shipped one, so "Shipped B" never loads. The order
    // is shipped files first, then the user's own.
    EXPECT_EQ(names, (QStringList{"Shipped A", "Mine B", "Mine C"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("bad.txt")));
    // Removed before the save, so the save and the reload never meet the unreadable file again.
    QFile::remove(QDir(folders.user).filePath(QStringLiteral("bad.txt")));

    // Every template of a.txt (shipped) and c.txt (the user's) removed.
    const QStringList before = library.FileNames();
    library.Delete(library.IndexOfName(QStringLiteral("Mine C")));
    library.Delete(library.IndexOfName(QStringLiteral("Shipped A")));
    QString error;
    ASSERT_TRUE(SaveTemplateLibraries(library, folders, before, &error)) << error.toStdString();
    // A user file left with no templates is deleted outright.
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.user).filePath(QStringLiteral("c.txt"))));
    EXPECT_EQ(test::ReadFile(QDir(folders.user).filePath(QStringLiteral("a.txt"))), QByteArray()) << "shadows the shipped one";
    // The reload sees the empty user a.txt in place of the shipped one, so only Mine B remains.
    TVornTemplateLibray again;
    LoadTemplateLibraries(again, folders);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Item(0)->Name, QStringLiteral("Mine B"));
    EXPECT_EQ(test::ReadFile(shipped.filePath(QStringLiteral("a.txt"))), "!text=Shipped A\r\nx\r\n") << "never written";
}

// Both shipped libraries (Portuguese, and the English one the program uses
// when it speaks English) read and expand; they hold the same templates.
TEST(TemplateLibrary, TheShippedLibrariesReadAndExpand)
{
    std::vector<int> counts;
    for (const char *folder : {VORN_SOURCE_DIR "/data/Templates", VORN_SOURCE_DIR "/data/Templates/en"}) {
        TVornTemplateLibray library;
        QStringList errors;
        // An empty user folder means only the shipped folder is read.
        LoadTemplateLibraries(library, {QString::fromUtf8(folder), QString()}, &errors);
        EXPECT_TRUE(errors.isEmpty()) << folder;
        ASSERT_GE(library.Count(), 5) << folder;
        counts.push_back(library.Count());
        const TTemplateContext c = fixedContext();
        for (int i = 0; i < library.Count(); ++i) {
            const TVornTemplateItem &t = *library.Item(i);
            // Every shipped template must be one the writer can store unchanged.
            EXPECT_EQ(FirstUnstorableCodeLine(t.Code), 0) << t.Name.toStdString();
            const TExpansion e = ExpandTemplate(t, DefaultTemplateValues(t, c), c);
            EXPECT_TRUE(e.ok) << t.Name.toStdString();
            // After expansion with default values, no parameter or macro may be left unexpanded.
            EXPECT_FALSE(e.text.contains(QStringLiteral("\\%"))) << t.Name.toStdString() << ": " << e.text.toStdString();
        }
    }
    // The Portuguese and English folders must yield the same number of templates.
    EXPECT_EQ(counts.front(), counts.back());
}

// What a library file holds outside the format (notes before the first
// template, a "!note" line that ends one and the lines after it) is written
// back; a file whose templates did not change is not written at all, and a
// file that is no text is never written.
TEST(TemplateLibrary, ASaveKeepsWhatItCouldNotParse)
{
    QTemporaryDir user;
    // No shipped folder is given; only the user folder is read and written.
    const TTemplateFolders folders{QString(), user.path()};
    const QByteArray notes = "; notes of the library\r\n"
                             "!\r\n!text=Loop\r\nFOR n := 1 TO 10\r\n"
                             "!note inside\r\n"
                             "? 'the code after it'\r\n"
                             "!\r\n!text=Other\r\nx\r\n";
    // Windows-1252 ("ç" is one byte), no templates changed: never rewritten.
    const QByteArray latin = "; fa\xe7\x61\r\n!\r\n!text=Ol\xe1\r\ny\r\n";
    const QByteArray binary = QByteArray("!text=Bin\r\n\0\x01\x02\xff junk", 22) + QByteArray(4096, '\0');
    test::WriteFile(user.filePath(QStringLiteral("notes.txt")), notes);
    test::WriteFile(user.filePath(QStringLiteral("latin.txt")), latin);
    test::WriteFile(user.filePath(QStringLiteral("binary.txt")), binary);

    TVornTemplateLibray library;
    QStringList errors;
    LoadTemplateLibraries(library, folders, &errors);
    // The binary file is the only one reported, and the other two files still give Loop, Other and
    // Olá.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("binary.txt")));
    ASSERT_EQ(library.Count(), 3);
    const QStringList before = library.FileNames();

    // A save with nothing changed writes nothing.
    QString error;
    // The list from before the changes decides which files the save touches; with nothing changed,
    // both text files keep their exact bytes.
    ASSERT_TRUE(SaveTemplateLibraries(library, folders, before, &error)) << error.toStdString();
    EXPECT_EQ(test::ReadFile(user.filePath(QStringLiteral("notes.txt"))), notes);
    EXPECT_EQ(test::ReadFile(user.filePath(QStringLiteral("latin.txt"))), latin);

    // A change in notes.txt: the lines outside the format stay, in place.
    library.Item(library.IndexOfName(QStringLiteral("Other")))->Code = QStringLiteral("changed\r\n");
    // latin.txt loses its one template: its notes stay, in its own code page.
    library.Delete(library.IndexOfName(QStringLiteral("Olá")));
    ASSERT_TRUE(SaveTemplateLibraries(library, folders, before, &error)) << error.toStdString();
    const QByteArray written = test::ReadFile(user.filePath(QStringLiteral("notes.txt")));
    // Loop's code is re-read, so it gains two blanks. The "!note" line and the line after it stay
    // where they were, and Other's code is written exactly as it was set.
    EXPECT_TRUE(written.startsWith("; notes of the library\r\n!\r\n!text=Loop\r\nFOR n := 1 TO 10  \r\n"
                                   "!note inside\r\n? 'the code after it'\r\n!\r\n!text=Other\r\nchanged\r\n"))
        << written.toStdString();
    // Only the note before the first template is left, and the byte \xe7 is still there as one
    // byte.
    EXPECT_EQ(test::ReadFile(user.filePath(QStringLiteral("latin.txt"))), "; fa\xe7\x61\r\n");
    EXPECT_EQ(test::ReadFile(user.filePath(QStringLiteral("binary.txt"))), binary);

    // Read and written again (the reader's two blanks after each code
    // line the first time), then the same bytes each time.
    QString head;
    // The lines before the first template go into head, and TemplateLibraryText writes them back
    // first.
    const auto items = ParseTemplateLibrary(QString::fromUtf8(written), QStringLiteral("notes.txt"), &head);
    ASSERT_EQ(items.size(), 2u);
    const QString second = TemplateLibraryText(pointers(items), head);
    QString head2;
    const auto items2 = ParseTemplateLibrary(second, QStringLiteral("notes.txt"), &head2);
    // The second round is byte-stable, and the note with its line survives it.
    EXPECT_EQ(TemplateLibraryText(pointers(items2), head2), second);
    EXPECT_TRUE(second.contains(QStringLiteral("!note inside\r\n? 'the code after it'\r\n")));
}

// The lines the reader set aside are the ones it did not take.
TEST(TemplateFile, LinesOutsideTheFormatAreKeptWhereTheyStood)
{
    // head is what stands before the first template. kept[i] holds the lines the reader set aside
    // after template i ended, up to the next template.
    struct Case
    {
        const char *text;
        const char *head;
        std::vector<const char *> kept;
    } cases[] = {
        {"; a\r\n!text=A\r\nx\r\n", "; a\r\n", {""}},
        {"!text=A\r\nx\r\n!\r\n!text=B\r\ny\r\n", "", {"", ""}},
        {"!text=A\r\nx\r\n!stop\r\nlost?\r\n!\r\n!text=B\r\n", "", {"!stop\r\nlost?\r\n", ""}},
        {"!text=A\r\nx\r\n!\r\nnote, no code\r\n!#nor a comment\r\n", "", {"note, no code\r\n!#nor a comment\r\n"}},
        {"!text=A\r\n!text=B, taken by A\r\ny\r\n", "", {"!text=B, taken by A\r\ny\r\n"}},
        {"no template at all\n\nsecond\n", "no template at all\r\n\r\nsecond\r\n", {}},
    };
    // The second case shows that the bare "!" line between two templates is not kept. The last
    // case shows that LF line ends in the head come back as CR LF.
    for (const Case &c : cases) {
        QString head;
        const auto items = ParseTemplateLibrary(QString::fromUtf8(c.text), QStringLiteral("f.txt"), &head);
        EXPECT_EQ(head, QString::fromUtf8(c.head)) << c.text;
        ASSERT_EQ(items.size(), c.kept.size()) << c.text;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].Kept, QString::fromUtf8(c.kept[i])) << c.text;
        // Written and read again: the same templates, the same kept lines.
        const QString text = TemplateLibraryText(pointers(items), head);
        QString head2;
        const auto again = ParseTemplateLibrary(text, QStringLiteral("f.txt"), &head2);
        EXPECT_EQ(head2, head) << c.text;
        ASSERT_EQ(again.size(), items.size()) << c.text;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(again[i].Kept, items[i].Kept) << c.text;
            EXPECT_EQ(again[i].Code, items[i].Code) << c.text;
        }
    }
}
