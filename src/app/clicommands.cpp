/*
 * Keeps the table of command-line commands and runs one of them. Each group's CommandRegistration
 * object adds its word, usage text and function to a map when it is constructed. Usage joins every
 * group's text in the map's order, which is sorted by word. Run reads the global options, wires a
 * prompt and a message list into a Context, and hands the remaining arguments to the command named
 * by the first word.
 */
#include "app/clicommands.h"

#include "core/datafolders.h"
#include "core/messagesink.h"
#include "core/userprompt.h"

#include <QFileInfo>
#include <map>

namespace vorn::cli {

namespace {

struct Command
{
    const char *usage;
    CommandFunction function;
};

std::map<QString, Command> &commands()
{
    // A function-local static is built on first use, so registrations constructed while other
    // files' statics start up find it ready.
    static std::map<QString, Command> table;
    return table;
}

} // namespace

CommandRegistration::CommandRegistration(const char *word, const char *usage, CommandFunction function)
{
    // A word registered twice keeps the later usage and function.
    commands()[QString::fromLatin1(word)] = Command{usage, function};
}

QString MessageRowText(const MessageRow &row)
{
    QString text = row.text;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return QString::number(row.kind) + u' ' + row.tag + u' ' + row.file + u'(' +
           (row.line > 0 ? QString::number(row.line) : QString()) + QStringLiteral("):") + text;
}

QString Usage()
{
    QString text = QStringLiteral("usage: vorn [--data DIR] [--yes|--no] COMMAND ...\n\n");
    for (const auto &[word, command] : commands())
        text += QString::fromUtf8(command.usage);
    text += QStringLiteral(
        "\n"
        "  --data DIR   folder of the program's data (also VORN_DATA_DIR)\n"
        "  --yes, --no  answer every question so, instead of its default\n");
    return text;
}

int Run(const QStringList &argsIn, const TProgramFolders &folders, QTextStream &out, QTextStream &err)
{
    Context c{out, err};
    c.folders = folders;
    QStringList args = argsIn;
    StderrPrompt::Answers answers = StderrPrompt::Answers::Defaults;
    // Options are read only while the next argument starts with "--"; the first other word is the
    // command, and "--data" without a value prints the usage with exit code 2.
    while (!args.isEmpty() && args.front().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--data") && !args.isEmpty()) {
            const QString folder = args.takeFirst();
            if (!QFileInfo(folder).isDir()) {
                err << tr("A pasta de dados não existe: ") << folder << '\n';
                return 1;
            }
            SetDataFolder(folder);
        } else if (option == QLatin1String("--yes")) {
            answers = StderrPrompt::Answers::AlwaysYes;
        } else if (option == QLatin1String("--no")) {
            answers = StderrPrompt::Answers::AlwaysNo;
        } else if (option == QLatin1String("--help")) {
            out << Usage();
            return 0;
        } else {
            err << Usage();
            return 2;
        }
    }
    StderrPrompt prompt(answers, &err);
    // Rows of the message list: errors and warnings to standard error.
    MessageList messages;
    messages.onRow = [&](const MessageRow &row) {
        // Errors and warnings go to standard error and every other row to standard output; each
        // row is flushed at once so the two streams interleave in order.
        QTextStream &s = row.kind == mkError || row.kind == mkWarning ? err : out;
        if (!row.file.isEmpty())
            s << row.file << '(' << row.line << "): ";
        s << row.text << '\n';
        s.flush();
    };
    // The commands hand both to the engines they run.
    c.prompt = &prompt;
    c.messages = &messages;

    if (args.isEmpty()) {
        err << Usage();
        return 2;
    }
    const auto it = commands().find(args.front());
    if (it == commands().end()) {
        err << Usage();
        return 2;
    }
    // The command receives the words after its own name, and its return value becomes the exit
    // code.
    return it->second.function(c, args.mid(1));
}

} // namespace vorn::cli
