#pragma once

#include "support/DialogControls.h"

#include <QString>
#include <functional>

class QUrl;
class QWidget;

// The message boxes of the main window and its dialogs, the colour picker and the desktop's
// browser. The window asks through these, so that a test can answer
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
    ColorChooser chooseColor;
    // Opens a web address in the desktop's browser.
    std::function<void(const QUrl& url)> openUrl;
};

// QMessageBox, modal to parent; QColorDialog; QDesktopServices.
AdminFormDialogs systemAdminFormDialogs();
