#include "reports/ReportListing.h"

#include "store/EnglishTable.h"

#include <vector>

namespace
{

// Rows read from the table at a time while the listing is built.
constexpr int RowsPerRead = 1000;

} // namespace

namespace ReportDocuments
{

void appendRecords(EnglishTable& table, ListingDocument& listing,
                   const std::function<bool(int)>& keepGoing)
{
    // The first row, then the rows after the last one read, along the word index: no step walks
    // the index from its start.
    table.first();
    if (!table.hasCurrent())
        return;
    std::vector<EnglishRow> rows = table.rowsAfter(table.currentRow(), RowsPerRead - 1);
    rows.insert(rows.begin(), table.currentRow());
    while (!rows.empty()) {
        for (const EnglishRow& row : rows) {
            listing.addRecord(row.ENAME, row.TRANS, row.BULG);
            if (!keepGoing(listing.recordCount()))
                return;
        }
        rows = table.rowsAfter(rows.back(), RowsPerRead);
    }
}

} // namespace ReportDocuments
