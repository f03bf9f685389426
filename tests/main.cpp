#include "support/FontFaces.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The tests need no screen; a display-less platform keeps them runnable anywhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests check the English texts, also where the desktop speaks Bulgarian; the programs
    // they start inherit the choice. Tests of the translation choose their language themselves.
    qputenv("LANGUAGE", "en");
    QApplication app(argc, argv);
    // The faces the programs draw with.
    installFaceSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
