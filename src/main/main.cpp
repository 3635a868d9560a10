#include "app.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Smith圆图演示"));
    QApplication::setOrganizationName(QStringLiteral("smithchart"));
    smith::App app;
    QObject::connect(&app, &smith::App::ending, &qapp, [] { QCoreApplication::exit(0); });
    app.start();
    return QApplication::exec();
}
