#pragma once

#include "platform/ProgramVariant.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// Bitmap routines of the word display: backgrounds, text drawn through a glyph mask with the
// pixels under the glyphs computed from the clean background, centring with shrinking, picture
// loading and the display's colour depth. They keep no state.
//
// Bitmaps are QImage::Format_BGR888 (blue, green, red bytes, as the effects walk them). Every
// bitmap made here is black and set to 96 dots per inch, and every routine that draws text sets
// its target to 96 dots per inch first: font sizes are points at 96 dpi whatever the X server
// reports, so a frame looks the same on every machine.

// Colours are quint32 values laid out as the settings hold them, $00BBGGRR. This is the one place
// where such a value becomes a Qt colour; the top byte is ignored.
QColor toQColor(quint32 bbggrr);

// What the drawing routines draw on: the bitmap, the current font and the font colour. The image
// must not be null; the routines draw into it.
struct LumoCanvas {
    QImage* image = nullptr;
    QFont font;
    quint32 color = 0; // $00BBGGRR
};

// A black Format_BGR888 bitmap at 96 dpi.
QImage createBitmap(QSize size);

// Width (advance) and height (ascent plus descent) of text in font at 96 dpi.
QSize textExtent(const QFont& font, const QString& text);
// The height of textExtent, the same for every text in font; no text needs to be laid out for it.
int lineHeight(const QFont& font);

// text in color at (x, y), the top-left corner of its extent, without a box behind it.
void drawPlainText(QImage& image, const QFont& font, quint32 color, int x, int y,
                   const QString& text);

// Backgrounds. Each returns a new bitmap of screenSize.

// Black. The display's own format on X11 is 24-bit colour, so this is the bitmap format too.
QImage CreateBlackScreen(QSize screenSize);
// The desktop as the user left it: given the window a screen saver daemon handed over, the
// picture the daemon kept of it before blanking the screen (which by now shows black); else the
// current image of the primary screen. Nothing where neither can be had (Wayland, no screen);
// the caller decides what stands in its place.
std::optional<QImage> TakeDesktopSnapshot(quint64 daemonWindow = 0);
// picture stretched over the whole bitmap, aspect ratio not kept.
QImage StretchToScreen(const QImage& picture, QSize screenSize);
// Copies of picture from the top-left corner, the last column and row cut by the edge.
QImage TileToScreen(const QImage& picture, QSize screenSize);
// Black, with picture unscaled in the middle; a larger picture is cut equally on both sides.
QImage CenterOnScreen(const QImage& picture, QSize screenSize);
// Black, with picture scaled to fill the width or the height, aspect kept, centred.
QImage FitCenterOnScreen(const QImage& picture, QSize screenSize);
// A picture without pixels counts as no picture: the four placements then give plain black.

// Pixel operations, in place. A bitmap of another format is converted to Format_BGR888 first.
// textColor is the colour the text would have; each channel c works on the same channel of
// every pixel.

// new = (old + 2 c) div 3
void AlphaPatch(QImage& bitmap, quint32 textColor);
// new = (backgroundWeight old + textWeight c) div (backgroundWeight + textWeight). Two zero
// weights leave the pixels as they are rather than divide by zero.
void WeightedPatch(QImage& bitmap, quint32 textColor, quint16 backgroundWeight, quint16 textWeight);
// The grey of each pixel's luminance, halved; the bitmap ends as Format_BGR888.
void ShadowPatch(QImage& bitmap);
// Every pixel becomes the grey of its luminance (JFIF: 0.299 R + 0.587 G + 0.114 B), through a
// quality-100 JPEG encode and a greyscale decode; the bitmap ends as Format_Grayscale8. Throws
// JpegError if libjpeg fails.
void MakeGrayscale(QImage& bitmap);

// Masked text drawing. x, y is the text's top-left corner on target; source is the clean
// background of the same geometry, from which the pixels under the glyphs are computed. Only the
// pixels under the glyphs of the text (drawn without antialiasing) change, and they take the
// processed source, so drawing the same text again at the same place replaces the earlier result
// instead of adding to it. The patch and the mask are the size of the text only. A target of
// another format is converted to Format_BGR888 first.

// Works on the patch of source under the text; gets the canvas's font colour.
using PatchOperation = std::function<void(QImage& patch, quint32 textColor)>;
using WeightedPatchOperation = void (*)(QImage& patch, quint32 textColor, quint16 backgroundWeight,
                                        quint16 textWeight);

void DrawPatchedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                      const QString& text, const PatchOperation& operation);
void DrawWeightedPatchedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                              const QString& text, WeightedPatchOperation operation,
                              quint16 backgroundWeight, quint16 textWeight);

int ScreenColorDepth();

// Below 16 bits per pixel these draw plain text, so that no effect is computed where its colours
// could not be shown; colorDepth is the display's unless a caller says otherwise.

// The grey, darkened background under the glyphs (ShadowPatch); plain text in black below 16
// bits per pixel. The canvas keeps its font colour either way.
void DrawRealShadowW(const LumoCanvas& target, const QImage& source, int x, int y,
                     const QString& text, int colorDepth = ScreenColorDepth());
// The font colour blended over the background (AlphaPatch).
void DrawAlphaTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                    const QString& text, int colorDepth = ScreenColorDepth());
// The background and the font colour in the given weights (WeightedPatch).
void DrawWeightedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                       const QString& text, quint16 backgroundWeight, quint16 textWeight,
                       int colorDepth = ScreenColorDepth());

// The left position that centres text on the canvas's image, after lowering the canvas's font
// to the largest size at which the text fits: x = (image width - text width) div 2, truncating
// toward zero, so a text one pixel too wide still counts as fitting. The editor keeps two more
// pixels free: x = (image width - text width - 2) div 2. The canvas keeps the lowered size, so
// lines centred one after another carry the reduction on. The font stops at one point; a text
// that is still too wide then gives a negative position.
int CenterTextXW(LumoCanvas& canvas, const QString& text, ProgramVariant variant);
// The same on a width, lowering font.
int CenterTextXW(QFont& font, int width, const QString& text, ProgramVariant variant);

// A background picture that cannot be loaded; the text names the file and the reason.
class PictureError : public std::runtime_error
{
public:
    PictureError(const QString& fileName, const QString& reason);
};

// Loads a background picture: a name containing ".bmp" anywhere, in any case, is read as a
// Windows bitmap file; otherwise a name containing ".jpg" or ".jpeg" is read as a JPEG file;
// any other name gives nothing, without an error. The file is opened by its name as given.
// A JPEG at least twice as large as scaleDownTo on both sides is decoded at 1/2, 1/4 or 1/8 of
// its size, still covering scaleDownTo; pass the screen size when the picture will be stretched
// or fitted, and an empty size when it is shown at its own size (centred or tiled). Below 16
// bits per pixel the picture gets the palette of ApplySystemPalette. Throws PictureError for a
// missing, unreadable, damaged or oversized file; a picture without pixels counts as no picture.
std::optional<QImage> LoadPicture(const QString& fileName, QSize scaleDownTo,
                                  int colorDepth = ScreenColorDepth());

// X11 displays of today are TrueColor and have no system palette to copy. For the few displays
// below 16 bits per pixel the picture is turned into an 8-bit indexed image with one fixed
// palette of 256 entries (a 6 x 6 x 6 colour cube and a ramp of 40 greys), which such a display
// can show without further dithering.
void ApplySystemPalette(QImage& bitmap);
