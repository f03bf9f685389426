#pragma once

#include "store/EnglishTable.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

// The cursor's milestones along the word order of a large table: every spacing-th row with its
// 0-based position, noted in one walk along the index the first time a position is needed. A
// position is then counted from the nearest milestone instead of from the start of the index,
// and the cursor's own edits move the milestones after the changed row rather than dropping
// them.
//
// The milestones compare rows as index EnglishEName does, which holds only where the file keeps
// its texts in UTF-8; the cursor does not use them otherwise.
class PositionIndex
{
public:
    struct Milestone {
        EnglishRow row;
        QByteArray folded; // the word as the index compares it
        int position = 0;  // 0-based
    };

    // The word as index EnglishEName compares it.
    static QByteArray foldedWord(const EnglishRow& row);

    bool isBuilt() const { return m_built; }
    int size() const { return int(m_milestones.size()); }
    void clear();
    // Notes first and then every row that rowAfter gives for the milestone before it (the row
    // spacing rows further on), until rowAfter gives none.
    void build(std::optional<EnglishRow> first, int spacing,
               const std::function<std::optional<EnglishRow>(const EnglishRow&)>& rowAfter);

    // The last milestone at or before row in word order, else nullptr.
    const Milestone* atOrBefore(const EnglishRow& row) const;
    // The last milestone at or before the 0-based position, else nullptr.
    const Milestone* atOrBefore(int position) const;
    // After a row with this key came (delta 1) or went (delta -1).
    void shift(const EnglishRow& row, int delta);
    // After every ID above id went one down. The order of the rows, and so every milestone's
    // position, stays: two IDs above id keep their order, and one above id stays above one below.
    void lowerIdsAbove(qint32 id);

private:
    std::vector<Milestone> m_milestones;
    bool m_built = false;
};
