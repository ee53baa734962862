/*
 * A function-local static gives one shared instance, built on first call.
 */
#include "workspace/preferences.h"

namespace vorn {

TVornPreferences &Preferences()
{
    static TVornPreferences preferences;
    return preferences;
}

} // namespace vorn
