// vorn edit COMMAND FILE [--sel L1:C1-L2:C2] [--column] [OPTIONS]
// The text commands of the editor on a file: the result on standard output
// byte for byte (encoding and line breaks kept), "caret L:C" on standard
// error; a refusal's message on standard error and exit 1.
#include "app/clicommands.h"

#include "core/text.h"
#include "workspace/textcommands.h"

#include <QFile>
#include <QRegularExpression>

namespace vorn::cli {

namespace {

// Parses COMMAND and FILE, then the options into a TTextCommand and a TTextSpan, decodes the file,
// runs RunTextCommand on its text and writes the re-encoded result. It exits with 2 for a usage
// error or an unknown command, 1 for an unreadable file or a refusal, and 0 otherwise.
int editCommand(Context &c, const QStringList &args)
{
    if (args.size() < 2) {
        c.err << Usage();
        return 2;
    }
    TTextCommand command;
    command.name = args[0];
    const QString file = args[1];
    command.fileName = file;
    TTextSpan span;
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument by advancing i, so the loop does not read it again as an option;
        // gives nullopt when the option is the last argument.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        if (a == QLatin1String("--sel")) {
            // The pattern is static, so it is compiled only once; a missing value leaves an empty
            // match, which fails the hasMatch test below. For "--sel 3:5-4:1" the span becomes
            // line1=2, col1=4, line2=3, col2=0.
            static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d+)-(\\d+):(\\d+)$"));
            const auto v = value();
            const QRegularExpressionMatch m = v ? form.match(*v) : QRegularExpressionMatch();
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 || m.captured(3).toInt() < 1 ||
                m.captured(4).toInt() < 1) {
                c.err << tr("--sel L1:C1-L2:C2 (a partir de 1)\n");
                return 2;
            }
            // The command line counts from 1 and the span from 0, which is why a 0 is refused
            // above.
            span.line1 = m.captured(1).toInt() - 1;
            span.col1 = m.captured(2).toInt() - 1;
            span.line2 = m.captured(3).toInt() - 1;
            span.col2 = m.captured(4).toInt() - 1;
        } else if (a == QLatin1String("--column")) {
            span.column = true;
        } else if (a == QLatin1String("--desc")) {
            command.sort.descending = true;
        } else if (a == QLatin1String("--nocase")) {
            command.sort.ignoreCase = true;
        } else if (a == QLatin1String("--numeric")) {
            command.sort.numeric = true;
        } else if (a == QLatin1String("--exact")) {
            command.fill.exact = true;
        } else if (a == QLatin1String("--trim-end")) {
            command.fill.trimEnd = true;
        } else if (a == QLatin1String("--trim-start")) {
            command.fill.trimStart = true;
        } else if (a == QLatin1String("--start") || a == QLatin1String("--end") || a == QLatin1String("--body")) {
            // These three options take a value; the ternary below picks which fill field receives
            // it.
            const auto v = value();
            if (!v) {
                c.err << Usage();
                return 2;
            }
            (a == QLatin1String("--start") ? command.fill.start : a == QLatin1String("--end") ? command.fill.end
                                                                                          : command.fill.body) = *v;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        c.err << tr("Não foi possível ler ") << file << '\n';
        return 1;
    }
    // The decoding keeps the encoding and whether a byte order mark was present, so the result can
    // be written back in the same form.
    const DecodedText decoded = DecodeTextBytes(f.readAll());
    const TTextOutcome outcome = RunTextCommand(decoded.text, span, command);
    // An unknown name is tested before a refusal, so it exits with 2 and the usage text, not with
    // 1.
    if (!outcome.known) {
        c.err << "Comando desconhecido: " << command.name << '\n' << Usage();
        return 2;
    }
    if (!outcome.refusal.isEmpty()) {
        c.err << outcome.refusal << '\n';
        return 1;
    }
    // The text is re-encoded in the file's own encoding, and the UTF-8 byte order mark is put back
    // when the file had one.
    QByteArray bytes = EncodeText(outcome.text, decoded.encoding);
    if (decoded.utf8Bom)
        bytes.prepend("\xEF\xBB\xBF");
    // The bytes as the file would hold them; a stream without a device
    // (commands run in-process) gets the text.
    c.out.flush();
    // The stream is flushed first, so anything it still holds is written before these raw bytes.
    if (QIODevice *device = c.out.device())
        device->write(bytes);
    else
        c.out << outcome.text;
    // The caret goes back to counting from 1, matching the --sel form.
    c.err << "caret " << (outcome.caretLine + 1) << ':' << (outcome.caretCol + 1) << '\n';
    return 0;
}

// Pairs the name "edit" with its usage lines and editCommand.
const CommandRegistration registration{
    "edit",
    "  edit COMMAND FILE [--sel L1:C1-L2:C2] [--column] [OPTIONS]\n"
    "                                  an editing command on a file (result on standard output):\n"
    "                                  duplicate, comment-prg|c|braces, surround-c|if|while|for|try|begin|func|proc,\n"
    "                                  reindent, sort [--desc --nocase --numeric],\n"
    "                                  fill --start T --end T [--body T --exact --trim-end --trim-start],\n"
    "                                  upper, lower, proper, cycle, tabs-to-spaces, spaces-to-tabs\n",
    editCommand};

} // namespace

} // namespace vorn::cli
