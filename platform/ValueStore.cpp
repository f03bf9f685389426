#include "platform/ValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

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

// regedit writes UTF-16LE with a byte order mark; we and hand-made files write UTF-8. Nullopt
// when the bytes are neither.
std::optional<QString> decode(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (view.startsWith("\xff\xfe")) {
        if (view.size() % 2 != 0)
            return std::nullopt;
        view = view.sliced(2);
        encoding = QStringDecoder::Utf16LE;
    } else if (view.startsWith("\xef\xbb\xbf")) {
        view = view.sliced(3);
    }
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(view);
    if (decoder.hasError())
        return std::nullopt;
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

// Names are matched the way the registry matches them, without regard to case.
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

bool writeAtomically(const QString& path, const QByteArray& bytes, QString& error)
{
    // The folder may have been removed while the program ran; put it back rather than lose the
    // settings.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

ValueStore::ValueStore(QString keyName, QString path)
    : m_keyName(std::move(keyName)), m_path(std::move(path))
{
}

QString ValueStore::filePath(const QString& keyName)
{
    // A relative XDG_CONFIG_HOME is to be ignored, as if it were not set.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/morvane/") + keyName + QStringLiteral(".reg");
}

std::optional<ValueStore> ValueStore::open(const QString& keyName, OpenMode mode)
{
    if (!isPlainKeyName(keyName))
        return std::nullopt;
    ValueStore store(keyName, filePath(keyName));
    const QFileInfo info(store.m_path);
    if (info.exists() || info.isSymLink())
        return store.load() ? std::optional<ValueStore>(std::move(store)) : std::nullopt;
    if (mode == OpenMode::Existing)
        return std::nullopt;
    if (!QDir().mkpath(info.absolutePath()))
        return std::nullopt;
    QString error;
    if (!writeAtomically(store.m_path, store.serialize({}), error))
        return std::nullopt;
    return store;
}

bool ValueStore::load()
{
    if (QFileInfo(m_path).isDir())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte past the limit is enough to know the file is over it, whatever size it claims.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return false;
    if (bytes.size() <= MaxFileSize)
        parse(bytes);
    return true;
}

// A key file is read only when every line of it is understood. Anything else means the file is
// damaged (an editor that died half-way, the wrong file copied in, junk on the disk), and picking
// out the values that still look right could hand the program nonsense; so the whole file reads
// as a key without values when
//  - it is larger than MaxFileSize, is neither UTF-16LE with its byte order mark nor UTF-8, or
//    holds a NUL or a carriage return that does not end a line;
//  - its first line that is neither blank nor a ';' comment is not "Windows Registry Editor
//    Version 5.00" or "REGEDIT4";
//  - any later line is not blank, a ';' comment, a section "[...]", a value line inside a section
//    ("Name"=... or @=...) whose value parses, or the next line of a hex value whose line ended in
//    a backslash; that next line must hold more hex bytes, a blank line does not end the value;
//  - the file ends while a hex value still goes on.
// A value parses when it is a "string" with no escapes but \\ and \", dword: with exactly eight hex
// digits, hex: or hex(<type>): with hex bytes, or a deletion (-).
// The file itself is left as it is; the first write replaces it whole.
void ValueStore::parse(const QByteArray& bytes)
{
    const auto decoded = decode(bytes);
    if (!decoded || decoded->contains(QChar(0)))
        return;

    enum class Place { BeforeHeader, BeforeSection, OwnSection, LaterSections };
    Place place = Place::BeforeHeader;
    std::vector<Entry> entries;
    QStringList trailing;
    // Where the lines of a hex value that goes on belong: to an entry of our own section, or to
    // the later sections.
    Entry* continued = nullptr;
    bool continues = false;
    // Where each name (case folded) stands in entries; a file near the size limit holds tens of
    // thousands of names, too many to look each one up in the others.
    QHash<QString, std::size_t> positions;

    for (QStringView line : QStringView(*decoded).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.contains(u'\r'))
            return;
        const QStringView trimmed = line.trimmed();

        if (continues) {
            if (trimmed.isEmpty() || !isHexBody(trimmed, continues))
                return;
            if (place == Place::LaterSections) {
                trailing += line.toString();
            } else {
                continued->lines += u'\n';
                continued->lines += line;
                continued->value.text += u'\n';
                continued->value.text += line;
            }
            continue;
        }
        if (trimmed.isEmpty()) {
            if (place == Place::LaterSections)
                trailing += QString();
            continue;
        }
        if (trimmed.startsWith(u';')) {
            if (place == Place::OwnSection)
                entries.push_back(Entry{{}, false, line.toString()});
            else if (place == Place::LaterSections)
                trailing += line.toString();
            continue;
        }
        if (place == Place::BeforeHeader) {
            if (trimmed != Header5 && trimmed != Header4)
                return;
            place = Place::BeforeSection;
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return;
            if (place == Place::BeforeSection) {
                place = Place::OwnSection;
            } else {
                place = Place::LaterSections;
                trailing += line.toString();
            }
            continue;
        }
        if (place == Place::BeforeSection)
            return;
        auto parsed = parseValueLine(line);
        if (!parsed)
            return;
        continues = parsed->continues;
        if (place == Place::LaterSections) {
            trailing += line.toString();
            continue;
        }
        Entry entry{std::move(parsed->value), !parsed->isDefault, line.toString()};
        // A name met twice takes its last value, as an import into the registry would.
        if (entry.named) {
            const QString folded = entry.value.name.toCaseFolded();
            const auto position = positions.constFind(folded);
            if (position != positions.constEnd()) {
                entries[*position] = std::move(entry);
                continued = &entries[*position];
                continue;
            }
            positions.insert(folded, entries.size());
        }
        entries.push_back(std::move(entry));
        continued = &entries.back();
    }
    if (place == Place::BeforeHeader || continues)
        return;

    while (!trailing.isEmpty() && trailing.last().isEmpty())
        trailing.removeLast();
    m_entries = std::move(entries);
    m_trailingSections = std::move(trailing);
}

QByteArray ValueStore::serialize(const std::vector<Entry>& entries) const
{
    // The key's own section always names this key, whatever an export dropped in called it; the
    // sections after it are written back as they came.
    QString text = QString(Header5) +
                   QStringLiteral("\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\") + m_keyName +
                   QStringLiteral("]\n");
    for (const Entry& entry : entries)
        text += entry.lines + u'\n';
    text += u'\n';
    if (!m_trailingSections.isEmpty())
        text += m_trailingSections.join(u'\n') + QStringLiteral("\n\n");
    return text.toUtf8();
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
    put(Value{name, Type::Number, value, {}});
}

void ValueStore::writeString(const QString& name, const QString& value)
{
    put(Value{name, Type::String, 0, value});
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

void ValueStore::put(Value value)
{
    if (!fitsOnLine(value.name) || !fitsOnLine(value.text))
        throw ValueStoreError(
            QStringLiteral("Cannot write \"%1\" to %2: a line break or NUL cannot be stored there")
                .arg(value.name, QDir::toNativeSeparators(m_path))
                .toStdString());
    std::vector<Entry> entries = m_entries;
    const auto existing = findNamed(entries, value.name);
    if (existing != entries.end()) {
        // The registry keeps the spelling a value was created with.
        value.name = existing->value.name;
        existing->lines = formatLine(value);
        existing->value = std::move(value);
    } else {
        QString lines = formatLine(value);
        entries.push_back(Entry{std::move(value), true, std::move(lines)});
    }
    saveOrThrow(std::move(entries));
}

void ValueStore::saveOrThrow(std::vector<Entry> entries)
{
    QString error;
    if (!writeAtomically(m_path, serialize(entries), error))
        throw ValueStoreError(QStringLiteral("Cannot save %1: %2")
                                  .arg(QDir::toNativeSeparators(m_path), error)
                                  .toStdString());
    m_entries = std::move(entries);
}
