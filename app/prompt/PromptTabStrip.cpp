/*
 * Keeps a row of tab buttons in step with the model and paints the band behind them. refresh
 * reuses the existing buttons, adds or drops some at the end, fills them and lays them out again.
 * A click only tells the model which tab to select; the strip shows the new selection at the next
 * refresh, which its owner must call because the strip listens to no model signal.
 */
#include "PromptTabStrip.h"

#include "PromptModel.h"
#include "PromptStyle.h"
#include "PromptTabButton.h"
#include "VellinStyle.h"

#include <QPainter>

using namespace Qt::StringLiterals;

PromptTabStrip::PromptTabStrip(PromptModel *model, Clock clock, const QColor &editorColor, QWidget *parent)
    : QWidget(parent), m_model(model), m_clock(std::move(clock)), m_editorColor(editorColor)
{
    setFixedHeight(stripHeight);
    setAccessibleName(tr("Logs"));
}

void PromptTabStrip::refresh()
{
    const QList<PromptTab> tabs = m_model->tabs();
    // Later, not now: the button may be the one whose click led here.
    while (m_buttons.size() > tabs.size()) {
        // Out of the list at once, so layout and selection no longer see it, and hidden because it
        // lives on until the event loop deletes it.
        PromptTabButton *surplus = m_buttons.takeLast();
        surplus->hide();
        surplus->deleteLater();
    }
    while (m_buttons.size() < tabs.size()) {
        auto *button = new PromptTabButton(this);
        // The tab is read from the button at click time, since a reused button may hold another
        // tab than the one it was made for.
        connect(button, &PromptTabButton::clicked, this,
                [this, button] { m_model->selectTab(button->tab()); });
        button->setVisible(true);
        m_buttons.append(button);
    }
    // One reading for all labels, so that midnight passing during the loop cannot make them
    // disagree.
    const QDateTime now = m_clock();
    const std::optional<PromptTab> selected = m_model->selectedTab();
    bool selectionDrawn = false;
    for (qsizetype index = 0; index < tabs.size(); ++index) {
        const PromptTab &tab = tabs.at(index);
        // Only the first tab with the selected id counts as selected.
        const bool isSelected = selected && !selectionDrawn && tab.logID == selected->logID;
        selectionDrawn = selectionDrawn || isSelected;
        m_buttons.at(index)->setContent(tab, PromptModel::dayLabel(tab.day, now), isSelected);
    }
    if (PromptTabButton *button = selectedButton())
        button->raise();
    layoutButtons();
    // The strip itself paints the selected tab's shape, so it needs a repaint even when no button
    // moved.
    update();
}

PromptTabButton *PromptTabStrip::selectedButton() const
{
    for (PromptTabButton *button : m_buttons) {
        if (button->isSelected())
            return button;
    }
    return nullptr;
}

void PromptTabStrip::layoutButtons()
{
    QList<int> widths;
    int total = 0;
    for (const PromptTabButton *button : m_buttons) {
        widths.append(button->sizeHint().width());
        total += widths.last();
    }
    // When the tabs do not fit, each gives up room in proportion to what it
    // has above the minimum width.
    const int excess = total - (width() - 2 * sidePadding);
    int shrinkable = 0;
    for (const int tabWidth : widths)
        shrinkable += tabWidth - PromptTabButton::minimumTabWidth;
    if (excess > 0 && shrinkable > 0) {
        for (int &tabWidth : widths) {
            const int room = tabWidth - PromptTabButton::minimumTabWidth;
            // The added 1 makes up for the integer division. With 272 available and widths 150,
            // 120 and 70, the excess is 68 and the shrinkable room 130: the tabs lose 42, 27 and 0
            // and end at 271. If the excess is larger than the room, they stop at the minimum and
            // the row runs over.
            tabWidth -= std::min(room, excess * room / shrinkable + 1);
        }
    }
    int x = sidePadding;
    // 40 - 32 + 1 = 9, so the buttons end one pixel below the strip and their last row is clipped.
    const int y = stripHeight - PromptTabButton::tabHeight + 1;
    for (qsizetype index = 0; index < m_buttons.size(); ++index) {
        m_buttons.at(index)->setGeometry(x, y, widths.at(index), PromptTabButton::tabHeight);
        x += widths.at(index);
    }
}

void PromptTabStrip::resizeEvent(QResizeEvent *)
{
    layoutButtons();
}

void PromptTabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), PromptStyle::tabStrip(m_editorColor, VellinStyle::isDark(palette())));
    // Child widgets paint after their parent, so this shape lies beneath the button's marker and
    // text.
    if (const PromptTabButton *button = selectedButton()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_editorColor);
        painter.drawPath(m_selectedShape.path(QRectF(button->geometry())));
    }
}
