#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Takes the keyboard of the whole screen for this program from the moment it is made, before
// any window of the program is on the screen: a key pressed then goes to no other program and is
// told here, and once a window of ours has the focus its keys reach it as usual. The claim ends
// with the program. Needs a QGuiApplication on the xcb platform; elsewhere it does nothing.
class KeyboardClaim : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit KeyboardClaim(QObject* parent = nullptr);
    ~KeyboardClaim() override;

    // Whether X granted the keyboard (another program may hold it).
    bool held() const { return m_held; }

Q_SIGNALS:
    // A key was pressed that no window of ours received.
    void keyPressed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    quint64 m_root = 0;
    bool m_held = false;
};
