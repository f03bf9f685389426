#include "notepop/NoteLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace NoteLayout
{

namespace
{

// The note's rows, in pixels from its top-left corner.
constexpr int Padding = 6;
constexpr QRect EnglishRow(Padding, 4, NoteSize.width() - 2 * Padding, 26);
constexpr QRect TranscriptionRow(Padding, 30, NoteSize.width() - 2 * Padding, 19);
constexpr int RuleY = 51;
constexpr int TranslationTop = 55;
constexpr int TranslationBottom = NoteSize.height() - 4;
// The English word starts this large and shrinks until it fits, but not below the smallest.
constexpr int EnglishLargest = 18;
constexpr int EnglishSmallest = 9;

// The faces are the ones the note was drawn with; the editor maps them onto faces of this system
// (support/FontFaces), and fontconfig falls back on its own where one is missing.
QFont font(const char* family, int pixelSize, bool bold = false)
{
    QFont result{QLatin1String(family)};
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

QColor mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

// The rim, the level and the word's shadow: the note colour pulled toward black, or toward white
// on a dark note, so that they show on any note colour.
QColor rimColor(const QColor& note)
{
    return mix(note, note.lightness() > 96 ? QColor(Qt::black) : QColor(Qt::white), 0.45);
}

int clampToTimer(qint64 milliseconds)
{
    return int(std::clamp<qint64>(milliseconds, 0, INT_MAX));
}

} // namespace

Corner cornerOf(std::int32_t notePosition)
{
    return notePosition >= 0 && notePosition <= 3 ? Corner(notePosition) : Corner::UpperLeft;
}

Axis axisOf(std::int32_t axis)
{
    return axis == 1 ? Axis::Y : Axis::X;
}

QPoint restingPosition(const QRect& available, QSize size, Corner corner)
{
    const bool right = corner == Corner::UpperRight || corner == Corner::DownRight;
    const bool down = corner == Corner::DownLeft || corner == Corner::DownRight;
    // QRect's right() and bottom() are the last pixels inside, hence the x + width arithmetic.
    return {right ? available.x() + available.width() - size.width() : available.x(),
            down ? available.y() + available.height() - size.height() : available.y()};
}

QPoint slideStart(const QRect& available, QSize size, Corner corner, Axis axis)
{
    QPoint start = restingPosition(available, size, corner);
    if (axis == Axis::X) {
        const bool right = corner == Corner::UpperRight || corner == Corner::DownRight;
        start.setX(right ? available.x() + available.width() : available.x() - size.width());
    } else {
        const bool down = corner == Corner::DownLeft || corner == Corner::DownRight;
        start.setY(down ? available.y() + available.height() : available.y() - size.height());
    }
    return start;
}

QColor colorOf(std::int32_t bbggrr)
{
    const auto value = std::uint32_t(bbggrr);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QStringList translationLines(const QString& bulgarian)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : bulgarian.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

NoteLook lookOf(const NotepopSettings& settings)
{
    return {colorOf(settings.NoteColor), colorOf(settings.EnColor), colorOf(settings.TrColor),
            colorOf(settings.BgColor)};
}

NoteTiming timingOf(const NotepopSettings& settings, int msPerSecond)
{
    NoteTiming timing;
    timing.duration =
        clampToTimer(qint64(std::max(settings.DurationInterval, 0)) * std::max(msPerSecond, 0));
    timing.delay = std::min(
        clampToTimer(qint64(std::max(settings.DelayInterval, 0)) * std::max(msPerSecond, 0)),
        timing.duration);
    return timing;
}

bool translationShownAt(qint64 elapsed, const NoteTiming& timing)
{
    return elapsed >= timing.delay;
}

void paintNote(QPainter& painter, const NoteText& text, const NoteLook& look, bool translationShown)
{
    painter.save();
    const QRect whole(QPoint(0, 0), NoteSize);
    const QColor rim = rimColor(look.note);
    painter.fillRect(whole, look.note);
    painter.setPen(rim);
    painter.drawRect(whole.adjusted(0, 0, -1, -1));

    // The level goes to the right end of the word's row; the word gets what is left.
    const QFont levelFont = font("Liberation Sans", 11, true);
    const QString level = QString::number(text.level);
    const int levelWidth = QFontMetrics(levelFont).horizontalAdvance(level);
    painter.setFont(levelFont);
    painter.drawText(EnglishRow, Qt::AlignRight | Qt::AlignVCenter, level);

    const int wordWidth = EnglishRow.width() - levelWidth - Padding;
    QFont englishFont = font("Liberation Sans", EnglishLargest, true);
    while (englishFont.pixelSize() > EnglishSmallest &&
           QFontMetrics(englishFont).horizontalAdvance(text.english) > wordWidth)
        englishFont.setPixelSize(englishFont.pixelSize() - 1);
    const QString english =
        QFontMetrics(englishFont).elidedText(text.english, Qt::ElideRight, wordWidth);
    const QRect wordRect(EnglishRow.topLeft(), QSize(wordWidth, EnglishRow.height()));
    painter.setFont(englishFont);
    // A shadow in the rim colour keeps a light word readable on a light note.
    painter.drawText(wordRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, english);
    painter.setPen(look.english);
    painter.drawText(wordRect, Qt::AlignLeft | Qt::AlignVCenter, english);

    if (!text.transcription.isEmpty()) {
        const QFont transcriptionFont = font("Lucida Sans Unicode", 13);
        const QString transcription =
            QFontMetrics(transcriptionFont)
                .elidedText(QLatin1Char('[') + text.transcription + QLatin1Char(']'),
                            Qt::ElideMiddle, TranscriptionRow.width());
        painter.setFont(transcriptionFont);
        painter.setPen(look.transcription);
        painter.drawText(TranscriptionRow, Qt::AlignLeft | Qt::AlignVCenter, transcription);
    }

    painter.setPen(rim);
    painter.drawLine(Padding, RuleY, NoteSize.width() - Padding - 1, RuleY);

    if (translationShown) {
        const QFont translationFont = font("Lucida Sans Unicode", 12);
        const QFontMetrics metrics(translationFont);
        const int lineHeight = metrics.height();
        const int room = std::max(0, (TranslationBottom - TranslationTop) / lineHeight);
        const QStringList lines = translationLines(text.bulgarian);
        const int shown = std::min(int(lines.size()), room);
        painter.setFont(translationFont);
        painter.setPen(look.bulgarian);
        for (int i = 0; i < shown; ++i) {
            QString line = lines[i];
            // The last line that fits says that more would follow.
            if (i == shown - 1 && shown < lines.size())
                line += QChar(0x2026);
            const QRect lineRect(Padding, TranslationTop + i * lineHeight,
                                 NoteSize.width() - 2 * Padding, lineHeight);
            painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(line, Qt::ElideRight, lineRect.width()));
        }
    }
    painter.restore();
}

QImage renderNote(const NoteText& text, const NoteLook& look, bool translationShown)
{
    QImage image(NoteSize, QImage::Format_RGB32);
    QPainter painter(&image);
    paintNote(painter, text, look, translationShown);
    return image;
}

} // namespace NoteLayout
