// Feeds arbitrary bytes to the output-line path of captured runs: split into
// lines, decoded, and classified by every tool family, with and without a
// project root.
#include "core/messagesink.h"
#include "process/linesplitter.h"
#include "process/messageparser.h"
#include "process/processstate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vorn;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TLineSplitter splitter;
    QList<QByteArray> lines = splitter.Feed(bytes);
    lines << splitter.Finish();
    // No line is longer than the cap and its note, however long the input's.
    const qsizetype longest = TLineSplitter::kMaxLineBytes + TLineSplitter::CutNote(qint64(size)).size();
    for (const QByteArray &line : lines)
        if (line.size() > longest)
            __builtin_trap();

    static TMessageParser plain;
    static TMessageParser rooted = [] {
        TMessageParser p;
        p.SetContext({QStringLiteral("/home/u/proj"), QStringLiteral("app.exe")});
        return p;
    }();
    MessageList sink;
    for (const QByteArray &line : lines) {
        for (ChildOutputEncoding e : {ChildOutputEncoding::Utf8OrAnsi, ChildOutputEncoding::Oem}) {
            const QString text = DecodeChildOutput(line, e);
            plain.HandleOutputLine(text, sink, nullptr);
            rooted.HandleOutputLine(text, sink, nullptr);
        }
    }
    for (const MessageRow &row : sink.Rows())
        if (row.line < 0 || row.tag.isEmpty())
            __builtin_trap();
    return 0;
}
