/*
 * Prints the file explorer's filters, one caption and mask per line separated by a tab; any
 * argument is a usage error.
 */
#include "app/clicommands.h"

#include "workspace/filefilters.h"

namespace vorn::cli {

namespace {

int filtersCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    for (const ExplorerFilter &f : ExplorerFilters())
        c.out << f.caption << '\t' << f.mask << '\n';
    return 0;
}

const CommandRegistration registration{
    "filters", "  filters                         the file explorer's types: caption<TAB>mask per line\n", filtersCommand};

} // namespace

} // namespace vorn::cli
