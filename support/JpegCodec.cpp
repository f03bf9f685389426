#include "support/JpegCodec.h"

#include <QCoreApplication>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace
{

// libjpeg reports a fatal error by calling error_exit, which must not return; its default ends
// the process. Ours jumps back to the step that called libjpeg (see runStep), so every libjpeg
// failure becomes a JpegError in the caller.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (level -1) mean damaged data, such as a file that ends early: treat them as errors,
// so that a broken picture gives a message rather than a half-grey background. Trace messages
// (level 0 and above) are dropped.
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        errorExit(info);
}

void installErrorManager(ErrorManager& errors)
{
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.emit_message = emitMessage;
    errors.message[0] = '\0';
}

// libjpeg leaves step by longjmp, which skips destructors: step and everything it calls inside
// libjpeg must hold only trivially destructible objects. The C++ objects (images, buffers, the
// libjpeg structures' owners) live in the callers.
template <typename Step> bool guarded(ErrorManager& errors, Step step)
{
    if (setjmp(errors.jump))
        return false;
    step();
    return true;
}

template <typename Step> void runStep(ErrorManager& errors, Step step)
{
    if (!guarded(errors, step))
        throw JpegError(errors.message);
}

// libjpeg holds its buffers in the pools of these structures; the destructors release them
// whichever step failed.
struct Compressor {
    ErrorManager errors;
    jpeg_compress_struct info;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor()
    {
        installErrorManager(errors);
        info.err = &errors.pub;
        runStep(errors, [this] { jpeg_create_compress(&info); });
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

struct Decompressor {
    ErrorManager errors;
    jpeg_decompress_struct info;

    Decompressor()
    {
        installErrorManager(errors);
        info.err = &errors.pub;
        runStep(errors, [this] { jpeg_create_decompress(&info); });
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// Progressive pictures keep the coefficients of the whole picture in memory whatever the output
// scale; beyond this libjpeg fails instead of growing further.
constexpr long kMaxLibjpegMemory = 512L * 1024 * 1024;

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    const QImage pixels = image.format() == QImage::Format_BGR888
                              ? image
                              : image.convertToFormat(QImage::Format_BGR888);
    Compressor jpeg;
    jpeg_compress_struct& info = jpeg.info;
    runStep(jpeg.errors, [&] {
        jpeg_mem_dest(&info, &jpeg.buffer, &jpeg.size);
        info.image_width = JDIMENSION(pixels.width());
        info.image_height = JDIMENSION(pixels.height());
        info.input_components = 3;
        info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // libjpeg only reads the row; its interface is not const-correct.
            JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    return QByteArray(reinterpret_cast<const char*>(jpeg.buffer), qsizetype(jpeg.size));
}

QString oversizedPictureText(QSize claimed, qint64 maxPixels)
{
    return QCoreApplication::translate(
               "LumoGraphics", "the picture claims %1 x %2 pixels, more than the %3 million a "
                               "background may have")
        .arg(claimed.width())
        .arg(claimed.height())
        .arg(maxPixels / 1'000'000);
}

int jpegScaleDenominator(QSize picture, QSize scaleDownTo)
{
    if (scaleDownTo.isEmpty())
        return 1;
    int denominator = 1;
    for (int next : {2, 4, 8}) {
        // libjpeg rounds scaled sizes up.
        const int width = (picture.width() + next - 1) / next;
        const int height = (picture.height() + next - 1) / next;
        if (width < scaleDownTo.width() || height < scaleDownTo.height())
            break;
        denominator = next;
    }
    return denominator;
}

QImage decodeJpeg(const QByteArray& data, const JpegDecodeOptions& options)
{
    Decompressor jpeg;
    jpeg_decompress_struct& info = jpeg.info;
    info.mem->max_memory_to_use = kMaxLibjpegMemory;
    runStep(jpeg.errors, [&] {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
    });

    // libjpeg caps both sides at 65500, so they fit an int.
    const QSize claimed(int(info.image_width), int(info.image_height));
    if (qint64(claimed.width()) * claimed.height() > options.maxPixels)
        throw JpegError(oversizedPictureText(claimed, options.maxPixels).toStdString());
    info.scale_num = 1;
    info.scale_denom = unsigned(jpegScaleDenominator(claimed, options.scaleDownTo));
    info.out_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_EXT_BGR;
    runStep(jpeg.errors, [&] { jpeg_start_decompress(&info); });

    QImage image(int(info.output_width), int(info.output_height),
                 options.grayscale ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    if (image.isNull())
        throw JpegError(
            QCoreApplication::translate("LumoGraphics", "Not enough memory for the decoded picture")
                .toStdString());
    runStep(jpeg.errors, [&] {
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.scanLine(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
    return image;
}
