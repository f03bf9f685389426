#pragma once

#include <QLocale>
#include <QWidget>
#include <string>
#include <vector>

// The interface in one language for as long as it lives (InterfaceLanguage::install), English
// again afterwards, so that no other test sees a translation.
class LanguageScope
{
public:
    explicit LanguageScope(const QLocale& locale);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    // The language installed ("bg"), empty for English.
    QString installed() const { return m_installed; }

private:
    QString m_installed;
};

// Every text of form's buttons, check boxes, radio buttons, labels and group box titles that does
// not fit its control, one line each naming the control, the text and the widths; empty when all
// fit. Measured with the control's font (QFontMetrics::horizontalAdvance) against its contents
// rectangle, less what the style draws beside the text (a check box's box, a button's icon and
// margins, a group box's check box). Hidden controls and empty texts are left out; the pages
// of a tab widget count, shown or not.
std::vector<std::string> textsThatDoNotFit(QWidget& form);

// The text a control shows: a button's, label's or action's text, a group box's or menu's title,
// a window's title.
QString shownText(QObject& control);
