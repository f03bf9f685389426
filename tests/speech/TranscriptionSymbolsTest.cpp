/*
 * Checks the two public functions of TranscriptionSymbols against fixed tables: fromEngine, which
 * turns the engine's IPA into the symbols our transcriptions are written in, and isTranscribable,
 * which decides whether a text gets a transcription at all. Each row goes through its function on
 * its own, so one row's failure still leaves every other row checked and names itself in the
 * output.
 */
#include "speech/TranscriptionSymbols.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// One row of the conversion table: name is printed when the row fails, engine is what fromEngine
// is given, and ours is the exact string it must return.
struct Conversion {
    const char* name;
    QString engine;
    QString ours;
};

} // namespace

// The engine's side of each row is what espeak-ng 1.51 (Debian 12) writes with its IPA output,
// British voice (`espeak-ng -v en-gb -q --ipa WORD`), unless the row says it stands for another
// voice or for a mark the engine writes with other options.
TEST(TranscriptionSymbols, EngineIpaComesOutInOurSymbols)
{
    const std::vector<Conversion> cases{
        {"one syllable keeps no stress", u"hˈaʊs"_qs, u"haʊs"_qs},
        {"length mark stays", u"θˈɔːt"_qs, u"θɔːt"_qs},
        {"stress moves over a whole onset", u"θɹˈuːɪŋ"_qs, u"ˈθɹuːɪŋ"_qs},
        {"two stresses", u"kəʊˈɒpəɹˈeɪʃən"_qs, u"kəʊˈɒpəˈɹeɪʃən"_qs},
        {"only the part of a cluster that begins a syllable", u"ɪntˈɛnʃən"_qs, u"ɪnˈtɛnʃən"_qs},
        {"three-consonant onset, reduced a", u"ɐdmˌɪnɪstɹˈeɪʃən"_qs, u"ədˌmɪnɪˈstɹeɪʃən"_qs},
        {"ŋ begins no syllable", u"ɪŋɡlˈænd"_qs, u"ɪŋˈɡlænd"_qs},
        {"affricate moves as one", u"pˈɪktʃə"_qs, u"ˈpɪktʃə"_qs},
        {"affricate after a nasal", u"kəntʃˈuː"_qs, u"kənˈtʃuː"_qs},
        {"short a is æ, diphthongs keep a", u"nˈaʃənəl flˈaɪt"_qs, u"ˈnæʃənəl ˈflaɪt"_qs},
        {"a phrase keeps its stresses", u"ɐ kˈʌp ɒv tˈiː"_qs, u"ə ˈkʌp ɒv ˈtiː"_qs},
        {"apostrophe", u"dˈəʊnt"_qs, u"dəʊnt"_qs},
        {"the engine's reduced i", u"wˈɒntᵻd"_qs, u"ˈwɒntɪd"_qs},
        {"tie bar (the engine's tie option)", u"t͡ʃˈɜːt͡ʃ"_qs, u"tʃɜːtʃ"_qs},
        {"syllabic consonant, glottal t", u"bˈʌʔn̩"_qs, u"ˈbʌtən"_qs},
        {"a long vowel ends a syllable", u"ɹˈuːɪn"_qs, u"ˈɹuːɪn"_qs},
        {"r-coloured vowels (American voice)", u"wˈɔːɾɚ bˈɝd"_qs, u"ˈwɔːtə ˈbɜːd"_qs},
        {"blanks and clauses", u"  mˈɪstə   smˈɪθ "_qs, u"ˈmɪstə ˈsmɪθ"_qs},
        {"nothing", QString(), QString()},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so a wrong row does not stop the rows after it.
    for (const Conversion& c : cases)
        EXPECT_EQ(TranscriptionSymbols::fromEngine(c.engine), c.ours) << c.name;
}

TEST(TranscriptionSymbols, OnlyLatinWordsAreTranscribed)
{
    // The rows expect letters and only Latin ones: "Ålesund" passes with its marked letter, while
    // an empty or blank text, digits, Cyrillic, Japanese and a text mixing Latin with Cyrillic are
    // all refused.
    const std::vector<std::pair<QString, bool>> cases{
        {u"house"_qs, true},        {u"don't"_qs, true}, {u"Ålesund"_qs, true},
        {u"a cup of tea"_qs, true}, {QString(), false},  {u"   "_qs, false},
        {u"123"_qs, false},         {u"къща"_qs, false}, {u"日本"_qs, false},
        {u"house къща"_qs, false},
    };
    // The text is printed with a failure so the failing row can be found.
    for (const auto& [text, transcribable] : cases)
        EXPECT_EQ(TranscriptionSymbols::isTranscribable(text), transcribable) << text.toStdString();
}
