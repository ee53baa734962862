// vorn messages [LOG]: classifies every line of a build log as the message
// parser does (no project open) and prints one line per row.
#include "app/clicommands.h"

#include "core/messagesink.h"
#include "process/linesplitter.h"
#include "process/messageparser.h"
#include "process/processstate.h"

#include <QFile>

namespace vorn::cli {

namespace {

// With no argument the log is read from standard input, with one from that file; more arguments
// are a usage error.
int messagesCommand(Context &c, const QStringList &args)
{
    if (args.size() > 1) {
        c.err << Usage();
        return 2;
    }
    QFile in;
    bool opened;
    if (args.isEmpty()) {
        opened = in.open(stdin, QIODevice::ReadOnly);
    } else {
        in.setFileName(args.at(0));
        opened = in.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        c.err << tr("Erro ao abrir ") << (args.isEmpty() ? tr("a entrada") : args.at(0)) << ": "
              << in.errorString() << '\n';
        return 1;
    }

    MessageList sink;
    // Each row is printed as soon as the parser classifies it, with no wait for the whole log.
    sink.onRow = [&](const MessageRow &row) { c.out << MessageRowText(row) << '\n'; };
    TMessageParser parser;
    TLineSplitter splitter;
    // Each complete line is decoded as UTF-8 or ANSI before it reaches the parser.
    auto handle = [&](const QList<QByteArray> &lines) {
        for (const QByteArray &line : lines)
            parser.HandleOutputLine(DecodeChildOutput(line, ChildOutputEncoding::Utf8OrAnsi), sink, nullptr);
    };
    while (true) {
        const QByteArray chunk = in.read(64 * 1024);
        // An empty chunk ends the loop.
        if (chunk.isEmpty())
            break;
        handle(splitter.Feed(chunk));
    }
    // Passes on whatever the splitter still holds after the last chunk, so a final line with no
    // line end is still classified.
    handle(splitter.Finish());
    // Exit code 0 whatever the lines held.
    return 0;
}

const CommandRegistration registration{
    "messages",
    "  messages [LOG]                  classify the lines of a build log (standard input when no LOG)\n"
    "                                  as '<kind> <tag> <file>(<line>):<message>'\n",
    messagesCommand};

} // namespace

} // namespace vorn::cli
