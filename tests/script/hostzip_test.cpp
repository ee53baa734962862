// ZIP functions: archives the functions make are read back by unzip, and
// archives zip makes are extracted by the functions.
#include "support/files.h"
#include "script/hostscript.h"

#include "builder/commandexecution.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace vorn;
using vorn::test::CopyTree;
using vorn::test::ReadFile;
using vorn::test::WriteFile;
using namespace vorn::test;

namespace {

// Runs a tool; the exit code, standard output in `out`.
int Tool(const QString &program, const QStringList &args, QByteArray *out = nullptr, const QString &folder = {})
{
    // Waits with no time limit. It returns -1 when the process does not finish, and fills `out`
    // only when it does. An empty `folder` leaves the child in the test's own folder.
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}

QByteArray Q(const QString &s) { return '"' + s.toUtf8() + '"'; }

class HostZip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        WriteFile(root + "/src/a.prg", "alpha");
        WriteFile(root + "/src/b.c", "bravo");
        WriteFile(root + "/src/sub/c.prg", "charlie");
    }
    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST_F(HostZip, AddedArchivesReadBackByUnzipWithOptions)
{
    struct Variant
    {
        const char *name;
        QByteArray options;
        QByteArray password;
        QStringList entries; // as unzip lists them, sorted
    };
    // Option 1 alone adds sub/c.prg without its folders. Options 1 and 3 together keep folders
    // below the working folder. Option 2 with a password makes an archive that unzip opens only
    // with that password.
    const std::vector<Variant> variants = {
        {"flat.zip", "", "", {"a.prg"}},
        {"recursive.zip", "zipsetoption(1, .T.)\n", "", {"a.prg", "c.prg"}},
        {"folders.zip", "zipsetoption(1, .T.)\n   zipsetoption(3, .T.)\n", "",
         {"src/a.prg", "src/sub/c.prg"}},
        {"secret.zip", "zipsetoption(2, .T.)\n", "s3cr3t", {"a.prg"}},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        const QString archive = root + u'/' + QLatin1String(v.name);
        const QByteArray script = "FUNCTION Main()\n   zipname(" + Q(archive) + ")\n   " + v.options +
                                  (v.password.isEmpty() ? QByteArray() : "   zipsetpassword(\"" + v.password + "\")\n") +
                                  "   zipfiles({" + Q("src/*.prg") + "})\n" + "RETURN zipAdd()\n";
        // Relative specifications are taken below the working folder.
        TScriptHost host;
        host.Processes().SetWorkingFolder(root);
        const TScriptRun run = RunHostScript(script, QStringLiteral("Main"), &host);
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        // zipAdd returns how many files went into the archive.
        EXPECT_EQ(run.result, QString::number(v.entries.size()));
        QByteArray listing;
        ASSERT_EQ(Tool("unzip", {"-Z1", archive}, &listing), 0);
        QStringList names = QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        EXPECT_EQ(names, v.entries);
        QByteArray content;
        QStringList args{"-p"};
        if (!v.password.isEmpty())
            args << "-P" << QString::fromUtf8(v.password);
        // After sorting, the first entry is always a.prg or src/a.prg, whose content is "alpha".
        EXPECT_EQ(Tool("unzip", args << archive << v.entries.first(), &content), 0);
        EXPECT_EQ(content, "alpha");
        if (!v.password.isEmpty()) {
            // Encrypted: a wrong password reads nothing.
            EXPECT_NE(Tool("unzip", {"-p", "-P", "wrong", archive, "a.prg"}, &content), 0);
            // The password appears in no row.
            for (const MessageRow &row : run.rows.Rows())
                EXPECT_FALSE(row.text.contains(QString::fromUtf8(v.password)));
        }
    }
}

TEST_F(HostZip, FileListBelongsToOneArchive)
{
    const QString first = root + "/first.zip", second = root + "/second.zip", third = root + "/third.zip";
    const QByteArray script = "FUNCTION Main()\n"
                              "   zipname(" + Q(first) + ")\n   zipfiles(" + Q(root + "/src/a.prg") + ")\n" +
                              "   ? zipAdd()\n"
                              "   zipname(" + Q(second) + ")\n   zipfiles(" + Q(root + "/src/b.c") + ")\n" +
                              "   ? zipAdd()\n"
                              // Files listed and then a new name: the list starts empty.
                              "   zipfiles(" + Q(root + "/src/a.prg") + ")\n   zipname(" + Q(third) + ")\n" +
                              "   zipfiles({" + Q(root + "/src/b.c") + ", \" \", " + Q(root + "/src/sub/c.prg") + "})\n" +
                              "   ? zipAdd()\n"
                              "   ? zipsetoption(9, .T.), zipsetoption(5), zipsetoption(5, .T.), zipsetoption(5)\n"
                              "   ? zipname()\n"
                              "RETURN .T.\n";
    const TScriptRun run = RunHostScript(script);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // The third archive gets 2: the a.prg listed before the new zipname is dropped and the blank
    // entry is skipped. zipsetoption returns the value the option had before, so unknown option 9
    // gives .F., and option 5 reads .F., gets set, then reads .T. zipname() returns the current
    // name.
    EXPECT_EQ(run.Printed(), (QStringList{"1", "1", "2", ".F. .F. .F. .T.", third}));
    QByteArray listing;
    ASSERT_EQ(Tool("unzip", {"-Z1", second}, &listing), 0);
    EXPECT_EQ(listing, "b.c\n");
    ASSERT_EQ(Tool("unzip", {"-Z1", third}, &listing), 0);
    EXPECT_EQ(listing, "b.c\nc.prg\n");
}

TEST_F(HostZip, ExtractsArchivesMadeByZip)
{
    const QString archive = root + "/made.zip";
    // zip stores src/a.prg, src/b.c and src/sub/c.prg with the password "pw", three files in all.
    ASSERT_EQ(Tool("zip", {"-q", "-r", "-P", "pw", archive, "src"}, nullptr, root), 0);
    WriteFile(root + "/out/src/a.prg", "existing");
    const QByteArray script = "FUNCTION Main()\n"
                              "   zipname(" + Q(archive) + ")\n"
                              "   zipsetpassword(\"pw\")\n   zipsetoption(3, .T.)\n   zipsetoption(4, .T.)\n"
                              "   ? zipextract(" + Q(root + "/tested") + ")\n"
                              "   zipsetoption(4, .F.)\n"
                              "   ? zipextract(" + Q(root + "/out") + ")\n"
                              "   zipsetoption(5, .T.)\n"
                              "   ? zipextract(" + Q(root + "/out") + ")\n"
                              "   zipsetoption(3, .F.)\n"
                              "   ? zipextract(" + Q(root + "/flat") + ")\n"
                              "   ? zipextract(), zipextract(" + Q(root + "/flat") + "), zipname(\"none.zip\"), zipextract(\"x\")\n"
                              "RETURN .T.\n";
    const TScriptRun run = RunHostScript(script);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // Test only counts without writing; without overwrite the existing file stays.
    // After zipname("none.zip") nothing is extracted (and the old password is gone).
    EXPECT_EQ(run.Printed(), (QStringList{"3", "2", "3", "3", "0 3 none.zip 0"}));
    EXPECT_FALSE(QFileInfo::exists(root + "/tested"));
    EXPECT_EQ(ReadFile(root + "/out/src/a.prg"), "alpha");
    EXPECT_EQ(ReadFile(root + "/out/src/sub/c.prg"), "charlie");
    EXPECT_EQ(ReadFile(root + "/flat/c.prg"), "charlie");
}

TEST_F(HostZip, EntriesNeverLandOutsideTheTarget)
{
    // An archive with names that climb out of the target or are absolute.
    const QString archive = root + "/evil.zip";
    int error = 0;
    // Six names are written with libzip; only good.txt stays inside the target.
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    const char *const names[] = {"../escaped.txt", "ok/../../escaped2.txt", "/tmp/vorn_abs_escape.txt", "good.txt",
                                 "C:\\win.txt", "dir\\..\\..\\escaped3.txt"};
    for (const char *name : names) {
        zip_source_t *s = zip_source_buffer(z, "bad", 3, 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    // The absolute file is removed before extraction, so its absence afterwards shows that
    // extraction did not write it.
    QFile::remove("/tmp/vorn_abs_escape.txt");

    for (const char *keepFolders : {".T.", ".F."}) {
        SCOPED_TRACE(keepFolders);
        // Each option value gets its own target two levels below root, so names that climb one
        // level would land directly in root/target.
        const QString target = root + "/target/inner" + keepFolders;
        const TScriptRun run = RunHostScript("FUNCTION Main()\n   zipname(" + Q(archive) + ")\n   zipsetoption(3, " +
                                             keepFolders + ")\n   zipsetoption(5, .T.)\nRETURN zipextract(" + Q(target) +
                                             ")\n");
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        EXPECT_EQ(run.result, "1");
        EXPECT_TRUE(QFileInfo::exists(target + "/good.txt"));
        int refused = 0;
        for (const MessageRow &row : run.rows.Rows())
            refused += row.kind == mkError;
        // good.txt is the only file counted, and each of the other five names leaves exactly one
        // error row.
        EXPECT_EQ(refused, 5);
    }
    // The target parent holds only the two inner folders; no climbing name wrote a file there.
    EXPECT_EQ(QDir(root + "/target").entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(root + "/escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/target/escaped2.txt"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/vorn_abs_escape.txt"));
}

TEST_F(HostZip, ExtractionNeverWritesThroughALink)
{
    const QString archive = root + "/links.zip";
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // One entry runs through the folder link, one has the same name as the file link, and one is
    // an ordinary path.
    for (const char *name : {"linked/evil.txt", "file-link", "plain/good.txt"}) {
        zip_source_t *s = zip_source_buffer(z, "new", 3, 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);

    // The target holds a link to a folder outside it and one to a file outside it.
    const QString outside = root + "/outside";
    QDir().mkpath(outside);
    WriteFile(outside + "/kept.txt", "old");
    const QString target = root + "/target";
    QDir().mkpath(target);
    // The links exist before extraction, pointing outside the target.
    ASSERT_TRUE(QFile::link(outside, target + "/linked"));
    ASSERT_TRUE(QFile::link(outside + "/kept.txt", target + "/file-link"));

    const TScriptRun run = RunHostScript("FUNCTION Main()\n   zipname(" + Q(archive) +
                                         ")\n   zipsetoption(3, .T.)\n   zipsetoption(5, .T.)\nRETURN zipextract(" +
                                         Q(target) + ")\n");
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    EXPECT_EQ(run.result, "1");
    EXPECT_EQ(ReadFile(target + "/plain/good.txt"), "new");
    EXPECT_FALSE(QFileInfo::exists(outside + "/evil.txt"));
    EXPECT_EQ(ReadFile(outside + "/kept.txt"), "old");
    int refused = 0;
    for (const MessageRow &row : run.rows.Rows())
        refused += row.kind == mkError && row.text.contains(QStringLiteral("link simbólico"));
    // Both linked entries are refused with an error row mentioning the symbolic link, and only
    // plain/good.txt is counted.
    EXPECT_EQ(refused, 2);
}
