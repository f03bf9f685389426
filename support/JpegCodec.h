#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <stdexcept>

// JPEG in memory through libjpeg-turbo, called directly: the real shadow needs a quality-100
// encode and a greyscale decode, and background photos need libjpeg's DCT scaling, which Qt's
// image reader does not offer.

// A failure of libjpeg, with libjpeg's own text. Damaged data counts as a failure: libjpeg would
// otherwise only warn and fill the missing part of a truncated picture with grey.
class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Encodes image (converted to blue, green, red bytes first when it is another format) with the
// given quality, 0 to 100. An image without pixels gives an empty result.
QByteArray encodeJpeg(const QImage& image, int quality);

struct JpegDecodeOptions {
    // Decode to one grey channel (Format_Grayscale8) instead of Format_BGR888.
    bool grayscale = false;
    // When not empty, a picture at least twice this size on both sides is decoded at 1/2, 1/4 or
    // 1/8 of its size, the smallest of these that still covers this size on both sides.
    QSize scaleDownTo;
    // Pictures whose header claims more pixels than this are refused before anything is
    // allocated for them.
    qint64 maxPixels = 100'000'000;
};

// The reason given for a picture whose header claims more than maxPixels pixels.
QString oversizedPictureText(QSize claimed, qint64 maxPixels);

// Decodes a JPEG file's bytes. Throws JpegError for damaged or refused data.
QImage decodeJpeg(const QByteArray& data, const JpegDecodeOptions& options = {});

// The denominator (1, 2, 4 or 8) that decodeJpeg uses for a picture of the given size.
int jpegScaleDenominator(QSize picture, QSize scaleDownTo);
