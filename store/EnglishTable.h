#pragma once

#include <QString>

class QSqlDatabase;

// The editor's cursor on table English, in ENAME order.
class EnglishTable
{
public:
    // Opens the cursor on the connection; throws StoreError with the engine's message when the
    // table cannot be read.
    void open(const QString& connectionName);
    void close();
    bool isOpen() const { return m_open; }
    // Number of rows; 0 while closed.
    int rowCount() const { return m_rowCount; }

private:
    bool m_open = false;
    int m_rowCount = 0;
};
