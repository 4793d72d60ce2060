// Holds a text on the X clipboard for an end-to-end test, as a program a user
// copied from would: sets the clipboard to its argument, taken as UTF-8 byte
// for byte (control characters included), writes "READY" to standard error
// once it owns the clipboard, and keeps it until it is ended.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[1]), QClipboard::Clipboard);
    if (!QGuiApplication::clipboard()->ownsClipboard()) return 1;
    std::fprintf(stderr, "READY\n");
    std::fflush(stderr);
    return app.exec();
}
