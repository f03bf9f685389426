/*
 * Starts the screen saver. The standard long options are answered first, with no application
 * object yet, which is why their text goes through translateBeforeStart. Otherwise the application
 * is built, the interface language installed, and the arguments, the host window named in the
 * environment and a system tick clock are handed to runScreenSaver.
 */
#include "maker/StandardOptions.h"
#include "platform/InterfaceLanguage.h"
#include "platform/TickClock.h"
#include "saver/SaverEntry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Only these two long options are answered here; every other first argument means what the
    // saver's command line says (RunMode.h), which would start nothing for these two.
    if (const auto answered = Maker::answerStandardOption(
            argc, argv, "wordglow",
            QT_TRANSLATE_NOOP(
                "wordglow",
                "Usage: wordglow [/s | /p ID | /c]\n"
                "  or:  wordglow --root | -window-id ID\n"
                "The Lumo Vocabulary screen saver. The switch may be / or -, the letter in either "
                "case.\n"
                "\n"
                "      /s         full screen, also with no argument; any key or mouse move ends "
                "it\n"
                "      /p ID      a preview inside the X11 window ID (decimal)\n"
                "      /c         the settings dialog\n"
                "      --root     inside the window XScreenSaver hands over "
                "(XSCREENSAVER_WINDOW),\n"
                "                 else the root window\n"
                "      -window-id ID  inside the window ID\n"),
            InterfaceLanguage::translateBeforeStart))
        return *answered;
    QApplication app(argc, argv);
    InterfaceLanguage::install();
    const SystemTickClock clock;
    // The program name is dropped from the arguments, and an unset XSCREENSAVER_WINDOW arrives as
    // an empty QString; the clock is a local of main, so it outlives the whole run.
    return runScreenSaver(QCoreApplication::arguments().mid(1),
                          qEnvironmentVariable("XSCREENSAVER_WINDOW"), clock);
}
