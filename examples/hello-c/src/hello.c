/*
 * Prints the greeting for the first argument, or for a default name.
 */
#include <stdio.h>

#include "greeting.h"

int main(int argc, char **argv)
{
    const char *name = argc > 1 ? argv[1] : "Vorn Studio";
    printf("%s\n", greeting(name));
    return 0;
}
