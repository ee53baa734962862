// vorn home: the start page made from the installed template, with the
// recent projects of this user's desktop profile.
#include "app/clicommands.h"

#include "core/privateprofile.h"
#include "workspace/desktopsettings.h"
#include "workspace/startpage.h"

namespace vorn::cli {

namespace {

int home(Context &c, const QStringList &args)
{
    QString output;
    if (args.size() == 2 && args.at(0) == QLatin1String("-o"))
        output = args.at(1);
    else if (!args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    const TSessionState session = ReadSession(PrivateProfile(ProfileFileName()));
    const TStartPageInputs inputs = StartPageInputs(QString(), session.recentProjects);
    QString error;
    if (!WriteStartPage(inputs, &error) || (!output.isEmpty() && !WriteStartPage(inputs, &error, output))) {
        c.err << error << '\n';
        return 1;
    }
    if (output.isEmpty())
        c.out << StartPageFileName() << '\n';
    return 0;
}

const CommandRegistration registration{
    "home",
    "  home [-o FILE]                  generate the start page from the installed template with this\n"
    "                                  user's recent projects; prints where it went (-o: a copy there)\n",
    home};

} // namespace

} // namespace vorn::cli
