#pragma once

#include "store/WordOrder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The decisions of the editor's main window that depend on nothing but their inputs: its caption,
// which record commands it offers, the texts of its questions and what its close button does.
// The window applies them; keeping them here lets them be checked without a window.
namespace AdminFormRules
{

// The caption: "Lumo Vocabulary - " with the number of words and, when the cursor stands on a
// word (recNo is its 1-based position, -1 when there is none), " Pos:" and that position.
QString captionText(int recordCount, int recNo);

// The commands that need a word to work on, and the Random button.
struct RecordCommands {
    bool redact = false;
    bool remove = false;
    bool removeAll = false;
    bool random = false;

    bool operator==(const RecordCommands&) const = default;
};

// At start, once the table is open: all four exactly when the table holds a word.
RecordCommands commandsAtStart(bool tableEmpty);
// After a word is stored: Redact, Delete and Delete All follow the table; Random is left as it
// is, so a first word stored into an empty dictionary does not offer it before the next start.
RecordCommands commandsAfterPost(RecordCommands current, bool tableEmpty);
// After a delete: an empty table takes all four away; otherwise nothing changes.
RecordCommands commandsAfterCheckEmpty(RecordCommands current, bool tableEmpty);

// "Delete the word HOUSE ?" for the word house: the capitals of upperAscii, so that a word of
// another alphabet is shown as it was typed.
QString deleteQuestion(const QString& word);
QString deleteAllQuestion();
QString deleteAllTitle();
// The hidden "Last filled up" command's answer.
QString lastFilledMessage(const QString& word);
// The text of the wait window while a word is deleted.
QString waitText();
// The status bar's word when no word begins with a copied text.
QString copyNotFoundText(const QString& copied);
// The messages collected while opening the dictionary, one per line.
QString openMessagesText(const QStringList& messages);

// Why the file at path, which exists, is no dictionary, from its size, its first 16 bytes and
// whether it holds table English; nullopt when it is a database holding the table, which
// something else kept from opening.
std::optional<QString> notADictionaryMessage(const QString& path, qint64 size,
                                             const QByteArray& header, bool holdsTableEnglish);

// Whether the program starts hidden: its first parameter is exactly "startup" (the start-up
// entry passes it). Case counts: "Startup" shows the window.
bool startsHidden(const QStringList& parameters);

// What a request to close the main window does. With "Hide on close button" the window hides
// and the close goes ahead only when Exit or the end of the session allowed it.
struct CloseDecision {
    bool hide = false;
    bool accept = true;

    bool operator==(const CloseDecision&) const = default;
};
CloseDecision closeQuery(bool hideOrClose, bool closeAllowed);

} // namespace AdminFormRules
