#pragma once

#include <QString>
#include <QStringList>

// The lines of a multi-line text, as the translation of a word is shown and exported: split at
// CR LF, a lone CR or a lone LF, each line trimmed of blanks and control characters.
class TLumoWideStrings
{
public:
    int Count() const { return int(m_lines.size()); }
    // The line at index, or an empty string when there is no such line.
    QString Get(int index) const;
    void Add(const QString& text) { m_lines.append(text); }
    void Clear() { m_lines.clear(); }
    // Replaces the lines with those of text. Blank lines inside the text stay, as empty lines;
    // one break at the very end adds no empty line.
    void SetText(const QString& text);

private:
    QStringList m_lines;
};
