#include "store/ScreenSaverDataModule.h"

#include "store/Random.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace
{

// Every data module gets a connection of its own, so that two of them in one process (a test,
// or a tool beside a program) never share or close each other's connection.
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("vocabulary-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Any directory entry of the name counts, a dangling link included: SQLite then reports why it
// cannot use it, which tells the user more than "does not exist".
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

TScreenSaverDataModule::TScreenSaverDataModule(ProgramVariant variant)
    : m_variant(variant), m_connectionName(newConnectionName()),
      CachedMaxId(variant == ProgramVariant::Editor ? -1 : 0)
{
}

TScreenSaverDataModule::~TScreenSaverDataModule()
{
    disconnect();
}

void TScreenSaverDataModule::OpenDatabase(const QString& path, QStringList& messages)
{
    Random::reseedFromClock();
    if (!entryExists(path)) {
        messages.append(QStringLiteral("The file ") + path + QStringLiteral(" does not exists !"));
        return;
    }
    try {
        disconnect();
        Schema::connect(m_connectionName, path);
        if (m_variant == ProgramVariant::Editor)
            ADOTable.open(m_connectionName);
        else
            CachedMaxId = QueryMaxId();
    } catch (const StoreError& error) {
        messages.append(error.message());
    }
}

void TScreenSaverDataModule::CloseDatabase()
{
    disconnect();
}

bool TScreenSaverDataModule::Connected() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TScreenSaverDataModule::disconnect()
{
    ADOTable.close();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::optional<qint32> TScreenSaverDataModule::queryInteger(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, statement);
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return query.value(0).toInt();
}

qint32 TScreenSaverDataModule::GetMaxId()
{
    if (CachedMaxId != -1)
        return CachedMaxId;
    // An empty table is not cached: the next call asks again.
    if (const auto maxId = queryInteger(QStringLiteral("select Max(ID) as MAXID from English"))) {
        CachedMaxId = *maxId;
        return *maxId;
    }
    return 0;
}

qint32 TScreenSaverDataModule::QueryMaxId()
{
    return queryInteger(QStringLiteral("select Max(ID) as MAXID from English")).value_or(0);
}

qint32 TScreenSaverDataModule::GetRecordCount()
{
    if (m_variant == ProgramVariant::Editor)
        return ADOTable.isOpen() ? ADOTable.rowCount() : GetMaxId();
    if (CachedCount != -1)
        return CachedCount;
    // The saver changes no data, so the first count holds for the rest of its run.
    const auto count = queryInteger(QStringLiteral("select Count(ID) as CountLevel from English"));
    if (!count)
        return 0;
    CachedCount = *count;
    return *count;
}

void TScreenSaverDataModule::ReadRandomRecord(TEnBgRecord& record)
{
    const qint32 n = m_variant == ProgramVariant::Editor ? GetRecordCount() : CachedMaxId;
    const quint32 id = Random::below(n > 0 ? quint32(n) : 0) + 1;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, QStringLiteral("select * from English where ID = ") + QString::number(id));
    if (!query.next())
        return;
    // Columns by name, as the table spells them; a Null text reads as empty.
    record.English = query.value(QStringLiteral("ENAME")).toString();
    record.Bulgarian = query.value(QStringLiteral("BULG")).toString();
    record.Transcription = query.value(QStringLiteral("TRANS")).toString();
    record.Level = query.value(QStringLiteral("LEVEL")).toInt();
}
