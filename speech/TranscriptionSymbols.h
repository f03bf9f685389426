#pragma once

#include <QString>
#include <QStringView>

// The transcriptions of this dictionary are written the way the English learner's dictionaries
// and the FreeDict English-Bulgarian dictionary write them: IPA letters with the primary and
// secondary stress marks at the start of the stressed syllable (ˈ, ˌ) and the length mark ː.
// The speech engine writes its own kind of IPA: the stress mark just before the vowel, a stress
// mark even on a word of one syllable, its own symbols for reduced vowels, tie bars and other
// combining marks. These functions turn the one into the other.
namespace TranscriptionSymbols
{

// The engine's IPA of a text, in our symbols: marks placed and symbols mapped as above, blanks
// between the words as single spaces, nothing before or after. Every character of the result
// stands on its own (no combining marks), so cutting it anywhere cuts between two symbols.
QString fromEngine(QStringView engineIpa);

// Whether the engine should be asked for the text at all: it holds a letter, and all its
// letters are Latin. The engine would spell out a Cyrillic or Chinese word letter by letter in
// English, which is no transcription of it.
bool isTranscribable(QStringView text);

} // namespace TranscriptionSymbols
