/*
 * Reads and writes Anki decks. Reading opens a .apkg zip or a bare SQLite collection, unpacks or
 * copies the collection into a temporary folder, and opens it read-only through Collection. It
 * then turns each note's HTML fields into plain text with plainText and takes its level from a
 * tag. Writing builds a fresh collection in a temporary folder with its tables, JSON settings,
 * notes and cards, zips it with an empty media list, and returns the zip's bytes. Every failure is
 * thrown as VocabError naming the user's file, not the temporary copy.
 */
#include "tools/AnkiPackage.h"

#include "store/Schema.h"
#include "tools/VocabError.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include <zip.h>

namespace Anki
{

namespace
{

// The character that joins a note's fields in the flds column: split on when reading, joined with
// when writing.
constexpr QChar FieldSeparator = QChar(0x1f);

// A database connection of its own, closed and unregistered when it goes out of scope.
class Collection
{
public:
    // Each instance registers its own connection name from a shared atomic counter, so several
    // collections may be open at once, even from several threads. shownPath, not the temporary
    // path, is what errors name.
    Collection(const QString& path, const QString& shownPath, bool readOnly)
        : m_name(QStringLiteral("lumo-anki-%1").arg(s_serial.fetchAndAddRelaxed(1))),
          m_shown(shownPath)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            throw VocabError(shownPath, m_db.lastError().text());
    }
    // The handle is reset before removeDatabase so that no copy of the connection is still in use
    // when its name is dropped.
    ~Collection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // Runs one statement forward-only and returns the query positioned before its first row; a
    // failing statement throws with the shown path.
    QSqlQuery run(const QString& statement)
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(statement))
            throw VocabError(m_shown, query.lastError().text());
        return query;
    }
    QSqlDatabase& db() { return m_db; }

private:
    static inline QAtomicInteger<int> s_serial = 0;
    QString m_name;
    QString m_shown;
    QSqlDatabase m_db;
};

// zip_discard frees the archive without writing anything back, which is all a read-only archive
// needs.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Unpacks the collection of the package at path into folder; returns the file it wrote.
QString unpackCollection(const QString& path, const QString& folder)
{
    // zip_open reports why it failed only through this code, which is then turned into text below.
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        throw VocabError(
            path,
            QCoreApplication::translate("AnkiPackage", "not a readable zip file: %1").arg(text));
    }
    // Newer packages hold both, the older form only for older programs.
    zip_int64_t index = -1;
    // The first name found wins, so collection.anki21 is preferred whenever a package holds both.
    for (const char* name : {"collection.anki21", "collection.anki2"}) {
        index = zip_name_locate(archive.get(), name, 0);
        if (index >= 0)
            break;
    }
    // No readable collection: a package holding only collection.anki21b gets its own message,
    // anything else the general one.
    if (index < 0) {
        if (zip_name_locate(archive.get(), "collection.anki21b", 0) >= 0)
            throw VocabError(path,
                             QCoreApplication::translate(
                                 "AnkiPackage", "a deck in the format of newer Anki versions only; "
                                                "export it again in Anki with \"Support older "
                                                "Anki versions\" checked"));
        throw VocabError(path, QCoreApplication::translate(
                                   "AnkiPackage", "a zip file without an Anki collection in it (a "
                                                  "spreadsheet? save it as CSV)"));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
        throw VocabError(path, QString::fromLocal8Bit(zip_strerror(archive.get())));
    const QString member = QString::fromUtf8(stat.name);
    const auto tooLarge = [&] {
        return VocabError(path, QCoreApplication::translate(
                                    "AnkiPackage", "%1 would unpack to more than %2 MB; refused")
                                    .arg(member)
                                    .arg(MaxMemberBytes / (1024 * 1024)));
    };
    // The declared size is checked first, before anything is unpacked; sizes the zip does not
    // declare are left to the count during unpacking.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(MaxMemberBytes))
        throw tooLarge();
    // Only members declaring more than 16 MB are ratio-checked, and qMax keeps a zero packed size
    // from dividing by zero. Example: 20 MB from 100 KB is about 204 times, above 100, so it is
    // refused; 10 MB passes this check at any ratio.
    if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE) &&
        stat.size > 16 * 1024 * 1024 &&
        stat.size / qMax<zip_uint64_t>(stat.comp_size, 1) > zip_uint64_t(MaxPackingRatio)) {
        throw VocabError(path, QCoreApplication::translate(
                                   "AnkiPackage", "%1 would unpack to %2 times its packed size, as "
                                                  "a zip bomb does; refused")
                                   .arg(member)
                                   .arg(stat.size / qMax<zip_uint64_t>(stat.comp_size, 1)));
    }

    std::unique_ptr<zip_file_t, ZipFileCloser> in(
        zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!in)
        throw VocabError(path,
                         QCoreApplication::translate("AnkiPackage", "cannot read %1: %2")
                             .arg(member, QString::fromLocal8Bit(zip_strerror(archive.get()))));
    const QString target = folder + QStringLiteral("/collection");
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw VocabError(
            target,
            QCoreApplication::translate("AnkiPackage", "cannot write: %1").arg(out.errorString()));
    // Unpacks in 64 KiB pieces, so memory use stays flat whatever the member's size.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0)
            throw VocabError(path,
                             QCoreApplication::translate("AnkiPackage", "%1 is damaged: %2")
                                 .arg(member, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
        if (got == 0)
            break;
        // The size the zip declares may be a lie.
        written += got;
        // The limit is checked against the bytes actually read, so a member whose declared size is
        // too small is still stopped at MaxMemberBytes.
        if (written > MaxMemberBytes)
            throw tooLarge();
        if (out.write(buffer.constData(), got) != got)
            throw VocabError(target, QCoreApplication::translate("AnkiPackage", "cannot write: %1")
                                         .arg(out.errorString()));
    }
    // A failed flush is reported here; the file itself is closed when out goes out of scope.
    if (!out.flush())
        throw VocabError(
            target,
            QCoreApplication::translate("AnkiPackage", "cannot write: %1").arg(out.errorString()));
    return target;
}

// The field names of each note type, by its id.
QHash<qint64, QStringList> fieldNames(Collection& collection)
{
    QHash<qint64, QStringList> names;
    // The col table has one row whose models column is a JSON object keyed by note type id; each
    // type lists its fields in flds. A missing row or unreadable JSON leaves the result empty, so
    // read then falls back to the first two columns.
    QSqlQuery models = collection.run(QStringLiteral("SELECT models FROM col"));
    if (models.next()) {
        const QJsonObject all = QJsonDocument::fromJson(models.value(0).toByteArray()).object();
        for (auto model = all.begin(); model != all.end(); ++model) {
            QStringList fields;
            for (const QJsonValue field : model.value().toObject().value(u"flds").toArray())
                fields.append(field.toObject().value(u"name").toString());
            names.insert(model.key().toLongLong(), fields);
        }
    }
    return names;
}

// Decodes an entity name given without its & and ;. A numeric one (#65 or #x41) must lie in
// 1..0x10FFFF; named ones are looked up case-blind. An empty result means unknown, and plainText
// then keeps the & as text.
QString entity(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(u"#x") || name.startsWith(u"#X")
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString();
    }
    static const QHash<QString, QString> named = {
        {u"amp"_qs, u"&"_qs},   {u"lt"_qs, u"<"_qs},   {u"gt"_qs, u">"_qs},
        {u"quot"_qs, u"\""_qs}, {u"apos"_qs, u"'"_qs}, {u"nbsp"_qs, u" "_qs},
    };
    return named.value(name.toString().toLower());
}

QString html(const QString& text)
{
    // Escaping comes first so that the references inserted below are not escaped again.
    QString out = text.toHtmlEscaped();
    // A bracket as a reference, so that a text such as "[sound:x.mp3]" is never taken for a sound
    // by Anki or by our import.
    out.replace(u'[', u"&#91;"_qs);
    // A bare carriage return is kept as a reference, so that only line feeds become <br>.
    out.replace(u'\r', u"&#13;"_qs);
    out.replace(u'\n', u"<br>"_qs);
    return out;
}

// What Anki checks a note's first field by: the first eight hex digits of its SHA-1.
qint64 checksum(const QString& text)
{
    // The first four hash bytes are read big-endian into an unsigned 32-bit value, so the result
    // is never negative: bytes 12 34 56 78 give 0x12345678.
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return qint64(quint32(quint8(hash[0])) << 24 | quint32(quint8(hash[1])) << 16 |
                  quint32(quint8(hash[2])) << 8 | quint32(quint8(hash[3])));
}

// The tag that keeps a note's level, in Anki's hierarchical form: Anki's browser lists the tags
// as one branch "level" with a leaf for each level, so that the words of a level are a click
// away, and the cards look as they did. A field would have shown the level as part of the word.
QString levelTag(int level)
{
    // Level 3 gives "level::3".
    return u"level::%1"_qs.arg(level);
}

// The level a note's tags keep (tags are separated by blanks and, in Anki, case-blind); 0 for a
// note without one, as the decks of other programs are.
int levelOf(const QString& tags)
{
    // The pattern is anchored and case-blind, so "Level::2" counts but "level::2x" does not. A tag
    // that does not match yields an empty capture, and toInt fails on it and on numbers too large
    // for an int. The first tag whose level is within Schema::MaxLevel wins.
    static const QRegularExpression tag(u"^level::([0-9]+)$"_qs,
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blanks(u"\\s+"_qs);
    for (const QString& each : tags.split(blanks, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int level = tag.match(each).captured(1).toInt(&ok);
        if (ok && level <= Schema::MaxLevel)
            return level;
    }
    return 0;
}

QString guid()
{
    // A random 64-bit number written in base 36, at most 13 characters.
    quint64 value = QRandomGenerator::global()->generate64();
    return QString::number(value, 36);
}

} // namespace

// Walks the HTML one character at a time. Sound references, tags and known entities are consumed
// whole; every other character is copied. Block tags do not write a line break at once but set
// pendingBreak, which emit honours only before more text.
QString plainText(QStringView html, qint64* media)
{
    QString out;
    out.reserve(html.size());
    bool pendingBreak = false;
    // Writes the pending break only between pieces of text, so block tags at the start or end add
    // nothing and several block tags in a row give one break. Example: "<div>a</div><div>b</div>"
    // gives "a\nb": the first <div> finds out empty, and the break set by "</div><div>" is written
    // before "b".
    const auto emit = [&](QStringView text) {
        if (text.isEmpty())
            return;
        if (pendingBreak && !out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
        pendingBreak = false;
        out += text;
    };
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        // A "[sound:" without a closing bracket is not a reference; the bracket falls through and
        // is copied as text.
        if (c == u'[' && html.mid(i).startsWith(u"[sound:")) {
            const qsizetype end = html.indexOf(u']', i);
            if (end > 0) {
                if (media)
                    ++*media;
                i = end + 1;
                continue;
            }
        }
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            // A '<' never closed: the rest of the field is kept as text.
            if (end < 0) {
                emit(html.mid(i));
                break;
            }
            // The tag's name is its leading letters and digits after an optional '/'; attributes
            // are ignored, and a comment or doctype gives an empty name and is dropped.
            QStringView tag = html.mid(i + 1, end - i - 1).trimmed();
            const bool closing = tag.startsWith(u'/');
            if (closing)
                tag = tag.mid(1);
            qsizetype nameEnd = 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QString name = tag.first(nameEnd).toString().toLower();
            // <br> writes its break at once, unlike block tags, so "a<br><br>b" keeps two line
            // breaks.
            if (name == u"br")
                emit(u"\n");
            else if (name == u"div" || name == u"p" || name == u"li" || name == u"tr")
                pendingBreak = pendingBreak || closing || !out.isEmpty();
            else if (name == u"img" && media)
                ++*media;
            i = end + 1;
            continue;
        }
        // A ';' more than ten characters on, or an unknown name, leaves the '&' as an ordinary
        // character.
        if (c == u'&') {
            const qsizetype end = html.indexOf(u';', i);
            if (end > i + 1 && end - i <= 10) {
                const QString decoded = entity(html.mid(i + 1, end - i - 1));
                if (!decoded.isEmpty()) {
                    emit(decoded);
                    i = end + 1;
                    continue;
                }
            }
        }
        emit(html.mid(i, 1));
        ++i;
    }
    return out;
}

SourceWords read(const QString& path, const QStringList& fields)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        throw VocabError(
            path,
            QCoreApplication::translate("AnkiPackage", "cannot read: %1").arg(probe.errorString()));
    // A bare SQLite database begins with this header; anything else is taken for a zip.
    const bool bare = probe.read(16).startsWith("SQLite format 3");
    probe.close();

    // The folder and everything unpacked into it is deleted on return. The collection opened below
    // is declared later, so it is closed before the folder goes.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw VocabError(path, QCoreApplication::translate(
                                   "AnkiPackage", "cannot make a temporary folder to read it in"));
    // A bare collection is read from a copy: even a reading connection leaves its log files
    // beside a database in log mode, and Anki may hold the file open.
    QString collectionPath = folder.filePath(QStringLiteral("collection"));
    if (bare) {
        if (QFileInfo(path).size() > MaxMemberBytes)
            throw VocabError(path, QCoreApplication::translate(
                                       "AnkiPackage", "a collection larger than %1 MB; refused")
                                       .arg(MaxMemberBytes / (1024 * 1024)));
        if (!QFile::copy(path, collectionPath))
            throw VocabError(
                path, QCoreApplication::translate("AnkiPackage", "cannot copy it to read it"));
    } else {
        collectionPath = unpackCollection(path, folder.path());
    }

    SourceWords words;
    // The name is only marked for translation here and stored untranslated.
    words.positionName = QLatin1String(QT_TRANSLATE_NOOP("SourceFormat", "note"));
    Collection collection(collectionPath, path, true);
    // A readable SQLite file without a notes table is not a collection.
    if (!collection.db().tables().contains(QStringLiteral("notes")))
        throw VocabError(
            path, QCoreApplication::translate("AnkiPackage",
                                              "an SQLite database that is not an Anki collection"));
    const QHash<qint64, QStringList> names = fieldNames(collection);
    // Per note type, the columns of English, Bulgarian and Transcription, worked out at the type's
    // first note; -1 stands for no column, which field() turns into empty text.
    QHash<qint64, std::vector<qsizetype>> columnsOf;
    QSqlQuery notes =
        collection.run(QStringLiteral("SELECT id, mid, flds, tags FROM notes ORDER BY id"));
    while (notes.next()) {
        const qint64 id = notes.value(0).toLongLong();
        const qint64 type = notes.value(1).toLongLong();
        const QStringList values = notes.value(2).toString().split(FieldSeparator);
        auto columns = columnsOf.find(type);
        if (columns == columnsOf.end()) {
            // Without names the first two columns are English and Bulgarian and there is no
            // transcription.
            std::vector<qsizetype> found = {0, 1, -1};
            const QStringList known = names.value(type);
            // Names given by the caller replace the defaults one by one: with a single name only
            // English is looked up, Bulgarian stays in column 1, and names past the third are
            // ignored.
            QStringList wanted = fields;
            // A deck of ours, or one made like it, names its fields.
            if (wanted.isEmpty() && known.contains(u"English"_qs, Qt::CaseInsensitive) &&
                known.contains(u"Bulgarian"_qs, Qt::CaseInsensitive)) {
                wanted = {u"English"_qs, u"Bulgarian"_qs};
                if (known.contains(u"Transcription"_qs, Qt::CaseInsensitive))
                    wanted.append(u"Transcription"_qs);
            }
            for (qsizetype i = 0; i < wanted.size() && i < 3; ++i) {
                found[size_t(i)] = -1;
                // The search does not stop at a match, so with two fields of the same name the
                // later one is used.
                for (qsizetype k = 0; k < known.size(); ++k) {
                    if (known[k].compare(wanted[i], Qt::CaseInsensitive) == 0)
                        found[size_t(i)] = k;
                }
                if (found[size_t(i)] < 0)
                    throw VocabError(path, QCoreApplication::translate(
                                               "AnkiPackage", "note %1: its note type has no field "
                                                              "\"%2\" (it has: %3)")
                                               .arg(id)
                                               .arg(wanted[i], known.join(u", "_qs)));
            }
            columns = columnsOf.insert(type, found);
        }
        // Each field is turned into plain text, and every sound or picture dropped from it is
        // added to words.droppedMedia.
        const auto field = [&](qsizetype column) {
            return column >= 0 && column < values.size()
                       ? plainText(values[column], &words.droppedMedia)
                       : QString(QLatin1String(""));
        };
        SourceWord word;
        word.position = id;
        word.record.English = field((*columns)[0]);
        word.record.Bulgarian = field((*columns)[1]);
        word.record.Transcription = field((*columns)[2]);
        // A note without a level tag gets 0.
        word.record.Level = levelOf(notes.value(3).toString());
        words.words.push_back(std::move(word));
    }
    return words;
}

// Builds the whole deck in a temporary folder and returns the bytes of the zip; the folder and its
// files are deleted on return.
QByteArray package(const std::vector<TEnBgRecord>& records, const QString& file)
{
    const auto fail = [&](const QString& why) {
        return VocabError(
            file, QCoreApplication::translate("AnkiPackage", "cannot make the deck: %1").arg(why));
    };
    QTemporaryDir folder;
    if (!folder.isValid())
        throw fail(QCoreApplication::translate("AnkiPackage", "no temporary folder"));
    const QString collectionPath = folder.filePath(QStringLiteral("collection.anki2"));
    // The time in milliseconds seeds every id: the note type is now, the deck now + 1, and note
    // and card i both now + i, which never clash because each lives in its own table.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 modelId = now;
    const qint64 deckId = now + 1;
    {
        // The scope closes the connection before the database file is zipped below.
        Collection collection(collectionPath, file, false);
        // An empty collection's tables and indexes, created one by one; the col row below gives it
        // version 11.
        for (const char* statement : {
                 "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not "
                 "null, scm integer not null, ver integer not null, dty integer not null, usn "
                 "integer not null, ls integer not null, conf text not null, models text not "
                 "null, decks text not null, dconf text not null, tags text not null)",
                 "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not "
                 "null, mod integer not null, usn integer not null, tags text not null, flds text "
                 "not null, sfld integer not null, csum integer not null, flags integer not null, "
                 "data text not null)",
                 "CREATE TABLE cards (id integer primary key, nid integer not null, did integer "
                 "not null, ord integer not null, mod integer not null, usn integer not null, "
                 "type integer not null, queue integer not null, due integer not null, ivl "
                 "integer not null, factor integer not null, reps integer not null, lapses "
                 "integer not null, left integer not null, odue integer not null, odid integer "
                 "not null, flags integer not null, data text not null)",
                 "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer "
                 "not null, ease integer not null, ivl integer not null, lastIvl integer not "
                 "null, factor integer not null, time integer not null, type integer not null)",
                 "CREATE TABLE graves (usn integer not null, oid integer not null, type integer "
                 "not null)",
                 "CREATE INDEX ix_notes_usn on notes (usn)",
                 "CREATE INDEX ix_cards_usn on cards (usn)",
                 "CREATE INDEX ix_revlog_usn on revlog (usn)",
                 "CREATE INDEX ix_cards_nid on cards (nid)",
                 "CREATE INDEX ix_cards_sched on cards (did, queue, due)",
                 "CREATE INDEX ix_revlog_cid on revlog (cid)",
                 "CREATE INDEX ix_notes_csum on notes (csum)",
             })
            collection.run(QString::fromLatin1(statement));

        const auto field = [](const char* name, int ord) {
            return QJsonObject{{u"name"_qs, QLatin1String(name)},
                               {u"ord"_qs, ord},
                               {u"sticky"_qs, false},
                               {u"rtl"_qs, false},
                               {u"font"_qs, u"Arial"_qs},
                               {u"size"_qs, 20},
                               {u"media"_qs, QJsonArray()}};
        };
        // One card template: the English word on the front; on the back the front again, the
        // transcription in brackets, and the Bulgarian. The field order here must match the order
        // in which flds is joined below.
        const QJsonObject model{
            {u"id"_qs, modelId},
            {u"name"_qs, u"Lumo Vocabulary"_qs},
            {u"type"_qs, 0},
            {u"mod"_qs, now / 1000},
            {u"usn"_qs, -1},
            {u"sortf"_qs, 0},
            {u"did"_qs, deckId},
            {u"tmpls"_qs,
             QJsonArray{QJsonObject{
                 {u"name"_qs, u"Card 1"_qs},
                 {u"ord"_qs, 0},
                 {u"qfmt"_qs, u"{{English}}"_qs},
                 {u"afmt"_qs,
                  u"{{FrontSide}}<hr id=answer>[{{Transcription}}]<br>{{Bulgarian}}"_qs},
                 {u"did"_qs, QJsonValue::Null},
                 {u"bqfmt"_qs, u""_qs},
                 {u"bafmt"_qs, u""_qs}}}},
            {u"flds"_qs,
             QJsonArray{field("English", 0), field("Transcription", 1), field("Bulgarian", 2)}},
            {u"css"_qs, u".card { font-family: arial; font-size: 20px; text-align: center; }"_qs},
            {u"latexPre"_qs, u""_qs},
            {u"latexPost"_qs, u""_qs},
            {u"tags"_qs, QJsonArray()},
            {u"vers"_qs, QJsonArray()},
            {u"req"_qs, QJsonArray{QJsonArray{0, u"any"_qs, QJsonArray{0}}}},
        };
        const auto deck = [&](qint64 id, const QString& name) {
            return QJsonObject{
                {u"id"_qs, id},
                {u"name"_qs, name},
                {u"desc"_qs, u""_qs},
                {u"mod"_qs, now / 1000},
                {u"usn"_qs, -1},
                {u"collapsed"_qs, false},
                {u"dyn"_qs, 0},
                {u"conf"_qs, 1},
                {u"extendNew"_qs, 10},
                {u"extendRev"_qs, 50},
                {u"newToday"_qs, QJsonArray{0, 0}},
                {u"revToday"_qs, QJsonArray{0, 0}},
                {u"lrnToday"_qs, QJsonArray{0, 0}},
                {u"timeToday"_qs, QJsonArray{0, 0}},
            };
        };
        // The Default deck with id 1 is kept beside the words' own deck, which conf makes the
        // current one.
        const QJsonObject decks{{u"1"_qs, deck(1, u"Default"_qs)},
                                {QString::number(deckId), deck(deckId, u"Lumo Vocabulary"_qs)}};
        const QJsonObject conf{{u"curDeck"_qs, deckId},
                               {u"curModel"_qs, QString::number(modelId)},
                               {u"nextPos"_qs, qint64(records.size()) + 1}};
        const QJsonObject dconf{{u"1"_qs, QJsonObject{{u"id"_qs, 1},
                                                      {u"name"_qs, u"Default"_qs},
                                                      {u"mod"_qs, 0},
                                                      {u"usn"_qs, 0},
                                                      {u"maxTaken"_qs, 60},
                                                      {u"autoplay"_qs, true},
                                                      {u"timer"_qs, 0},
                                                      {u"replayq"_qs, true},
                                                      {u"dyn"_qs, false}}}};
        const auto json = [](const QJsonObject& object) {
            return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        };

        QSqlQuery col(collection.db());
        // Anki keeps a list of the collection's tags beside the notes' own.
        QJsonObject tags;
        // The JSON object's keys drop duplicate levels, so each level's tag is listed once.
        for (const TEnBgRecord& record : records)
            tags.insert(levelTag(record.Level), -1);
        // crt is in seconds while mod and scm are in milliseconds.
        col.prepare(QStringLiteral("INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, "
                                   "?)"));
        col.addBindValue(now / 1000);
        col.addBindValue(now);
        col.addBindValue(now);
        col.addBindValue(json(conf));
        col.addBindValue(json(QJsonObject{{QString::number(modelId), model}}));
        col.addBindValue(json(decks));
        col.addBindValue(json(dconf));
        col.addBindValue(json(tags));
        if (!col.exec())
            throw fail(col.lastError().text());

        // All notes and cards are written in one transaction.
        collection.run(QStringLiteral("BEGIN"));
        QSqlQuery note(collection.db());
        // Columns: id, guid, note type, mod, usn, tags, flds, sort field, checksum, flags and
        // data.
        note.prepare(
            QStringLiteral("INSERT INTO notes VALUES (?, ?, ?, ?, -1, ?, ?, ?, ?, 0, '')"));
        QSqlQuery card(collection.db());
        // Each card is new (type and queue 0), of template 0, in the words' deck, with due as its
        // position among the new cards.
        card.prepare(QStringLiteral(
            "INSERT INTO cards VALUES (?, ?, ?, 0, ?, -1, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')"));
        for (size_t i = 0; i < records.size(); ++i) {
            const TEnBgRecord& record = records[i];
            const qint64 id = now + qint64(i);
            note.addBindValue(id);
            note.addBindValue(guid());
            note.addBindValue(modelId);
            note.addBindValue(now / 1000);
            // Anki writes a note's tags with a blank on either side.
            note.addBindValue(u' ' + levelTag(record.Level) + u' ');
            // Each field is escaped on its own, so a value holding U+001F or markup cannot break
            // the field list.
            note.addBindValue(html(record.English) + FieldSeparator + html(record.Transcription) +
                              FieldSeparator + html(record.Bulgarian));
            // The sort field and the checksum come from the English text as given, not its HTML.
            note.addBindValue(record.English);
            note.addBindValue(checksum(record.English));
            if (!note.exec())
                throw fail(note.lastError().text());
            card.addBindValue(id);
            card.addBindValue(id);
            card.addBindValue(deckId);
            card.addBindValue(now / 1000);
            // Positions start at 1, in the order of records.
            card.addBindValue(qint64(i) + 1);
            if (!card.exec())
                throw fail(card.lastError().text());
        }
        collection.run(QStringLiteral("COMMIT"));
    }

    const QString zipPath = folder.filePath(QStringLiteral("deck.apkg"));
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw fail(QCoreApplication::translate("AnkiPackage", "cannot create the zip file"));
    // The media list is an empty JSON object; sizeof - 1 leaves out the terminating zero.
    static const char media[] = "{}";
    // A source that was not added is still ours to free.
    const auto add = [&](const char* name, zip_source_t* source) {
        if (!source)
            return false;
        if (zip_file_add(archive, name, source, 0) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    // Stops at the first failure. zip_close writes and frees the archive on success; on failure
    // the archive is still open, so its error is read before zip_discard frees it.
    if (!add("collection.anki2",
             zip_source_file(archive, QFile::encodeName(collectionPath).constData(), 0, 0)) ||
        !add("media", zip_source_buffer(archive, media, sizeof media - 1, 0)) ||
        zip_close(archive) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        throw fail(why);
    }
    QFile zipped(zipPath);
    if (!zipped.open(QIODevice::ReadOnly))
        throw fail(zipped.errorString());
    // The whole package is read into memory before the folder holding it is deleted.
    return zipped.readAll();
}

} // namespace Anki
