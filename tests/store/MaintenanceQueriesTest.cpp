/*
 * Tests of the editor's upkeep of the English table through TScreenSaverDataModule: appending,
 * updating and deleting words, renumbering after a delete, finding a word by prefix, picking a
 * random row, the last filled word and the count of words per level. Each test builds a file with
 * DictionaryFile, opens the store on it in the Editor variant, and then checks two things: what
 * the store shows (cursor, row count, cached highest ID) and what the file holds, read straight
 * through dictionary->select. The helpers expectIdsOneToN and wordsById read the file without the
 * store. A test must call open() before using table() or store, and the loops reset both pointers
 * and remove the file before each case.
 */
#include "store/EnglishTable.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace
{

// IDs exactly 1..N, N the number of rows: what the random pick and the "last filled" word rest on.
void expectIdsOneToN(DictionaryFile& dictionary)
{
    // Together the four values prove IDs are exactly 1..N: N distinct IDs, the lowest 1 and the
    // highest N. For example, IDs 1,2,4 give 3 rows and a highest of 4, which fails. On an empty
    // table, coalesce makes the values 0, 0, 1 and 0, so an empty table passes.
    const auto rows = dictionary.select(
        "select Count(*), Count(distinct ID), coalesce(Min(ID), 1), coalesce(Max(ID), 0) "
        "from English");
    ASSERT_EQ(rows.size(), 1u);
    const QVariantList& r = rows[0];
    EXPECT_EQ(r[0].toInt(), r[1].toInt()) << "IDs repeat";
    EXPECT_EQ(r[2].toInt(), 1) << "lowest ID";
    EXPECT_EQ(r[3].toInt(), r[0].toInt()) << "highest ID against " << r[0].toInt() << " rows";
}

// Keyed by ID, so comparisons do not depend on the order select returns rows in. A repeated ID
// would collapse into one entry, which is why tests pair this with expectIdsOneToN.
std::map<qint32, QString> wordsById(DictionaryFile& dictionary)
{
    std::map<qint32, QString> words;
    for (const QVariantList& row : dictionary.select("select ID, ENAME from English"))
        words[row[0].toInt()] = row[1].toString();
    return words;
}

} // namespace

class MaintenanceTest : public TempEnvTest
{
protected:
    // Always writes to words.db under the test folder, so a second call in one test needs the old
    // file, and both handles to it, gone first.
    void open(const std::vector<FixtureRow>& rows)
    {
        dictionary = std::make_unique<DictionaryFile>(path("words.db"));
        dictionary->insert(rows);
        openStore();
    }
    // The ASSERT here only leaves this helper, not the test, so a test that goes on after a failed
    // open will fail in later checks.
    void openStore()
    {
        store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        store->OpenDatabase(dictionary->path(), messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    // Valid only after openStore has made the store.
    EnglishTable& table() { return store->table(); }

    // Opens the same file as the store, so SQL run through it shows what the store has committed.
    std::unique_ptr<DictionaryFile> dictionary;
    std::unique_ptr<TScreenSaverDataModule> store;
};

// IDs run 1..5, but in word order the rows are alpha(2), bravo(4), charlie(5), delta(1), echo(3),
// so ID and recNo differ for almost every row. Each level equals its row's ID.
const std::vector<FixtureRow> FiveRows{
    {1, "delta", "делта", "ˈdɛltə", 1},    {2, "alpha", "алфа", "ˈælfə", 2},
    {3, "echo", "ехо", "ˈɛkəʊ", 3},        {4, "bravo", "браво", "ˈbrɑːvəʊ", 4},
    {5, "charlie", "чарли", "ˈtʃɑːli", 5},
};

TEST_F(MaintenanceTest, AppendIntoAnEmptyTableNumbersFromOne)
{
    open({});
    EXPECT_TRUE(store->IsEmpty());
    int posts = 0;
    QObject::connect(&table(), &EnglishTable::afterPost, [&] { ++posts; });

    store->AppendRecord({"zebra", "зебра", "ˈziːbrə", 3});
    EXPECT_EQ(table().currentRow().ID, 1);
    store->AppendRecord({"ant", "мравка", "ænt", 1});
    EXPECT_EQ(table().currentRow().ID, 2) << "the cursor goes to the new row";
    // recNo counts from 1 in word order, and "ant" sorts before "zebra" even though its ID is
    // higher.
    EXPECT_EQ(table().recNo(), 1) << "ant comes first in word order";
    EXPECT_EQ(store->cachedMaxId(), 2);
    EXPECT_EQ(posts, 2);
    EXPECT_FALSE(store->IsEmpty());
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_EQ(wordsById(*dictionary), (std::map<qint32, QString>{{1, "zebra"}, {2, "ant"}}));
}

TEST_F(MaintenanceTest, EveryColumnKeepsCyrillicAndPhoneticLetters)
{
    open({});
    // The English word keeps every character: the 8-bit code page here is UTF-8.
    const TEnBgRecord word{"naïve ʃwa жук", "наивен\nвтори ред", "naɪˈiːv ʃ ʒ", 9};
    store->AppendRecord(word);
    const auto stored =
        dictionary->select("select ENAME, BULG, TRANS, LEVEL, typeof(ENAME) from English");
    ASSERT_EQ(stored.size(), 1u);
    // typeof 'text' shows ENAME is stored as text rather than as bytes.
    EXPECT_EQ(stored[0],
              (QVariantList{word.English, word.Bulgarian, word.Transcription, word.Level, "text"}));
    TEnBgRecord read;
    store->ReadCurrent(read);
    EXPECT_EQ(read.English, word.English);
    EXPECT_EQ(read.Bulgarian, word.Bulgarian);
    EXPECT_EQ(read.Transcription, word.Transcription);
    EXPECT_EQ(read.Level, word.Level);
    EXPECT_EQ(store->GetLastFilledWord(), word.English);
}

TEST_F(MaintenanceTest, EmptyTextsAreStoredAsTextNotNull)
{
    open({});
    // Null QStrings go in; the check below shows they come back as text, not NULL.
    store->AppendRecord({QString(), QString(), QString(), 0});
    EXPECT_EQ(dictionary->select("select typeof(ENAME), typeof(BULG), typeof(TRANS) "
                                 "from English"),
              (std::vector<QVariantList>{{"text", "text", "text"}}));
}

TEST_F(MaintenanceTest, FailedAppendKeepsTheCacheSoTheNextAppendTriesTheSameId)
{
    open(FiveRows);
    EXPECT_EQ(store->GetMaxId(), 5);
    ASSERT_TRUE(table().locateId(2));
    // The failed append must leave the cached highest ID at 5, so the next word takes 6 and no gap
    // opens.
    EXPECT_THROW(store->AppendRecord({QString(31, 'x'), "", "", 0}), StoreError)
        << "the file refuses a word longer than its column";
    EXPECT_EQ(store->cachedMaxId(), 5);
    EXPECT_EQ(table().state(), EnglishTable::State::Browse);
    EXPECT_EQ(table().currentRow().ID, 2) << "the cursor stays where it was";
    EXPECT_EQ(table().rowCount(), 5);
    store->AppendRecord({"foxtrot", "фокстрот", "", 0});
    EXPECT_EQ(table().currentRow().ID, 6);
    expectIdsOneToN(*dictionary);
}

TEST_F(MaintenanceTest, UpdateKeepsTheIdAndTheCache)
{
    open(FiveRows);
    EXPECT_EQ(store->GetMaxId(), 5);
    ASSERT_TRUE(table().locateId(3)); // echo
    int posts = 0;
    QObject::connect(&table(), &EnglishTable::afterPost, [&] { ++posts; });
    store->UpdateCurrent({"Aardvark", "мравояд", "ˈɑːdvɑːk", 7});
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(table().currentRow().ID, 3);
    // "Aardvark" sorts before "alpha", so the renamed row moves to the top while keeping ID 3.
    EXPECT_EQ(table().recNo(), 1) << "the row now comes first";
    EXPECT_EQ(store->cachedMaxId(), 5);
    EXPECT_EQ(dictionary->select("select ENAME, BULG, TRANS, LEVEL from English where ID = 3"),
              (std::vector<QVariantList>{{"Aardvark", "мравояд", "ˈɑːdvɑːk", 7}}));
    EXPECT_EQ(table().rowCount(), 5);
}

TEST_F(MaintenanceTest, ReadCurrentOnAnEmptyTableLeavesTheRecord)
{
    open({});
    TEnBgRecord record{"kept", "запазено", "kept", 4};
    // With no current row, the record keeps every value it came with.
    store->ReadCurrent(record);
    EXPECT_EQ(record.English, "kept");
    EXPECT_EQ(record.Level, 4);
}

// One delete, checked against what the rows should become: every ID above the deleted one one
// lower, every other row unchanged, the cursor on the row now carrying the deleted ID or, when
// none does, on the first row in word order.
TEST_F(MaintenanceTest, DeleteClosesTheGapAndPlacesTheCursor)
{
    struct Case {
        const char* name;
        std::vector<FixtureRow> rows;
        qint32 deleted;
        bool cacheFirst; // whether something asked for the highest ID before the delete
    };
    // Worked cases on FiveRows: deleting 3 (echo) moves bravo to 3, so the cursor lands on bravo.
    // Deleting 5 leaves no row with ID 5, so the cursor goes to alpha (ID 2), the first in word
    // order. Deleting the only row empties the table.
    const std::vector<Case> cases{
        {"middle", FiveRows, 3, true},
        {"highest", FiveRows, 5, true},
        {"lowest", FiveRows, 1, true},
        {"only row", {{1, "solo", "соло", "", 0}}, 1, true},
        {"before anything was cached", FiveRows, 2, false},
        {"highest before anything was cached", FiveRows, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dictionary is reset before the store, and both before the file is removed, so no
        // open handle still points at the old file.
        dictionary.reset();
        store.reset();
        QFile::remove(path("words.db"));
        open(c.rows);
        // Each case's rows are numbered 1..N, so the highest ID equals the row count.
        const qint32 maxId = qint32(c.rows.size());
        if (c.cacheFirst) {
            ASSERT_EQ(store->GetMaxId(), maxId);
        }
        // -1 stands for "not yet cached", so GetMaxId is what fills the cache.
        ASSERT_EQ(store->cachedMaxId(), c.cacheFirst ? maxId : -1);

        std::map<qint32, QString> expected;
        for (const FixtureRow& row : c.rows) {
            if (row.id != c.deleted)
                expected[row.id > c.deleted ? row.id - 1 : row.id] = row.english.toString();
        }
        ASSERT_TRUE(table().locateId(c.deleted));
        store->DeleteCurrent();

        EXPECT_EQ(wordsById(*dictionary), expected);
        expectIdsOneToN(*dictionary);
        // A cached value drops by one with the delete, and an uncached one stays uncached.
        EXPECT_EQ(store->cachedMaxId(), c.cacheFirst ? maxId - 1 : -1);
        EXPECT_EQ(table().rowCount(), int(expected.size()));
        if (expected.empty()) {
            EXPECT_TRUE(store->IsEmpty());
            EXPECT_EQ(table().recNo(), -1);
        } else if (expected.count(c.deleted)) {
            EXPECT_EQ(table().currentRow().ID, c.deleted);
            EXPECT_EQ(table().currentRow().ENAME, expected[c.deleted]);
        } else {
            // QString's operator< compares code points; every word in these cases is lowercase
            // ASCII, so this matches the table's word order.
            const auto first =
                std::min_element(expected.begin(), expected.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            EXPECT_EQ(table().currentRow().ID, first->first);
            EXPECT_EQ(table().recNo(), 1);
        }
        // The next word goes right after the highest ID, whether it was cached or not.
        store->AppendRecord({"newcomer", "новак", "", 0});
        // After the delete the IDs are 1..size, so the new word must take size+1.
        EXPECT_EQ(table().currentRow().ID, qint32(expected.size()) + 1);
        expectIdsOneToN(*dictionary);
    }
}

TEST_F(MaintenanceTest, DeleteAllEmptiesTheTableAndNumbersAgainFromOne)
{
    open(FiveRows);
    store->DeleteAll();
    EXPECT_TRUE(store->IsEmpty());
    EXPECT_EQ(table().recNo(), -1);
    EXPECT_EQ(table().rowCount(), 0);
    // Unlike a fresh store, where the cache reads -1, the cache is known to be 0 after DeleteAll,
    // so the next append takes 1.
    EXPECT_EQ(store->cachedMaxId(), 0);
    EXPECT_EQ(dictionary->select("select Count(*) from English"), (std::vector<QVariantList>{{0}}));
    store->AppendRecord({"first", "първи", "", 0});
    EXPECT_EQ(table().currentRow().ID, 1);
    EXPECT_EQ(store->cachedMaxId(), 1);
}

TEST_F(MaintenanceTest, DeletingFromAnEmptyTableIsRefused)
{
    open({});
    // Deleting with no current row is refused by throwing, and the table stays empty.
    EXPECT_THROW(store->DeleteCurrent(), StoreError);
    EXPECT_TRUE(store->IsEmpty());
}

// A failing second statement must take the first one with it: the deleted row comes back and
// the IDs have no gap.
TEST_F(MaintenanceTest, FailedRenumberingUndoesTheDelete)
{
    open(FiveRows);
    EXPECT_EQ(store->GetMaxId(), 5);
    // The trigger refuses every change of ID, so the renumbering after a delete fails while the
    // delete itself would succeed.
    ASSERT_EQ(dictionary->exec("create trigger refuseNewIds before update of ID on English "
                               "begin select raise(abort, 'disk I/O error'); end"),
              "");
    // Opened after the trigger came, so that the store does not take it for another program's
    // change.
    openStore();
    EXPECT_EQ(store->GetMaxId(), 5);
    ASSERT_TRUE(table().locateId(2));
    // The delete and the renumbering must fail together: all five rows are still there, alpha
    // keeps ID 2, and the cache keeps 5.
    EXPECT_THROW(store->DeleteCurrent(), StoreError);
    EXPECT_EQ(wordsById(*dictionary).size(), 5u);
    EXPECT_EQ(wordsById(*dictionary)[2], "alpha");
    expectIdsOneToN(*dictionary);
    EXPECT_EQ(store->cachedMaxId(), 5);
    EXPECT_EQ(table().currentRow().ID, 2) << "the cursor is back on the row it deleted";
    EXPECT_EQ(table().rowCount(), 5);
}

// The premise of the renumbering: the engine checks the primary key row by row, not once at the
// end of the statement, so shifting IDs upwards in rising order collides at the first row. The
// driver reports that as SQLite's extended code for a duplicate primary key.
TEST_F(MaintenanceTest, EngineChecksThePrimaryKeyRowByRow)
{
    open(FiveRows);
    QSqlQuery query(QSqlDatabase::database(store->connectionName()));
    try {
        // Row 3 moving to 4 meets the existing 4 at once, in rising order. After the error, the
        // rows below show that the failed statement changed nothing.
        Schema::run(query, "update English set ID = ID + 1 where ID > 2");
        ADD_FAILURE() << "the shift went through";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.nativeCode(), "1555") << error.message().toStdString();
    }
    EXPECT_EQ(wordsById(*dictionary).size(), 5u);
    expectIdsOneToN(*dictionary);
}

// SQLite checks the primary key row by row. Were the rows visited in falling ID order, each
// move would hit the ID of a row not yet moved; the trigger refuses exactly such moves between
// two positive IDs, and the renumbering must still close the gap.
TEST_F(MaintenanceTest, RenumberingNeedsNoParticularOrderOfRows)
{
    open(FiveRows);
    // The trigger allows a move only when the old or the new ID is zero or below, so for the
    // delete to succeed the renumbering must take each moved row through a non-positive ID rather
    // than straight from one positive ID to the next.
    ASSERT_EQ(dictionary->exec("create trigger refuseShift before update of ID on English "
                               "when OLD.ID > 0 and NEW.ID > 0 "
                               "begin select raise(abort, 'UNIQUE constraint failed: English.ID');"
                               " end"),
              "");
    ASSERT_TRUE(table().locateId(2));
    store->DeleteCurrent();
    EXPECT_EQ(wordsById(*dictionary),
              (std::map<qint32, QString>{{1, "delta"}, {2, "echo"}, {3, "bravo"}, {4, "charlie"}}));
    expectIdsOneToN(*dictionary);
    EXPECT_EQ(table().currentRow().ENAME, "echo");
}

TEST_F(MaintenanceTest, RenumberingALargeTableInTheMiddleKeepsEveryRow)
{
    dictionary = std::make_unique<DictionaryFile>(path("large.db"));
    const int n = 5000;
    // 5000 rows, which the test's checks take as IDs 1..5000.
    dictionary->insertSeries(n, "'word' || x");
    openStore();
    for (const bool reversedScans : {false, true}) {
        SCOPED_TRACE(reversedScans ? "reversed scans" : "plain");
        // Reversed scans change the order of every scan without an ORDER BY, the renumbering's
        // included.
        {
            // Set on the store's own connection, so the store's scans follow it. The block ends
            // the query before the delete runs.
            QSqlQuery pragma(QSqlDatabase::database(store->connectionName()));
            ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA reverse_unordered_selects = ") +
                                    (reversedScans ? "ON" : "OFF")));
        }
        const std::map<qint32, QString> before = wordsById(*dictionary);
        // 2500 on the plain pass; after that delete 4999 rows remain, so the reversed pass deletes
        // 2499.
        const qint32 middle = qint32(before.size() / 2);
        ASSERT_TRUE(table().locateId(middle));
        store->DeleteCurrent();
        const std::map<qint32, QString> after = wordsById(*dictionary);
        ASSERT_EQ(after.size(), before.size() - 1);
        for (const auto& [id, word] : after)
            ASSERT_EQ(word, before.at(id < middle ? id : id + 1)) << "ID " << id;
        expectIdsOneToN(*dictionary);
        // The cursor goes to the row that moved into the deleted ID.
        EXPECT_EQ(table().currentRow().ENAME, before.at(middle + 1));
    }
}

TEST_F(MaintenanceTest, LocateWordFindsTheFirstWordWithThePrefixIgnoringCase)
{
    struct Case {
        const char* text;
        const char* found; // nullptr: the cursor does not move
    };
    // Beside each word with a wildcard or a quote lies a word that the wildcard, read as one,
    // or a broken quote would match first.
    const std::vector<FixtureRow> rows{
        {1, "banana", "", "", 0},      {2, "application", "", "", 0}, {3, "apple", "", "", 0},
        {4, "5!x", "", "", 0},         {5, "5%x", "", "", 0},         {6, "a0b", "", "", 0},
        {7, "a_b", "", "", 0},         {8, "it is", "", "", 0},       {9, "it's", "", "", 0},
        {10, "say \"hi\"", "", "", 0}, {11, "say", "", "", 0},        {12, "Abacus", "", "", 0},
        {13, "жаба", "", "", 0},       {14, "\\n", "", "", 0},
    };
    // Each case starts on banana. A hit moves the cursor once; a miss leaves it on banana and
    // fires no afterScroll. "5%" must find 5%x, not 5!x, which sorts first; "a_" must find a_b,
    // not a0b; and "%" and "_" must find nothing. The empty prefix matches every word and gives
    // the first in word order, 5!x.
    const std::vector<Case> cases{
        {"APP", "apple"},
        {"app", "apple"},
        {"appli", "application"},
        {"xyz", nullptr},
        {"5%", "5%x"},
        {"%", nullptr},
        {"a_", "a_b"},
        {"_", nullptr},
        {"it'", "it's"},
        {"say \"", "say \"hi\""},
        {"ab", "Abacus"},
        {"ABAC", "Abacus"},
        {"ж", "жаба"},
        {"\\", "\\n"},
        {"apples", nullptr},
        {"", "5!x"},
    };
    open(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(table().locateId(1)); // banana
        int scrolls = 0;
        const auto connection =
            QObject::connect(&table(), &EnglishTable::afterScroll, [&] { ++scrolls; });
        store->LocateWord(QString::fromUtf8(c.text));
        QObject::disconnect(connection);
        if (c.found) {
            EXPECT_EQ(table().currentRow().ENAME, QString::fromUtf8(c.found));
            EXPECT_EQ(scrolls, 1);
        } else {
            EXPECT_EQ(table().currentRow().ID, 1);
            EXPECT_EQ(scrolls, 0);
        }
    }
}

TEST_F(MaintenanceTest, LocateWordTakesTheFirstOfWordsThatDifferOnlyInCase)
{
    open({{1, "Apple", "", "", 0}, {2, "apple", "", "", 0}, {3, "APPLE", "", "", 0}});
    ASSERT_TRUE(table().locateId(3));
    store->LocateWord("apple");
    // The three words differ only in case, so the one with the lowest ID wins, and it is also
    // first in the table's order.
    EXPECT_EQ(table().currentRow().ID, 1) << "equal words go by ID";
    EXPECT_EQ(table().recNo(), 1);
}

TEST_F(MaintenanceTest, RandomRecordReachesEveryRowUniformly)
{
    open(FiveRows);
    std::map<qint32, int> seen;
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        store->LocateRandomRecord(table());
        ++seen[table().currentRow().ID];
    }
    // All five IDs must come up at least once; the tolerance of 200 is about seven standard
    // deviations.
    ASSERT_EQ(seen.size(), 5u);
    // 1000 expected per row, standard deviation about 28.
    for (const auto& [id, count] : seen)
        EXPECT_NEAR(count, draws / 5, 200) << "ID " << id;
}

TEST_F(MaintenanceTest, RandomRecordStaysOnAnEmptyTableAndFindsARowWhateverTheIds)
{
    struct Case {
        const char* name;
        std::vector<FixtureRow> rows;
        QStringList landsOn; // empty: the cursor stays
    };
    const std::vector<Case> cases{
        {"empty table", {}, {}},
        // Files made elsewhere, which the editor numbers 1..N when it opens them.
        {"no ID in range", {{7, "seven", "", "", 0}}, {"seven"}},
        {"gap", {{1, "one", "", "", 0}, {3, "three", "", "", 0}}, {"one", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dictionary.reset();
        store.reset();
        QFile::remove(path("words.db"));
        open(c.rows);
        const qint32 before = table().currentRow().ID;
        QSet<QString> seen;
        for (int i = 0; i < 40; ++i) {
            store->LocateRandomRecord(table());
            if (c.landsOn.isEmpty()) {
                EXPECT_EQ(table().currentRow().ID, before);
            } else {
                seen.insert(table().currentRow().ENAME);
            }
        }
        // For the empty table both sets stay empty; otherwise 40 draws must reach every row
        // listed.
        EXPECT_EQ(seen, QSet<QString>(c.landsOn.begin(), c.landsOn.end()));
    }
}

TEST_F(MaintenanceTest, LastFilledWordIsTheWordOfTheHighestId)
{
    open({});
    EXPECT_EQ(store->GetLastFilledWord(), "");
    store->AppendRecord({"first", "", "", 0});
    store->AppendRecord({"second", "", "", 0});
    EXPECT_EQ(store->GetLastFilledWord(), "second");
    // The cursor is on "second" after its append, so that row is the one deleted, and the highest
    // ID then belongs to "first".
    store->DeleteCurrent();
    EXPECT_EQ(store->GetLastFilledWord(), "first");
}

TEST_F(MaintenanceTest, LevelCountsFillOnlyTheLevelsInRange)
{
    struct Case {
        const char* name;
        std::vector<FixtureRow> rows;
        bool has;
    };
    const std::vector<Case> cases{
        {"levels 0, 0, 3 and 12",
         {{1, "a", "", "", 0}, {2, "b", "", "", 0}, {3, "c", "", "", 3}, {4, "d", "", "", 12}},
         true},
        {"every level",
         {{1, "a", "", "", 9}, {2, "b", "", "", 1}, {3, "c", "", "", 9}, {4, "d", "", "", 5}},
         true},
        {"no level", {{1, "a", "", "", QVariant()}}, true},
        {"empty table", {}, false},
    };
    // A value GetLevelCounts never writes keeps -7, which shows which slots it filled.
    const qint32 untouched = -7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dictionary.reset();
        store.reset();
        QFile::remove(path("words.db"));
        open(c.rows);
        std::array<qint32, 10> values;
        values.fill(untouched);
        EXPECT_EQ(store->GetLevelCounts(values, 9), c.has);
        std::array<qint32, 10> expected;
        expected.fill(untouched);
        // Levels above the maximum (12) and null levels are skipped. Only slots for levels that
        // occur get a count; the others stay -7, so a table with no levels returns true yet
        // changes nothing.
        for (const FixtureRow& row : c.rows) {
            if (!row.level.isNull() && row.level.toInt() <= 9) {
                qint32& count = expected[size_t(row.level.toInt())];
                count = count == untouched ? 1 : count + 1;
            }
        }
        EXPECT_EQ(values, expected);
    }
}

TEST_F(MaintenanceTest, LevelCountsStayWithinTheGivenMaximum)
{
    open({{1, "a", "", "", 2}, {2, "b", "", "", 4}});
    std::array<qint32, 3> values{};
    EXPECT_TRUE(store->GetLevelCounts(values, 2));
    // Level 4 is above the maximum of 2, so it is not counted and nothing is written past the
    // three slots. Slots 0 and 1 keep their starting zeros.
    EXPECT_EQ(values, (std::array<qint32, 3>{0, 0, 1}));
}
