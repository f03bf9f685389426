#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database engine, carrying the engine's own message and, where the engine gave
// one, its error code (SQLite's result code in decimal, such as "1555" for a duplicate primary
// key).
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& message, const QString& nativeCode = QString())
        : std::runtime_error(message.toStdString()), m_nativeCode(nativeCode)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    const QString& nativeCode() const { return m_nativeCode; }
    // Another connection held the file locked (SQLite's SQLITE_BUSY or SQLITE_LOCKED), or the
    // table on a server (PostgreSQL's lock_not_available, 55P03): a later try may well succeed.
    bool onALock() const
    {
        if (m_nativeCode == QLatin1String("55P03"))
            return true;
        bool number = false;
        const int code = m_nativeCode.toInt(&number) & 0xff;
        return number && (code == 5 || code == 6);
    }

    // The server could not be reached, or went away (PostgreSQL's connection_exception 08xxx
    // and operator_intervention 57P0x): a later connection may well succeed.
    bool serverAway() const
    {
        return m_nativeCode.startsWith(QLatin1String("08")) ||
               m_nativeCode.startsWith(QLatin1String("57P0"));
    }

private:
    QString m_nativeCode;
};
