#include "workspace/singleinstance.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

TEST(SingleInstance, SecondStartHandsItsParametersOver)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("ide.socket"));
    TSingleInstanceServer server;
    ASSERT_TRUE(server.Listen(socket)) << server.ErrorString().toStdString();
    QStringList received;
    QEventLoop loop;
    QObject::connect(&server, &TSingleInstanceServer::handOver, [&](const QStringList &p) {
        received = p;
    });
    QProcess second;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    second.start(QStringLiteral(HANDOVER_CLIENT),
                 {socket, QStringLiteral("/home/u/a b.prg"), QStringLiteral("/home/u/ação.Vorn"),
                  QStringLiteral("/home/u/line\nbreak.prg")});
    loop.exec();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, QStringList({QStringLiteral("/home/u/a b.prg"), QStringLiteral("/home/u/ação.Vorn"),
                                     QStringLiteral("/home/u/line\nbreak.prg")}))
        << "a name holding a line feed arrives whole";
}

// The hand-over's form: names with any character round-trip; an older
// instance's form (names joined by line feeds) is still read; damaged
// payloads are refused, never read past their end.
TEST(SingleInstance, TheHandOverCarriesAnyName)
{
    const QStringList names{QStringLiteral("a\nb"), QString(), QStringLiteral("ação"), QStringLiteral("x\ry")};
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(names)), names);
    EXPECT_EQ(DecodeHandOver(EncodeHandOver({})), QStringList());
    EXPECT_EQ(DecodeHandOver("/a.prg\n/b.prg"), QStringList({QStringLiteral("/a.prg"), QStringLiteral("/b.prg")}));
    EXPECT_EQ(DecodeHandOver(QByteArray()), QStringList());
    const QByteArray good = EncodeHandOver(names);
    for (qsizetype cut = 4; cut < good.size(); ++cut)
        EXPECT_FALSE(DecodeHandOver(good.left(cut)).has_value()) << cut;
    QByteArray huge = EncodeHandOver({QStringLiteral("a")});
    huge[huge.size() - 2] = '\x7f'; // a length beyond the payload
    EXPECT_FALSE(DecodeHandOver(huge).has_value());
}

TEST(SingleInstance, NobodyListeningOrAHungInstanceMeansStartNormally)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("ide.socket"));
    EXPECT_FALSE(HandOverToRunningInstance({QStringLiteral("x")}, 500, socket));

    // An instance that takes the connection but never answers is given up.
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(socket));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(HandOverToRunningInstance({QStringLiteral("x")}, 500, socket));
    hung.close();

    // A socket file left behind by a crash does not stop the next start.
    TSingleInstanceServer server;
    EXPECT_TRUE(server.Listen(socket));
}

// The window a second start hands over to is the one of its own display.
TEST(SingleInstance, TheSocketIsTheUsersOnItsDisplay)
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"), x11 = qgetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const auto nameOn = [](const char *display) {
        qputenv("DISPLAY", display);
        return SingleInstanceSocketName();
    };
    EXPECT_EQ(nameOn(":0"), nameOn(":0.1")); // one display, two screens
    EXPECT_NE(nameOn(":0"), nameOn(":1"));
    EXPECT_FALSE(nameOn("../x:1").contains(QStringLiteral("..")));
    // A Wayland session is told by its own display, whatever DISPLAY says.
    qputenv("WAYLAND_DISPLAY", "wayland-1");
    const QString first = nameOn(":0");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_NE(nameOn(":0"), first);
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("DISPLAY", x11);
    if (wayland.isEmpty())
        qunsetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty())
        qunsetenv("DISPLAY");
}
