// The update check against a fake network: what reaches VornStudio.url.
#include "support/files.h"
#include "support/fakenetwork.h"
#include "support/waitfor.h"
#include "workspace/versionfetch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;


// Equal, older, newer: stored and judged; garbage stored but judged a
// failure; a cut-off answer, a 404, a page over 64 KiB and a plain-HTTP
// address keep the earlier file.
TEST(UpdateCheck, OnlyACompleteAnswerReplacesTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VornStudio.url"));
    const QByteArray earlier = "NEWVERSION=0.70\nNEWRELEASE=Abril/2008\n";
    // The fetch's outcome and the verdict are checked separately, because the verdict is read back
    // from whatever file ends up on disk.
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        // This is the length the fake network is told to announce, with -1 for none. In the "cut
        // off" case it is 400 against a 14-byte body, so the answer arrives short.
        qint64 announced;
        const char *address;
        bool stored;
        TUpdateVerdict verdict;
    };
    // "too large" sends 70 * 1024 = 71680 bytes, which is over 64 KiB (65536). Every case that is
    // not stored expects Current, because the earlier 0.70 file stays and is then judged.
    const Case cases[] = {
        {"equal", 200, "NEWVERSION=0.70<br>NEWRELEASE=Abril/2008", -1, "https://site/v", true, TUpdateVerdict::Current},
        {"older", 200, "NEWVERSION=0.69", -1, "https://site/v", true, TUpdateVerdict::Current},
        {"newer", 200, "NEWVERSION=0.71\nLINK=https://site/d", -1, "https://site/v", true, TUpdateVerdict::Newer},
        {"garbage", 200, "<html>oops</html>", -1, "https://site/v", true, TUpdateVerdict::Failed},
        {"cut off", 200, "NEWVERSION=9.9", 400, "https://site/v", false, TUpdateVerdict::Current},
        {"404", 404, "NEWVERSION=9.9", -1, "https://site/v", false, TUpdateVerdict::Current},
        {"too large", 200, QByteArray(70 * 1024, 'x'), -1, "https://site/v", false, TUpdateVerdict::Current},
        {"plain http", 200, "NEWVERSION=9.9", -1, "http://site/v", false, TUpdateVerdict::Current},
    };
    for (const Case &c : cases) {
        test::WriteFile(file, earlier);
        test::FakeNetwork network;
        network.status = c.status;
        network.body = c.body;
        network.announced = c.announced;
        TVersionFetch fetch(&network, QUrl(QString::fromLatin1(c.address)), file);
        std::optional<std::pair<bool, QString>> done;
        // The lambda records both the stored flag and the error text; the error text is only
        // printed when a check fails.
        QObject::connect(&fetch, &TVersionFetch::finished, [&](bool stored, const QString &error) { done = {stored, error}; });
        fetch.Start();
        // WaitFor polls for up to 5000 ms while events run. ASSERT ends the test if finished never
        // comes.
        ASSERT_TRUE(test::WaitFor([&] { return done.has_value(); }, 5000)) << c.name;
        EXPECT_EQ(done->first, c.stored) << c.name << ' ' << done->second.toStdString();
        // The file matches the earlier bytes exactly when nothing was stored. The "equal" case
        // still changes the bytes ("<br>" against "\n"), so storing it counts as a change.
        EXPECT_EQ(test::ReadFile(file) == earlier, !c.stored) << c.name;
        bool ok = false;
        const TVersionInfo info = ReadVersionFile(file, &ok);
        EXPECT_EQ(UpdateVerdict(info, ok), c.verdict) << c.name;
    }
}
