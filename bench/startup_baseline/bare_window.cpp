// The bare Qt Widgets window the start-up benchmark compares Kesta40 with: a
// main window with a menu, a list of 300 rows and a few buttons, nothing
// read and nothing written. Once its window has painted it writes
// "START-UP COMPLETE" to standard error, as an unattended Kesta40 does, and
// ends; with --stay it waits to be ended, so that the benchmark can look at
// its shared libraries first.
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

// Tells the benchmark at the window's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool stay) : stay_(stay) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !told_) {
            told_ = true;
            // Told once the whole window, its children too, has painted.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::fprintf(stderr, "START-UP COMPLETE\n");
                    std::fflush(stderr);
                    if (!stay_) QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool stay_;
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    for (const char* item : {"&New", "&Open...", "Save &as...", "&Print", "E&xit"})
        file->addAction(QString::fromLatin1(item));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Contents"));
    help->addAction(QStringLiteral("&About"));

    auto* central = new QWidget(&window);
    auto* rows = new QHBoxLayout(central);
    auto* list = new QListWidget(central);
    QStringList names;
    for (int i = 1; i <= 300; ++i) names << QStringLiteral("Agent%1, First%1").arg(i);
    list->addItems(names);
    list->setCurrentRow(0);
    rows->addWidget(list);
    auto* buttons = new QVBoxLayout;
    for (const char* text : {"&Add", "&Edit", "&Delete", "&Generate", "E&xit"})
        buttons->addWidget(new QPushButton(QString::fromLatin1(text), central));
    buttons->addStretch();
    rows->addLayout(buttons);
    window.setCentralWidget(central);
    window.resize(640, 480);

    FirstPaint firstPaint(stay);
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
