#pragma once

#include <QWidget>
#include <array>

class QToolButton;

// The record navigator of the main window: First, Prior, Next and Last, side by side over its
// whole width. It only shows the buttons and reports clicks; the data source it is bound to moves
// the cursor and says which buttons can be used.
class TDBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last };
    static constexpr int ButtonCount = 4;

    explicit TDBNavigator(QWidget* parent = nullptr);

    QToolButton* button(Button which) const { return m_buttons[size_t(which)]; }
    // As on a table: First and Prior need a row before the cursor, Next and Last one after it.
    void setButtonsEnabled(bool towardsStart, bool towardsEnd);

Q_SIGNALS:
    void clicked(TDBNavigator::Button which);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QToolButton*, ButtonCount> m_buttons{};
};
