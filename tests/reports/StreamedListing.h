#pragma once

#include "reports/ReportDocuments.h"

#include <QBuffer>
#include <QString>
#include <algorithm>
#include <vector>

// A listing of numbered words as the editor hands it over while it builds it: the bytes on the
// pipe, and where each part ends in them with the records sent by then.
struct StreamedListing {
    struct Mark {
        qsizetype end;
        int records;
    };

    QByteArray bytes;
    std::vector<Mark> parts;
    // The header's bytes end here.
    qsizetype headerEnd = 0;
    // What the editor still held after each part was sent, the most of it.
    qsizetype mostHeld = 0;

    // words expected; stopAt, when below it, the record the editor's Stop ends the listing at.
    // A part goes every recordsPerPart records.
    StreamedListing(int words, int stopAt, int recordsPerPart)
    {
        QBuffer pipe(&bytes);
        pipe.open(QIODevice::WriteOnly);
        ReportDocuments::ListingDocument listing;
        listing.setExpectedRecords(words);
        ReportDocuments::ListingSender sender(pipe, listing);
        headerEnd = bytes.size();
        const int last = std::min(words, stopAt);
        for (int i = 1; i <= last; ++i) {
            listing.addRecord(word(i), QStringLiteral("дума"), QStringLiteral("wɜːd"));
            if (i % recordsPerPart == 0 && i < last) {
                sender.send(listing);
                mostHeld = std::max(mostHeld, listing.text().size());
                parts.push_back({bytes.size(), i});
            }
        }
        sender.finish(listing, stopAt < words);
        parts.push_back({bytes.size(), last});
    }

    static QString word(int number)
    {
        return QStringLiteral("w%1").arg(number, 6, 10, QChar(u'0'));
    }

    // The same listing built whole, of its first count words.
    static ReportDocuments::ListingDocument whole(int count)
    {
        ReportDocuments::ListingDocument listing;
        for (int i = 1; i <= count; ++i)
            listing.addRecord(word(i), QStringLiteral("дума"), QStringLiteral("wɜːd"));
        listing.finish();
        return listing;
    }

    // The report as the window takes it once the header has come.
    ReportDocuments::Report started() const
    {
        QBuffer header;
        header.setData(bytes.first(headerEnd));
        header.open(QIODevice::ReadOnly);
        return ReportDocuments::Report::readStart(header);
    }

    // Where the part that holds the given record ends.
    qsizetype endOfRecord(int record) const
    {
        for (const Mark& mark : parts)
            if (mark.records >= record)
                return mark.end;
        return bytes.size();
    }
};
