// The yardstick for the saver's start: a bare Qt window that fills the screen with one colour.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setStyleSheet(QStringLiteral("background: #00ff00"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return QApplication::exec();
}
