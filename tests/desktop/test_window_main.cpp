// A window of another program for the desktop tests: what the user works in, or types into.
//   vellin-test-window TITLE WIDTHxHEIGHT [X,Y]
// Prints each piece of text typed into it on its own line, as "typed <text>".
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class TypingTarget : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->text().isEmpty())
            return;
        std::printf("typed %s\n", qPrintable(event->text()));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    TypingTarget window;
    window.setWindowTitle(arguments.at(1));
    window.resize(arguments.at(2).section(u'x', 0, 0).toInt(), arguments.at(2).section(u'x', 1, 1).toInt());
    if (arguments.size() > 3)
        window.move(arguments.at(3).section(u',', 0, 0).toInt(), arguments.at(3).section(u',', 1, 1).toInt());
    window.setStyleSheet(u"background: #3465a4"_s);
    window.show();
    return application.exec();
}
