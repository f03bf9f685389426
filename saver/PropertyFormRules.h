#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The decisions of the saver's properties dialog that do not need a window: the up-down rule,
// the open dialogs' filters, the colour glyphs, the preview's timing and the monitor picture.
// The dialog applies them; tests check them one by one.

// The preview frame and where it stands on the monitor picture's black screen.
inline constexpr QSize PreviewFrameSize{168, 132};
inline constexpr QPoint MonitorScreenOffset{16, 12};
// The colour of the monitor picture that is left out when it is drawn.
inline constexpr QRgb MonitorSurroundColor = 0xFFFF00FF;

// What an open dialog is asked to show. The filter is written as pairs of a name and a pattern,
// all separated by "|"; the filter index counts from 1.
struct OpenFileRequest {
    // Empty: wherever the dialog starts by itself (the working folder).
    QString directory;
    QString fileName;
    QString defaultExtension;
    QString filter;
    int filterIndex = 1;

    bool operator==(const OpenFileRequest&) const = default;
};

inline const QString PictureFilter =
    QStringLiteral("Bitmap files|*.bmp|JPG files|*.jpg|JPeg files|*.jpeg");
inline const QString DatabaseFilter = QStringLiteral("Vocabulary database|english.mdb");

// 1, 2 or 3 for the first of ".bmp", ".jpg", ".jpeg" found anywhere in the lower-cased path (in
// that order), else 1.
int pictureFilterIndex(const QString& path);
// The folder part of a path, up to and including its last "/", and the name after it.
QString directoryPart(const QString& path);
QString fileNamePart(const QString& path);
// The picture dialog for the background file edit's text.
OpenFileRequest backgroundFileRequest(const QString& editText);
// The dictionary dialog for the database file edit's text: only files named english.mdb.
OpenFileRequest dataFileRequest(const QString& editText);
// "Name|*.a|Other|*.b;*.c" as the file dialog's name filters: "Name (*.a)", "Other (*.b *.c)".
QStringList nameFilters(const QString& filter);

// Settings hold colours as $00BBGGRR; the top byte is not a colour and is dropped.
quint32 toTColor(const QColor& color);

// The glyph of a colour button: 8 pixels smaller than the button on both sides, filled with the
// colour and framed in the pen colour.
QImage colorGlyph(QSize buttonSize, quint32 bbggrr, const QColor& penColor);

// The Frequency Interval up-down was moved to proposed. Nothing changes when proposed is not
// above 0; otherwise the BG Words Delay position comes down to proposed if it stood higher, and
// its maximum becomes proposed, so that the delay never exceeds the interval.
struct DelayRange {
    int position = 0;
    int maximum = 0;
    bool operator==(const DelayRange&) const = default;
};
std::optional<DelayRange> frequencyRule(int proposed, int delayPosition);

// The preview's timer ticks every 100 ms and makes three checks in this order, each on tick
// counts taken as unsigned 32-bit differences, so that the count may wrap.
inline constexpr int PreviewTimerInterval = 100;
inline constexpr quint32 PreviewClockPeriod = 500;
// The clock is redrawn more than 500 ms after the last redraw, whether its text changed or not.
bool clockDue(quint32 now, quint32 clockTick, bool showTime);
// A new word more than speed seconds after the last one.
bool wordDue(quint32 now, quint32 wordTick, qint32 speed);
// The fade step to draw now, if any: the translation comes into view over bgDelay seconds in
// steps of bgDelay * 1000 / 15 ms; a step a late tick missed is skipped, never drawn late, and
// nothing goes past the last step. A bgDelay of 0 (or below) shows the translation at once.
std::optional<int> fadeStepDue(quint32 now, quint32 wordTick, int fadeStep, qint32 bgDelay);

// The monitor picture as the dialog draws it: the surround colour fully transparent, every
// other pixel opaque. Made once from the picture as loaded, so a frame drawn on the screen
// later stays visible even where it happens to hold the surround colour.
QImage transparentSurround(const QImage& picture);
// Copies rect of the frame onto the monitor's screen, at the same place shifted by the screen's
// offset. A rect reaching beyond the frame is cut to it.
void copyFrameToMonitor(QImage& monitor, const QImage& frame, const QRect& rect);
