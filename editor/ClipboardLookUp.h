#pragma once

#include <QObject>
#include <QString>
#include <functional>

class ClipboardWatch;
class TAppRegInfo;

// Text copied in any program is looked up as the beginning of a word, and the editor comes to
// the front with it (setting CopyFromClipboard). The editor's own copies are not looked up, nor
// a clipboard that empties because the program that held it ended.
class ClipboardLookUp : public QObject
{
    Q_OBJECT

public:
    // busy: true while the main window starts or searches. noModalDialog: false while the main
    // window holds look-ups back (a modal dialog is open, or the delete command runs), so that
    // nothing moves the current word under it. settings must outlive the look-up.
    ClipboardLookUp(const TAppRegInfo& settings, std::function<bool()> busy,
                    std::function<bool()> noModalDialog, QObject* parent = nullptr);

    // The clipboard changed.
    void WMDrawClipboard();
    // True while a copy is not looked up: the main window is busy or holds look-ups back.
    bool heldBack() const;
    // After a look-up: the main window is to come to the front, unless it holds back.
    void ComeForward();

    // What of a copied text is looked up: the text without the white space, line ends and
    // control characters at either end, which a copy from a terminal, a web page or an editor
    // carries along more often than not. Empty when nothing else is left.
    static QString lookUpText(const QString& copied);

Q_SIGNALS:
    // text (lookUpText of the copy, never empty) is to go into the search field and be
    // searched for, also when the field holds it already.
    void lookUpRequested(const QString& text);
    // The main window is to come to the front.
    void forwardRequested();

private:
    const TAppRegInfo& m_settings;
    std::function<bool()> m_busy;
    std::function<bool()> m_noModalDialog;
    ClipboardWatch* m_watch;
};
