#pragma once

#include "support/DialogControls.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QUrl;
class QWidget;

// The message boxes of the main window and its dialogs, the file dialogs, the colour picker and
// the desktop's browser. The window asks through these, so that a test can answer
// in place of the user without a modal box waiting for input.
struct AdminFormDialogs {
    enum class DefaultButton { Yes, No };
    // A question with the buttons Yes and No; true only when the answer is Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text,
                       DefaultButton defaultButton)>
        confirm;
    // An error with an OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showError;
    // A piece of information with an OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showInformation;
    // A file the user picked in a file dialog, and the filter it was picked under.
    struct FileChoice {
        QString path;
        QString filter;
    };
    // Asks for an existing file to read, or for a file to write, offering filters as QFileDialog
    // takes them (";;" between them); nothing when the user cancelled.
    using FileChooser = std::function<std::optional<FileChoice>(
        QWidget* parent, const QString& title, const QString& filters)>;
    FileChooser chooseOpenFile;
    FileChooser chooseSaveFile;
    // Two of the languages a word list offers, by their places in the list: the one that holds
    // the English words and the one that holds the Bulgarian.
    struct LanguageChoice {
        int english = 0;
        int bulgarian = 1;
        bool operator==(const LanguageChoice&) const = default;
    };
    // Asks which of the languages of the word list file (shown by their names) hold the English
    // and the Bulgarian words, proposed first; nothing when the user cancelled.
    std::function<std::optional<LanguageChoice>(QWidget* parent, const QString& file,
                                                const QStringList& languages,
                                                LanguageChoice proposed)>
        chooseLanguages;
    ColorChooser chooseColor;
    // Opens a web address in the desktop's browser.
    std::function<void(const QUrl& url)> openUrl;
};

// QMessageBox, modal to parent; QFileDialog; LanguageChoiceDialog; QColorDialog;
// QDesktopServices.
AdminFormDialogs systemAdminFormDialogs();
