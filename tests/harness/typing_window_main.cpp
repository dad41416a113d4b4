// A window of another program that takes typing, like a terminal: vellin-typing-window TITLE FILE.
// Everything typed into it is in FILE as soon as it arrives.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    QPlainTextEdit editor;
    editor.setWindowTitle(arguments[1]);
    editor.resize(500, 300);
    const QString path = arguments[2];
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&editor, &path] {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(editor.toPlainText().toUtf8());
    });
    editor.show();
    return app.exec();
}
