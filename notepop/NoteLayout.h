#pragma once

#include "notepop/NotepopSettings.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

class QPainter;

// What a note looks like and where it goes, apart from any window, so that both can be checked
// on an image and on plain numbers.
namespace NoteLayout
{

inline constexpr QSize NoteSize(242, 123);
// Window opacity of a note with Transparent on.
inline constexpr double TransparentOpacity = 0.75;
// How long a slide in or out takes, in thousandths of the note's second.
inline constexpr int SlideDuration = 500;

// Note Position: the corner of the screen's available area the note sits in.
enum class Corner { UpperLeft = 0, UpperRight = 1, DownLeft = 2, DownRight = 3 };
// Axis: along which the note slides in and out.
enum class Axis { X = 0, Y = 1 };

// The settings' numbers as corner and axis; a number out of range gives the first one, as the
// editor's own settings rule it.
Corner cornerOf(std::int32_t notePosition);
Axis axisOf(std::int32_t axis);

// Where a note of size rests: flush in the corner of the available area.
QPoint restingPosition(const QRect& available, QSize size, Corner corner);
// Where its slide starts (and its slide out ends): just outside the available area, beyond the
// corner's edge along the axis, so that the note comes in from the nearest screen edge.
QPoint slideStart(const QRect& available, QSize size, Corner corner, Axis axis);

// A settings colour, $00BBGGRR; the top byte is ignored.
QColor colorOf(std::int32_t bbggrr);

// The lines of a translation: split at CR LF, CR or LF, each trimmed, blank lines left out, as a
// note has no room to spare.
QStringList translationLines(const QString& bulgarian);

struct NoteText {
    QString english;
    QString bulgarian;
    QString transcription;
    std::int32_t level = 0;
};

struct NoteLook {
    QColor note;
    QColor english;
    QColor transcription;
    QColor bulgarian;
};

NoteLook lookOf(const NotepopSettings& settings);

// The note's times in milliseconds, from the settings' seconds at msPerSecond milliseconds each:
// negative values count as 0, the delay is at most the duration, and neither goes beyond what a
// timer can wait.
struct NoteTiming {
    int delay = 0;
    int duration = 0;
};
NoteTiming timingOf(const NotepopSettings& settings, int msPerSecond);

// Whether the translation is shown elapsed milliseconds after the note came.
bool translationShownAt(qint64 elapsed, const NoteTiming& timing);

// Paints a whole note into the rectangle (0, 0, NoteSize) of painter: the note colour with a
// darker rim, the English word (shrunk to fit, bold) with the level beside it, the transcription
// in brackets and, when translationShown, the translation's lines, as many as fit.
void paintNote(QPainter& painter, const NoteText& text, const NoteLook& look,
               bool translationShown);

// The same into a new opaque image of NoteSize.
QImage renderNote(const NoteText& text, const NoteLook& look, bool translationShown);

} // namespace NoteLayout
