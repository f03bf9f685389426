#include "editor/TProgressForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TProgressForm::TProgressForm()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ui.setupUi(this);
    setFixedSize(size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    QGuiApplication::primaryScreen()->availableGeometry()));
    connect(ui.StopBitBtn, &QPushButton::clicked, this, &TProgressForm::StopBitBtnClick);
}

void TProgressForm::setMaximum(int maximum)
{
    ui.ProgressBar->setMaximum(maximum);
}

void TProgressForm::setPosition(int position)
{
    ui.ProgressBar->setValue(std::min(position, ui.ProgressBar->maximum()));
}

void TProgressForm::StopBitBtnClick()
{
    FStopRequested = true;
}

void TProgressForm::closeEvent(QCloseEvent* event)
{
    // A window manager may still offer to close it; the listing decides when it goes.
    event->ignore();
}
