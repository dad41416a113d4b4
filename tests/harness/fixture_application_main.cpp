/*
 * Keeps a FixtureApplication running in an event loop, and exits 0 at once when start() returns
 * false.
 */
#include "FixtureApplication.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FixtureApplication fixture;
    if (!fixture.start())
        return 0;
    return app.exec();
}
