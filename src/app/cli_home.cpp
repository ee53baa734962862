// vorn home: the start page made from the installed template, with the
// recent projects of this user's desktop profile.
#include "app/clicommands.h"

#include "core/privateprofile.h"
#include "workspace/desktopsettings.h"
#include "help/startpage.h"
#include "workspace/updatecheck.h"

namespace vorn::cli {

namespace {

// Accepts no arguments or exactly "-o FILE". Anything else prints the usage and returns 2.
int home(Context &c, const QStringList &args)
{
    QString output;
    if (args.size() == 2 && args.at(0) == QLatin1String("-o"))
        output = args.at(1);
    else if (!args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    const TSessionState session = ReadSession(PrivateProfile(ProfileFileName(c.folders)));
    // The recent projects come from this user's profile. The empty string fills the second
    // argument of StartPageInputs.
    const TStartPageInputs inputs = StartPageInputs(c.folders, QString(), session.recentProjects);
    const QString page = StartPageFileName(c.folders);
    QString error;
    // The page is always written to its usual place first. The -o copy is written only after that
    // succeeds, and either failure returns 1 with its error.
    if (!WriteStartPage(inputs, page, &error) || (!output.isEmpty() && !WriteStartPage(inputs, output, &error))) {
        c.err << error << '\n';
        return 1;
    }
    // The path is printed only without -o.
    if (output.isEmpty())
        c.out << page << '\n';
    return 0;
}

const CommandRegistration registration{
    "home",
    "  home [-o FILE]                  generate the start page from the installed template with this\n"
    "                                  user's recent projects; prints where it went (-o: a copy there)\n",
    home};

} // namespace

} // namespace vorn::cli
