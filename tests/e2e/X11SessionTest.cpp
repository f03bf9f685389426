#include "tests/e2e/X11Session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace X11Session;

// The input helpers themselves: input that cannot arrive fails the test that made it, so that a
// test of "this input is ignored" cannot pass on input that never came.
TEST(X11SessionTest, InputThatCannotArriveFails)
{
    // A window that was there and is gone.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* dpy = x11->display();
    const ::Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(dpy, window);
    XSync(dpy, False);
    const QString gone = QString::number(window);

    const QList<QStringList> cases{
        {"key", "--window", gone, "a"},
        {"type", "--window", gone, "ab"},
        {"mousemove", "--window", gone, "1", "1"},
        {"windowfocus", "--sync", gone},
        {"windowraise", gone},
        {"no-such-command"},
    };
    for (const QStringList& arguments : cases)
        EXPECT_THROW(xdotool(arguments), InputFailed) << arguments.join(' ').toStdString();
    EXPECT_THROW(shownWindow(QStringLiteral("no window has this title")), InputFailed);
}

TEST(X11SessionTest, InputThatArrivesIsTakenAndPasses)
{
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("input target"));
    field.show();
    ASSERT_TRUE(
        waitFor([] { return !visibleWindows(QStringLiteral("input target")).isEmpty(); }, 5000));
    const quint64 window = shownWindow(QStringLiteral("input target"));
    EXPECT_EQ(window, field.winId());
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"type", "--delay", "20", "ab"});
    EXPECT_TRUE(waitFor([&field] { return field.text() == QLatin1String("ab"); }, 5000))
        << field.text().toStdString();

    copyToClipboard(QStringLiteral("from elsewhere"));
    EXPECT_TRUE(waitFor(
        [] { return QGuiApplication::clipboard()->text() == QLatin1String("from elsewhere"); },
        5000));
}
