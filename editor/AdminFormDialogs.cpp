/*
 * Builds the AdminFormDialogs used outside tests by filling each function member with a lambda
 * that opens the matching Qt modal dialog and turns its result into plain values. Every box runs
 * through exec or a static file dialog, so each call blocks until the user answers. The file
 * choosers and the language choice return nothing when cancelled, and confirm counts only an
 * explicit Yes.
 */
#include "editor/AdminFormDialogs.h"

#include "editor/LanguageChoiceDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

using FileChoice = AdminFormDialogs::FileChoice;

AdminFormDialogs systemAdminFormDialogs()
{
    AdminFormDialogs dialogs;
    dialogs.confirm = [](QWidget* parent, const QString& title, const QString& text,
                         AdminFormDialogs::DefaultButton defaultButton) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        // The requested default becomes the button Enter presses; any value other than No makes
        // Yes the default.
        box.setDefaultButton(defaultButton == AdminFormDialogs::DefaultButton::No
                                 ? QMessageBox::No
                                 : QMessageBox::Yes);
        // Closing the box without an answer is no Yes.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    dialogs.showError = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
    dialogs.showInformation = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
    dialogs.chooseOpenFile = [](QWidget* parent, const QString& title,
                                const QString& filters) -> std::optional<FileChoice> {
        QString filter;
        // The filter variable receives the filter the user picked, and it is returned with the
        // path; an empty path means the dialog was cancelled.
        const QString path =
            QFileDialog::getOpenFileName(parent, title, QString(), filters, &filter);
        if (path.isEmpty())
            return std::nullopt;
        return FileChoice{path, filter};
    };
    dialogs.chooseSaveFile = [](QWidget* parent, const QString& title,
                                const QString& filters) -> std::optional<FileChoice> {
        QString filter;
        const QString path =
            QFileDialog::getSaveFileName(parent, title, QString(), filters, &filter);
        if (path.isEmpty())
            return std::nullopt;
        return FileChoice{path, filter};
    };
    dialogs.chooseLanguages = [](QWidget* parent, const QString& file, const QStringList& languages,
                                 AdminFormDialogs::LanguageChoice proposed)
        -> std::optional<AdminFormDialogs::LanguageChoice> {
        LanguageChoiceDialog dialog(file, languages, proposed, parent);
        // A dialog rejected or closed gives nothing; only an accepted one returns its choice.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    };
    dialogs.chooseColor = systemColorChooser();
    // The result of openUrl is ignored, so a failed open goes unreported.
    dialogs.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return dialogs;
}
