/*
 * Checks the editor's cursor over the English table, which comes from a TScreenSaverDataModule
 * opened in the Editor variant; the cases are parametrized tests over the BothEnginesTest fixture.
 * Each test writes fixture rows to a fresh dictionary file through open(). It then compares moves,
 * positions, begin and end flags and reads by position against an expected order. wordOrder()
 * recomputes that order from the rows, while the tests that change the table query the file with
 * byWordOrder() after each step. Milestone spacing is set per test with setMilestoneSpacing(), and
 * milestoneCount() shows whether positions were counted from milestones. Signals are counted
 * through QObject::connect lambdas to pin down which notifications each change emits.
 */
#include "store/EnglishTable.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/BothEngines.h"
#include "tests/store/DictionaryFixture.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// The word order the editor lists, worked out here independently of the engine: Null words
// first, then the words compared byte by byte with only the ASCII letters folded, then the ID.
std::vector<qint32> wordOrder(const std::vector<FixtureRow>& rows)
{
    // The tuple puts Null words first because !isNull() is false for them. It folds only A to Z,
    // so every other byte compares as it is, and it breaks ties between words that are equal after
    // folding by ID. For MixedRows this gives 5 and 9 (Null), then 7 (empty), then 11 "[bracket]"
    // and 14 "_under", since '[' and '_' lie below 'a'. Next come 2, 3, 4 and 12 as "apple", then
    // 10 "apple pie", 6 "axe", 1 "banana" and 8 "Zebra", with 13 placed by its UTF-8 bytes.
    auto key = [](const FixtureRow& row) {
        QByteArray folded = row.english.toString().toUtf8();
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return std::make_tuple(!row.english.isNull(), folded, row.id);
    };
    // Sorting a copy leaves the caller's rows in insert order. std::sort is not stable, but the ID
    // in the key makes every key distinct, so the result is fully determined.
    std::vector<FixtureRow> sorted = rows;
    std::sort(sorted.begin(), sorted.end(),
              [&](const FixtureRow& a, const FixtureRow& b) { return key(a) < key(b); });
    std::vector<qint32> ids;
    for (const FixtureRow& row : sorted)
        ids.push_back(row.id);
    return ids;
}

// Reduces rows to their IDs so that EXPECT_EQ compares and prints plain vectors.
std::vector<qint32> idsOf(const std::vector<EnglishRow>& rows)
{
    std::vector<qint32> ids;
    for (const EnglishRow& row : rows)
        ids.push_back(row.ID);
    return ids;
}

} // namespace

// The fixture keeps the dictionary file and the store as members so that tests can query the file,
// call the module directly, or replace both for a larger file.
class EnglishTableTest : public BothEnginesTest
{
protected:
    // Opens the editor's store on a dictionary holding rows.
    EnglishTable& open(const std::vector<FixtureRow>& rows)
    {
        // The rows are written before the store opens the file, so the cursor sees them from its
        // first read; any message from OpenDatabase is reported as a failure.
        dictionary = std::make_unique<DictionaryFile>(newPlace("words.db"));
        dictionary->insert(rows);
        store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        store->OpenDatabase(dictionary->path(), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // The reference points into the store, so it stays usable only until store is reset or
        // replaced.
        return store->table();
    }

    std::unique_ptr<DictionaryFile> dictionary;
    std::unique_ptr<TScreenSaverDataModule> store;
};

// Words that share their letters up to case, words that are equal, a Null word and an empty
// word: the order must still be total and every step must find exactly the next row.
const std::vector<FixtureRow> MixedRows{
    {1, "banana", "банан", "bəˈnɑːnə", 1},
    {2, "Apple", "ябълка", "ˈæpl", 2},
    {3, "apple", "ябълка", "ˈæpl", 3},
    {4, "APPLE", "ябълка", "ˈæpl", 4},
    {5, QVariant(), "нищо", "", 0},
    {6, "axe", "брадва", "æks", 5},
    {7, "", "празно", "", 0},
    {8, "Zebra", "зебра", "ˈziːbrə", 6},
    {9, QVariant(), "нищо", "", 0},
    {10, "apple pie", "пай", "", 7},
    {11, "[bracket]", "скоба", "", 1},
    {12, "apple", "ябълка", "ˈæpl", 8},
    {13, "жаба", "жаба", "ˈʒaba", 2},
    {14, "_under", "долу", "", 3},
};

// Both walks must reproduce the same order: one by next() until eof(), the other by prior() until
// bof(). Each checks the 1-based recNo at every row.
TEST_P(EnglishTableTest, NextAndPriorWalkTheWholeWordOrder)
{
    EnglishTable& table = open(MixedRows);
    const std::vector<qint32> expected = wordOrder(MixedRows);
    ASSERT_EQ(table.rowCount(), int(expected.size()));

    std::vector<qint32> forwards;
    table.first();
    while (!table.eof()) {
        forwards.push_back(table.currentRow().ID);
        EXPECT_EQ(table.recNo(), int(forwards.size())) << "ID " << table.currentRow().ID;
        table.next();
    }
    EXPECT_EQ(forwards, expected);

    std::vector<qint32> backwards;
    table.last();
    while (!table.bof()) {
        // Prepending rebuilds the forward order while walking backwards. With 14 rows, the first
        // row after last() has one ID collected and expects recNo 14 - 1 + 1 = 14.
        backwards.insert(backwards.begin(), table.currentRow().ID);
        EXPECT_EQ(table.recNo(), int(expected.size() - backwards.size() + 1));
        table.prior();
    }
    EXPECT_EQ(backwards, expected);
}

// Each ID, located in word order, must report its 1-based position.
TEST_P(EnglishTableTest, PositionOfARowFoundByIdIsCounted)
{
    EnglishTable& table = open(MixedRows);
    const std::vector<qint32> expected = wordOrder(MixedRows);
    for (size_t position = 0; position < expected.size(); ++position) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(table.locateId(expected[position]));
        EXPECT_EQ(table.recNo(), int(position) + 1);
    }
    // ID 99 is absent from MixedRows; the loop ended on expected.back(), so that row must still be
    // current.
    EXPECT_FALSE(table.locateId(99));
    EXPECT_EQ(table.currentRow().ID, expected.back()) << "a failed locate must not move";
}

// rowsAt reads count rows from a zero-based position. rowsAfter reads the rows that follow a given
// row, rowsBefore those that precede it in forward order, and countBefore gives its zero-based
// position. Each is checked at every position with counts 1, 3 and the whole length.
TEST_P(EnglishTableTest, ReadingRowsByPositionAndBesideAKeyFollowsTheOrder)
{
    EnglishTable& table = open(MixedRows);
    const std::vector<qint32> expected = wordOrder(MixedRows);
    const int n = int(expected.size());
    for (int position = 0; position < n; ++position) {
        for (int count : {1, 3, n}) {
            SCOPED_TRACE(testing::Message() << "position " << position << " count " << count);
            // slice clamps the way the table is expected to. For position 1 and count 3,
            // rowsBefore gets slice(-2, 1); the start clamps to 0, so it yields only expected[0].
            const auto slice = [&](int from, int length) {
                from = std::clamp(from, 0, n);
                length = std::clamp(length, 0, n - from);
                return std::vector<qint32>(expected.begin() + from,
                                           expected.begin() + from + length);
            };
            EXPECT_EQ(idsOf(table.rowsAt(position, count)), slice(position, count));
            ASSERT_TRUE(table.locateId(expected[size_t(position)]));
            const EnglishRow here = table.currentRow();
            EXPECT_EQ(idsOf(table.rowsAfter(here, count)), slice(position + 1, count));
            EXPECT_EQ(idsOf(table.rowsBefore(here, count)),
                      slice(position - count, std::min(count, position)));
            EXPECT_EQ(table.countBefore(here), position);
        }
    }
    // Positions past the end or below zero give no rows rather than failing.
    EXPECT_TRUE(table.rowsAt(n, 5).empty());
    EXPECT_TRUE(table.rowsAt(-1, 5).empty());
}

// Milestones only shorten the counting: positions and rows by position are the same with any
// spacing, 0 being none at all, and with words that are equal, differ in case or are Null.
TEST_P(EnglishTableTest, PositionsAndRowsByPositionDoNotDependOnMilestones)
{
    EnglishTable& table = open(MixedRows);
    const std::vector<qint32> expected = wordOrder(MixedRows);
    const int n = int(expected.size());
    for (int spacing : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "spacing " << spacing);
        // The spacing changes on the same open table, so the checks also cover switching from one
        // spacing to the next.
        table.setMilestoneSpacing(spacing);
        for (int position = 0; position < n; ++position) {
            SCOPED_TRACE(position);
            // Coming from the other end, so that the position is not known beforehand.
            if (position < n / 2)
                table.last();
            else
                table.first();
            ASSERT_TRUE(table.locateId(expected[size_t(position)]));
            EXPECT_EQ(table.recNo(), position + 1);
            // Counts cycle through 1 to 4, and length trims reads at the end: at position 13 of
            // 14, count 1 + 13 % 4 = 2 gives one row.
            const int count = 1 + position % 4;
            const int length = std::min(count, n - position);
            EXPECT_EQ(idsOf(table.rowsAt(position, count)),
                      std::vector<qint32>(expected.begin() + position,
                                          expected.begin() + position + length));
        }
        // Milestones are expected only when spacing is positive and the table holds more than four
        // spacings of rows. With 14 rows that holds for spacings 1, 2 and 3 (14 > 4, 8, 12) and
        // not for 0.
        EXPECT_EQ(table.milestoneCount() > 0, spacing > 0 && n > 4 * spacing);
    }
}

// The cursor's own edits move the milestones after the changed row instead of dropping them;
// after every step the positions must still be those of the file's own order.
TEST_P(EnglishTableTest, MilestonesFollowTheCursorsOwnEdits)
{
    std::vector<FixtureRow> rows;
    const QStringList words{"ant", "Bee", "bee", "cat", "Cat", "dog", "eel", "fox", "gnu"};
    // The 120 rows take their words from words, which repeat with case variants, and every 17th ID
    // gets a Null word.
    for (qint32 id = 1; id <= 120; ++id) {
        rows.push_back(
            {id, id % 17 == 0 ? QVariant() : QVariant(words[id % words.size()]), "", "", 0});
    }
    EnglishTable& table = open(rows);
    table.setMilestoneSpacing(5);
    table.first();
    // Locating ID 60 from the first row walks far enough to note milestones, which the asserts
    // require before any edit.
    ASSERT_TRUE(table.locateId(60));
    ASSERT_GT(table.recNo(), 0);
    ASSERT_GT(table.milestoneCount(), 0);

    // A fixed-seed linear congruential generator makes every run take the same 150 steps. The
    // shift drops the low bits, which cycle quickly in such a generator.
    quint32 seed = 7;
    auto random = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    qint32 nextId = 121;
    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE(step);
        // The order is read from the file at each step, so anyId picks an ID that exists now.
        const auto order = dictionary->select("select ID from English" + dictionary->byWordOrder());
        const auto anyId = [&] { return order[random(quint32(order.size()))][0].toInt(); };
        switch (random(4)) {
        case 0: // a new word, sometimes equal to others, sometimes first or last
            table.append();
            table.setFieldValue(EnglishTable::Field::ID, nextId++);
            // One word in nine is Null, and the optional "s" adds words that sort right after
            // their stem.
            table.setFieldValue(EnglishTable::Field::ENAME,
                                random(9) == 0 ? QVariant()
                                               : QVariant(words[random(quint32(words.size()))] +
                                                          (random(2) ? "" : "s")));
            table.post();
            break;
        case 1: // a word edited, so that it moves in the order
            ASSERT_TRUE(table.locateId(anyId()));
            table.edit();
            table.setFieldValue(EnglishTable::Field::ENAME, words[random(quint32(words.size()))]);
            table.post();
            break;
        case 2:
            ASSERT_TRUE(table.locateId(anyId()));
            table.deleteCurrent();
            break;
        default:
            table.first();
            ASSERT_TRUE(table.locateId(anyId()));
            break;
        }
        // After each step, the cursor's row count, its current position and a six-row read at a
        // random start must match the file's own order; length trims reads near the end.
        const auto now = dictionary->select("select ID from English" + dictionary->byWordOrder());
        std::vector<qint32> ids;
        for (const QVariantList& row : now)
            ids.push_back(row[0].toInt());
        ASSERT_EQ(table.rowCount(), int(ids.size()));
        const auto found = std::find(ids.begin(), ids.end(), table.currentRow().ID);
        ASSERT_NE(found, ids.end());
        EXPECT_EQ(table.recNo(), int(found - ids.begin()) + 1);
        const int at = int(random(quint32(ids.size())));
        const int length = std::min(6, int(ids.size()) - at);
        EXPECT_EQ(idsOf(table.rowsAt(at, 6)),
                  std::vector<qint32>(ids.begin() + at, ids.begin() + at + length));
    }
    EXPECT_GT(table.milestoneCount(), 0) << "the milestones were kept through the edits";
}

// Each step names a move and the flags and recNo expected after it; "open" makes no move and
// checks the state right after opening. The table shows bof and eof being set by first() and
// last(), and by a move that finds no row beyond an end, which leaves recNo where it was. A move
// that lands on another row clears them.
TEST_P(EnglishTableTest, BeginAndEndFlagsFollowTheNavigator)
{
    struct Step {
        const char* move;
        bool bof, eof;
        int recNo;
    };
    const std::vector<FixtureRow> rows{{1, "a", "", "", 0}, {2, "b", "", "", 0}};
    const std::vector<Step> steps{
        {"open", true, false, 1},  {"prior", true, false, 1}, {"next", false, false, 2},
        {"next", false, true, 2},  {"next", false, true, 2},  {"prior", false, false, 1},
        {"prior", true, false, 1}, {"last", false, true, 2},  {"first", true, false, 1},
    };
    EnglishTable& table = open(rows);
    int scrolls = 0;
    // afterScroll must fire on every move, including moves that stay on the same row.
    QObject::connect(&table, &EnglishTable::afterScroll, [&] { ++scrolls; });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.move);
        const std::string move = step.move;
        const int before = scrolls;
        if (move == "next")
            table.next();
        else if (move == "prior")
            table.prior();
        else if (move == "first")
            table.first();
        else if (move == "last")
            table.last();
        if (move != "open") {
            EXPECT_EQ(scrolls, before + 1) << "every move ends with afterScroll";
        }
        EXPECT_EQ(table.bof(), step.bof);
        EXPECT_EQ(table.eof(), step.eof);
        EXPECT_EQ(table.recNo(), step.recNo);
    }
}

// With one row, first and last are the same row, yet bof and eof must not both be set after any
// move.
TEST_P(EnglishTableTest, OneRowIsNeverAtBothEnds)
{
    EnglishTable& table = open({{1, "only", "само", "", 0}});
    for (int i = 0; i < 3; ++i) {
        table.next();
        EXPECT_FALSE(table.bof() && table.eof());
        table.prior();
        EXPECT_FALSE(table.bof() && table.eof());
    }
    table.last();
    EXPECT_FALSE(table.bof() && table.eof());
}

// An empty table reports both flags and recNo -1, and moves are accepted without throwing. Reading
// a field yields an invalid QVariant, and delete or edit throw StoreError.
TEST_P(EnglishTableTest, EmptyTableHasNoRowAndNoPosition)
{
    EnglishTable& table = open({});
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recNo(), -1);
    EXPECT_EQ(table.rowCount(), 0);
    table.next();
    table.last();
    table.prior();
    EXPECT_TRUE(table.bof() && table.eof());
    EXPECT_FALSE(table.hasCurrent());
    EXPECT_FALSE(table.fieldValue(EnglishTable::Field::ENAME).isValid());
    EXPECT_THROW(table.deleteCurrent(), StoreError);
    EXPECT_THROW(table.edit(), StoreError);
}

// Closing emits contentsChanged exactly once. Afterwards reads answer as for an empty table, but
// moves and append throw.
TEST_P(EnglishTableTest, ClosedTableRefusesMovesAndReadsNothing)
{
    EnglishTable& table = open(MixedRows);
    int changes = 0;
    QObject::connect(&table, &EnglishTable::contentsChanged, [&] { ++changes; });
    table.close();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.recNo(), -1);
    EXPECT_TRUE(table.rowsAt(0, 5).empty());
    EXPECT_THROW(table.next(), StoreError);
    EXPECT_THROW(table.append(), StoreError);
}

// rowChanged carries zero-based indices before and after a change, with -1 standing for no row: an
// insert gives (-1, i) and a delete gives (i, -1).
TEST_P(EnglishTableTest, PostStoresTheRowReadsItBackAndNotifies)
{
    EnglishTable& table = open({{1, "b", "", "", 0}, {2, "d", "", "", 0}});
    int posts = 0, changes = 0;
    std::vector<std::pair<int, int>> moves;
    QObject::connect(&table, &EnglishTable::afterPost, [&] { ++posts; });
    QObject::connect(&table, &EnglishTable::contentsChanged, [&] { ++changes; });
    QObject::connect(&table, &EnglishTable::rowChanged,
                     [&](int before, int after) { moves.emplace_back(before, after); });

    table.append();
    EXPECT_EQ(table.state(), EnglishTable::State::Insert);
    table.setFieldValue(EnglishTable::Field::ID, 3);
    table.setFieldValue(EnglishTable::Field::ENAME, "c");
    table.setFieldValue(EnglishTable::Field::BULG, "си");
    table.setFieldValue(EnglishTable::Field::TRANS, "siː");
    table.setFieldValue(EnglishTable::Field::LEVEL, 4);
    table.post();
    EXPECT_EQ(posts, 1);
    // One row came, between b and d: views move just that row.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{-1, 1}}));
    EXPECT_EQ(table.state(), EnglishTable::State::Browse);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.currentRow().ID, 3);
    EXPECT_EQ(table.currentRow().BULG, "си");
    // recNo is 1-based, so recNo 2 matches index 1 in the {-1, 1} above.
    EXPECT_EQ(table.recNo(), 2) << "c lies between b and d";

    table.edit();
    table.setFieldValue(EnglishTable::Field::ENAME, "a");
    table.post();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(table.currentRow().ID, 3);
    EXPECT_EQ(table.currentRow().ENAME, "a");
    EXPECT_EQ(table.recNo(), 1) << "the edited row moved to the front of the order";
    // The edit from "c" to "a" moves the row from index 1 to index 0.
    EXPECT_EQ(moves.back(), std::make_pair(1, 0));
    // The file itself holds the edited word and the level set on insert.
    EXPECT_EQ(dictionary->select("select ENAME, LEVEL from English where ID = 3"),
              (std::vector<QVariantList>{{"a", 4}}));

    // Changing only LEVEL keeps the word, so the row stays at index 0.
    table.edit();
    table.setFieldValue(EnglishTable::Field::LEVEL, 5);
    table.post();
    EXPECT_EQ(moves.back(), std::make_pair(0, 0)) << "changed in its place";

    table.deleteCurrent();
    EXPECT_EQ(moves.back(), std::make_pair(0, -1));
    // No change in this test emitted contentsChanged, so views were only ever told about single
    // rows.
    EXPECT_EQ(changes, 0);
}

// A delete closes the gap in the IDs without reopening the cursor: the milestones stay, their
// IDs lowered with the file's, and every position is still that of the file's own order.
TEST_P(EnglishTableTest, RenumberingAfterADeleteKeepsThePositionsRight)
{
    std::vector<FixtureRow> rows;
    const QStringList words{"ant", "Bee", "bee", "cat", "Cat", "dog", "eel", "fox", "gnu"};
    // Words repeat with case variants, each followed by one digit, the ID modulo 5.
    for (qint32 id = 1; id <= 120; ++id)
        rows.push_back({id, words[(id * 7) % words.size()] + QString::number(id % 5), "", "", 0});
    EnglishTable& table = open(rows);
    table.setMilestoneSpacing(5);
    ASSERT_TRUE(table.locateId(60));
    ASSERT_GT(table.recNo(), 0);
    ASSERT_GT(table.milestoneCount(), 0);
    int idChanges = 0, resets = 0;
    QObject::connect(&table, &EnglishTable::idsChanged, [&] { ++idChanges; });
    QObject::connect(&table, &EnglishTable::contentsChanged, [&] { ++resets; });

    // Deletes go through the module's DeleteCurrent. ID 1 is the first; 119 and 116 are each the
    // last ID at the time they are deleted (119 of 119 rows, 116 of 116); 60 and 30 lie inside.
    for (const qint32 id : {1, 119, 60, 30, 116}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(table.locateId(id));
        store->DeleteCurrent();
        std::vector<qint32> ids;
        for (const QVariantList& row :
             dictionary->select("select ID from English" + dictionary->byWordOrder()))
            ids.push_back(row[0].toInt());
        ASSERT_EQ(table.rowCount(), int(ids.size()));
        // The row added right after the deleted one carries its ID now; after the last, none.
        EXPECT_EQ(table.currentRow().ID, id <= table.rowCount() ? id : ids.front());
        const auto found = std::find(ids.begin(), ids.end(), table.currentRow().ID);
        ASSERT_NE(found, ids.end());
        EXPECT_EQ(table.recNo(), int(found - ids.begin()) + 1);
        // Reads start at the top, at two points inside, and six rows from the end, all within the
        // 115 rows left after the fifth delete.
        for (const int at : {0, 13, 57, int(ids.size()) - 6})
            EXPECT_EQ(idsOf(table.rowsAt(at, 6)),
                      std::vector<qint32>(ids.begin() + at, ids.begin() + at + 6))
                << at;
    }
    // Each delete renumbers once, and none resets the views.
    EXPECT_EQ(idChanges, 5);
    EXPECT_EQ(resets, 0);
    EXPECT_GT(table.milestoneCount(), 0);
}

// The grid's first screen of a large table is at its top: rows near either end are read by a
// walk from that end, without first walking the whole index to note the milestones; rows in the
// middle note them.
TEST_P(EnglishTableTest, RowsNearEitherEndAreReadWithoutNotingMilestones)
{
    std::vector<FixtureRow> rows;
    // Since 37 and 120 share no factor, (id * 37) % 120 gives each word from w000 to w119 exactly
    // once. The words are zero-padded so that byte order equals numeric order, while the IDs run
    // in another order.
    for (qint32 id = 1; id <= 120; ++id)
        rows.push_back(
            {id, QStringLiteral("w%1").arg((id * 37) % 120, 3, 10, QLatin1Char('0')), "", "", 0});
    EnglishTable& table = open(rows);
    table.setMilestoneSpacing(5);
    const std::vector<qint32> expected = wordOrder(rows);
    // Positions 0 and 14 lie near the top, 94 and 114 near the bottom (114 + 6 reaches the end);
    // none of these reads may note milestones.
    for (const int at : {0, 14, 94, 114}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(idsOf(table.rowsAt(at, 6)),
                  std::vector<qint32>(expected.begin() + at, expected.begin() + at + 6));
        EXPECT_EQ(table.milestoneCount(), 0);
    }
    // Position 60 is far from both ends, so a read there must note milestones.
    EXPECT_EQ(idsOf(table.rowsAt(60, 6)),
              std::vector<qint32>(expected.begin() + 60, expected.begin() + 66));
    EXPECT_GT(table.milestoneCount(), 0);
}

// A post that fails on an ID already in use must throw, drop the insert and keep the row that was
// current before append().
TEST_P(EnglishTableTest, FailedPostLeavesTheCursorBrowsingWhereItWas)
{
    EnglishTable& table = open({{1, "b", "", "", 0}});
    table.append();
    table.setFieldValue(EnglishTable::Field::ID, 1); // taken
    table.setFieldValue(EnglishTable::Field::ENAME, "a");
    EXPECT_THROW(table.post(), StoreError);
    EXPECT_EQ(table.state(), EnglishTable::State::Browse);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.currentRow().ENAME, "b");
    EXPECT_THROW(table.setFieldValue(EnglishTable::Field::ENAME, "x"), StoreError)
        << "no field can be set outside an edit";
}

// Deleting the middle row lands on the row after it, deleting the last row lands on the row before
// it, and deleting the only row leaves the table empty.
TEST_P(EnglishTableTest, DeleteMovesToTheNextRowElseToThePrevious)
{
    EnglishTable& table = open({{1, "a", "", "", 0}, {2, "b", "", "", 0}, {3, "c", "", "", 0}});
    ASSERT_TRUE(table.locateId(2));
    table.deleteCurrent();
    EXPECT_EQ(table.currentRow().ID, 3);
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.rowCount(), 2);
    table.deleteCurrent();
    EXPECT_EQ(table.currentRow().ID, 1);
    EXPECT_EQ(table.recNo(), 1);
    table.deleteCurrent();
    EXPECT_TRUE(table.bof() && table.eof());
    EXPECT_EQ(table.rowCount(), 0);
}

// A row written to the file behind the cursor's back is seen after refresh(). "a" sorts first, so
// the current row keeps ID 2 but its recNo moves from 2 to 3.
TEST_P(EnglishTableTest, RefreshSeesRowsOthersWroteAndKeepsTheCurrentRow)
{
    EnglishTable& table = open({{1, "b", "", "", 0}, {2, "c", "", "", 0}});
    ASSERT_TRUE(table.locateId(2));
    dictionary->insert({{3, "a", "", "", 0}});
    table.refresh();
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.currentRow().ID, 2);
    EXPECT_EQ(table.recNo(), 3);
}

// Builds a 100000-row file directly rather than through open(), then checks moves around words
// found with the module's LocateWord.
TEST_P(EnglishTableTest, MovesInALargeTableFindTheirNeighbours)
{
    const int n = 100000;
    dictionary = std::make_unique<DictionaryFile>(newPlace("large.db"));
    // Position p holds the word w<p>; the IDs run in another order.
    dictionary->insertSeries(n, "'w' || substr('00000' || ((x * 7919) % 100000), length('00000' || "
                                "((x * 7919) % 100000)) - 5)");
    store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
    QStringList messages;
    store->OpenDatabase(dictionary->path(), messages);
    EnglishTable& table = store->table();
    ASSERT_EQ(table.rowCount(), n);

    // The positions cover both ends and the middle; n - 2 keeps a row after the located one for
    // next().
    for (int position : {0, 1, 49999, 50000, 73456, n - 2}) {
        SCOPED_TRACE(position);
        // Words are zero-padded to six digits, the form the series writes.
        const QString word = QStringLiteral("w%1").arg(position, 6, 10, QLatin1Char('0'));
        store->LocateWord(word);
        ASSERT_EQ(table.currentRow().ENAME, word);
        EXPECT_EQ(table.recNo(), position + 1);
        table.next();
        EXPECT_EQ(table.currentRow().ENAME,
                  QStringLiteral("w%1").arg(position + 1, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(table.recNo(), position + 2);
        table.prior();
        table.prior();
        // At position 0 the second prior() stays on the first row, so only later positions have a
        // predecessor to check.
        if (position > 0) {
            EXPECT_EQ(table.currentRow().ENAME,
                      QStringLiteral("w%1").arg(position - 1, 6, 10, QLatin1Char('0')));
            EXPECT_EQ(table.recNo(), position);
        }
    }
    EXPECT_GT(table.milestoneCount(), 0) << "a table this long counts from milestones";
    // last() must land on w099999, with recNo equal to the row count.
    table.last();
    EXPECT_EQ(table.currentRow().ENAME, QStringLiteral("w%1").arg(n - 1, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(table.recNo(), n);
}

// Instantiates the parametrized tests of this fixture.
LUMO_ON_BOTH_ENGINES(EnglishTableTest);
