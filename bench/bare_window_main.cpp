#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

// The yardstick for the application: QtWidgets showing one window of the prompt's size.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Bare"_s);
    window.resize(520, 320);
    window.show();
    return app.exec();
}
