#include "templates/ui/templatedialogs.h"
