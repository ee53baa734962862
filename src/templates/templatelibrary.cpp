#include "templates/templatelibrary.h"
