/*
 * Checks, for a form shown in some interface language, whether each visible control's text fits
 * its room. LanguageScope installs a locale for its lifetime and returns to English afterwards.
 * textsThatDoNotFit walks every descendant of the form, drops those that do not show with it or
 * show no text (shownText), measures the rest by control type with advance and besideButtonText,
 * and reports each misfit through describe.
 */
#include "tests/InterfaceTexts.h"

#include "platform/InterfaceLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

LanguageScope::LanguageScope(const QLocale& locale)
    : m_installed(InterfaceLanguage::install(locale))
{
}

LanguageScope::~LanguageScope()
{
    // English is installed whatever the constructor's install returned, so a scope whose language
    // failed still ends on English.
    InterfaceLanguage::install(QLocale(QLocale::English));
}

namespace
{

// A mnemonic's ampersand is not drawn; a doubled one is drawn once.
QString drawnText(QString text)
{
    // A doubled ampersand is parked as U+0001 so that removing the single ones spares it: "Save &&
    // E&xit" becomes "Save \x1 Exit", then "Save & Exit".
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    return text;
}

// The widest line of text in font.
int advance(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    // Each line is measured apart and the widest wins, so a two-line text needs only its longer
    // line; an empty text needs 0.
    for (const QString& line : drawnText(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What the style draws beside a button's text within its contents rectangle.
int besideButtonText(QAbstractButton& button)
{
    QStyle* style = button.style();
    // Check boxes and radio buttons count their indicator and the spacing after it, but no icon
    // and no button margin.
    if (qobject_cast<QCheckBox*>(&button))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    if (qobject_cast<QRadioButton*>(&button))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    // An icon adds its width plus 4 pixels, and only when one is set.
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    if (auto* tool = qobject_cast<QToolButton*>(&button)) {
        // An icon-only tool button shows no text; -1 tells the caller to skip it.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return -1;
        // Text under the icon or text alone has nothing beside it on the text's line.
        return tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? icon : 0;
    }
    // Other buttons: the icon plus the style's button margin on both sides.
    return icon + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
}

std::string describe(QWidget& control, const QString& text, int needed, int room)
{
    return (control.objectName() + QStringLiteral(" (") +
            QString::fromLatin1(control.metaObject()->className()) + QStringLiteral("): \"") +
            text + QStringLiteral("\" needs %1 px, has %2").arg(needed).arg(room))
        .toStdString();
}

// Whether control shows when form does: neither it nor a widget between them is hidden, other
// than a page a tab or stack shows when chosen.
bool showsWithForm(QWidget& control, QWidget& form)
{
    // Walks up from the control to the form, not including the form; reaching no parent before the
    // form counts as shown.
    for (QWidget* at = &control; at && at != &form; at = at->parentWidget())
        if (at->isHidden() && !qobject_cast<QStackedWidget*>(at->parentWidget()))
            return false;
    return true;
}

} // namespace

QString shownText(QObject& control)
{
    // QAction and QMenu are tried before the generic QWidget case, so a menu gives its title
    // rather than its window title; any other widget falls through to its window title.
    if (auto* action = qobject_cast<QAction*>(&control))
        return action->text();
    if (auto* menu = qobject_cast<QMenu*>(&control))
        return menu->title();
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(&control))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(&control))
        return group->title();
    if (auto* widget = qobject_cast<QWidget*>(&control))
        return widget->windowTitle();
    return {};
}

std::vector<std::string> textsThatDoNotFit(QWidget& form)
{
    std::vector<std::string> cut;
    // findChildren searches recursively by default, so controls nested at any depth are checked.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!showsWithForm(*control, form))
            continue;
        const QString text = shownText(*control);
        if (text.isEmpty())
            continue;
        const QRect room = control->contentsRect();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const int beside = besideButtonText(*button);
            if (beside < 0)
                continue;
            const int needed = advance(button->font(), text) + beside;
            if (needed > room.width())
                cut.push_back(describe(*control, text, needed, room.width()));
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            // Rich text is skipped, since its drawn width is not the plain advance; with AutoText
            // only texts that Qt::mightBeRichText takes for rich ones are skipped.
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            // A negative indent counts as none and the margin counts on both sides: indent -1 and
            // margin 3 give 6.
            const int indent = std::max(0, label->indent()) + label->margin() * 2;
            if (label->wordWrap()) {
                // A wrapping label is checked by height: the text is laid out in the room narrowed
                // by the indent and must not be taller than the room.
                const QRect needed = QFontMetrics(label->font())
                                         .boundingRect(room.adjusted(0, 0, -indent, 0),
                                                       Qt::TextWordWrap, drawnText(text));
                if (needed.height() > room.height())
                    cut.push_back(describe(*control, text, needed.height(), room.height()));
            } else if (const int needed = advance(label->font(), text) + indent;
                       needed > room.width()) {
                cut.push_back(describe(*control, text, needed, room.width()));
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            // The title stands in the frame's top edge, a little in from each side.
            int needed = advance(group->font(), text) + 2 * 8;
            // A checkable group box also needs room for its check indicator.
            if (group->isCheckable())
                needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group);
            // Measured against the whole group width rather than its contents rectangle; controls
            // of other types are not measured.
            if (needed > group->width())
                cut.push_back(describe(*control, text, needed, group->width()));
        }
    }
    return cut;
}
