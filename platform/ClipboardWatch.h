#pragma once

#include <QObject>
#include <QString>

// Tells when any program, this one included, puts something on the desktop's clipboard, and
// reads the text another program put there. Needs a QGuiApplication.
class ClipboardWatch : public QObject
{
    Q_OBJECT
public:
    explicit ClipboardWatch(QObject* parent = nullptr);

    // The text on the clipboard; empty when the clipboard holds no text, when the text is this
    // program's own copy, or when the program that copied it has ended and taken it along.
    QString foreignText() const;

Q_SIGNALS:
    void changed();
};
