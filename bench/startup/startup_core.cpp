// The reference for bench/cli-startup: a bare Qt Core program that starts
// its application object, prints a line and ends, as the command line's
// cheapest command does.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("usage");
    return 0;
}
