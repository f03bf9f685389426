/*
 * Scans each row left to right and records it at its first matching pixel, so rows come out
 * ascending and once each.
 */
#include "tests/PictureChecks.h"

#include <algorithm>

std::vector<int> rowsOfHue(const QImage& picture, bool red, bool green, bool blue)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int level = std::max({qRed(p), qGreen(p), qBlue(p)});
            // A level above 0 rules out black: (128, 0, 0) matches red alone, (128, 10, 0) does
            // not.
            if (level > 0 && qRed(p) == (red ? level : 0) && qGreen(p) == (green ? level : 0) &&
                qBlue(p) == (blue ? level : 0)) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}
