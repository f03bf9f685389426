#pragma once

#include "reports/ReportDocuments.h"

#include <functional>

class EnglishTable;

// The listing filled from the dictionary. Apart from the documents, so that the report program,
// which only shows them, has nothing of the dictionary file.
namespace ReportDocuments
{

// Adds every record of table to listing in word order, moving the table's cursor. After each
// record, keepGoing is asked with the number of records added so far; false ends the listing
// there. Errors of the store reach the caller.
void appendRecords(EnglishTable& table, ListingDocument& listing,
                   const std::function<bool(int records)>& keepGoing);

} // namespace ReportDocuments
