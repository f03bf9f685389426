#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Making texts fit the dictionary's columns. The database measures a column in characters
// (Unicode code points), so that is what is counted here; a cut never splits what a reader
// sees as one letter: not a surrogate pair, not a letter from its accents or tie bars.
namespace ColumnFit
{

// The length of text as the database counts it.
qsizetype characterCount(QStringView text);

// text itself when it fits in width, else its longest beginning that ends between two letters.
QString cutToWidth(QStringView text, qsizetype width);

// The lines joined with line breaks, as many whole lines from the first as fit in width; only
// when even the first line does not fit is it cut (cutToWidth). *cut tells whether anything
// was left out.
QString fitLines(const QStringList& lines, qsizetype width, bool* cut = nullptr);

} // namespace ColumnFit
