#include <QApplication>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

// The yardstick for the prompt at rest: one window of the prompt's size whose text editor has
// the keyboard, its cursor blinking.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    editor.setWindowTitle(u"Bare editor"_s);
    editor.resize(520, 320);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    return app.exec();
}
