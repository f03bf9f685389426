#include "editor/TMessageForm.h"

#include <QCloseEvent>
#include <QLabel>

TMessageForm::TMessageForm(QWidget* owner, const QString& text)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(QStringLiteral("Message"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(242, 105);
    MessageLabel = new QLabel(QStringLiteral("Message"), this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setGeometry(0, 40, 242, 17);
    MessageLabel->setText(text);
}

void TMessageForm::centreOn(const QWidget& form)
{
    const QRect area = form.frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TMessageForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
