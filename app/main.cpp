#include <QApplication>
#include <QMainWindow>

#include "platform/ui/qt_services.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kesta::QtPlatform platform("Kesta for Windows rev 4.0");
    QMainWindow w;
    w.setWindowTitle("Kesta for Windows rev 4.0");
    w.show();
    return app.exec();
}
