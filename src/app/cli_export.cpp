// vorn export html|rtf FILE [-o OUT] [--settings FILE]: a source file as a
// coloured document, in the colours of a settings file's preferences (the
// defaults without one). OUT is FILE with the extension .html or .rtf.
#include "app/clicommands.h"

#include "core/privateprofile.h"
#include "core/text.h"
#include "textutils/keywords.h"
#include "workspace/exporter.h"
#include "core/preferences.h"

#include <QDir>
#include <QFileInfo>

namespace vorn::cli {

namespace {

// FILE with its extension replaced (a name that starts with its only dot
// has none).
QString defaultOutput(const QString &file, const QString &extension)
{
    // For "dir/a.prg" and ".html" this gives "dir/a.html", and "a.b.c" gives "a.b.html". The name
    // ".profile" has its only dot at 0, so it is kept whole and becomes ".profile.html".
    const QFileInfo info(file);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return info.dir().filePath(name + extension);
}

// When both exist, canonical paths are compared, so two names for one file match. Qt gives an
// empty canonical path for a missing file, so in that case absolute paths are compared instead.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

// Parses the arguments, reads the source, refuses to overwrite it, loads the preferences and
// keywords, then writes the document and prints its path.
int exportCommand(Context &c, const QStringList &args)
{
    QString output, settingsFile;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // When -o or --settings is the last argument, it falls to the next test and becomes a
        // usage error.
        if (a == QLatin1String("-o") && i + 1 < args.size())
            output = args[++i];
        else if (a == QLatin1String("--settings") && i + 1 < args.size())
            settingsFile = args[++i];
        else if (a.startsWith(u'-') && a.size() > 1)
            return (c.err << Usage(), 2);
        else
            plain << a;
    }
    if (plain.size() != 2 || (plain[0] != QLatin1String("html") && plain[0] != QLatin1String("rtf")))
        return (c.err << Usage(), 2);
    const bool html = plain[0] == QLatin1String("html");
    const QString file = plain[1];
    if (output.isEmpty())
        output = defaultOutput(file, html ? QStringLiteral(".html") : QStringLiteral(".rtf"));

    DecodedText decoded;
    QString error;
    // When FILE is a folder, error stays empty, so the message says that it is a folder.
    if (QFileInfo(file).isDir() || !ReadTextFile(file, decoded, &error)) {
        c.err << tr("Não foi possível ler ") << file << ": " << (error.isEmpty() ? tr("é uma pasta") : error)
              << '\n';
        return 1;
    }
    // This runs after the default output is chosen, so a derived name is checked too.
    if (sameFile(file, output)) {
        c.err << tr("O documento iria substituir o próprio arquivo ") << file << tr("; escolha outro com -o\n");
        return 1;
    }
    // Without --settings, the default preferences are used.
    TVornPreferences prefs;
    if (!settingsFile.isEmpty()) {
        PrivateProfile settings;
        // A missing settings file fails the isFile test before Load runs, so the message has no
        // error text after the name.
        if (!QFileInfo(settingsFile).isFile() || !settings.Load(settingsFile, &error)) {
            c.err << tr("Não foi possível ler as configurações ") << settingsFile
                  << (error.isEmpty() ? QString() : QStringLiteral(": ") + error) << '\n';
            return 1;
        }
        LoadPreferences(settings, prefs);
    }
    TSynAnySyn words;
    LoadProgramKeywords(c.folders, words);
    // ExportToFile returns an empty string on success, or the message otherwise.
    error = ExportToFile(html ? TExportFormat::Html : TExportFormat::Rtf, output, decoded.text,
                         QFileInfo(file).fileName(), prefs, file, words);
    if (!error.isEmpty()) {
        c.err << error << '\n';
        return 1;
    }
    c.out << output << '\n';
    return 0;
}

const CommandRegistration registration{
    "export",
    "  export html|rtf FILE [-o OUT] [--settings FILE]\n"
    "                                  a source as a coloured HTML or RTF document\n",
    exportCommand};

} // namespace

} // namespace vorn::cli
