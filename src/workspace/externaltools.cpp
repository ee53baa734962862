/*
 * Turns the user's external tool entries into argument lists for a program and keeps those entries
 * in the program settings. ToolArguments splits the argument template into words as a command line
 * does, then replaces each "$(NAME)" macro with a value taken from a TToolContext. A word that is
 * a single known macro gets that value alone, guarded against being read as an option. The word
 * that a POSIX shell runs as commands gets its values quoted for that shell. Any other word goes
 * through ExpandToolText. ReadExternalTools and WriteExternalTools store the list in the
 * "ExternalTools" section as "Count" plus "ToolN.Field" keys.
 */
#include "workspace/externaltools.h"

#include "core/privateprofile.h"

#include <QFileInfo>

#include <optional>

namespace vorn {

namespace {

const QString kSection = QStringLiteral("ExternalTools");

// The value of a known macro; nothing for a name that is none.
std::optional<QString> knownMacro(const QString &name, const TToolContext &c)
{
    const QFileInfo file(c.file);
    // Names compare without regard to case, so "$(file)" is the same macro as "$(FILE)".
    const QString upper = name.toUpper();
    if (upper == QLatin1String("FILE"))
        return c.file;
    if (upper == QLatin1String("FILEDIR"))
        return c.file.isEmpty() ? QString() : file.absolutePath();
    if (upper == QLatin1String("FILENAME"))
        return c.file.isEmpty() ? QString() : file.fileName();
    if (upper == QLatin1String("FILEBASE"))
        return c.file.isEmpty() ? QString() : file.completeBaseName();
    // With no cursor (0 or less), the value is empty rather than "0".
    if (upper == QLatin1String("LINE"))
        return c.line > 0 ? QString::number(c.line) : QString();
    if (upper == QLatin1String("COLUMN"))
        return c.column > 0 ? QString::number(c.column) : QString();
    if (upper == QLatin1String("WORD"))
        return c.word;
    if (upper == QLatin1String("SELECTION"))
        return c.selection;
    if (upper == QLatin1String("PROJECT"))
        return c.projectFile;
    if (upper == QLatin1String("PROJECTDIR"))
        return c.projectRoot;
    if (upper == QLatin1String("PROGRAM"))
        return c.program;
    // Returning nullopt instead of an empty text lets callers tell an unknown name from a known
    // one whose value is empty.
    return std::nullopt;
}

QString macroValue(const QString &name, const TToolContext &c)
{
    // An unknown macro stays as written: "$(FOO)" comes out as "$(FOO)".
    return knownMacro(name, c).value_or(QStringLiteral("$(") + name + u')');
}

// Macros that stand for a file or folder name.
bool isPathMacro(const QString &name)
{
    // Only these values are file or folder names; WORD, SELECTION, LINE and COLUMN are never
    // prefixed by notAnOption.
    static const QStringList paths{QStringLiteral("FILE"),    QStringLiteral("FILEDIR"),    QStringLiteral("FILENAME"),
                                   QStringLiteral("FILEBASE"), QStringLiteral("PROJECT"),    QStringLiteral("PROJECTDIR"),
                                   QStringLiteral("PROGRAM")};
    return paths.contains(name.toUpper());
}

// A name that starts with "-" would be read as options by the program
// that gets it as a word of its own: "./-rf.prg" names the same file.
QString notAnOption(const QString &name, const QString &value)
{
    // For example, FILE "-rf.prg" becomes "./-rf.prg", while a WORD of "-x" stays "-x".
    return isPathMacro(name) && value.startsWith(u'-') ? QStringLiteral("./") + value : value;
}

// The template is one macro and nothing else.
std::optional<QString> soleMacro(const QString &text)
{
    // "$(FILE)" gives "FILE"; "$(A)-$(B)" is rejected because its first ")" is not its last
    // character.
    if (text.startsWith(QLatin1String("$(")) && text.endsWith(u')') && text.indexOf(u')') == text.size() - 1)
        return text.mid(2, text.size() - 3);
    return std::nullopt;
}

bool isShell(const QString &program)
{
    static const QStringList shells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"), QStringLiteral("zsh")};
    // Only the file name is compared, so "/bin/bash" counts but "fish" does not.
    return shells.contains(QFileInfo(program).fileName());
}

// The argument a shell runs as commands ("sh -c <commands> ..."): the first
// operand after options that include "c". -1 when there is none.
qsizetype shellCommandIndex(const QStringList &raw)
{
    bool commands = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString &a = raw[i];
        // "--" ends the options, so the word after it holds the commands if a "c" option came
        // before.
        if (a == QLatin1String("--"))
            return commands && i + 1 < raw.size() ? i + 1 : -1;
        if (a.startsWith(QLatin1String("--")))
            continue; // bash's long options (--norc, --login) take no value
        // A lone "-" or "+" is an operand. For {"-e", "-c", "echo $(FILE)", "x"} the result is 2.
        if (a.size() > 1 && (a.front() == u'-' || a.front() == u'+')) {
            if (a.mid(1).contains(u'c'))
                commands = true;
            // Both "-o" and "-O" take the next word as their value, so that word is skipped.
            if (a.mid(1).contains(u'o') || a.mid(1).contains(u'O'))
                ++i; // -o errexit: the next word is the option's name
            continue;
        }
        // Without a "c" option, the first operand names a script file and is left to plain
        // expansion.
        return commands ? i : -1;
    }
    return -1;
}

// A text for a POSIX shell to read with the macros' values quoted so the
// shell reads each as the text it is: outside quotes in single quotes,
// inside single quotes with ' as '\'', inside double quotes with \ $ ` "
// escaped. Only what the user wrote is read as commands.
QString expandForShell(const QString &text, const TToolContext &context)
{
    // Follows the quoting state of the user's own text, so each inserted value gets the escaping
    // that fits where it lands.
    enum class Quote { None, Single, Double } quote = Quote::None;
    QString out;
    const qsizetype n = text.size();
    // A word edge is the text's start or end, a blank or a shell operator character; only a macro
    // with an edge on both sides forms a whole word for notAnOption.
    auto wordEdge = [&](qsizetype at) { return at < 0 || at >= n || text.at(at).isSpace() || QStringLiteral(";&|()<>").contains(text.at(at)); };
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) == u'$' && i + 1 < n && text.at(i + 1) == u'(') {
            // Without a ")" or with an unknown name, the "$(" is copied as ordinary characters, so
            // a command substitution the user wrote reaches the shell unchanged.
            const qsizetype close = text.indexOf(u')', i + 2);
            const QString name = close < 0 ? QString() : text.mid(i + 2, close - i - 2);
            if (const std::optional<QString> value = close < 0 ? std::nullopt : knownMacro(name, context)) {
                switch (quote) {
                case Quote::None: {
                    const QString word = wordEdge(i - 1) && wordEdge(close + 1) ? notAnOption(name, *value) : *value;
                    // For example, the value it's becomes 'it'\''s'.
                    out += u'\'' + QString(word).replace(u'\'', QLatin1String("'\\''")) + u'\'';
                    break;
                }
                case Quote::Single:
                    out += QString(*value).replace(u'\'', QLatin1String("'\\''"));
                    break;
                case Quote::Double:
                    for (const QChar c : *value) {
                        if (c == u'\\' || c == u'$' || c == u'`' || c == u'"')
                            out += u'\\';
                        out += c;
                    }
                    break;
                }
                // Setting i to close lets the loop's increment step past the ")".
                i = close;
                continue;
            }
        }
        const QChar c = text.at(i);
        out += c;
        // Inside single quotes, only a ' ends the quoting; elsewhere a backslash copies the next
        // character, so \" or \' never changes the state.
        if (quote == Quote::Single) {
            if (c == u'\'')
                quote = Quote::None;
        } else if (c == u'\\' && i + 1 < n) {
            out += text.at(++i);
        } else if (quote == Quote::None && c == u'\'') {
            quote = Quote::Single;
        } else if (c == u'"') {
            quote = quote == Quote::Double ? Quote::None : Quote::Double;
        }
    }
    return out;
}

// The settings trim values and take off quotes around them: a text that
// would lose something so is written inside quotes of its own.
QString kept(const QString &text)
{
    // For example, "  x" is stored as "\"  x\"" and 'a' as "\"'a'\"", so the reader strips only
    // the added quotes.
    const bool quotes = text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front();
    return quotes || text != text.trimmed() ? u'"' + text + u'"' : text;
}

} // namespace

const std::vector<TToolMacro> &ToolMacros()
{
    // The descriptions are only marked for translation in the "ExternalTools" context; the caller
    // has to translate them.
    static const std::vector<TToolMacro> macros{
        {"$(FILE)", QT_TRANSLATE_NOOP("ExternalTools", "o arquivo da aba ativa, com a pasta")},
        {"$(FILEDIR)", QT_TRANSLATE_NOOP("ExternalTools", "a pasta desse arquivo")},
        {"$(FILENAME)", QT_TRANSLATE_NOOP("ExternalTools", "o nome do arquivo, com a extensão")},
        {"$(FILEBASE)", QT_TRANSLATE_NOOP("ExternalTools", "o nome do arquivo, sem a extensão")},
        {"$(LINE)", QT_TRANSLATE_NOOP("ExternalTools", "a linha do cursor")},
        {"$(COLUMN)", QT_TRANSLATE_NOOP("ExternalTools", "a coluna do cursor")},
        {"$(WORD)", QT_TRANSLATE_NOOP("ExternalTools", "a palavra sob o cursor")},
        {"$(SELECTION)", QT_TRANSLATE_NOOP("ExternalTools", "o texto selecionado")},
        {"$(PROJECT)", QT_TRANSLATE_NOOP("ExternalTools", "o arquivo do projeto atual")},
        {"$(PROJECTDIR)", QT_TRANSLATE_NOOP("ExternalTools", "a pasta do projeto")},
        {"$(PROGRAM)", QT_TRANSLATE_NOOP("ExternalTools", "o programa gerado pelo projeto")},
    };
    return macros;
}

QString ExpandToolText(const QString &text, const TToolContext &context)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("$("), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open + 2);
        // A "$(" with no ")" after it ends the scan, and the rest is copied as it is.
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        out += macroValue(text.mid(open + 2, close - open - 2), context);
        // Scanning resumes after the ")", so a value that contains "$(" is never expanded again.
        at = close + 1;
    }
    return out;
}

QStringList ToolArguments(const QString &arguments, const TToolContext &context, const QString &program)
{
    // Split as a command line is: blanks separate, double quotes group
    // (a doubled quote inside quotes is one quote).
    struct Raw
    {
        QString text;
        bool quoted;
    };
    std::vector<Raw> raw;
    QString current;
    // quoted marks a word written with quotes, so that "" still yields an empty argument; started
    // tells flush whether any word has begun.
    bool quoted = false, inQuotes = false, started = false;
    auto flush = [&] {
        if (!started)
            return;
        raw.push_back({current, quoted});
        current.clear();
        quoted = started = false;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QChar c = arguments.at(i);
        if (c == u'"') {
            // Inside quotes, a doubled quote gives one: "say ""hi""" becomes say "hi".
            if (inQuotes && i + 1 < arguments.size() && arguments.at(i + 1) == u'"') {
                current += u'"';
                ++i;
                continue;
            }
            inQuotes = !inQuotes;
            // Quotes do not split words: a"b c"d is the single word ab cd.
            quoted = started = true;
            continue;
        }
        if (!inQuotes && c.isSpace()) {
            flush();
            continue;
        }
        current += c;
        started = true;
    }
    // Flushes the last word, since the text may end without a blank.
    flush();

    // The macros are replaced in each argument; the one a shell runs as
    // commands gets its values quoted for that shell.
    qsizetype commands = -1;
    // For any other program, commands stays -1 and every word is expanded plainly.
    if (isShell(program)) {
        QStringList texts;
        for (const Raw &r : raw)
            texts << r.text;
        commands = shellCommandIndex(texts);
    }
    QStringList out;
    for (size_t i = 0; i < raw.size(); ++i) {
        QString value;
        if (qsizetype(i) == commands)
            value = expandForShell(raw[i].text, context);
        else if (const std::optional<QString> name = soleMacro(raw[i].text); name && knownMacro(*name, context))
            value = notAnOption(*name, *knownMacro(*name, context));
        else
            value = ExpandToolText(raw[i].text, context);
        // An argument that expands to nothing is dropped unless it was quoted: with no selection,
        // $(SELECTION) vanishes while "$(SELECTION)" passes an empty argument.
        if (!value.isEmpty() || raw[i].quoted)
            out << value;
    }
    return out;
}

std::vector<TExternalTool> ReadExternalTools(const PrivateProfile &settings)
{
    std::vector<TExternalTool> tools;
    // The clamp keeps a damaged Count within 0 to 100.
    const int count = std::clamp(settings.ReadInteger(kSection, QStringLiteral("Count"), 0), 0, 100);
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("Tool%1.").arg(i);
        TExternalTool tool;
        tool.name = settings.ReadString(kSection, key + QStringLiteral("Name"));
        tool.program = settings.ReadString(kSection, key + QStringLiteral("Program"));
        // An entry without a name or a program is skipped without stopping the loop, so later
        // indices are still read.
        if (tool.name.trimmed().isEmpty() || tool.program.trimmed().isEmpty())
            continue;
        tool.arguments = settings.ReadString(kSection, key + QStringLiteral("Arguments"));
        tool.folder = settings.ReadString(kSection, key + QStringLiteral("Folder"));
        const int output = settings.ReadInteger(kSection, key + QStringLiteral("Output"), 0);
        // 1 means Terminal, 2 means Detached and any other number means Page; WriteExternalTools
        // writes the same numbers.
        tool.output = output == 1 ? TToolOutput::Terminal : output == 2 ? TToolOutput::Detached : TToolOutput::Page;
        tool.saveFirst = settings.ReadBool(kSection, key + QStringLiteral("SaveFirst"), true);
        tools.push_back(tool);
    }
    return tools;
}

void WriteExternalTools(PrivateProfile &settings, const std::vector<TExternalTool> &tools)
{
    // Erasing the section first removes the keys of tools beyond the new count.
    settings.EraseSection(kSection);
    settings.WriteInteger(kSection, QStringLiteral("Count"), int(tools.size()));
    for (size_t i = 0; i < tools.size(); ++i) {
        const QString key = QStringLiteral("Tool%1.").arg(i);
        const TExternalTool &tool = tools[i];
        // kept wraps values so that the reader's trimming and quote stripping give the same text
        // back.
        settings.WriteString(kSection, key + QStringLiteral("Name"), kept(tool.name));
        settings.WriteString(kSection, key + QStringLiteral("Program"), kept(tool.program));
        settings.WriteString(kSection, key + QStringLiteral("Arguments"), kept(tool.arguments));
        settings.WriteString(kSection, key + QStringLiteral("Folder"), kept(tool.folder));
        settings.WriteInteger(kSection, key + QStringLiteral("Output"),
                              tool.output == TToolOutput::Terminal ? 1 : tool.output == TToolOutput::Detached ? 2 : 0);
        settings.WriteBool(kSection, key + QStringLiteral("SaveFirst"), tool.saveFirst);
    }
}

} // namespace vorn
