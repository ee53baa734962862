/*
 * Prints one fixed greeting and exits with success.
 */
#include <stdio.h>

int main(void)
{
    printf("Hello from Vorn Studio\n");
    return 0;
}
