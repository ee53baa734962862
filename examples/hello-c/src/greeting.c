/*
 * Formats a greeting into one static buffer that each call overwrites, cut to 255 characters.
 */
#include "greeting.h"

#include <stdio.h>

const char *greeting(const char *name)
{
    static char text[256];
    snprintf(text, sizeof text, "Hello from %s", name);
    return text;
}
