#include "store/EnglishTable.h"

#include "store/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

void EnglishTable::open(const QString& connectionName)
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    Schema::run(query, QStringLiteral("select Count(ID) from English"));
    query.next();
    m_rowCount = query.value(0).toInt();
    m_open = true;
}

void EnglishTable::close()
{
    m_open = false;
    m_rowCount = 0;
}
