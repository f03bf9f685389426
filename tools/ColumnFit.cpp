#include "tools/ColumnFit.h"

#include <QTextBoundaryFinder>

namespace ColumnFit
{

qsizetype characterCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

namespace
{

// The longest beginning of at most width code points that does not end inside a surrogate
// pair; the last resort when a single letter with its marks is wider than the column.
qsizetype codePointCut(QStringView text, qsizetype width)
{
    qsizetype pos = 0;
    for (qsizetype taken = 0; taken < width && pos < text.size(); ++taken) {
        const bool pair =
            text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate();
        pos += pair ? 2 : 1;
    }
    return pos;
}

} // namespace

QString cutToWidth(QStringView text, qsizetype width)
{
    if (width <= 0)
        return QString();
    if (characterCount(text) <= width)
        return text.toString();
    // Grapheme boundaries keep combining accents (the stress marks of the Bulgarian senses, the
    // syllabic and tie marks of IPA) with their letter.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype best = 0;
    qsizetype previous = 0;
    qsizetype counted = 0;
    for (qsizetype boundary = letters.toNextBoundary(); boundary > 0;
         boundary = letters.toNextBoundary()) {
        counted += characterCount(text.mid(previous, boundary - previous));
        if (counted > width)
            break;
        best = boundary;
        previous = boundary;
    }
    if (best == 0)
        best = codePointCut(text, width);
    return text.left(best).toString();
}

QString fitLines(const QStringList& lines, qsizetype width, bool* cut)
{
    QString result;
    qsizetype used = 0;
    qsizetype kept = 0;
    for (const QString& line : lines) {
        const qsizetype needed = characterCount(line) + (kept > 0 ? 1 : 0);
        if (used + needed > width)
            break;
        if (kept > 0)
            result += QLatin1Char('\n');
        result += line;
        used += needed;
        ++kept;
    }
    bool shortened = kept < lines.size();
    if (kept == 0 && !lines.isEmpty()) {
        result = cutToWidth(lines.first(), width);
        shortened = true;
    }
    if (cut)
        *cut = shortened;
    return result;
}

} // namespace ColumnFit
