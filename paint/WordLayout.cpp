#include "paint/WordLayout.h"

#include "support/LumoGraphics.h"

#include <QtGlobal>
#include <optional>

namespace
{

QFont scaled(const QFont& font, int percent)
{
    QFont result = font;
    result.setPointSize(qMax(1, (font.pointSize() * percent + 50) / 100));
    return result;
}

// The layout with the word and the transcription at percent of their sizes and the translation
// at translationPercent of its.
WordLayout layOutAt(const WordLayoutRequest& request, int percent, int translationPercent)
{
    WordLayout layout;
    const auto centre = [&request](LaidOutLine& line, const QString& text) {
        line.x = CenterTextXW(line.font, request.width, text, request.variant);
    };
    layout.english.font = scaled(request.english, percent);
    centre(layout.english, request.englishText);
    layout.english.y = request.top;
    // Measured with the word's font as it ended up, so a shrunk word moves the lines below up.
    const int englishBottom = request.top + lineHeight(layout.english.font);

    layout.transcription.font = scaled(request.transcription, percent);
    centre(layout.transcription, request.transcriptionText);
    layout.transcription.y =
        request.transcriptionTop > 0 && percent == 100 ? request.transcriptionTop : englishBottom;
    const int transcriptionHeight = lineHeight(layout.transcription.font);
    int bottom = qMax(englishBottom, layout.transcription.y + transcriptionHeight);

    QFont lineFont = scaled(request.translation, translationPercent);
    layout.rowHeight = lineHeight(lineFont);
    const int firstRow = layout.transcription.y + qMax(2 * layout.rowHeight, transcriptionHeight);
    for (int k = 0; k < request.translationLines.size(); ++k) {
        const QString& text = request.translationLines[k];
        LaidOutLine line;
        line.y = firstRow + layout.rowHeight * k;
        if (!text.isEmpty()) {
            // A line that had to shrink carries its size on to the lines after it.
            line.x = CenterTextXW(lineFont, request.width, text, request.variant);
            bottom = line.y + layout.rowHeight;
        }
        line.font = lineFont;
        layout.translation.push_back(line);
    }
    layout.fits = bottom <= request.bottom;
    return layout;
}

// The largest percent in [low, high] for which layoutAt(percent) fits, or nothing. A smaller font
// is never taller, so the fitting percents lie below the ones that do not.
template <typename LayoutAt>
std::optional<WordLayout> largestFitting(int low, int high, const LayoutAt& layoutAt)
{
    std::optional<WordLayout> best;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        WordLayout layout = layoutAt(middle);
        if (layout.fits) {
            best = std::move(layout);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

} // namespace

WordLayout layOutWord(const WordLayoutRequest& request)
{
    WordLayout asSet = layOutAt(request, 100, 100);
    if (asSet.fits)
        return asSet;
    if (auto smallerTranslation =
            largestFitting(50, 99, [&](int percent) { return layOutAt(request, 100, percent); }))
        return *smallerTranslation;
    if (auto smallerAll = largestFitting(
            1, 99, [&](int percent) { return layOutAt(request, percent, percent / 2); }))
        return *smallerAll;
    return layOutAt(request, 1, 1);
}
