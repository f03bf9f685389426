#pragma once

#include <QString>

// Writes a dictionary of `words` made-up words at path, replacing any file there. The words are
// made of common syllables, a few of them capitalised, so that the word order and the searches
// meet what a real dictionary holds: many words sharing their first letters. The same count gives
// the same dictionary every time.
void generateDictionary(const QString& path, int words);
