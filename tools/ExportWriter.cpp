#include "tools/ExportWriter.h"

#include "tools/CsvFormat.h"
#include "tools/TsvFormat.h"

namespace
{

class TsvWriter : public ExportWriter
{
public:
    QByteArray begin() override { return Tsv::Header.toUtf8() + '\n'; }
    std::optional<QByteArray> word(const TEnBgRecord& record) override
    {
        // A control character other than a line break or tab has no written form that an
        // import takes.
        for (const QString* text : {&record.English, &record.Transcription, &record.Bulgarian}) {
            if (!Tsv::unescapeField(Tsv::escapeField(*text)))
                return std::nullopt;
        }
        return Tsv::formatRecord(record).toUtf8() + '\n';
    }
    QByteArray end() override { return {}; }
};

class CsvWriter : public ExportWriter
{
public:
    QByteArray begin() override { return Csv::header(); }
    std::optional<QByteArray> word(const TEnBgRecord& record) override
    {
        return Csv::formatRecord(record);
    }
    QByteArray end() override { return {}; }
};

} // namespace

std::unique_ptr<ExportWriter> exportWriterFor(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return std::make_unique<CsvWriter>();
    return std::make_unique<TsvWriter>();
}
