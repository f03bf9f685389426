#include "platform/ValueStore.h"

#include "platform/BaseFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A settings key holds a few dozen short values; anything this big is not one of ours, and reading
// it whole could take the program's memory with it.
constexpr qint64 MaxFileSize = 1024 * 1024;

const QLatin1String Header5("Windows Registry Editor Version 5.00");
const QLatin1String Header4("REGEDIT4");

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QStringView chopTrailingSpace(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

QStringView skipLeadingSpace(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    return text;
}

QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            result += u'\\';
        result += c;
    }
    result += u'"';
    return result;
}

// Reads a quoted name or string at the start of text and moves text past it. Only \\ and \" are
// escapes in a .reg file; any other backslash means the line is not one regedit wrote.
std::optional<QString> takeQuoted(QStringView& text)
{
    if (text.isEmpty() || text.front() != u'"')
        return std::nullopt;
    QString result;
    qsizetype i = 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"') {
            text = text.sliced(i + 1);
            return result;
        }
        if (c == u'\\') {
            if (i + 1 >= text.size() || (text[i + 1] != u'\\' && text[i + 1] != u'"'))
                return std::nullopt;
            ++i;
        }
        result += text[i];
        ++i;
    }
    return std::nullopt;
}

// The bytes of a hex value on one of its lines: pairs of hex digits and commas, with a backslash
// at the end when the value goes on on the next line.
bool isHexBody(QStringView body, bool& continues)
{
    body = chopTrailingSpace(body);
    continues = body.endsWith(u'\\');
    if (continues)
        body.chop(1);
    return std::all_of(body.begin(), body.end(),
                       [](QChar c) { return isHexDigit(c) || c == u',' || isSpace(c); });
}

struct ParsedLine {
    ValueStore::Value value;
    bool isDefault = false;
    // The value is a hex one whose line ends in a backslash.
    bool continues = false;
};

// The part after '=': a string, a dword, hex bytes of any type, or a deletion.
bool parsePayload(QStringView payload, ParsedLine& line)
{
    ValueStore::Value& value = line.value;
    if (payload.startsWith(u'"')) {
        QStringView rest = payload;
        const auto text = takeQuoted(rest);
        if (!text || !chopTrailingSpace(rest).isEmpty())
            return false;
        value.type = ValueStore::Type::String;
        value.text = *text;
        return true;
    }
    value.type = ValueStore::Type::Other;
    value.text = payload.toString();
    if (payload.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QStringView digits = chopTrailingSpace(payload.sliced(6));
        if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
            return false;
        value.type = ValueStore::Type::Number;
        value.number = digits.toUInt(nullptr, 16);
        value.text.clear();
        return true;
    }
    if (chopTrailingSpace(payload) == u"-")
        return true;
    if (!payload.startsWith(u"hex", Qt::CaseInsensitive))
        return false;
    QStringView rest = payload.sliced(3);
    if (rest.startsWith(u'(')) {
        const qsizetype close = rest.indexOf(u')');
        const QStringView kind = close < 0 ? QStringView() : rest.sliced(1, close - 1);
        if (kind.isEmpty() || kind.size() > 8 || !std::all_of(kind.begin(), kind.end(), isHexDigit))
            return false;
        rest = rest.sliced(close + 1);
    }
    if (!rest.startsWith(u':'))
        return false;
    return isHexBody(rest.sliced(1), line.continues);
}

// "Name"=payload or @=payload, with blanks allowed around the '='.
std::optional<ParsedLine> parseValueLine(QStringView text)
{
    ParsedLine line;
    text = skipLeadingSpace(text);
    if (text.startsWith(u'@')) {
        line.isDefault = true;
        text = text.sliced(1);
    } else {
        const auto name = takeQuoted(text);
        if (!name)
            return std::nullopt;
        line.value.name = *name;
    }
    text = skipLeadingSpace(text);
    if (!text.startsWith(u'='))
        return std::nullopt;
    if (!parsePayload(skipLeadingSpace(text.sliced(1)), line))
        return std::nullopt;
    return line;
}

QString formatLine(const ValueStore::Value& value)
{
    switch (value.type) {
    case ValueStore::Type::Number:
        return escaped(value.name) +
               QStringLiteral("=dword:%1").arg(value.number, 8, 16, QChar(u'0'));
    case ValueStore::Type::String:
        return escaped(value.name) + u'=' + escaped(value.text);
    case ValueStore::Type::Other:
    case ValueStore::Type::Missing:
        break;
    }
    return escaped(value.name) + u'=' + value.text;
}

bool fitsOnLine(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar(0));
}

// Names are matched without regard to case: a .reg file exported elsewhere may spell a name with
// other capitals than ours, and it still means the same value.
template <typename Entries> auto findNamed(Entries& entries, const QString& name)
{
    return std::find_if(entries.begin(), entries.end(), [&name](const auto& entry) {
        return entry.named && entry.value.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// A key name becomes a file name; one that could reach outside our folder is not a key of ours.
bool isPlainKeyName(const QString& keyName)
{
    return !keyName.isEmpty() && keyName != u"." && keyName != u".." && !keyName.contains(u'/') &&
           !keyName.contains(u'\\') && !keyName.contains(QChar(0));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notARegularFile()
{
    return QCoreApplication::translate("ValueStore", "it is not a regular file");
}

// Reads a whole regular file, or its first `limit` bytes (limit -1: no limit). The type is looked
// at before the file is opened, and the file is opened without blocking: a FIFO left in the place
// of a settings file would otherwise hang the program, and opening a device can have effects of
// its own.
struct FileRead {
    QByteArray bytes;
    bool missing = false;
    // More bytes followed the limit.
    bool cutShort = false;
    QString error;
};

FileRead readRegularFile(const QString& path, qint64 limit)
{
    FileRead result;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {
    };
    if (::stat(name.constData(), &info) != 0) {
        // A file in the place of one of the folders leaves no key either.
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.error = result.missing ? QString() : systemReason(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = notARegularFile();
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = systemReason(errno);
        return result;
    }
    // The file may have been swapped between the two looks.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = notARegularFile();
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result.error = systemReason(errno);
            break;
        }
        if (count == 0)
            break;
        result.bytes.append(buffer, count);
        if (limit >= 0 && result.bytes.size() > limit) {
            result.bytes.truncate(limit);
            result.cutShort = true;
            break;
        }
    }
    ::close(fd);
    return result;
}

// Empty when the path names a regular file (through links) or nothing yet; otherwise why it
// may not be replaced.
QString replaceableReason(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    return S_ISREG(info.st_mode) ? QString() : notARegularFile();
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString& error)
{
    // The folder may have been removed while the program ran; put it back rather than lose the
    // settings.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes through a symbolic link to the file it names. Unbuffered, a failed write
    // is seen at once.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // The new file takes the old one's place only once its bytes are on the disk: QSaveFile
    // would rename it whether or not they got there, and a power cut could then leave neither.
    if (::fdatasync(file.handle()) != 0) {
        error = systemReason(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Makes the folder and those above it; empty when it is there, else why it cannot be.
QString makeFolder(const QString& folder)
{
    if (QDir().mkpath(folder))
        return {};
    // QDir does not say why; the first step from the nearest existing folder does.
    QStringList missing;
    QFileInfo place(QDir::cleanPath(folder));
    while (!place.exists() && !place.isSymLink() && place.absoluteFilePath() != u"/") {
        missing.prepend(place.absoluteFilePath());
        place = QFileInfo(place.absolutePath());
    }
    if (!place.isDir())
        return QCoreApplication::translate("ValueStore", "%1 is not a folder")
            .arg(QDir::toNativeSeparators(place.filePath()));
    if (!missing.isEmpty() && ::mkdir(QFile::encodeName(missing.first()).constData(), 0777) != 0)
        return systemReason(errno);
    return QCoreApplication::translate("ValueStore", "%1 cannot be made")
        .arg(QDir::toNativeSeparators(folder));
}

// Whether every line of the backup read is also a line of bytes, so that overwriting it loses
// nothing; a backup that could not be read whole is never overwritten.
bool backupCoveredBy(const FileRead& backup, const QByteArray& bytes)
{
    if (!backup.error.isEmpty() || backup.cutShort)
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& line : backup.bytes.split('\n')) {
        if (!line.isEmpty() && !lines.contains(line))
            return false;
    }
    return true;
}

// Keeps bytes, the old content of keyFile, in its backup: <key>.reg.bak, or where that holds lines
// that bytes does not, the first of <key>.reg.bak.1, .bak.2, ... that is free or holds nothing
// more than bytes.
template <typename Fail> void backUp(const QString& keyFile, const QByteArray& bytes, Fail fail)
{
    constexpr int Places = 100;
    for (int i = 0; i < Places; ++i) {
        const QString place =
            ValueStore::backupPath(keyFile) + (i == 0 ? QString() : QStringLiteral(".%1").arg(i));
        const FileRead backup = readRegularFile(place, MaxFileSize);
        const bool regular = backup.error != notARegularFile();
        if (backup.missing || backupCoveredBy(backup, bytes) || !regular) {
            // A place that is not a regular file cannot take the backup: the file is then not
            // replaced.
            QString error = regular ? QString() : notARegularFile();
            if (error.isEmpty() && writeAtomically(place, bytes, error))
                return;
            fail(place, error);
        }
    }
    fail(ValueStore::backupPath(keyFile),
         QCoreApplication::translate("ValueStore",
                                     "%1 backups hold lines the file has lost; move them away")
             .arg(Places));
}

// One line of the file: its bytes as they will be written back (UTF-8), and its text when it
// could be decoded.
struct RawLine {
    QByteArray bytes;
    std::optional<QString> text;
};

// regedit writes UTF-16LE with a byte order mark; we and hand-made files write UTF-8. Each line
// is decoded by itself, so that bytes that are not text spoil only their own line.
QList<RawLine> splitLines(QByteArray bytes, bool& damaged)
{
    QList<RawLine> lines;
    if (bytes.startsWith("\xff\xfe")) {
        bytes = bytes.sliced(2);
        if (bytes.size() % 2 != 0) {
            bytes.chop(1);
            damaged = true;
        }
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        damaged = damaged || decoder.hasError();
        for (QStringView line : QStringView(text).split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            lines.append(RawLine{line.toUtf8(), line.toString()});
        }
        return lines;
    }
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    for (QByteArray& line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(line);
        lines.append(
            RawLine{line, decoder.hasError() ? std::nullopt : std::optional(std::move(text))});
    }
    return lines;
}

} // namespace

ValueStore::ValueStore(QString keyName, QString path)
    : m_keyName(std::move(keyName)), m_path(std::move(path))
{
}

QString ValueStore::filePath(const QString& keyName)
{
    return BaseFolders::configHome() + QStringLiteral("/morvane/") + keyName +
           QStringLiteral(".reg");
}

QString ValueStore::backupPath(const QString& keyFile)
{
    return keyFile + QStringLiteral(".bak");
}

std::optional<ValueStore> ValueStore::open(const QString& keyName, OpenMode mode)
{
    if (!isPlainKeyName(keyName))
        return std::nullopt;
    ValueStore store(keyName, filePath(keyName));
    const QString error = store.load();
    if (mode == OpenMode::Existing) {
        if (!error.isEmpty() || !QFileInfo(store.m_path).isFile())
            return std::nullopt;
        return store;
    }
    if (!error.isEmpty())
        throw ValueStoreError(QCoreApplication::translate("ValueStore", "Cannot save %1: %2")
                                  .arg(QDir::toNativeSeparators(store.m_path), error)
                                  .toStdString());
    // A key whose folder cannot be made (a file in its place, a configuration folder the user
    // may not write) would lose every value written to it: the caller is told why.
    if (const QString reason = makeFolder(QFileInfo(store.m_path).absolutePath());
        !reason.isEmpty())
        throw ValueStoreError(QCoreApplication::translate("ValueStore", "Cannot save %1: %2")
                                  .arg(QDir::toNativeSeparators(store.m_path), reason)
                                  .toStdString());
    return store;
}

QString ValueStore::load()
{
    // One byte past the limit is enough to know the file is over it, whatever size it claims.
    FileRead file = readRegularFile(m_path, MaxFileSize);
    if (!file.error.isEmpty())
        return file.error;
    if (!file.missing)
        parse(std::move(file.bytes), file.cutShort);
    return {};
}

// Every line is read by itself, and a line that cannot be read costs only itself: the values on
// the other lines still read, and the line is kept to be written back as it stood. A line cannot
// be read when
//  - it is not text (neither UTF-16LE after a byte order mark nor UTF-8), or holds a NUL or a
//    carriage return that does not end it;
//  - it is not blank, a ';' comment, the header "Windows Registry Editor Version 5.00" or
//    "REGEDIT4" before anything else, a section "[...]", a value line inside a section
//    ("Name"=... or @=...) whose value parses, or the next line of a hex value whose line ended
//    in a backslash.
// A value parses when it is a "string" with no escapes but \\ and \", dword: with exactly eight
// hex digits, hex: or hex(<type>): with hex bytes, or a deletion (-).
// A file over MaxFileSize is read up to its last whole line before the limit.
void ValueStore::parse(QByteArray bytes, bool cutShort)
{
    bool damaged = cutShort;
    QList<RawLine> lines = splitLines(std::move(bytes), damaged);
    // The last line was cut at the limit.
    if (cutShort && !lines.isEmpty())
        lines.removeLast();

    enum class Place { BeforeSection, OwnSection, LaterSections };
    Place place = Place::BeforeSection;
    bool headerSeen = false;
    bool anythingSeen = false;
    std::vector<Entry> entries;
    QList<QByteArray> leading;
    QList<QByteArray> trailing;
    // A hex value whose line ended in a backslash goes on on the next line; in our own section
    // the lines are added to this entry.
    bool continues = false;
    std::size_t continued = 0;
    // Where each name (case folded) stands in entries; a file near the size limit holds tens of
    // thousands of names, too many to look each one up in the others.
    QHash<QString, std::size_t> positions;

    const auto keep = [&](const QByteArray& line) {
        damaged = true;
        if (place == Place::BeforeSection) {
            leading += line;
        } else if (place == Place::OwnSection) {
            const QString text = QString::fromUtf8(line);
            QStringView name = skipLeadingSpace(text);
            entries.push_back(Entry{{}, false, line, takeQuoted(name).value_or(QString())});
        } else {
            trailing += line;
        }
    };

    for (const RawLine& raw : lines) {
        if (!raw.text || raw.text->contains(QChar(0)) || raw.text->contains(u'\r')) {
            continues = false;
            keep(raw.bytes);
            continue;
        }
        const QString& line = *raw.text;
        const QStringView trimmed = QStringView(line).trimmed();

        if (continues) {
            if (!trimmed.isEmpty() && isHexBody(trimmed, continues)) {
                if (place == Place::LaterSections) {
                    trailing += raw.bytes;
                } else {
                    Entry& entry = entries[continued];
                    entry.lines += '\n' + raw.bytes;
                    entry.value.text += u'\n' + line;
                }
                continue;
            }
            // The hex value ends short of what its last line promised; this line is read as
            // whatever it is.
            continues = false;
            damaged = true;
        }
        if (trimmed.isEmpty()) {
            if (place == Place::LaterSections)
                trailing += QByteArray();
            continue;
        }
        if (trimmed.startsWith(u';')) {
            if (place == Place::OwnSection)
                entries.push_back(Entry{{}, false, raw.bytes, {}});
            else if (place == Place::LaterSections)
                trailing += raw.bytes;
            continue;
        }
        const bool firstLine = !anythingSeen;
        anythingSeen = true;
        if (trimmed == Header5 || trimmed == Header4) {
            if (firstLine)
                headerSeen = true;
            else
                keep(raw.bytes);
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                keep(raw.bytes);
            } else if (place == Place::BeforeSection) {
                place = Place::OwnSection;
            } else {
                place = Place::LaterSections;
                trailing += raw.bytes;
            }
            continue;
        }
        auto parsed = place == Place::BeforeSection ? std::nullopt : parseValueLine(line);
        if (!parsed) {
            keep(raw.bytes);
            continue;
        }
        continues = parsed->continues;
        if (place == Place::LaterSections) {
            trailing += raw.bytes;
            continue;
        }
        Entry entry{std::move(parsed->value), !parsed->isDefault, raw.bytes, {}};
        // A name met twice takes its last value: a line added below an old one by hand is the
        // later word.
        if (entry.named) {
            const QString folded = entry.value.name.toCaseFolded();
            const auto position = positions.constFind(folded);
            if (position != positions.constEnd()) {
                entries[*position] = std::move(entry);
                continued = *position;
                continue;
            }
            positions.insert(folded, entries.size());
        }
        continued = entries.size();
        entries.push_back(std::move(entry));
    }

    while (!trailing.isEmpty() && trailing.last().isEmpty())
        trailing.removeLast();
    m_entries = std::move(entries);
    m_leadingLines = std::move(leading);
    m_trailingSections = std::move(trailing);
    m_backUpFirst = damaged || continues || (anythingSeen && !headerSeen);
}

QByteArray ValueStore::serialize(const std::vector<Entry>& entries) const
{
    // The key's own section always names this key, whatever an export dropped in called it; the
    // lines around it are written back as they came.
    QByteArray text = QByteArray(Header5.data(), Header5.size()) + '\n';
    for (const QByteArray& line : m_leadingLines)
        text += line + '\n';
    text += "\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\" + m_keyName.toUtf8() + "]\n";
    for (const Entry& entry : entries)
        text += entry.lines + '\n';
    text += '\n';
    for (const QByteArray& line : m_trailingSections)
        text += line + '\n';
    if (!m_trailingSections.isEmpty())
        text += '\n';
    return text;
}

ValueStore::Type ValueStore::type(const QString& name) const
{
    const auto entry = findNamed(m_entries, name);
    return entry == m_entries.end() ? Type::Missing : entry->value.type;
}

std::optional<quint32> ValueStore::readNumber(const QString& name) const
{
    const auto entry = findNamed(m_entries, name);
    if (entry == m_entries.end() || entry->value.type != Type::Number)
        return std::nullopt;
    return entry->value.number;
}

std::optional<QString> ValueStore::readString(const QString& name) const
{
    const auto entry = findNamed(m_entries, name);
    if (entry == m_entries.end() || entry->value.type != Type::String)
        return std::nullopt;
    return entry->value.text;
}

void ValueStore::writeNumber(const QString& name, quint32 value)
{
    write({Value{name, Type::Number, value, {}}});
}

void ValueStore::writeString(const QString& name, const QString& value)
{
    write({Value{name, Type::String, 0, value}});
}

bool ValueStore::deleteValue(const QString& name)
{
    std::vector<Entry> entries = m_entries;
    const auto entry = findNamed(entries, name);
    if (entry == entries.end())
        return false;
    entries.erase(entry);
    saveOrThrow(std::move(entries));
    return true;
}

void ValueStore::write(const std::vector<Value>& values)
{
    std::vector<Entry> entries = m_entries;
    for (Value value : values) {
        if (!fitsOnLine(value.name) || !fitsOnLine(value.text))
            throw ValueStoreError(
                QCoreApplication::translate(
                    "ValueStore",
                    "Cannot write \"%1\" to %2: a line break or NUL cannot be stored there")
                    .arg(value.name, QDir::toNativeSeparators(m_path))
                    .toStdString());
        // A damaged line meant for this value goes: the value is written once, and the line's
        // bytes are in the backup, which is made before the file is first replaced.
        std::erase_if(entries, [&value](const Entry& entry) {
            return !entry.damagedName.isEmpty() &&
                   entry.damagedName.compare(value.name, Qt::CaseInsensitive) == 0;
        });
        const auto existing = findNamed(entries, value.name);
        if (existing != entries.end()) {
            // A value keeps the spelling it was created with, so that a rewrite changes no more of
            // a hand-written file than the value itself.
            value.name = existing->value.name;
            existing->lines = formatLine(value).toUtf8();
            existing->value = std::move(value);
        } else {
            QByteArray lines = formatLine(value).toUtf8();
            entries.push_back(Entry{std::move(value), true, std::move(lines), {}});
        }
    }
    saveOrThrow(std::move(entries));
}

void ValueStore::saveOrThrow(std::vector<Entry> entries)
{
    const auto fail = [this](const QString& path, const QString& reason) {
        throw ValueStoreError(QCoreApplication::translate("ValueStore", "Cannot save %1: %2")
                                  .arg(QDir::toNativeSeparators(path), reason)
                                  .toStdString());
    };
    if (const QString reason = replaceableReason(m_path); !reason.isEmpty())
        fail(m_path, reason);
    if (m_backUpFirst) {
        // The backup goes beside the file itself, where a link in our folder points.
        const QString target = QFileInfo(m_path).canonicalFilePath();
        if (!target.isEmpty()) {
            const FileRead old = readRegularFile(target, -1);
            if (!old.error.isEmpty())
                fail(target, old.error);
            if (!old.missing)
                backUp(target, old.bytes, fail);
        }
    }
    QString error;
    if (!writeAtomically(m_path, serialize(entries), error))
        fail(m_path, error);
    m_entries = std::move(entries);
    m_backUpFirst = false;
}
