/*
 * Keeps the milestones sorted both in word order and by position, so both lookups are binary
 * searches. build() fills them in one walk, shift() keeps them in step with single-row inserts and
 * deletes, and clear() drops them until the next build.
 */
#include "store/PositionIndex.h"

#include "store/WordOrder.h"

#include <algorithm>

namespace
{

// The word order of two rows, given the first one's folded word: negative, 0 or positive.
int compareRows(const EnglishRow& a, const QByteArray& aFolded, const EnglishRow& b,
                const QByteArray& bFolded)
{
    // A Null ENAME sorts before every word, as in the index; two Nulls fall through to the ID.
    if (a.enameNull != b.enameNull)
        return a.enameNull ? -1 : 1;
    if (!a.enameNull) {
        if (const int words = compareWordOrderKeys(aFolded, bFolded))
            return words;
    }
    // The ID breaks ties, so the order is total: rows compare equal only with the same Null-ness,
    // folded word and ID.
    return a.ID < b.ID ? -1 : (a.ID > b.ID ? 1 : 0);
}

} // namespace

// The word as index EnglishEName compares it.
QByteArray PositionIndex::foldedWord(const EnglishRow& row)
{
    return wordOrderKey(row.ENAME);
}

void PositionIndex::clear()
{
    m_milestones.clear();
    m_built = false;
}

void PositionIndex::build(
    std::optional<EnglishRow> first, int spacing,
    const std::function<std::optional<EnglishRow>(const EnglishRow&)>& rowAfter)
{
    m_milestones.clear();
    int position = 0;
    // With spacing 2048 the milestones get positions 0, 2048, 4096 and so on, provided rowAfter
    // gives the row that many further on.
    for (std::optional<EnglishRow> row = std::move(first); row; row = rowAfter(*row)) {
        m_milestones.push_back({*row, foldedWord(*row), position});
        position += spacing;
    }
    m_built = true;
}

const PositionIndex::Milestone* PositionIndex::atOrBefore(const EnglishRow& row) const
{
    const QByteArray folded = foldedWord(row);
    // upper_bound finds the first milestone after row, so the one before it is at or before row; a
    // row ahead of every milestone gives nullptr.
    const auto after = std::upper_bound(m_milestones.begin(), m_milestones.end(), row,
                                        [&](const EnglishRow& sought, const Milestone& milestone) {
                                            return compareRows(sought, folded, milestone.row,
                                                               milestone.folded) < 0;
                                        });
    return after == m_milestones.begin() ? nullptr : &*(after - 1);
}

const PositionIndex::Milestone* PositionIndex::atOrBefore(int position) const
{
    const auto after = std::upper_bound(
        m_milestones.begin(), m_milestones.end(), position,
        [](int sought, const Milestone& milestone) { return sought < milestone.position; });
    return after == m_milestones.begin() ? nullptr : &*(after - 1);
}

void PositionIndex::lowerIdsAbove(qint32 id)
{
    for (Milestone& milestone : m_milestones) {
        if (milestone.row.ID > id)
            --milestone.row.ID;
    }
}

void PositionIndex::shift(const EnglishRow& row, int delta)
{
    // Before a build there are no milestones to keep in step.
    if (!m_built)
        return;
    const QByteArray folded = foldedWord(row);
    for (auto milestone = m_milestones.begin(); milestone != m_milestones.end();) {
        const int order = compareRows(milestone->row, milestone->folded, row, folded);
        // The deleted row was this milestone's own row, so the milestone goes; the milestones
        // after it still shift by the same delta.
        if (order == 0 && delta < 0) {
            milestone = m_milestones.erase(milestone);
            continue;
        }
        // Only milestones after the changed row move: with milestones at 0 and 2048, an insert
        // between them puts the second at 2049.
        if (order > 0)
            milestone->position += delta;
        ++milestone;
    }
}
