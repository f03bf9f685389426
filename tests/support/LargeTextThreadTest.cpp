#include "support/LumoGraphics.h"

#include <QFont>
#include <QImage>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Large text is filled on one of Qt's pool threads while the drawing thread waits for it. Drawn
// from two threads at once, each handing its fills to the pool, every picture has the pixels of
// the same text drawn alone.
TEST(LargeTextThreadTest, DrawnFromTwoThreadsAtOnceItHasThePixelsOfTheTextDrawnAlone)
{
    const QString text = QStringLiteral("Hospitality");
    const auto draw = [&text] {
        // Each thread its own font: a QFont is not to be shared between threads.
        const QFont font(QStringLiteral("Arial"), 72);
        QImage image = createBitmap(QSize(700, 130));
        drawPlainText(image, font, 0xFFFFFF, 0, 0, text);
        return image;
    };
    const QImage alone = draw();
    ASSERT_NE(alone, createBitmap(alone.size())) << "the text left no pixel";

    constexpr int rounds = 6;
    std::vector<QImage> ours;
    std::vector<QImage> mains;
    std::thread other([&] {
        for (int i = 0; i < rounds; ++i)
            ours.push_back(draw());
    });
    for (int i = 0; i < rounds; ++i)
        mains.push_back(draw());
    other.join();
    for (int i = 0; i < rounds; ++i) {
        EXPECT_TRUE(mains[i] == alone) << "main thread, round " << i;
        EXPECT_TRUE(ours[i] == alone) << "second thread, round " << i;
    }
}
