/*
 * Test data and helpers for the dictd reader tests: recorded entry texts with their index
 * headwords, a writer of dictd base64 numbers, a zlib-based gzip compressor, and buildDictd and
 * writeDictd, which lay entries out on disk as an index and data pair. buildDictd puts a metadata
 * block at offset 0, then appends each entry and points its index line at the data size before
 * that append. The offsets and lengths are therefore exact byte counts in the uncompressed data.
 * writeDictd always compresses the data file; tests that need other layouts call writeBytes and
 * gzipped themselves.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <zlib.h>

// Entries recorded from the Debian package dict-freedict-eng-bul 2022.12.07-2 (FreeDict
// edition 2022.11.18), /usr/share/dictd/freedict-eng-bul.dict.dz, with the headword its .index
// lists them under. They cover the shapes the importer has to cope with: numbered and single
// senses, senses without a gloss, the stray sub-numbers, wiki links, several entries of one
// word, proper nouns, affixes, entries without a part of speech and folded index headwords.
struct RecordedEntry {
    // The index's form of the headword: lowercase, and in these samples without apostrophes or a
    // trailing hyphen ("Adam's apple" is listed as "adams apple", "arch-" as "arch").
    const char* indexHeadword;
    // The full UTF-8 entry text as the data file holds it, ending in a newline. Its first line
    // carries the headword, the transcriptions and an optional <part of speech>.
    const char* text;
};

inline const QList<RecordedEntry>& recordedEntries()
{
    // Built once on first call. The order matters: tests take entries by position ([1] is
    // "about"), take prefixes with mid(), and count occurrences of one headword in this order.
    static const QList<RecordedEntry> entries = {
        {"aachen", "Aachen //ˈɑkən// //ˈɑxən// //ˈɑːkən// <pn>\nАхен, Аахен\ncity in North "
                   "Rhine-Westphalia\n"},
        {"about", "about //əˈbaʊt// //əˈbɛʊt// //əˈbʌʊt// /[əˈboʊt]/ /[əˈbɐʊt]/ "
                  "<preposition>\n1. около, приблизително\n2. за\nconcerning\n"},
        {"abyss", "abyss //æˈbɪs// //əˈbɪs// <n>\nбе́здна, про́паст 2.\nbottomless or unfathomed "
                  "depth\n 3.\nhell, bottomless pit\n"},
        {"adams apple", "Adam's apple /ˈadəm ˈɛs ˈapəl/ <n>\nАда́мова я́бълка\nlump in the throat\n"},
        {"arch", "arch- //ɑ(ɹ)k// //ɑː(ɹ)t͡ʃ// <prefix>\nархи-, най-\nchief, highest, most "
                 "extreme\n"},
        {"by heart", "by heart //baɪ ˈhɑɹt// //baɪ ˈhɑːt//\nнаизу́ст\nknowing completely\n"},
        {"dotterel", "dotterel //ˈdɒtɹəl// <n>\nпланински дъждосвирец\nbird in the plover family "
                     "Charadriidae\n"},
        {"double", "double //ˈdʌb(ə)l// //ˈdʌbl̩// /[ˈdʌb.ɫ]/ <adj>\n1. дво́ен 2.\ndesigned for "
                   "two users\n 3.\nmade up of two matching or complementary elements\n 4.\ntwice "
                   "the quantity\n2. двули́чен\nfalse, deceitful, or hypocritical\n3. [[сгъ́нат]] "
                   "на две, удво́ен\nfolded in two; composed of two layers\n4. дво́йствен\nhaving "
                   "two aspects; ambiguous\n5. ки́чест\nof flowers, having more than the normal "
                   "number of petals\n"},
        {"double", "double //ˈdʌb(ə)l// //ˈdʌbl̩// /[ˈdʌb.ɫ]/ <n>\n1. двойник\na person "
                   "resembling or standing for another\n2. двойно\ntwice the number or size etc\n"},
        {"english", "English //ˈɪŋlɪʃ// //ˈɪŋɡləʃ// //ˈɪŋɡlɪʃ// //ˈɪŋɡəlɪʃ// <adj>\n1. "
                    "англи́йски, английски 2.\nof or pertaining to England\n 3.\nof or "
                    "pertaining to the English language\n2. англича́нин, англича́нка\nof or "
                    "pertaining to an Englishman, Englishwoman, the English\n"},
        {"english", "English //ˈɪŋlɪʃ// //ˈɪŋɡləʃ// //ˈɪŋɡlɪʃ// //ˈɪŋɡəlɪʃ// "
                    "<n>\nанглича́нин, англича́нка\npeople from England\n"},
        {"english", "English //ˈɪŋlɪʃ// //ˈɪŋɡləʃ// //ˈɪŋɡlɪʃ// //ˈɪŋɡəlɪʃ// <pn>\n[[англи́йски]] "
                    "([[ези́к]]), английски\nthe English language\n"},
        {"lead", "lead //lid// //liːd// <n>\n1. водачество 2.\nact of leading or conducting\n "
                 "3.\nprecedence; advance position\n2. атакувам\nbegin a game of cards or "
                 "dominoes\n"},
        {"lead", "lead //lɛd// <n>\n1. олово\nbullets\n2. оло́во, олово\nchemical element\n"},
        {"national aeronautics and space administration",
         "National Aeronautics and Space Administration /nˈaʃənəl ˌeəɹəʊnˈɔːtɪks and spˈeɪs "
         "ɐdmˌɪnɪstɹˈeɪʃən/ <pn>\nНационално управление по въздухоплаване и изследване на "
         "космическото пространство\nNational Aeronautics and Space Administration\n"},
        {"outlook", "outlook //ˈaʊtˌlʊk// //ˌaʊtˈlʊk// <n>\n1. гледна точка\nattitude, point of "
                    "view\n2. изглед, перспектива\nexpectation for the future\n3. наблюдателен "
                    "пункт\nplace from which something can be viewed\n4. гледка\nview from such "
                    "a place\n"},
        {"run", "run //ɹʊn// //ɹʌn// <n>\n1. про́бег\n2. бя́гане, ти́чане\nact of running\n"},
        {"run", "run //ɹʊn// //ɹʌn// <v>\n1. тека́\nto flow\n2. бя́гам, ти́чам\nto move quickly on "
                "two feet\n"},
        {"ship", "ship /ʃˈɪp/ <suffix>\nство\nProperty or state of being\n"},
        {"ship", "ship //ʃɪp// <n>\nко́раб, парахо́д, кораб\nlarge water vessel\n"},
        {"the road to hell is paved with good intentions",
         "the road to hell is paved with good intentions /ðə ɹˈəʊd tə hˈɛl ɪz pˈeɪvd wɪð ɡˈʊd "
         "ɪntˈɛnʃənz/ <proverb>\nпътят към ада е покрит с добри намерения\nwell-intended acts "
         "can lead to disasters\n"},
        {"ålesund", "Ålesund //ˈɔːləsʊn// //ˈɔːləsʊnd// <pn>\nО́лесун\nNorwegian municipality in "
                    "Møre og Romsdal\n"},
    };
    return entries;
}

// dictd's base64 numbers, written out digit by digit, most significant first.
inline QByteArray dictdNumber(quint64 value)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    // A do-while loop, so 0 becomes "A" rather than an empty string. For 64, the first digit
    // prepended is 64 % 64 = 0 ("A"), then 1 ("B"), giving "BA".
    do {
        out.prepend(digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

inline QByteArray gzipped(const QByteArray& plain)
{
    z_stream stream{};
    // Window bits of 16 + MAX_WBITS make deflate write a gzip header and trailer instead of a zlib
    // one. Each call therefore yields one complete gzip member, and results can be concatenated
    // into multi-member files.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound plus some slack lets the single Z_FINISH call below finish the stream in one
    // pass; the result is then cut to total_out.
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A dictd dictionary as the FreeDict package lays it out: metadata lines, then one index line
// per entry pointing into the uncompressed data.
struct DictdFiles {
    // One line per entry: headword, offset and length separated by tabs, ending in a newline.
    QByteArray index;
    QByteArray data; // uncompressed
};

inline DictdFiles buildDictd(const QList<RecordedEntry>& entries)
{
    DictdFiles files;
    const QByteArray info = "00-database-info\nA test dictionary\n";
    files.index += "00databaseinfo\t" + dictdNumber(0) + "\t" + dictdNumber(info.size()) + "\n";
    files.index += "00databaseutf8\t" + dictdNumber(0) + "\t" + dictdNumber(1) + "\n";
    files.data = info;
    for (const RecordedEntry& entry : entries) {
        const QByteArray text(entry.text);
        // Each offset is the data size before the text is appended. The info text is 35 bytes, so
        // the first entry's offset is 35, written "j".
        files.index += QByteArray(entry.indexHeadword) + "\t" + dictdNumber(files.data.size()) +
                       "\t" + dictdNumber(text.size()) + "\n";
        files.data += text;
    }
    return files;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT failure returns only from this helper, so the caller keeps running with the file
    // unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes stem.index and stem.dict.dz.
inline void writeDictd(const QString& stem, const DictdFiles& files)
{
    writeBytes(stem + ".index", files.index);
    // Only the data is compressed, and only under the .dict.dz name; a plain .dict needs
    // writeBytes.
    writeBytes(stem + ".dict.dz", gzipped(files.data));
}
