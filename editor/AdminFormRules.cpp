#include "editor/AdminFormRules.h"

namespace AdminFormRules
{

QString captionText(int recordCount, int recNo)
{
    QString caption = QStringLiteral("Lumo Vocabulary - ") + QString::number(recordCount) +
                      QStringLiteral(" records");
    if (recNo != -1)
        caption += QStringLiteral(" Pos:") + QString::number(recNo);
    return caption;
}

RecordCommands commandsAtStart(bool tableEmpty)
{
    return {.redact = !tableEmpty,
            .remove = !tableEmpty,
            .removeAll = !tableEmpty,
            .random = !tableEmpty};
}

RecordCommands commandsAfterPost(RecordCommands current, bool tableEmpty)
{
    current.redact = !tableEmpty;
    current.remove = !tableEmpty;
    current.removeAll = !tableEmpty;
    return current;
}

RecordCommands commandsAfterCheckEmpty(RecordCommands current, bool tableEmpty)
{
    return tableEmpty ? RecordCommands{} : current;
}

QString deleteQuestion(const QString& word)
{
    return QStringLiteral("Delete the word ") + upperAscii(word) + QStringLiteral(" ?");
}

QString deleteAllQuestion()
{
    return QStringLiteral("Delete all words from DataBase ?");
}

QString deleteAllTitle()
{
    return QStringLiteral("Attention");
}

QString lastFilledMessage(const QString& word)
{
    return QStringLiteral("The last word that was filled is ") + upperAscii(word);
}

QString waitText()
{
    return QStringLiteral("Please wait for a moment");
}

QString copyNotFoundText(const QString& copied)
{
    return QStringLiteral("No word begins with \"%1\".").arg(copied);
}

std::optional<QString> notADictionaryMessage(const QString& path, qint64 size,
                                             const QByteArray& header, bool holdsTableEnglish)
{
    // What every SQLite database file begins with.
    static const QByteArray SQLiteHeader("SQLite format 3\0", 16);
    QString why;
    if (size == 0)
        why = QStringLiteral("it is empty");
    else if (!header.startsWith(SQLiteHeader))
        why = QStringLiteral("it is not a database");
    else if (!holdsTableEnglish)
        why = QStringLiteral("it is a database of another program, without the table English "
                             "that holds the words");
    else
        return std::nullopt;
    return QStringLiteral("The file %1 is not a dictionary: %2.").arg(path, why);
}

QString openMessagesText(const QStringList& messages)
{
    return messages.join(QLatin1Char('\n'));
}

bool startsHidden(const QStringList& parameters)
{
    return !parameters.isEmpty() && parameters.first() == QLatin1String("startup");
}

CloseDecision closeQuery(bool hideOrClose, bool closeAllowed)
{
    if (!hideOrClose)
        return {.hide = false, .accept = true};
    return {.hide = true, .accept = closeAllowed};
}

} // namespace AdminFormRules
