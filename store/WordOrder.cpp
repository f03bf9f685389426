/*
 * Folds and compares words as the EnglishEName index does, changing only A to Z and leaving all
 * other characters and bytes as they are.
 */
#include "store/WordOrder.h"

#include <algorithm>
#include <cstring>

QChar lowerAscii(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

QChar upperAscii(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

QString upperAscii(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = upperAscii(c);
    return result;
}

QByteArray wordOrderKey(const QString& word)
{
    QByteArray bytes = word.toUtf8();
    // Bytes of multibyte UTF-8 sequences are 0x80 or above, so lowerAscii never alters them.
    for (char& c : bytes)
        c = char(lowerAscii(QLatin1Char(c)).toLatin1());
    return bytes;
}

int compareWordOrderKeys(const QByteArray& a, const QByteArray& b)
{
    const auto common = size_t(std::min(a.size(), b.size()));
    // memcmp compares bytes as unsigned, so non-ASCII words sort after ASCII ones; for "ab"
    // against "abc" the common bytes match and the shorter key comes first (-1).
    if (const int bytes = std::memcmp(a.constData(), b.constData(), common))
        return bytes;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

bool sameInWordOrder(const QString& a, const QString& b)
{
    return a.size() == b.size() && startsInWordOrder(a, b);
}

bool startsInWordOrder(const QString& word, const QString& prefix)
{
    if (word.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(word[i]) != lowerAscii(prefix[i]))
            return false;
    }
    return true;
}
