#include <QApplication>
#include <gtest/gtest.h>

// End-to-end tests drive the real programs on a real X server (Xvfb): they need the xcb
// platform, for host windows of their own and for screenshots.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
