#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The order of the words is that of the dictionary's index EnglishEName: SQLite's NOCASE, which
// compares the UTF-8 bytes with only the ASCII letters folded, so that "Apple" and "apple" meet
// while "Ábc" and "ábc", or Cyrillic capitals and small letters, stay apart. Every comparison of
// words outside the database must fold exactly as much, or it would find a word the index places
// elsewhere; and what the programs show or read in capitals changes the same letters only.

// A to Z as a to z; every other character as it is.
QChar lowerAscii(QChar c);
// a to z as A to Z; every other character as it is.
QChar upperAscii(QChar c);
QString upperAscii(const QString& text);

// The word as the index compares it: its UTF-8 bytes with A to Z folded.
QByteArray wordOrderKey(const QString& word);
// Negative, 0 or positive as the index orders two keys: byte by byte, and a word that is the
// beginning of another comes first.
int compareWordOrderKeys(const QByteArray& a, const QByteArray& b);
// Whether the index holds the two words as the same word.
bool sameInWordOrder(const QString& a, const QString& b);
// Whether the word begins with prefix, as the index compares them.
bool startsInWordOrder(const QString& word, const QString& prefix);
