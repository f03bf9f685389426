#include "editor/TBulgarianMemo.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace
{

// Between the memo's lines stand paragraph separators, or line separators where a line was
// broken inside a paragraph; a text coming in breaks its lines with LF.
bool isLineBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n';
}

// What a text costs in the column: a line break is stored as CR LF.
int storedLengthOf(const QString& text)
{
    int length = int(text.size());
    for (QChar c : text)
        length += isLineBreak(c) ? 1 : 0;
    return length;
}

} // namespace

TBulgarianMemo::TBulgarianMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QString TBulgarianMemo::storedText() const
{
    const QString raw = document()->toRawText();
    QString stored;
    stored.reserve(raw.size());
    for (QChar c : raw) {
        if (isLineBreak(c))
            stored += QStringLiteral("\r\n");
        else
            stored += c;
    }
    return stored;
}

int TBulgarianMemo::room() const
{
    const int kept = int(storedText().size()) - storedLengthOf(textCursor().selectedText());
    return m_maxStoredLength - kept;
}

QString TBulgarianMemo::fitted(const QString& text) const
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int left = room();
    QString result;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c.isHighSurrogate() && i + 1 < plain.size() && plain[i + 1].isLowSurrogate()) {
            if (left < 2)
                break;
            result += c;
            result += plain[++i];
            left -= 2;
            continue;
        }
        const int cost = isLineBreak(c) ? 2 : 1;
        if (cost > left)
            break;
        result += c;
        left -= cost;
    }
    return result;
}

void TBulgarianMemo::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool inserts =
        lineBreak || (!typed.isEmpty() && typed.front().category() != QChar::Other_Control);
    // A key whose text does not fit goes no further, as in a single-line edit that is full.
    if (inserts && fitted(typed).size() < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TBulgarianMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString fit = fitted(commit);
    if (fit.size() == commit.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    shortened.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
    event->accept();
}

void TBulgarianMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(fitted(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
