// Writes the generated large project (bench/large-project):
//   bench_large_project_generate FOLDER [prg-units] [c-units]
#include "largeproject.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

// Defaults to 5,000 units of each kind. A count that is not a number becomes 0 through atoi. Exits
// with 2 on a missing folder and with 1 when the generator returns no root.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [prg-units] [c-units]\n", argv[0]);
        return 2;
    }
    const int prg = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int c = argc > 3 ? std::atoi(argv[3]) : 5000;
    return vorn::bench::GenerateLargeProject(QString::fromLocal8Bit(argv[1]), prg, c).root.isEmpty() ? 1 : 0;
}
