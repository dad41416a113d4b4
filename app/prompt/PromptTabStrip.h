#pragma once

#include "ChromeTabShape.h"
#include "Clock.h"

#include <QColor>
#include <QList>
#include <QWidget>

class PromptModel;
class PromptTabButton;

// The band of tabs above the editor; the selected tab takes the page's colour
// so that it reads as joined to the page below.
class PromptTabStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripHeight = 40;

    PromptTabStrip(PromptModel *model, Clock clock, const QColor &editorColor, QWidget *parent = nullptr);

    // Rebuilds the tabs from the model; the day labels use the clock's moment of the call.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int sidePadding = 14;

    void layoutButtons();
    PromptTabButton *selectedButton() const;

    PromptModel *m_model;
    const Clock m_clock;
    QColor m_editorColor;
    ChromeTabShape m_selectedShape{8, 8};
    QList<PromptTabButton *> m_buttons;
};
