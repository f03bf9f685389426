#pragma once

#include <QString>
#include <stdexcept>

// A failure the user can act on: what went wrong and, when it is known, in which file and on
// which line, so that the message reads like a compiler's: FILE:LINE: message.
class VocabError : public std::runtime_error
{
public:
    explicit VocabError(const QString& message) : VocabError(QString(), 0, message) {}
    VocabError(const QString& file, const QString& message) : VocabError(file, 0, message) {}
    VocabError(const QString& file, qint64 line, const QString& message)
        : std::runtime_error(compose(file, line, message).toStdString()), m_file(file),
          m_line(line), m_message(message)
    {
    }

    QString file() const { return m_file; }
    // 0 when the failure concerns the file as a whole.
    qint64 line() const { return m_line; }
    QString message() const { return m_message; }
    QString text() const { return compose(m_file, m_line, m_message); }

private:
    static QString compose(const QString& file, qint64 line, const QString& message)
    {
        if (file.isEmpty())
            return message;
        if (line <= 0)
            return QStringLiteral("%1: %2").arg(file, message);
        return QStringLiteral("%1:%2: %3").arg(file, QString::number(line), message);
    }

    QString m_file;
    qint64 m_line = 0;
    QString m_message;
};
