// vorn help list|search|toc|pack: the installed help catalogs from the
// command line, and making a catalog from a folder of pages.
#include "app/clicommands.h"

#include "core/datafolders.h"
#include "core/privateprofile.h"
#include "help/harbourreference.h"
#include "help/manuallist.h"
#include "workspace/desktopsettings.h"

#include <QFileInfo>

namespace vorn::cli {

namespace {

// Reads Help/CatalogPassword from the program settings file. An empty value falls back to
// TCHMZipFile::DefaultPassword(); any other value is used as its UTF-8 bytes. list, search, toc
// and pack all take their password from here.
QByteArray catalogPassword(const Context &c)
{
    const PrivateProfile settings(ProgramSettingsFileName(c.folders));
    const QString value = settings.ReadString(QStringLiteral("Help"), QStringLiteral("CatalogPassword"));
    return value.isEmpty() ? TCHMZipFile::DefaultPassword() : value.toUtf8();
}

// Looks for a "help" entry in the data folder without regard to case, so "Help" or "HELP" is found
// too. When nothing matches, it returns DataFolder() + "/help" anyway, and callers get a path even
// where no folder exists.
QString helpFolder()
{
    const QString found = FindFileIgnoringCase(DataFolder(), QStringLiteral("help"));
    return found.isEmpty() ? DataFolder() + QStringLiteral("/help") : found;
}

// Prints one tab-separated line per registered catalog. Each catalog is opened so its topics can
// be counted.
int list(Context &c)
{
    TManualList catalogs;
    catalogs.Register(helpFolder(), catalogPassword(c));
    for (int i = 0; i < catalogs.Count(); ++i) {
        TCHMZipFile *file = catalogs.Catalog(i);
        QString error;
        const bool open = file->Open(&error);
        c.out << QFileInfo(file->FileName()).fileName() << '\t' << file->Title() << '\t'
              << (open ? QString::number(file->Topics().size()) : QStringLiteral("-")) << '\n';
        if (!open)
            c.err << error << '\n';
    }
    // Exit code 0 even when some catalogs could not be opened.
    return 0;
}

int search(Context &c, const QString &word)
{
    TManualList catalogs;
    catalogs.Register(helpFolder(), catalogPassword(c));
    // No hits give empty output and exit code 0.
    for (const THelpHit &hit : SearchHelp(catalogs, word))
        c.out << hit.title << '\t' << hit.where << '\n';
    return 0;
}

int toc(Context &c, const QString &name)
{
    QString path = name;
    // An existing file path is used directly. Anything else is taken as the name of an installed
    // catalog.
    if (!QFileInfo(path).isFile()) {
        TManualList catalogs;
        catalogs.Register(helpFolder(), catalogPassword(c));
        int index = catalogs.IndexOfFileName(name);
        if (index < 0)
            index = catalogs.IndexOfFileName(name + QStringLiteral(".xCHM"));
        if (index < 0) {
            c.err << tr("Catálogo não encontrado: ") << name << '\n';
            return 1;
        }
        path = catalogs.Catalog(index)->FileName();
    }
    // The catalog is opened anew from its path with the configured password, whether it was given
    // as a file or found in the list.
    TCHMZipFile file(path, catalogPassword(c));
    QString error;
    if (!file.Open(&error)) {
        c.err << error << '\n';
        return 1;
    }
    for (const THelpItem &topic : file.Topics()) {
        // Two blanks per level of depth: a topic at Depth 2 starts with four blanks.
        c.out << QString(topic.Depth * 2, u' ') << topic.Title << '\t' << topic.Key << '\n';
    }
    return 0;
}

// vorn help ref NAME|--stats [--folder DIR]: an entry of the installed
// Harbour's reference, or how much of it was read.
int reference(Context &c, QStringList args)
{
    QString folder;
    // --folder and its value are removed from args, so the count check below sees only NAME or
    // --stats. A trailing --folder with no value is a usage error.
    if (const qsizetype at = args.indexOf(QStringLiteral("--folder")); at >= 0) {
        if (at + 1 >= args.size()) {
            c.err << Usage();
            return 2;
        }
        folder = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        c.err << Usage();
        return 2;
    }
    if (folder.isEmpty())
        folder = InstalledReferenceFolder();
    else if (const QString inside = ReferenceFolderFor(folder); !inside.isEmpty())
        folder = inside; // a prefix or a compiler given
    if (folder.isEmpty()) {
        c.err << tr("Nenhuma referência do Harbour foi encontrada (harbour no PATH com doc/en ao lado).\n");
        return 1;
    }
    QStringList problems;
    // Problems met while reading the reference are collected here; only --stats prints them.
    const std::shared_ptr<const THarbourReference> ref = SharedReference(folder, &problems);
    if (args.front() == QLatin1String("--stats")) {
        c.out << folder << '\n' << "entradas: " << ref->Entries().size() << '\n' << "problemas: " << problems.size() << '\n';
        for (const QString &p : problems)
            c.out << p << '\n';
        return 0;
    }
    const TReferenceEntry *e = ref->Find(args.front());
    if (!e) {
        c.err << tr("Não encontrado na referência: ") << args.front() << '\n';
        return 1;
    }
    c.out << e->name << '\n';
    // Prints a titled section only when its text is not empty, so missing parts leave no empty
    // headings.
    auto part = [&](const QString &title, const QString &text) {
        if (!text.isEmpty())
            c.out << '\n' << title << '\n' << text << '\n';
    };
    // The category, with " / subcategory" added when one is set.
    part(tr("Categoria"), e->subcategory.isEmpty() ? e->category : e->category + QStringLiteral(" / ") + e->subcategory);
    part(tr("Resumo"), e->oneLiner);
    part(tr("Sintaxe"), e->syntax);
    part(tr("Argumentos"), e->arguments);
    part(tr("Retorno"), e->returns);
    part(tr("Descrição"), e->description);
    part(tr("Exemplos"), e->examples);
    part(tr("Veja também"), e->seeAlso.join(QStringLiteral(", ")));
    // The source file and line the entry was read from.
    c.out << '\n' << e->file << ':' << e->line << '\n';
    return 0;
}

// Each subcommand needs its exact argument count, except "ref", whose own parser checks the rest.
// Anything else prints the usage and returns 2.
int help(Context &c, const QStringList &args)
{
    const QString what = args.value(0);
    if (what == QLatin1String("list") && args.size() == 1)
        return list(c);
    if (what == QLatin1String("search") && args.size() == 2)
        return search(c, args.at(1));
    if (what == QLatin1String("ref"))
        return reference(c, args.mid(1));
    if (what == QLatin1String("toc") && args.size() == 2)
        return toc(c, args.at(1));
    if (what == QLatin1String("pack") && (args.size() == 3 || (args.size() == 4 && args.at(3) == QLatin1String("--no-password")))) {
        QString error;
        // With --no-password an empty QByteArray goes to PackHelpCatalog in place of the
        // configured password.
        if (!PackHelpCatalog(args.at(1), args.at(2), args.size() == 4 ? QByteArray() : catalogPassword(c), &error)) {
            c.err << error << '\n';
            return 1;
        }
        return 0;
    }
    c.err << Usage();
    return 2;
}

const CommandRegistration registration{
    "help",
    "  help list                       the installed help catalogs '<file>\\t<title>\\t<topics>'\n"
    "  help search WORD                topics whose title holds WORD '<topic>\\t<catalog> » <place>'\n"
    "  help toc CATALOG                a catalog's contents '<title>\\t<page>', two blanks per level\n"
    "  help ref NAME [--folder DIR]    an entry of the installed Harbour's reference (doc/en beside the\n"
    "                                  compiler on PATH, or DIR: the folder, the prefix or the compiler)\n"
    "  help ref --stats [--folder DIR] the reference's folder, entries and what could not be read\n"
    "  help pack FOLDER OUT.xCHM [--no-password]\n"
    "                                  a catalog from a folder holding index.php and its pages\n",
    help};

} // namespace

} // namespace vorn::cli
