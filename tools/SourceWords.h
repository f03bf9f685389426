#pragma once

#include "store/TEnBgRecord.h"

#include <QString>
#include <vector>

// The words a file in one of the exchange formats holds, each with the place it stands there, so
// that a word left out can be shown to the user where it is.
struct SourceWord {
    TEnBgRecord record;
    qint64 position = 0; // the line, entry or note the word comes from
};

struct SourceWords {
    // What the positions count, in English: "line", "entry", "note" (shown translated).
    QString positionName;
    std::vector<SourceWord> words;
    // Sounds and pictures that a card referred to; the dictionary has no place for them.
    qint64 droppedMedia = 0;
};
