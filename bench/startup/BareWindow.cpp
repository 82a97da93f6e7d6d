// The reference for the program's start-up: a bare Qt 6 Widgets window of the main window's
// size, shown at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(427, 446);
    window.show();
    return QApplication::exec();
}
