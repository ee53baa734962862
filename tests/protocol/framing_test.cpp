// The protocol servers' framing, fed as a pipe delivers bytes: split
// anywhere, several messages at once, and frames a peer got wrong.
#include "protocol/framing.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Every frame the reader gives for `input` fed in pieces of `piece` bytes:
// the command of a message, or "!" and the reason of a skipped frame.
QStringList read(const QByteArray &input, qsizetype piece)
{
    TFrameReader reader;
    QStringList out;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        reader.Append(input.mid(at, piece));
        while (auto frame = reader.Next())
            out << (frame->error.isEmpty() ? frame->message.value(QLatin1String("command")).toString()
                                           : QStringLiteral("!") + frame->error);
    }
    return out;
}

TEST(Frames, MessagesSplitAndJoined)
{
    const QByteArray a = TFrameReader::Framed({{QStringLiteral("command"), QStringLiteral("initialize")}});
    const QByteArray b = TFrameReader::Framed({{QStringLiteral("command"), QStringLiteral("launch")},
                                                  {QStringLiteral("text"), QStringLiteral("é\r\n\r\nx")}});
    for (qsizetype piece : {1, 2, 7, 1000}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(read(a + b, piece), (QStringList{QStringLiteral("initialize"), QStringLiteral("launch")}));
    }
}

// Many small frames in each piece (a flood of cancels): each comes out
// once, in order, whatever the pieces.
TEST(Frames, ManyFramesInEachPiece)
{
    QByteArray input;
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        expected << QStringLiteral("c%1").arg(i);
        input += TFrameReader::Framed({{QStringLiteral("command"), expected.back()}});
    }
    for (const qsizetype piece : {qsizetype(777), qsizetype(65536), input.size()}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(read(input, piece), expected);
    }
}

TEST(Frames, BadFramesAreSkipped)
{
    const QByteArray good = TFrameReader::Framed({{QStringLiteral("command"), QStringLiteral("threads")}});
    const struct
    {
        const char *name;
        QByteArray bad;
        const char *reason;
    } cases[] = {
        {"no length", "Content-Type: json\r\n\r\n", "without a valid Content-Length"},
        {"length not a number", "Content-Length: x\r\n\r\n", "without a valid Content-Length"},
        {"negative length", "Content-Length: -4\r\n\r\n", "without a valid Content-Length"},
        {"length too large", "Content-Length: 99999999999\r\n\r\n", "without a valid Content-Length"},
        {"not json", "Content-Length: 3\r\n\r\nabc", "no JSON object"},
        {"json array", "Content-Length: 2\r\n\r\n[]", "no JSON object"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList frames = read(c.bad + good, 5);
        ASSERT_EQ(frames.size(), 2);
        EXPECT_TRUE(frames[0].startsWith(u'!') && frames[0].contains(QLatin1String(c.reason))) << frames[0].toStdString();
        EXPECT_EQ(frames[1], QStringLiteral("threads"));
    }
    // Headers in any case, with other headers around.
    EXPECT_EQ(read("content-length: 22\r\nX: y\r\n\r\n{\"command\":\"threads\"}\n", 4).value(0), QStringLiteral("threads"));
}

// A peer that never ends its header is not kept in memory for ever.
TEST(Frames, EndlessHeaderIsDropped)
{
    TFrameReader reader;
    const QByteArray junk(4096, 'x');
    int dropped = 0;
    for (int i = 0; i < 40; ++i) {
        reader.Append(junk);
        while (auto frame = reader.Next())
            dropped += frame->error.isEmpty() ? 0 : 1;
    }
    EXPECT_GE(dropped, 1);
    EXPECT_LE(reader.Pending(), TFrameReader::kMaxHeader + junk.size());
}

} // namespace
