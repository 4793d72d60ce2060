// Prints the name of the type Qt's mime database gives each file name on the
// command line, by name alone, one per line. Run as a process of its own, so
// that it reads the database afresh.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (int i = 1; i < argc; ++i)
        out << db.mimeTypeForFile(QString::fromLocal8Bit(argv[i]), QMimeDatabase::MatchExtension).name() << "\n";
    return 0;
}
