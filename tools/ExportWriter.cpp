#include "tools/ExportWriter.h"

#include "tools/AnkiPackage.h"
#include "tools/CsvFormat.h"
#include "tools/KvtmlFormat.h"
#include "tools/TsvFormat.h"

namespace
{

// Whether a text of record holds a control character other than a tab or a line break, which
// XML cannot write and which in a deck would be the separator of its fields or unseen.
bool holdsControl(const TEnBgRecord& record)
{
    for (const QString* text : {&record.English, &record.Transcription, &record.Bulgarian}) {
        for (QChar c : *text) {
            if (c.unicode() < 0x20 && c != u'\n' && c != u'\t' && c != u'\r')
                return true;
        }
    }
    return false;
}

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

class KvtmlWriter : public ExportWriter
{
public:
    QByteArray begin() override { return Kvtml::head(); }
    std::optional<QByteArray> word(const TEnBgRecord& record) override
    {
        if (holdsControl(record))
            return std::nullopt;
        return Kvtml::entry(m_entries++, record);
    }
    QByteArray end() override { return Kvtml::tail(m_entries); }

private:
    qint64 m_entries = 0;
};

// A deck is a database in a zip file, made whole at the end.
class AnkiWriter : public ExportWriter
{
public:
    explicit AnkiWriter(const QString& path) : m_path(path) {}
    QByteArray begin() override { return {}; }
    std::optional<QByteArray> word(const TEnBgRecord& record) override
    {
        if (holdsControl(record))
            return std::nullopt;
        m_records.push_back(record);
        return QByteArray();
    }
    QByteArray end() override { return Anki::package(m_records, m_path); }

private:
    QString m_path;
    std::vector<TEnBgRecord> m_records;
};

} // namespace

std::unique_ptr<ExportWriter> exportWriterFor(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return std::make_unique<CsvWriter>();
    if (path.endsWith(QLatin1String(".kvtml"), Qt::CaseInsensitive))
        return std::make_unique<KvtmlWriter>();
    if (path.endsWith(QLatin1String(".apkg"), Qt::CaseInsensitive))
        return std::make_unique<AnkiWriter>(path);
    return std::make_unique<TsvWriter>();
}
