#include "support/TLumoWideStrings.h"

namespace
{

// Everything below 33 goes: the blank and every control character, TAB included. Wider blanks
// (no-break space and the like) are text and stay.
bool isTrimmed(QChar c)
{
    return c.unicode() < 33;
}

QString trimmed(const QChar* begin, const QChar* end)
{
    while (begin < end && isTrimmed(*begin))
        ++begin;
    while (end > begin && isTrimmed(end[-1]))
        --end;
    return QString(begin, end - begin);
}

} // namespace

QString TLumoWideStrings::Get(int index) const
{
    return index >= 0 && index < Count() ? m_lines[index] : QString();
}

void TLumoWideStrings::SetText(const QString& text)
{
    Clear();
    // A NUL ends the text, as it would end the wide string it came from.
    const QChar* pos = text.constData();
    const qsizetype nul = text.indexOf(QChar(0));
    const QChar* const stop = text.constData() + (nul < 0 ? text.size() : nul);
    while (pos < stop) {
        const QChar* lineStart = pos;
        while (pos < stop && *pos != QLatin1Char('\n') && *pos != QLatin1Char('\r'))
            ++pos;
        m_lines.append(trimmed(lineStart, pos));
        if (pos < stop && *pos == QLatin1Char('\r'))
            ++pos;
        if (pos < stop && *pos == QLatin1Char('\n'))
            ++pos;
    }
}
