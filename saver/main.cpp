#include "platform/TickClock.h"
#include "saver/SaverEntry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const SystemTickClock clock;
    return runScreenSaver(QCoreApplication::arguments().mid(1),
                          qEnvironmentVariable("XSCREENSAVER_WINDOW"), clock);
}
