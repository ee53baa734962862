// vorn template list|expand|resave: the code templates on the command line.
#include "app/clicommands.h"

#include "core/privateprofile.h"
#include "core/text.h"
#include "templates/templatelibrary.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"

#include <QFileInfo>

namespace vorn::cli {

namespace {

// --library DIR reads that folder alone; else the shipped and the user's libraries.
void loadLibrary(Context &c, const QString &folder, TVornTemplateLibray &library)
{
    // Errors from libraries that fail to load go to standard error, one per line, and loading
    // carries on, so the command still lists or expands whatever was read.
    QStringList errors;
    LoadTemplateLibraries(library, folder.isEmpty() ? TTemplateFolders::Default(c.folders) : TTemplateFolders{folder, QString()},
                          &errors);
    for (const QString &e : errors)
        c.err << e << '\n';
}

int listCommand(Context &c, const QStringList &args)
{
    QString folder;
    // Only "--library DIR" is accepted, and a later one replaces an earlier one; any other word,
    // or "--library" as the last argument, prints the usage and exits with 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--library") && i + 1 < args.size())
            folder = args[++i];
        else
            return (c.err << Usage(), 2);
    }
    TVornTemplateLibray library;
    loadLibrary(c, folder, library);
    for (int i = 0; i < library.Count(); ++i) {
        const TVornTemplateItem &item = *library.Item(i);
        QStringList variables;
        for (const TTemplateParameter &p : item.ParameterList())
            variables << p.variable;
        // Prints one tab-separated line per template: id, name, file, and its parameters'
        // variables joined by commas (empty when it has none).
        c.out << item.UniqueID << '\t' << item.Name << '\t' << item.FileName << '\t' << variables.join(u',') << '\n';
    }
    return 0;
}

int expandCommand(Context &c, const QStringList &args)
{
    QString name, folder;
    // Starts from TTemplateContext::Current(); --file, --project and --at replace its fields, and
    // the organization comes from the preferences read below.
    TTemplateContext context = TTemplateContext::Current();
    std::vector<std::pair<QString, QString>> given;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--param") && hasValue) {
            const QString pair = args[++i];
            // The variable is everything before the first '=', so "A=b=c" gives A and "b=c", and
            // "A=" gives an empty value; "=x" or "x" (eq 0 or -1) is a usage error.
            const qsizetype eq = pair.indexOf(u'=');
            if (eq <= 0)
                return (c.err << Usage(), 2);
            given.emplace_back(pair.left(eq), pair.mid(eq + 1));
        } else if (a == QLatin1String("--file") && hasValue) {
            context.fileName = QFileInfo(args[++i]).absoluteFilePath();
        } else if (a == QLatin1String("--project") && hasValue) {
            context.projectFile = QFileInfo(args[++i]).absoluteFilePath();
        } else if (a == QLatin1String("--at") && hasValue) {
            // Only an ISO date and time parses; any other text leaves an invalid value and the
            // command exits with 2.
            context.now = QDateTime::fromString(args[++i], Qt::ISODate);
            if (!context.now.isValid())
                return (c.err << tr("Data e hora inválidas: ") << args[i] << '\n', 2);
        } else if (a == QLatin1String("--library") && hasValue) {
            folder = args[++i];
        } else if (a.startsWith(u'-') || !name.isEmpty()) {
            return (c.err << Usage(), 2);
        } else {
            name = a;
        }
    }
    if (name.isEmpty())
        return (c.err << Usage(), 2);
    PrivateProfile settings;
    TVornPreferences preferences;
    // Without a readable settings file the preferences keep their defaults, and so does the
    // organization.
    if (settings.Load(ProgramSettingsFileName(c.folders)))
        LoadPreferences(settings, preferences);
    context.organization = preferences.Organization;
    TVornTemplateLibray library;
    loadLibrary(c, folder, library);
    const int index = library.IndexOfName(name);
    if (index < 0) {
        c.err << tr("Template não encontrado: ") << name << '\n';
        return 1;
    }
    const TVornTemplateItem &item = *library.Item(index);
    // The form's values as it shows them, then what was given.
    std::vector<std::pair<QString, QString>> values = DefaultTemplateValues(item, context);
    // Each given value overwrites the default of the variable it names, compared without case; a
    // repeated --param keeps its last value, and a variable the template lacks exits with 2 before
    // anything is expanded.
    for (const auto &[variable, value] : given) {
        auto at = std::find_if(values.begin(), values.end(), [&name = variable](const auto &v) {
            return v.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (at == values.end())
            return (c.err << tr("O template ") << item.Name << tr(" não tem o parâmetro ") << variable << '\n', 2);
        at->second = value;
    }
    const TExpansion e = ExpandTemplate(item, values, context);
    if (!e.ok) {
        c.err << tr("O template ") << item.Name << tr(" não tem código.\n");
        return 1;
    }
    c.out << e.text << '\n';
    // The caret goes to standard error, so standard output holds only the expanded text.
    c.err << "caret " << e.caretLine << ':' << e.caretColumn << '\n';
    return 0;
}

int resaveCommand(Context &c, const QStringList &args)
{
    if (args.size() != 2)
        return (c.err << Usage(), 2);
    DecodedText text;
    QString error;
    if (!ReadTextFile(args[0], text, &error))
        return (c.err << error << '\n', 1);
    // A NUL character marks the file as binary, and it is refused before any parsing.
    if (text.text.contains(QChar(u'\0')))
        return (c.err << tr("A biblioteca de templates ") << args[0] << tr(" não é um arquivo de texto\n"), 1);
    QString head;
    // The pointers point into items, which lives until TemplateLibraryText has built the text from
    // them and from head, which ParseTemplateLibrary fills.
    const std::vector<TVornTemplateItem> items = ParseTemplateLibrary(text.text, QFileInfo(args[0]).fileName(), &head);
    std::vector<const TVornTemplateItem *> pointers;
    for (const TVornTemplateItem &item : items)
        pointers.push_back(&item);
    const QString out = TemplateLibraryText(pointers, head);
    // The encoding is chosen from the new text together with the encoding the file was read in.
    if (!WriteTextFile(args[1], out, EncodingForWriting(out, text.encoding), &error))
        return (c.err << args[1] << ": " << error << '\n', 1);
    return 0;
}

int templateCommand(Context &c, const QStringList &args)
{
    // With no arguments value(0) is empty and no verb matches, so the usage is printed with exit
    // code 2.
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("list"))
        return listCommand(c, rest);
    if (verb == QLatin1String("expand"))
        return expandCommand(c, rest);
    if (verb == QLatin1String("resave"))
        return resaveCommand(c, rest);
    c.err << Usage();
    return 2;
}

// This object is constructed when the program starts, and it adds "template" and its usage lines
// to the table Run looks commands up in.
const CommandRegistration registration{
    "template",
    "  template list [--library DIR]   the code templates: id, name, file, parameters\n"
    "  template expand NAME [--param VAR=VALUE]... [--file F] [--project P]\n"
    "                  [--at YYYY-MM-DDTHH:MM:SS] [--library DIR]\n"
    "                                  a template expanded; the caret on standard error\n"
    "  template resave FILE OUT        read a template library and write it again\n",
    templateCommand};

} // namespace

} // namespace vorn::cli
