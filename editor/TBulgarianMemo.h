#pragma once

#include <QPlainTextEdit>
#include <climits>

class QInputMethodEvent;
class QMimeData;

// The translation's memo: a plain multi-line edit that takes in no more than maxStoredLength
// characters as the store keeps them, a line break counting as the CR LF it is stored as. Typing,
// pasting, dropping and input methods are held to it; text put in by the program is not, so that
// a stored translation is always shown whole.
class TBulgarianMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TBulgarianMemo(QWidget* parent = nullptr);

    int maxStoredLength() const { return m_maxStoredLength; }
    void setMaxStoredLength(int length) { m_maxStoredLength = length; }

    // The text as stored: the lines joined by CR LF.
    QString storedText() const;
    // What the user's input may add in place of the selection.
    int room() const;
    // The longest beginning of text that fits in room(), with its line breaks made plain, and
    // never half of a character beyond the basic plane.
    QString fitted(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_maxStoredLength = INT_MAX;
};
