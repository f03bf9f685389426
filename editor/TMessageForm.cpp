#include "editor/TMessageForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>
#include <algorithm>

TMessageForm::TMessageForm(QWidget* owner, const QString& text)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(tr("Message"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    MessageLabel = new QLabel(QStringLiteral("Message"), this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setText(text);
    // A text wider than the window (the count of a very large dictionary, a longer language)
    // widens it, with a margin on either side, rather than being cut.
    constexpr int Width = 242;
    constexpr int Margin = 8;
    const int width =
        std::max(Width, MessageLabel->fontMetrics().horizontalAdvance(text) + 2 * Margin);
    setFixedSize(width, 105);
    MessageLabel->setGeometry(0, 40, width, 17);
}

void TMessageForm::centreOn(const QWidget& form)
{
    const QRect area = form.frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TMessageForm::showPainted()
{
    show();
    // The window is drawn only once the X server has mapped it and asked for its contents,
    // which takes a few turns of the event loop; one turn was not enough, and the work that
    // follows left the window blank, showing what lay behind it.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMessageForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
