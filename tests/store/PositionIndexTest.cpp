#include "store/PositionIndex.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QString>
#include <vector>

namespace
{

// Words whose order tells a faithful copy of the index's comparison from a near miss: Null words,
// the same word in three cases, a word that begins another, ASCII signs between the upper and the
// lower case letters ('[' and '_' come before the letters only when the letters fold to lower
// case), and letters beyond ASCII, which the index does not fold.
const std::vector<FixtureRow> TrickyRows = {
    {1, QStringLiteral("apple pie"), {}, {}, 0},
    {2, QStringLiteral("Apple"), {}, {}, 0},
    {3, QVariant(), {}, {}, 0},
    {4, QStringLiteral("app"), {}, {}, 0},
    {5, QStringLiteral("apple"), {}, {}, 0},
    {6, QStringLiteral("Zebra"), {}, {}, 0},
    {7, QVariant(), {}, {}, 0},
    {8, QStringLiteral("éclair"), {}, {}, 0},
    {9, QStringLiteral("APPLE"), {}, {}, 0},
    {10, QStringLiteral("zebra"), {}, {}, 0},
    {11, QStringLiteral("_under"), {}, {}, 0},
    {12, QStringLiteral("[x"), {}, {}, 0},
    {13, QStringLiteral("Ωmega"), {}, {}, 0},
    {14, QStringLiteral("ωmega"), {}, {}, 0},
    {15, QStringLiteral("Éclair"), {}, {}, 0},
    {16, QStringLiteral("b"), {}, {}, 0},
};

class PositionIndexTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        DictionaryFile dictionary(path("words.db"));
        dictionary.insert(TrickyRows);
        // The engine's own word order, as index EnglishEName walks it.
        for (const QVariantList& values : dictionary.select(QStringLiteral(
                 "select ID, ENAME from English order by ENAME collate nocase, ID"))) {
            EnglishRow row;
            row.ID = values[0].toInt();
            row.enameNull = values[1].isNull();
            row.ENAME = values[1].toString();
            ordered.push_back(row);
        }
        ASSERT_EQ(ordered.size(), TrickyRows.size());
    }

    // Milestones at every spacing-th row of the engine's order.
    PositionIndex indexEvery(int spacing) const
    {
        PositionIndex index;
        index.build(
            ordered.front(), spacing, [&](const EnglishRow& row) -> std::optional<EnglishRow> {
                for (size_t i = 0; i < ordered.size(); ++i) {
                    if (ordered[i].ID == row.ID)
                        return i + spacing < ordered.size() ? std::optional(ordered[i + spacing])
                                                            : std::nullopt;
                }
                return std::nullopt;
            });
        return index;
    }

    std::vector<EnglishRow> ordered;
};

} // namespace

// With a milestone on every row, each row must find its own: the index compares exactly as the
// engine orders, or the search among the milestones goes astray.
TEST_F(PositionIndexTest, ComparesRowsAsTheEngineOrdersThem)
{
    const PositionIndex index = indexEvery(1);
    ASSERT_EQ(index.size(), int(ordered.size()));
    for (size_t i = 0; i < ordered.size(); ++i) {
        const PositionIndex::Milestone* milestone = index.atOrBefore(ordered[i]);
        ASSERT_NE(milestone, nullptr) << ordered[i].ENAME.toStdString();
        EXPECT_EQ(milestone->row.ID, ordered[i].ID) << ordered[i].ENAME.toStdString();
        EXPECT_EQ(milestone->position, int(i));
    }
}

TEST_F(PositionIndexTest, FindsTheNearestMilestoneAtOrBefore)
{
    const int spacing = 3;
    const PositionIndex index = indexEvery(spacing);
    EXPECT_EQ(index.size(), (int(ordered.size()) + spacing - 1) / spacing);
    for (size_t i = 0; i < ordered.size(); ++i) {
        const int nearest = int(i) / spacing * spacing;
        const PositionIndex::Milestone* byRow = index.atOrBefore(ordered[i]);
        const PositionIndex::Milestone* byPosition = index.atOrBefore(int(i));
        ASSERT_NE(byRow, nullptr);
        ASSERT_NE(byPosition, nullptr);
        EXPECT_EQ(byRow->position, nearest) << ordered[i].ENAME.toStdString();
        EXPECT_EQ(byRow->row.ID, ordered[size_t(nearest)].ID);
        EXPECT_EQ(byPosition->row.ID, ordered[size_t(nearest)].ID);
    }
    EXPECT_EQ(index.atOrBefore(-1), nullptr);
}

// A row that comes or goes moves the milestones after it; a milestone whose own row goes is
// dropped, and the ones before the change stay where they were.
TEST_F(PositionIndexTest, ShiftsTheMilestonesAfterAChangedRow)
{
    struct Case {
        const char* name;
        size_t changed; // the row's place in the engine's order
        int delta;
    };
    const int spacing = 4;
    for (const Case& c :
         {Case{"a row between milestones comes", 5, 1},
          Case{"a row between milestones goes", 5, -1}, Case{"a milestone's own row goes", 8, -1},
          Case{"the first row goes", 0, -1}}) {
        SCOPED_TRACE(c.name);
        PositionIndex index = indexEvery(spacing);
        const EnglishRow changed = ordered[c.changed];
        index.shift(changed, c.delta);
        std::vector<int> expected;
        for (size_t i = 0; i < ordered.size(); i += spacing) {
            if (c.delta < 0 && i == c.changed)
                continue;
            expected.push_back(i > c.changed ? int(i) + c.delta : int(i));
        }
        std::vector<int> positions;
        for (int position = 0; position < int(ordered.size()) + 1; ++position) {
            const PositionIndex::Milestone* milestone = index.atOrBefore(position);
            if (milestone && milestone->position == position)
                positions.push_back(position);
        }
        EXPECT_EQ(positions, expected);
    }
}

TEST_F(PositionIndexTest, ClearingForgetsTheMilestones)
{
    PositionIndex index = indexEvery(2);
    ASSERT_TRUE(index.isBuilt());
    index.clear();
    EXPECT_FALSE(index.isBuilt());
    EXPECT_EQ(index.size(), 0);
    EXPECT_EQ(index.atOrBefore(ordered.back()), nullptr);
    // Shifting an index that was never built leaves it empty.
    index.shift(ordered.front(), 1);
    EXPECT_EQ(index.size(), 0);
}
