#pragma once

#include "store/TEnBgRecord.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// The bytes an export writes in one of the exchange formats: what comes before the first word,
// each word, and what comes after the last.
class ExportWriter
{
public:
    virtual ~ExportWriter() = default;
    virtual QByteArray begin() = 0;
    // Nothing when a text of the word holds what the format cannot carry back to an import.
    virtual std::optional<QByteArray> word(const TEnBgRecord& record) = 0;
    virtual QByteArray end() = 0;
};

// The writer for the format the ending of path names: .csv, .kvtml, .apkg, and the
// tab-separated form for .tsv and any other name.
std::unique_ptr<ExportWriter> exportWriterFor(const QString& path);
