// The IDE: one instance per user; a second start hands its command line over.
#include "app/idestart.h"

int main(int argc, char **argv)
{
    return vorn::RunVornStudio(argc, argv);
}
