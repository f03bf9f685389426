#include "editor/TProgressForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TProgressForm::TProgressForm()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ui.setupUi(this);
    // Modal to the whole editor: Stop is the one thing to do while the listing is built. The
    // events handled between records would otherwise run the editor's commands inside the build,
    // a second listing, a Delete All or an Exit that closes the dictionary under it.
    setWindowModality(Qt::ApplicationModal);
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
