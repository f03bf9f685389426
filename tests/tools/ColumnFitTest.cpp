#include "tools/ColumnFit.h"

#include <gtest/gtest.h>

namespace
{

const QString grinning = QString::fromUcs4(U"\U0001F600"); // outside the BMP: a surrogate pair
const QString acute = QString(QChar(0x0301));              // combining stress mark

} // namespace

TEST(VocabColumnFit, CountsCharactersAsTheDatabaseDoes)
{
    EXPECT_EQ(ColumnFit::characterCount(u""_qs), 0);
    EXPECT_EQ(ColumnFit::characterCount(u"abc"_qs), 3);
    EXPECT_EQ(ColumnFit::characterCount(grinning), 1);
    EXPECT_EQ(ColumnFit::characterCount(u"a"_qs + grinning + grinning), 3);
    // A combining mark is a character of its own for the database.
    EXPECT_EQ(ColumnFit::characterCount(u"е"_qs + acute), 2);
    // A lone surrogate still takes a place.
    EXPECT_EQ(ColumnFit::characterCount(QString(QChar(0xD800))), 1);
}

TEST(VocabColumnFit, LeavesFittingTextsAlone)
{
    const QString text = QString(29, u'a') + grinning;
    EXPECT_EQ(ColumnFit::cutToWidth(text, 30), text);
    EXPECT_EQ(ColumnFit::cutToWidth(u"short"_qs, 30), u"short"_qs);
}

TEST(VocabColumnFit, NeverSplitsASurrogatePair)
{
    const QString text = QString(29, u'a') + grinning + grinning;
    // 29 letters and one emoji are 30 characters but 31 UTF-16 units.
    EXPECT_EQ(ColumnFit::cutToWidth(text, 30), QString(29, u'a') + grinning);
    EXPECT_EQ(ColumnFit::cutToWidth(QString(30, u'a') + grinning, 30), QString(30, u'a'));
    const QString cut = ColumnFit::cutToWidth(QString(28, u'a') + u"b"_qs + grinning + u"c"_qs, 29);
    EXPECT_EQ(cut, QString(28, u'a') + u"b"_qs);
    EXPECT_FALSE(cut.back().isHighSurrogate());
}

TEST(VocabColumnFit, KeepsCombiningMarksWithTheirLetter)
{
    // "е́" at the 30th character: cutting between the letter and its accent would keep "е"
    // without the accent; the whole letter goes instead.
    const QString stressed = QString(29, u'a') + u"е"_qs + acute;
    EXPECT_EQ(ColumnFit::cutToWidth(stressed, 30), QString(29, u'a'));
    EXPECT_EQ(ColumnFit::cutToWidth(stressed + u"x"_qs, 31), stressed);
    // IPA: the tie bar of t͡ʃ belongs to the t.
    const QString affricate = QString(28, u'ə') + u"t͡ʃ"_qs;
    EXPECT_EQ(ColumnFit::cutToWidth(affricate, 29), QString(28, u'ə'));
    EXPECT_EQ(ColumnFit::cutToWidth(affricate, 30), QString(28, u'ə') + u"t͡"_qs);
    // Several marks on one letter.
    const QString stacked = u"ab"_qs + QString(u"e"_qs) + acute + QChar(0x0323) + u"z"_qs;
    EXPECT_EQ(ColumnFit::cutToWidth(stacked, 4), u"ab"_qs);
    EXPECT_EQ(ColumnFit::cutToWidth(stacked, 5),
              u"ab"_qs + QString(u"e"_qs) + acute + QChar(0x0323));
}

TEST(VocabColumnFit, CutsEvenALetterWiderThanTheColumn)
{
    // Only in a made-up text does one letter carry more marks than a column holds; the
    // result must still fit.
    const QString overloaded = u"a"_qs + QString(40, acute.front());
    const QString cut = ColumnFit::cutToWidth(overloaded, 30);
    EXPECT_EQ(ColumnFit::characterCount(cut), 30);
    EXPECT_TRUE(overloaded.startsWith(cut));
    EXPECT_TRUE(ColumnFit::cutToWidth(u"abc"_qs, 0).isEmpty());
}

TEST(VocabColumnFit, KeepsWholeLinesWhileTheyFit)
{
    bool cut = true;
    EXPECT_EQ(ColumnFit::fitLines({u"ab"_qs, u"cd"_qs}, 5, &cut), u"ab\ncd"_qs);
    EXPECT_FALSE(cut);
    // The line break counts: "ab\ncd" is five characters, "ab\ncde" six.
    EXPECT_EQ(ColumnFit::fitLines({u"ab"_qs, u"cde"_qs, u"f"_qs}, 5, &cut), u"ab"_qs);
    EXPECT_TRUE(cut);
    // Lines after one that does not fit are left out even when they would fit; the order of
    // senses is their order of importance.
    EXPECT_EQ(ColumnFit::fitLines({u"ab"_qs, u"cdefgh"_qs, u"i"_qs}, 5, &cut), u"ab"_qs);
    EXPECT_TRUE(cut);
    EXPECT_EQ(ColumnFit::fitLines({u"abcdefgh"_qs, u"i"_qs}, 5, &cut), u"abcde"_qs);
    EXPECT_TRUE(cut);
    EXPECT_EQ(ColumnFit::fitLines({u"аб"_qs + acute + u"вгд"_qs}, 3, &cut), u"аб"_qs + acute);
    EXPECT_TRUE(cut);
}
