/*
 * Writes a made-up dictionary: the old file is deleted, the tables are created through Schema, and
 * every row is inserted in one transaction. WordMaker supplies each English word and level from a
 * pseudo-random sequence started at a fixed seed, so equal counts give identical rows. The named
 * connection is removed only after the block holding its handles has closed.
 */
#include "bench/GeneratedDictionary.h"

#include "store/Schema.h"

#include <QFile>
#include <QSqlQuery>
#include <iterator>

namespace
{

// The words, and the levels, from a fixed seed.
class WordMaker
{
public:
    QString word()
    {
        static const char* const syllables[] = {
            "ab", "ac", "al", "an", "ar", "ba", "be", "ca", "co", "de", "di", "en", "er", "ex",
            "fo", "ga", "he", "in", "la", "le", "ma", "mo", "ne", "no", "or", "pa", "pe", "pro",
            "qu", "re", "sa", "se", "st", "ta", "te", "th", "tr", "un", "ve", "wo"};
        // next() % 4 is 0 to 3, so a word has 2 to 5 syllables.
        const int count = 2 + int(next() % 4);
        QString text;
        for (int i = 0; i < count; ++i)
            text += QLatin1String(syllables[next() % std::size(syllables)]);
        // About one word in 20 starts with a capital.
        if (next() % 20 == 0)
            text[0] = text[0].toUpper();
        return text;
    }
    quint32 next()
    {
        // A 64-bit linear congruential step that wraps modulo 2^64 as unsigned arithmetic does;
        // shifting by 33 returns the upper 31 bits.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }

private:
    // Every WordMaker starts from this same state, which makes the output repeatable.
    quint64 m_state = 20070101;
};

} // namespace

void generateDictionary(const QString& path, int words)
{
    QFile::remove(path);
    {
        QSqlDatabase db = Schema::connect(QStringLiteral("generate"), path);
        Schema::createTables(db);
        // One transaction around all inserts, committed after the loop.
        Schema::exec(db, QStringLiteral("begin"));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "insert into English (ID, ENAME, BULG, TRANS, LEVEL) values (?, ?, ?, ?, ?)"));
        WordMaker maker;
        // IDs run from 1 to words, with no gaps.
        for (int id = 1; id <= words; ++id) {
            insert.addBindValue(id);
            insert.addBindValue(maker.word());
            insert.addBindValue(QStringLiteral("превод %1\nвтори ред").arg(id));
            insert.addBindValue(QStringLiteral("ˈwɜːd"));
            // The level is 0 to 9.
            insert.addBindValue(int(maker.next() % 10));
            if (!insert.exec())
                qFatal("generate: insert failed");
        }
        Schema::exec(db, QStringLiteral("commit"));
    }
    // The inner block has already destroyed the database and query handles, so the connection is
    // no longer in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}
