#pragma once

#include "support/DialogControls.h"
#include "ui_OptionsForm.h"

#include <QDialog>

class QShowEvent;
class TAppRegInfo;

// The editor's options: learning notes on or off, the start-up entry, clipboard capture, what the
// close button does, the note's colours, timing, corner, transparency and animation.
//
// The dialog edits the settings object the main window holds and nothing else: it fills its
// controls from the object when it is made, and writes them back only on OK. Cancel, Escape and
// the close box leave the object as it was. What a change does, and when, is the main window's
// and the note library's business; the values reach the file when the editor ends.
class TOptionsForm : public QDialog
{
    Q_OBJECT
public:
    // mainWindow is the dialog's parent, over which it is modal and on which it centres.
    TOptionsForm(TAppRegInfo& settings, QWidget* mainWindow,
                 ColorChooser chooseColor = systemColorChooser());

    void LanguageColorButtonClick(QObject* sender);
    void DurationUpDownChangingEx(int proposed);
    void StartLearnCheckBoxClick();
    void OKBitBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void connectHandlers();
    quint32* workingColorOf(int tag);
    QAbstractButton* colorButtonOf(int tag) const;

    Ui::OptionsForm ui;
    TAppRegInfo& m_settings;
    ColorChooser m_chooseColor;
    // English, Transcription, Bulgarian and Note, $00BBGGRR, by Tag 1..4.
    quint32 m_colors[4] = {};
};
