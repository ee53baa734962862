// The reference for bench_startup_ide: a bare QMainWindow shown, then quit.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1100, 760);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
