#include "workspace/externaltools.h"

#include "core/privateprofile.h"

#include <QFileInfo>

namespace vorn {

namespace {

const QString kSection = QStringLiteral("ExternalTools");

QString macroValue(const QString &name, const TToolContext &c)
{
    const QFileInfo file(c.file);
    const QString upper = name.toUpper();
    if (upper == QLatin1String("FILE"))
        return c.file;
    if (upper == QLatin1String("FILEDIR"))
        return c.file.isEmpty() ? QString() : file.absolutePath();
    if (upper == QLatin1String("FILENAME"))
        return c.file.isEmpty() ? QString() : file.fileName();
    if (upper == QLatin1String("FILEBASE"))
        return c.file.isEmpty() ? QString() : file.completeBaseName();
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
    return QStringLiteral("$(") + name + u')';
}

// The settings trim values and take off quotes around them: a text that
// would lose something so is written inside quotes of its own.
QString kept(const QString &text)
{
    const bool quotes = text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front();
    return quotes || text != text.trimmed() ? u'"' + text + u'"' : text;
}

} // namespace

const std::vector<TToolMacro> &ToolMacros()
{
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
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        out += macroValue(text.mid(open + 2, close - open - 2), context);
        at = close + 1;
    }
    return out;
}

QStringList ToolArguments(const QString &arguments, const TToolContext &context)
{
    // Split as a command line is: blanks separate, double quotes group
    // (a doubled quote inside quotes is one quote).
    QStringList out;
    QString current;
    bool quoted = false, inQuotes = false, started = false;
    auto flush = [&] {
        if (!started)
            return;
        const QString value = ExpandToolText(current, context);
        if (!value.isEmpty() || quoted)
            out << value;
        current.clear();
        quoted = started = false;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QChar c = arguments.at(i);
        if (c == u'"') {
            if (inQuotes && i + 1 < arguments.size() && arguments.at(i + 1) == u'"') {
                current += u'"';
                ++i;
                continue;
            }
            inQuotes = !inQuotes;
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
    flush();
    return out;
}

std::vector<TExternalTool> ReadExternalTools(const PrivateProfile &settings)
{
    std::vector<TExternalTool> tools;
    const int count = std::clamp(settings.ReadInteger(kSection, QStringLiteral("Count"), 0), 0, 100);
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("Tool%1.").arg(i);
        TExternalTool tool;
        tool.name = settings.ReadString(kSection, key + QStringLiteral("Name"));
        tool.program = settings.ReadString(kSection, key + QStringLiteral("Program"));
        if (tool.name.trimmed().isEmpty() || tool.program.trimmed().isEmpty())
            continue;
        tool.arguments = settings.ReadString(kSection, key + QStringLiteral("Arguments"));
        tool.folder = settings.ReadString(kSection, key + QStringLiteral("Folder"));
        const int output = settings.ReadInteger(kSection, key + QStringLiteral("Output"), 0);
        tool.output = output == 1 ? TToolOutput::Terminal : output == 2 ? TToolOutput::Detached : TToolOutput::Page;
        tool.saveFirst = settings.ReadBool(kSection, key + QStringLiteral("SaveFirst"), true);
        tools.push_back(tool);
    }
    return tools;
}

void WriteExternalTools(PrivateProfile &settings, const std::vector<TExternalTool> &tools)
{
    settings.EraseSection(kSection);
    settings.WriteInteger(kSection, QStringLiteral("Count"), int(tools.size()));
    for (size_t i = 0; i < tools.size(); ++i) {
        const QString key = QStringLiteral("Tool%1.").arg(i);
        const TExternalTool &tool = tools[i];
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
