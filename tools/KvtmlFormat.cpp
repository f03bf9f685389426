/*
 * Reads KVTML 2.0 vocabulary documents into SourceWords and writes words out in the same format.
 * Reader walks the XML with a single QXmlStreamReader cursor. readRoot() checks the root, then
 * readToEntries() collects <identifiers> and stops at each <entries>, whose entries readEntries()
 * turns into words, choosing the English and Bulgarian translation ids through chooseColumns() the
 * first time. Every helper that descends calls nextChild() until it returns false, so it leaves
 * the cursor at the end of the element it was given, and skip() does the same for elements that
 * are not read. Writing takes three steps the caller joins in order: head(), entry() for each
 * word, then tail() with the number of entries written.
 */
#include "tools/KvtmlFormat.h"

#include "store/Schema.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>
#include <vector>

namespace Kvtml
{

namespace
{

// The entry's attribute that keeps its level exactly. The trainers' reader takes only the id of
// an entry and leaves its other attributes alone, and their writer leaves this one out, so that a
// file saved by a trainer, whose grades may have changed, is read by its grades again.
constexpr QLatin1String LevelAttribute("lumo-level");

// One translation of an entry as read: its text, its pronunciation and its first grade, each empty
// or 0 when the element lacks it.
struct Translation {
    QString text;
    QString pronunciation;
    int grade = 0;
};

// True when the locale or the name, cut before its first '_' and then before its first '-' and
// compared without case, equals one of names: "en_GB" and "en-US" both give "en".
bool isLanguage(const Language& language, std::initializer_list<QStringView> names)
{
    for (QStringView name : names) {
        for (const QString& given : {language.locale, language.name}) {
            // "en", "en_GB", "en-US", "English"
            const QString base =
                given.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed();
            if (base.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QString describe(const std::vector<Language>& languages)
{
    // Lists ids with their names for error messages, as "0 (English), 1 (Bulgarian)"; an empty
    // list gives the translated "none".
    QStringList names;
    for (const Language& language : languages)
        names.append(QStringLiteral("%1 (%2)").arg(language.id, language.name));
    return names.isEmpty() ? QCoreApplication::translate("KvtmlFormat", "none")
                           : names.join(QStringLiteral(", "));
}

class Reader
{
public:
    // m_xml reads from device, which must stay open and alive as long as the Reader is used.
    Reader(const QString& path, QIODevice* device, const QStringList& columns,
           const std::function<void(qint64, qint64)>& progress)
        : m_path(path), m_device(device), m_xml(device), m_columns(columns), m_progress(progress)
    {
    }

    SourceWords read()
    {
        // QT_TRANSLATE_NOOP only marks the word for translation; it is stored untranslated.
        m_words.positionName = QLatin1String(QT_TRANSLATE_NOOP("SourceFormat", "entry"));
        readRoot();
        // A document may hold several <entries> elements. Each is read in turn, and identifiers
        // between them are still collected.
        while (readToEntries())
            readEntries();
        // Errors of the XML reader make nextChild() and the other readers return false rather than
        // throw, so they are reported here.
        check();
        // The words are moved out, so read() gives its result only once per Reader.
        return std::move(m_words);
    }

    // The languages, read up to the first entries.
    std::vector<Language> languages()
    {
        readRoot();
        // Stops at the first <entries> without reading it; only when there is none is the whole
        // document read and its errors reported.
        if (!readToEntries())
            check();
        return m_languages;
    }

private:
    void readRoot()
    {
        if (!nextElement())
            fail(QCoreApplication::translate("KvtmlFormat",
                                             "not a KVTML document: it has no elements"));
        // A root of any other name, such as that of a document in another format, fails with that
        // name.
        if (m_xml.name() != QLatin1String("kvtml"))
            fail(QCoreApplication::translate("KvtmlFormat",
                                             "not a KVTML document: its root element is <%1>")
                     .arg(m_xml.name()));
        const QString version = m_xml.attributes().value(QLatin1String("version")).toString();
        // Any version starting with "2" is accepted: "2.0" passes, while "1.0" and a missing
        // version fail.
        if (!version.startsWith(QLatin1String("2")))
            fail(QCoreApplication::translate("KvtmlFormat",
                                             "KVTML version \"%1\"; only version 2.0 is read")
                     .arg(version));
    }

    // Reads the root's children up to the next <entries>; true when there is one, false at the
    // root's end.
    bool readToEntries()
    {
        // Returns while the cursor is on <entries>, with its children not yet read; identifiers
        // after it are read by the next call.
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("identifiers"))
                readIdentifiers();
            else if (m_xml.name() == QLatin1String("entries"))
                return true;
            else
                skip();
        }
        return false;
    }

    [[noreturn]] void fail(const QString& why)
    {
        // The line is where the reader stands now, so messages point at the element being read.
        throw VocabError(m_path, m_xml.lineNumber(), why);
    }

    void check()
    {
        if (m_xml.hasError()) {
            // The reader's own words, with the line it stopped on.
            fail(m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                     ? QCoreApplication::translate("KvtmlFormat",
                                                   "the document ends before it is complete")
                     : m_xml.errorString());
        }
    }

    // Refuses what could make the document grow beyond the file or reach outside it.
    void guard()
    {
        // A DTD that declares entities is refused outright, before any of its entities can be
        // used.
        if (m_xml.tokenType() == QXmlStreamReader::DTD && !m_xml.entityDeclarations().isEmpty())
            fail(QCoreApplication::translate(
                "KvtmlFormat", "the document declares entities, which are not read (they could "
                               "expand beyond any size or name files outside it)"));
        // Any entity reference the reader hands out as its own token is refused.
        if (m_xml.tokenType() == QXmlStreamReader::EntityReference)
            fail(QCoreApplication::translate("KvtmlFormat",
                                             "the entity &%1; is not one of XML's own")
                     .arg(m_xml.name()));
    }

    // The next start element at any depth; false at the end of the document.
    bool nextElement()
    {
        // Used only to find the root, so it ignores end elements and descends into anything.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            guard();
            if (m_xml.isStartElement())
                return true;
        }
        check();
        return false;
    }

    // The next child element of the current one; false at the current one's end.
    bool nextChild()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            guard();
            if (m_xml.isStartElement())
                return true;
            // An end element here can only be the current element's own end, because every child
            // found is read or skipped to its end before this is called again.
            if (m_xml.isEndElement())
                return false;
        }
        check();
        return false;
    }

    void skip()
    {
        // The recursion consumes each child's whole subtree, so skip() returns at the end of the
        // current element.
        while (nextChild())
            skip();
    }

    QString text()
    {
        QString result;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            guard();
            // Character tokens are appended as they come, so text split into several pieces is
            // joined.
            if (m_xml.isCharacters())
                result += m_xml.text();
            else if (m_xml.isStartElement())
                skip(); // markup inside a text, such as KDE's rich text, adds nothing
            else if (m_xml.isEndElement())
                return result;
        }
        check();
        return result;
    }

    void readIdentifiers()
    {
        // Children other than <identifier> are skipped; each <identifier> becomes one Language,
        // even without a name or a locale.
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("identifier")) {
                skip();
                continue;
            }
            Language language;
            language.id = m_xml.attributes().value(QLatin1String("id")).toString();
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("name"))
                    language.name = text().trimmed();
                else if (m_xml.name() == QLatin1String("locale"))
                    language.locale = text().trimmed();
                else
                    skip();
            }
            m_languages.push_back(language);
        }
    }

    int grade()
    {
        bool ok = false;
        // The grade may stand as an attribute or as a <currentgrade> child; a child, read later,
        // replaces both the attribute's value and its ok flag.
        int value = m_xml.attributes().value(QLatin1String("currentgrade")).toInt(&ok);
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("currentgrade"))
                value = text().trimmed().toInt(&ok);
            else
                skip();
        }
        // Clamped to 0..9, so "12" gives 9; a value that did not parse gives 0.
        return ok ? qBound(0, value, 9) : 0;
    }

    // The level an export of ours keeps on the entry beside the grade, which cannot go above
    // MaxGrade; nothing when the entry has none that a dictionary could hold.
    std::optional<int> exactLevel()
    {
        bool ok = false;
        // Read from the <entry> element's attributes, so this must be called before its children,
        // while the cursor is still on the entry's start.
        const int level = m_xml.attributes().value(LevelAttribute).toInt(&ok);
        // An out-of-range or unparsable value falls back to the grade, like a missing attribute.
        if (!ok || level < 0 || level > Schema::MaxLevel)
            return std::nullopt;
        return level;
    }

    Translation translation()
    {
        Translation result;
        bool graded = false;
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("text")) {
                // text() leaves the cursor at </text>, so the loop goes on with the translation's
                // next child.
                result.text = text();
            } else if (m_xml.name() == QLatin1String("pronunciation")) {
                result.pronunciation = text();
            } else if (m_xml.name() == QLatin1String("grade") && !graded) {
                // Older files keep one grade per direction of the quiz; the first is taken.
                result.grade = grade();
                graded = true;
            } else {
                skip();
            }
        }
        return result;
    }

    void readEntries()
    {
        // Columns are chosen at the first <entries>, from the identifiers read before it.
        if (m_english.isNull()) {
            const Columns columns = chooseColumns(m_languages, m_columns, m_path);
            m_english = columns.english;
            m_bulgarian = columns.bulgarian;
        }
        // Progress is measured in bytes of the file, through the device's size and position.
        const qint64 total = m_device->size();
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("entry")) {
                skip();
                continue;
            }
            bool numbered = false;
            // A missing or non-numeric id leaves numbered false, and the word is then positioned
            // by its order among the words read so far.
            const qint64 id = m_xml.attributes().value(QLatin1String("id")).toLongLong(&numbered);
            const std::optional<int> level = exactLevel();
            Translation english;
            Translation bulgarian;
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("translation")) {
                    skip();
                    continue;
                }
                const QString language = m_xml.attributes().value(QLatin1String("id")).toString();
                // A translation whose id matches neither column is skipped; a repeated one
                // replaces the earlier one.
                if (language == m_english)
                    english = translation();
                else if (language == m_bulgarian)
                    bulgarian = translation();
                else
                    skip();
            }
            SourceWord word;
            word.position = numbered ? id : qint64(m_words.words.size());
            word.record.English = english.text;
            word.record.Transcription = english.pronunciation;
            word.record.Bulgarian = bulgarian.text;
            // A valid exact level wins over the English grade; a Bulgarian grade is read but not
            // used.
            word.record.Level = level.value_or(english.grade);
            m_words.words.push_back(std::move(word));
            // Reported every 1024 words, with the final call made by read() once the file is done.
            if (m_progress && m_words.words.size() % 1024 == 0)
                m_progress(m_device->pos(), total);
        }
    }

    QString m_path;
    QIODevice* m_device;
    QXmlStreamReader m_xml;
    QStringList m_columns;
    std::function<void(qint64, qint64)> m_progress;
    std::vector<Language> m_languages;
    QString m_english;
    QString m_bulgarian;
    SourceWords m_words;
};

// The element with its text, escaped; a carriage return is written as a reference, since a
// reader turns a bare one into a line break.
void writeText(QByteArray& out, const char* element, const QString& text)
{
    QByteArray escaped;
    {
        // The writer lives only in this block, so it is finished with escaped before the
        // replacement below.
        QXmlStreamWriter xml(&escaped);
        xml.writeCharacters(text);
    }
    // "a\r\nb" is written as "a&#13;\nb", so the carriage return survives being read back.
    escaped.replace('\r', "&#13;");
    out += '<';
    out += element;
    out += '>';
    out += escaped;
    out += "</";
    out += element;
    out += '>';
}

} // namespace

namespace
{

void open(QFile& file)
{
    // Checked first, so a missing file gets "no such file" instead of the open error's text.
    if (!QFileInfo::exists(file.fileName()))
        throw VocabError(file.fileName(),
                         QCoreApplication::translate("KvtmlFormat", "no such file"));
    if (!file.open(QIODevice::ReadOnly))
        throw VocabError(
            file.fileName(),
            QCoreApplication::translate("KvtmlFormat", "cannot read: %1").arg(file.errorString()));
}

} // namespace

std::vector<Language> languages(const QString& path)
{
    QFile file(path);
    open(file);
    // No columns and no progress are needed, since only the identifiers are read.
    return Reader(path, &file, {}, {}).languages();
}

Columns chooseColumns(const std::vector<Language>& languages, const QStringList& columns,
                      const QString& path)
{
    // An id names one language; a name may have been given to another's id as well.
    auto named = [&](const QString& wanted) -> QString {
        // An exact id match is tried over all languages before any name, so "1" finds id 1 even if
        // some language is named "1".
        for (const Language& language : languages) {
            if (language.id == wanted)
                return language.id;
        }
        for (const Language& language : languages) {
            if (language.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return language.id;
        }
        // A name that matches nothing throws, listing the languages the file has.
        throw VocabError(
            path, QCoreApplication::translate("KvtmlFormat", "no language \"%1\"; the file has: %2")
                      .arg(wanted, describe(languages)));
    };
    // Two given columns are taken as English then Bulgarian, and count as told.
    if (columns.size() == 2)
        return {named(columns[0]), named(columns[1]), true};
    std::optional<QString> english;
    std::optional<QString> bulgarian;
    for (const Language& language : languages) {
        // Each language goes to at most one side, with English tried first, and only the first of
        // each kind counts.
        if (!english && isLanguage(language, {u"en", u"English", u"Английски"}))
            english = language.id;
        else if (!bulgarian && isLanguage(language, {u"bg", u"Bulgarian", u"Български"}))
            bulgarian = language.id;
    }
    // told is true only when both languages were recognised.
    const bool told = english && bulgarian;
    // Whatever the languages do not tell is taken in the file's order.
    std::vector<QString> rest;
    for (const Language& language : languages) {
        if (language.id != english && language.id != bulgarian)
            rest.push_back(language.id);
    }
    // "0" and "1" are appended so that a file with fewer than two identifiers still yields two
    // columns.
    for (const QString& fallback : {QStringLiteral("0"), QStringLiteral("1")})
        rest.push_back(fallback);
    // Takes ids from the front of rest and passes over ones already used. With languages 0 German
    // and 1 English, English is 1, rest is 0, 0, 1, and Bulgarian becomes 0.
    auto take = [&](std::optional<QString>& column) {
        while (!column) {
            const QString next = rest.front();
            rest.erase(rest.begin());
            if (next != english && next != bulgarian)
                column = next;
        }
    };
    take(english);
    take(bulgarian);
    return {*english, *bulgarian, told};
}

SourceWords read(const QString& path, const QStringList& columns,
                 const std::function<void(qint64 done, qint64 total)>& progress)
{
    QFile file(path);
    open(file);
    SourceWords words = Reader(path, &file, columns, progress).read();
    // A final call so that done reaches total.
    if (progress)
        progress(file.size(), file.size());
    return words;
}

QByteArray head()
{
    // The identifiers 0 and 1 here are the translation ids entry() writes, and the <entries>
    // opened here is closed by tail().
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
           "<kvtml version=\"2.0\">\n"
           " <information>\n"
           "  <generator>lumo-vocab</generator>\n"
           "  <title>Lumo Vocabulary</title>\n"
           " </information>\n"
           " <identifiers>\n"
           "  <identifier id=\"0\">\n"
           "   <name>English</name>\n"
           "   <locale>en</locale>\n"
           "  </identifier>\n"
           "  <identifier id=\"1\">\n"
           "   <name>Bulgarian</name>\n"
           "   <locale>bg</locale>\n"
           "  </identifier>\n"
           " </identifiers>\n"
           " <entries>\n";
}

QByteArray entry(qint64 index, const TEnBgRecord& record)
{
    // index becomes the entry's id. tail() lists ids 0 to entries − 1, so entries must be written
    // with those indexes for the lesson to match them.
    QByteArray out = "  <entry id=\"" + QByteArray::number(index) + '"';
    // The exact level is written only above 0. A record at 0 gets neither the attribute nor a
    // grade, so it reads back as grade 0.
    if (record.Level > 0)
        out += ' ' + QByteArray(LevelAttribute.data()) + "=\"" + QByteArray::number(record.Level) +
               '"';
    out += ">\n   <translation id=\"0\">";
    writeText(out, "text", record.English);
    if (!record.Transcription.isEmpty())
        writeText(out, "pronunciation", record.Transcription);
    if (record.Level > 0) {
        // The grade is capped at MaxGrade, while the attribute above keeps the uncapped level.
        out += "<grade><currentgrade>" + QByteArray::number(qMin(record.Level, MaxGrade)) +
               "</currentgrade><count>1</count></grade>";
    }
    out += "</translation>\n   <translation id=\"1\">";
    writeText(out, "text", record.Bulgarian);
    out += "</translation>\n  </entry>\n";
    return out;
}

QByteArray tail(qint64 entries)
{
    QByteArray out = " </entries>\n <lessons>\n  <container>\n   <name>Lumo Vocabulary</name>\n";
    // One reference per entry, so the single lesson container holds all of them.
    for (qint64 i = 0; i < entries; ++i)
        out += "   <entry id=\"" + QByteArray::number(i) + "\"/>\n";
    out += "  </container>\n </lessons>\n</kvtml>\n";
    return out;
}

} // namespace Kvtml
