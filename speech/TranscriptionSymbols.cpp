#include "speech/TranscriptionSymbols.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr QChar Primary = u'ˈ';
constexpr QChar Secondary = u'ˌ';
constexpr QChar Length = u'ː';

// The engine's symbols that our transcriptions write otherwise.
constexpr std::array<std::pair<char16_t, QStringView>, 11> Replacements{{
    {u'ᵻ', u"ɪ"},  // the engine's reduced i, as in "wanted"
    {u'ᵿ', u"ʊ"},  // its reduced u
    {u'ɐ', u"ə"},  // its reduced a, as in "a cup"
    {u'ɚ', u"ə"},  // r-coloured vowels: the British voice has none, other voices do
    {u'ɝ', u"ɜː"}, //
    {u'ɾ', u"t"},  // the American flap
    {u'ɫ', u"l"},  // dark l
    {u'r', u"ɹ"},  // the English r as FreeDict writes it
    {u'g', u"ɡ"},  // the IPA letter, not the Latin one
    {u':', u"ː"},  // a length written as a colon
    {u'ʔ', u"t"},  // the glottal stop some voices say for t, as in "button"
}};

// Marks the engine may write that our transcriptions do without: half-length, r-colouring,
// the linking mark, joiners. Combining marks (tie bars and the like) go by their category.
constexpr std::array<char16_t, 7> Dropped{u'ˑ', u'˞', u'‿', u'\u200C', u'\u200D', u'_', u'|'};

// The syllabic marks under and over a consonant.
bool isSyllabicMark(QChar c)
{
    return c == u'\u0329' || c == u'\u030D';
}

bool isVowel(QChar c)
{
    return QStringView(u"aeiouæɑɒɔəɜɛɪʊʌɐ").contains(c) || c == Length;
}

bool isStress(QChar c)
{
    return c == Primary || c == Secondary;
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The engine's symbols mapped to ours, dropped marks left out, blanks kept.
QString mapSymbols(QStringView ipa)
{
    QString mapped;
    mapped.reserve(ipa.size());
    for (QChar c : ipa) {
        // A syllabic consonant is written with its schwa: n̩ as ən, as the British
        // dictionaries write "button".
        if (isSyllabicMark(c) && !mapped.isEmpty()) {
            mapped.insert(mapped.size() - 1, u'ə');
            continue;
        }
        if (isMark(c) || QStringView(Dropped.data(), Dropped.size()).contains(c))
            continue;
        const auto replacement = std::find_if(Replacements.begin(), Replacements.end(),
                                              [c](const auto& pair) { return pair.first == c; });
        if (replacement != Replacements.end())
            mapped += replacement->second;
        else
            mapped += c.isSpace() ? QChar(u' ') : c;
    }
    // The short a of "cat" is æ in our symbols; a stays in the diphthongs aɪ and aʊ and before
    // a length mark.
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const QChar next = i + 1 < mapped.size() ? mapped[i + 1] : QChar();
        if (mapped[i] == u'a' && next != u'ɪ' && next != u'ʊ' && next != Length)
            mapped[i] = u'æ';
    }
    return mapped;
}

// The consonant clusters that begin an English syllable; single consonants all do, but ŋ.
bool isOnset(const QStringList& consonants)
{
    static const QStringList clusters = {
        u"pl"_qs,  u"pɹ"_qs,  u"pj"_qs,  u"bl"_qs,  u"bɹ"_qs,  u"bj"_qs,  u"tɹ"_qs,  u"tw"_qs,
        u"tj"_qs,  u"dɹ"_qs,  u"dw"_qs,  u"dj"_qs,  u"kl"_qs,  u"kɹ"_qs,  u"kw"_qs,  u"kj"_qs,
        u"ɡl"_qs,  u"ɡɹ"_qs,  u"ɡw"_qs,  u"ɡj"_qs,  u"fl"_qs,  u"fɹ"_qs,  u"fj"_qs,  u"vj"_qs,
        u"θɹ"_qs,  u"θw"_qs,  u"θj"_qs,  u"ʃɹ"_qs,  u"sl"_qs,  u"sw"_qs,  u"sp"_qs,  u"st"_qs,
        u"sk"_qs,  u"sm"_qs,  u"sn"_qs,  u"sf"_qs,  u"sj"_qs,  u"hj"_qs,  u"mj"_qs,  u"nj"_qs,
        u"lj"_qs,  u"spl"_qs, u"spɹ"_qs, u"spj"_qs, u"stɹ"_qs, u"stj"_qs, u"skl"_qs, u"skɹ"_qs,
        u"skw"_qs, u"skj"_qs};
    if (consonants.size() == 1)
        return consonants.front() != u"ŋ"_qs;
    return clusters.contains(consonants.join(QString()));
}

// The consonants just before position end of word, back to the previous vowel, stress mark or
// the start, each affricate (tʃ, dʒ) as one; in their order in the word.
QStringList consonantsBefore(const QString& word, qsizetype end)
{
    QStringList consonants;
    qsizetype i = end;
    while (i > 0 && !isVowel(word[i - 1]) && !isStress(word[i - 1])) {
        const bool affricate = i > 1 && ((word[i - 2] == u't' && word[i - 1] == u'ʃ') ||
                                         (word[i - 2] == u'd' && word[i - 1] == u'ʒ'));
        const qsizetype length = affricate ? 2 : 1;
        consonants.prepend(word.mid(i - length, length));
        i -= length;
    }
    return consonants;
}

// Each stress mark moves from before its vowel to before the longest run of the consonants
// ahead of that vowel that can begin a syllable: nˈaʃənəl gives ˈnaʃənəl, ɪntˈɛnʃən gives
// ɪnˈtɛnʃən, ɪstɹˈeɪ gives ɪˈstɹeɪ.
QString placeStress(const QString& word)
{
    QString placed = word;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!isStress(placed[i]))
            continue;
        QStringList consonants = consonantsBefore(placed, i);
        while (!consonants.isEmpty() && !isOnset(consonants))
            consonants.removeFirst();
        const qsizetype shift = consonants.join(QString()).size();
        if (shift == 0)
            continue;
        const QChar mark = placed[i];
        placed.remove(i, 1);
        placed.insert(i - shift, mark);
    }
    return placed;
}

// Vowels in a row make one syllable's nucleus, up to a length mark: ruːɪn has two.
int syllableCount(const QString& text)
{
    int count = 0;
    QChar previous;
    for (QChar c : text) {
        if (isVowel(c) && c != Length && (!isVowel(previous) || previous == Length))
            ++count;
        previous = c;
    }
    return count;
}

} // namespace

namespace TranscriptionSymbols
{

QString fromEngine(QStringView engineIpa)
{
    QStringList words = mapSymbols(engineIpa).split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = placeStress(word);
    QString text = words.join(u' ');
    // A stress mark on a single syllable tells nothing; the dictionaries leave it out.
    if (syllableCount(text) <= 1)
        text.remove(Primary).remove(Secondary);
    return text;
}

bool isTranscribable(QStringView text)
{
    bool letter = false;
    for (QChar c : text) {
        if (!c.isLetter())
            continue;
        if (c.script() != QChar::Script_Latin)
            return false;
        letter = true;
    }
    return letter;
}

} // namespace TranscriptionSymbols
