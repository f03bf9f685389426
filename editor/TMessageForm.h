#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;

// The small window that asks the user to wait while a long piece of work runs on the GUI thread.
// It is a window of its own, not one of the main window's, and offers no way to close it: it has
// a title and no button on it, and only its creator removes it, by destroying it.
class TMessageForm : public QWidget
{
    Q_OBJECT

public:
    TMessageForm(QWidget* owner, const QString& text);

    // Stands at the centre of form.
    void centreOn(const QWidget& form);
    // Shows the window and returns once it is drawn on the screen (or after a second at most),
    // for work that holds the GUI thread right after. The user's input waits meanwhile.
    void showPainted();
    QLabel* MessageLabel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};
