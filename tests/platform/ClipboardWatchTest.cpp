// The clipboard watch on the application's real clipboard.

#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(ClipboardWatchTest, TellsEveryChangeAndReadsTheTextWhole)
{
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();
    ClipboardWatch watch;
    int changes = 0;
    // Counts the watch's change signals. The checks read the count right after each clipboard
    // call, so they rely on the signal arriving within that call, with no event loop run in
    // between.
    QObject::connect(&watch, &ClipboardWatch::changed, [&changes] { ++changes; });

    clipboard.setText(QStringLiteral("house"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(watch.foreignText(), QStringLiteral("house"));

    clipboard.setText(QStringLiteral("house"));
    EXPECT_EQ(changes, 2) << "the same text again is a change too";

    clipboard.setText(QStringLiteral(" две\r\nlines "));
    EXPECT_EQ(watch.foreignText(), QStringLiteral(" две\r\nlines ")) << "nothing trimmed";

    clipboard.clear();
    // Four changes: two settings of the same text, the two-line text and this clear.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(watch.foreignText(), QString());
}

TEST(ClipboardWatchTest, APictureIsNoText)
{
    QClipboard& clipboard = *QGuiApplication::clipboard();
    ClipboardWatch watch;
    // A filled picture puts image data and no text on the clipboard, so foreignText must come back
    // empty.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard.setImage(picture);
    EXPECT_EQ(watch.foreignText(), QString());
    clipboard.clear();
}
