#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database engine, carrying the engine's own message.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
