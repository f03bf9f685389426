/*
 * Pure functions from which the main window takes its texts and its state: translated captions,
 * questions and messages in the AdminForm context, which record commands are enabled, whether a
 * file is a dictionary, whether the window starts hidden and what closing does. None of them holds
 * state. Each takes what the window knows and returns a value, so it can be tested without a
 * window.
 */
#include "editor/AdminFormRules.h"

#include <QCoreApplication>

namespace AdminFormRules
{

namespace
{

// The main window's texts, in the context of its form.
QString inWindow(const char* text)
{
    return QCoreApplication::translate("AdminForm", text);
}

} // namespace

// A recNo of -1 means no known position: 1200 and 15 give "Lumo Vocabulary - 1200 records Pos:15",
// while 1200 and -1 leave out the Pos part.
QString captionText(int recordCount, int recNo)
{
    QString caption =
        inWindow(QT_TRANSLATE_NOOP("AdminForm", "Lumo Vocabulary - %1 records")).arg(recordCount);
    if (recNo != -1)
        caption += inWindow(QT_TRANSLATE_NOOP("AdminForm", " Pos:%1")).arg(recNo);
    return caption;
}

// An empty table disables all four commands and a non-empty one enables them; other fields keep
// their defaults.
RecordCommands commandsAtStart(bool tableEmpty)
{
    return {.redact = !tableEmpty,
            .remove = !tableEmpty,
            .removeAll = !tableEmpty,
            .random = !tableEmpty};
}

// After a post only these three follow emptiness; random keeps whatever value it had.
RecordCommands commandsAfterPost(RecordCommands current, bool tableEmpty)
{
    current.redact = !tableEmpty;
    current.remove = !tableEmpty;
    current.removeAll = !tableEmpty;
    return current;
}

// An empty table resets every command to RecordCommands' defaults; otherwise nothing changes.
RecordCommands commandsAfterCheckEmpty(RecordCommands current, bool tableEmpty)
{
    return tableEmpty ? RecordCommands{} : current;
}

QString deleteQuestion(const QString& word)
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "Delete the word %1 ?")).arg(upperAscii(word));
}

QString deleteAllQuestion()
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "Delete all words from DataBase ?"));
}

QString deleteAllTitle()
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "Attention"));
}

QString lastFilledMessage(const QString& word)
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "The last word that was filled is %1"))
        .arg(upperAscii(word));
}

QString waitText()
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "Please wait for a moment"));
}

QString copyNotFoundText(const QString& copied)
{
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "No word begins with \"%1\".")).arg(copied);
}

std::optional<QString> notADictionaryMessage(const QString& path, qint64 size,
                                             const QByteArray& header, bool holdsTableEnglish)
{
    // What every SQLite database file begins with.
    static const QByteArray SQLiteHeader("SQLite format 3\0", 16);
    // Checks run in order and the first failure gives the reason: size zero, then the 16-byte
    // SQLite header, then the English table. A short text file fails at the header, because it
    // cannot begin with those 16 bytes.
    QString why;
    if (size == 0)
        why = inWindow(QT_TRANSLATE_NOOP("AdminForm", "it is empty"));
    else if (!header.startsWith(SQLiteHeader))
        why = inWindow(QT_TRANSLATE_NOOP("AdminForm", "it is not a database"));
    else if (!holdsTableEnglish)
        why = inWindow(QT_TRANSLATE_NOOP("AdminForm",
                                         "it is a database of another program, without the "
                                         "table English that holds the words"));
    else
        return std::nullopt;
    return inWindow(QT_TRANSLATE_NOOP("AdminForm", "The file %1 is not a dictionary: %2."))
        .arg(path, why);
}

QString openMessagesText(const QStringList& messages)
{
    return messages.join(QLatin1Char('\n'));
}

bool startsHidden(const QStringList& parameters)
{
    // Only the first parameter counts, and it must be exactly "startup".
    return !parameters.isEmpty() && parameters.first() == QLatin1String("startup");
}

CloseDecision closeQuery(bool hideOrClose, bool closeAllowed)
{
    // Without hide-or-close, closing is always accepted with no hiding; with it, the window always
    // hides and accepts the close only when closeAllowed.
    if (!hideOrClose)
        return {.hide = false, .accept = true};
    return {.hide = true, .accept = closeAllowed};
}

} // namespace AdminFormRules
