#pragma once

#include <QImage>
#include <vector>

// Rows of the picture that hold a pixel of that hue: the channels that are not 0 all equal, as a
// text of a pure colour has them over black at any strength of its antialiasing.
std::vector<int> rowsOfHue(const QImage& picture, bool red, bool green, bool blue);
