#pragma once

#include <QString>
#include <stdexcept>

// The engine or the sound device failed; the text says why, in words a user can act on.
class SpeechError : public std::runtime_error
{
public:
    explicit SpeechError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};
