#include "tests/store/DictionaryFixture.h"

#include "store/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

DictionaryFile::DictionaryFile(const QString& path)
    : m_path(path), m_connection(QStringLiteral("fixture-") + path)
{
    QSqlDatabase db = Schema::connect(m_connection, path);
    Schema::createTables(db);
}

DictionaryFile::~DictionaryFile()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString DictionaryFile::exec(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(statement))
        return query.lastError().databaseText();
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().databaseText();
}

void DictionaryFile::insert(const std::vector<FixtureRow>& rows)
{
    for (const FixtureRow& row : rows) {
        const QString error =
            exec(QStringLiteral("insert into English (ID, ENAME, BULG, TRANS, LEVEL) "
                                "values (?, ?, ?, ?, ?)"),
                 {row.id, row.english, row.bulgarian, row.transcription, row.level});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

void DictionaryFile::insertNumbered(int count)
{
    ASSERT_TRUE(exec(QStringLiteral("begin")).isEmpty());
    for (int id = 1; id <= count; ++id)
        insert({{id, QStringLiteral("word%1").arg(id), QStringLiteral("дума %1").arg(id),
                 QStringLiteral("wɜːd"), id % 10}});
    ASSERT_TRUE(exec(QStringLiteral("commit")).isEmpty());
}
