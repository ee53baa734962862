// Entry point of every test program: a QCoreApplication exists (widget tests
// make their own QApplication in their main), then GoogleTest runs.
#include <QCoreApplication>
#include <gtest/gtest.h>

__attribute__((weak)) int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
