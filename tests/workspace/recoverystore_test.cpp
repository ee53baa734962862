/*
 * Tests the crash-recovery store, in which a TRecoveryFolder under a root keeps each open
 * document's text and format, and TakeOrphans hands over folders whose owner has ended. The owning
 * instance calls Create, Write and Release, and the next start calls TakeOrphans, Entries,
 * ReadText and Remove. Some tests build by hand what a killed instance leaves behind: an
 * instance.lock naming a pid, an index.json and numbered .txt texts. They check that a dead or
 * zombie owner frees a folder and that a damaged or stale index still offers every kept text.
 */
#include "workspace/recoverystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Creates the parent folders first, since tests write into recovery folders that do not exist yet.
// An ASSERT here leaves only this helper, so a failed open does not stop the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses EXPECT, so a failed read is recorded and the caller then compares the empty text returned.
QString readText(const TRecoveryEntry &entry)
{
    QString text, error;
    EXPECT_TRUE(TRecoveryFolder::ReadText(entry, text, &error)) << error.toStdString();
    return text;
}

// The pointer points into entries, so it is valid only while that vector lives unchanged. It is
// null when no entry has the id.
const TRecoveryEntry *byId(const std::vector<TRecoveryEntry> &entries, const QString &id)
{
    for (const TRecoveryEntry &e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace

TEST(RecoveryStore, KeepsEachDocumentsTextAndFormatForTheNextStart)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    struct Case
    {
        QString id;
        QString file;
        int untitled;
        TextEncoding encoding;
        bool bom;
        LineEnd lineEnd;
        bool oem;
        QString text;
    };
    // Covers each line end, a BOM, the OEM flag, a character outside Latin-1 in Ibm850 and an
    // untitled document. The explicit length passed to fromUtf8 keeps the bytes after the embedded
    // NUL, which a plain C string would cut off.
    const std::vector<Case> cases = {
        {"1", "/src/main.prg", 0, TextEncoding::Windows1252, false, LineEnd::CrLf, false, QStringLiteral("? \"ação\"\r\nreturn\r\n")},
        {"2", "/src/u.c", 0, TextEncoding::Utf8, true, LineEnd::Lf, false, QStringLiteral("int main(void)\n{\n}\n")},
        {"3", "/dos/old.prg", 0, TextEncoding::Ibm850, false, LineEnd::Cr, true, QStringLiteral("\u2591 box\r")},
        {"4", QString(), 2, TextEncoding::Utf8, false, LineEnd::CrLf, false, QString::fromUtf8("new document, NUL \0 inside", 27)},
    };
    QString folderPath;
    {
        QString error;
        auto folder = TRecoveryFolder::Create(root, &error);
        ASSERT_TRUE(folder) << error.toStdString();
        folderPath = folder->Path();
        for (const Case &c : cases) {
            TRecoveryEntry e{c.id, c.file, c.untitled, c.encoding, c.bom, c.lineEnd, c.oem, QDateTime::currentDateTime(), {}};
            // Writing an older text first checks that a second Write of the same id replaces the
            // first text instead of adding another entry.
            ASSERT_TRUE(folder->Write(e, QStringLiteral("an older text"), &error)) << error.toStdString();
            ASSERT_TRUE(folder->Write(e, c.text, &error)) << error.toStdString();
        }
        // While its instance holds it, the folder is nobody else's.
        EXPECT_TRUE(TRecoveryFolder::TakeOrphans(root).empty());
        EXPECT_TRUE(QDir(folderPath).exists());
        folder->Release(); // the instance ends without cleaning up
    }
    // The instance's scope has ended, so the same root now yields exactly its folder as an orphan.
    auto orphans = TRecoveryFolder::TakeOrphans(root);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0]->Path(), folderPath);
    QString error;
    // Every format field and the time must come back as written, and so must the text, NUL
    // included.
    const std::vector<TRecoveryEntry> entries = orphans[0]->Entries(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(entries.size(), cases.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const TRecoveryEntry *e = byId(entries, c.id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fileName, c.file);
        EXPECT_EQ(e->untitled, c.untitled);
        EXPECT_EQ(e->encoding, c.encoding);
        EXPECT_EQ(e->utf8Bom, c.bom);
        EXPECT_EQ(e->lineEnd, c.lineEnd);
        EXPECT_EQ(e->oem, c.oem);
        EXPECT_TRUE(e->time.isValid());
        EXPECT_EQ(readText(*e), c.text);
    }
    // Forgotten documents go with their text; an emptied folder goes at the next look.
    for (const Case &c : cases)
        ASSERT_TRUE(orphans[0]->Remove(c.id));
    // Removing an id also deletes its .txt, so none is left.
    EXPECT_TRUE(QDir(folderPath).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    orphans[0]->Release();
    // Once the emptied orphan is released, a further look returns nothing and deletes the folder.
    EXPECT_TRUE(TRecoveryFolder::TakeOrphans(root).empty());
    EXPECT_FALSE(QDir(folderPath).exists());
}

TEST(RecoveryStore, ALockLeftByAProcessThatDiedIsTakenOneOfARunningProcessIsNot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    // The lock a killed instance leaves: its file stays, naming a pid that is gone.
    QProcess gone;
    // Runs a process that ends at once, so its pid names no living process.
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    auto makeFolder = [&](const QString &name, qint64 pid) {
        const QString folder = QDir(root).filePath(name);
        // The lock holds the pid, the program name and this machine's host name, one per line, as
        // a local instance writes it.
        writeFile(QDir(folder).filePath(QStringLiteral("instance.lock")),
                  QByteArray::number(pid) + "\nVorn Studio\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        writeFile(QDir(folder).filePath(QStringLiteral("5.txt")), "text of " + name.toUtf8());
        return folder;
    };
    // `gone` ran and ended: its pid is free now (reused only after the range wraps).
    const QString crashed = makeFolder(QStringLiteral("crashed"), deadPid);
    // Killed, but its parent has not waited for it yet (a zombie): gone too.
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    ASSERT_GT(zombie, 0);
    QThread::msleep(200);
    const QString unreaped = makeFolder(QStringLiteral("unreaped"), zombie);
    // A running process (this one) still holds the other.
    const QString running = makeFolder(QStringLiteral("running"), QCoreApplication::applicationPid());
    // The zombie is reaped only after this call, so TakeOrphans sees it still unreaped.
    auto orphans = TRecoveryFolder::TakeOrphans(root);
    ::waitpid(zombie, nullptr, 0);
    // Both dead owners' folders are taken, each with its one text.
    ASSERT_EQ(orphans.size(), 2u);
    QStringList taken;
    for (const auto &folder : orphans) {
        taken << QFileInfo(folder->Path()).fileName();
        const auto entries = folder->Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(readText(entries[0]), QStringLiteral("text of ") + taken.back());
    }
    taken.sort();
    EXPECT_EQ(taken, (QStringList{QStringLiteral("crashed"), QStringLiteral("unreaped")}));
    // Taken: a second look (another instance) does not get them again.
    EXPECT_TRUE(TRecoveryFolder::TakeOrphans(root).empty());
    // The folder held by this running process is neither taken nor emptied.
    EXPECT_TRUE(QFile::exists(QDir(running).filePath(QStringLiteral("5.txt"))));
}

TEST(RecoveryStore, ADamagedIndexIsReportedAndEveryKeptTextIsStillOffered)
{
    // Each case is a damaged index.json: bytes that are not JSON, a cut-off document, a
    // non-object, an unknown version, an id leading out of the folder, a duplicated id, an unknown
    // encoding and wrong member types. In every case 7.txt must still be offered.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"garbage", QByteArray("\x00\xff\xfe garbage", 12)},
        {"cut short", R"({"version":1,"documents":[{"id":"7","file":"/a.prg")"},
        {"not an object", "[1,2,3]"},
        {"unknown version", R"({"version":99,"documents":[]})"},
        {"a name that leaves the folder", R"({"version":1,"documents":[{"id":"../../etc/passwd","file":"","encoding":"utf-8","lineEnd":"lf"}]})"},
        {"the same document twice", R"({"version":1,"documents":[{"id":"7","encoding":"utf-8","lineEnd":"lf"},{"id":"7","encoding":"utf-8","lineEnd":"lf"}]})"},
        {"unknown encoding", R"({"version":1,"documents":[{"id":"7","file":"/a.prg","encoding":"klingon","lineEnd":"lf"}]})"},
        {"wrong types", R"({"version":1,"documents":[7,null,"x"]})"},
    };
    for (const auto &[name, index] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("recovery"));
        // No instance.lock is written, and TakeOrphans still hands the folder over.
        const QString folder = QDir(root).filePath(QStringLiteral("1-dead"));
        writeFile(QDir(folder).filePath(QStringLiteral("index.json")), index);
        writeFile(QDir(folder).filePath(QStringLiteral("7.txt")), "what the user typed");
        auto orphans = TRecoveryFolder::TakeOrphans(root);
        ASSERT_EQ(orphans.size(), 1u);
        QString error;
        const auto entries = orphans[0]->Entries(&error);
        // The error names index.json, and the text comes back with no file name.
        EXPECT_TRUE(error.contains(QStringLiteral("index.json"))) << error.toStdString();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].fileName.isEmpty()); // offered as a new document
        EXPECT_EQ(readText(entries[0]), QStringLiteral("what the user typed"));
        // Nothing was thrown away by reading it.
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("7.txt"))));
    }
}

TEST(RecoveryStore, TextsTheIndexDoesNotNameAreOfferedAndNamesWithoutTextAreNot)
{
    // The program ended between a text and its index: the text is newer than
    // the index knows, and an index line may name a text already removed.
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QString folder = QDir(root).filePath(QStringLiteral("1-dead"));
    // The index names ids 1 and 2, but texts exist only for 1 and 3.
    writeFile(QDir(folder).filePath(QStringLiteral("index.json")),
              R"({"version":1,"documents":[{"id":"1","file":"/a.prg","encoding":"windows-1252","lineEnd":"crlf"},)"
              R"({"id":"2","file":"/gone.prg","encoding":"utf-8","lineEnd":"lf"}]})");
    writeFile(QDir(folder).filePath(QStringLiteral("1.txt")), "a");
    writeFile(QDir(folder).filePath(QStringLiteral("3.txt")), "three");
    auto orphans = TRecoveryFolder::TakeOrphans(root);
    ASSERT_EQ(orphans.size(), 1u);
    QString error;
    // The index itself is valid, so no error is reported even though it disagrees with the texts.
    const auto entries = orphans[0]->Entries(&error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(entries.size(), 2u);
    // Id 1 keeps the index's file name and encoding, id 3 is offered from its text alone, and id 2
    // is dropped for lack of a text.
    ASSERT_TRUE(byId(entries, QStringLiteral("1")));
    EXPECT_EQ(byId(entries, QStringLiteral("1"))->fileName, QStringLiteral("/a.prg"));
    EXPECT_EQ(byId(entries, QStringLiteral("1"))->encoding, TextEncoding::Windows1252);
    ASSERT_TRUE(byId(entries, QStringLiteral("3")));
    EXPECT_EQ(readText(*byId(entries, QStringLiteral("3"))), QStringLiteral("three"));
    EXPECT_FALSE(byId(entries, QStringLiteral("2")));
}
