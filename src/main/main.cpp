/*
 * Starts Qt and the App, then runs the event loop until App emits ending, exiting with 0.
 */
#include "app.h"
#include "identity.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    smith::setApplicationIdentity();
    smith::App app;
    QObject::connect(&app, &smith::App::ending, &qapp, [] { QCoreApplication::exit(0); });
    app.start();
    return QApplication::exec();
}
