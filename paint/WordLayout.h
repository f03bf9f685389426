#pragma once

#include "platform/ProgramVariant.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

// What a word's lines are laid out in and with.
struct WordLayoutRequest {
    ProgramVariant variant = ProgramVariant::Saver;
    int width = 0;
    // The English line's top; every line ends at or above bottom (the top of the clock and the
    // author line, or the frame's bottom).
    int top = 0;
    int bottom = 0;
    // The preview layout's top of the transcription line at the sizes set; 0: right below the
    // English line.
    int transcriptionTop = 0;
    // At the sizes set.
    QFont english;
    QFont transcription;
    QFont translation;
    QString englishText;
    // With its brackets.
    QString transcriptionText;
    // As TLumoWideStrings splits the translation: a blank entry keeps its row.
    QStringList translationLines;
};

// A line's font, as far as it had to shrink, and its top-left corner.
struct LaidOutLine {
    QFont font;
    int x = 0;
    int y = 0;
};

struct WordLayout {
    LaidOutLine english;
    LaidOutLine transcription;
    // One for every entry of translationLines, blank ones included.
    std::vector<LaidOutLine> translation;
    // The height of a translation row.
    int rowHeight = 0;
    // Whether every line ends at or above the bottom; false only where even the smallest sizes
    // do not fit.
    bool fits = false;
};

// Lays out the English word, its transcription and its translation lines, each centred and
// shrunk to the width. At the sizes set the word stands at the top, the transcription right
// below it, and the translation's first row two rows below the transcription's top (further
// down only where the transcription is taller than that); no row overlaps another. What does
// not fit above the bottom shrinks instead of being left out: first the translation alone, down
// to half its size, then all three lines together.
WordLayout layOutWord(const WordLayoutRequest& request);
