/*
 * Entry point: answers --help and --version and returns their status. Otherwise it makes the
 * application, installs the interface language and runs the editor.
 */
#include "editor/EditorEntry.h"
#include "maker/StandardOptions.h"
#include "platform/InterfaceLanguage.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const auto answered = Maker::answerStandardOption(
            argc, argv, "wordbench",
            QT_TRANSLATE_NOOP("wordbench", "Usage: wordbench [startup]\n"
                                           "The Lumo Vocabulary dictionary editor. "
                                           "A second start brings the running one "
                                           "forward.\n"
                                           "\n"
                                           "      startup    start hidden, with "
                                           "the tray icon only\n"),
            InterfaceLanguage::translateBeforeStart))
        return *answered;
    QApplication app(argc, argv);
    InterfaceLanguage::install();
    // mid(1) drops the program name, so a "startup" argument arrives as the first element.
    return runEditor(QCoreApplication::arguments().mid(1));
}
